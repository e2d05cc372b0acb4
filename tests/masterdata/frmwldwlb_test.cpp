// 往来单位类别树：拖放与先序保存、重新打开的往返，环的拒绝，改动标志与选类别，删除在用的子树，
// 移到根结点，保存失败，别处记上的在用标记与别处用上的类别，列表满了
#include "data/lists_wldwlb.h"
#include "dialogs/frmfl.h"
#include "fixtures/lockholder.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/wldwlb_tree.h"
#include "masterdata_fixture.h"
#include "platform/dao/dao.h"
#include "platform/window/tree.h"
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>

using namespace testsupport;

namespace {

// Exercises the editor for a category tree kept as flat rows in pre-order, each with a depth and
// an in-use mark. The path runs from the table through load_wldwlb into the cached list g_wldwlb,
// from there into the window's tree, and on saving back into both. The window is built from the
// cached list, so a case that changes the rows itself reloads the list before opening one. Changes
// made after opening stand for another workstation and test what a save does with them.
struct WldwlbTest : masterdatatest::MasterdataTest {
    // Gives null when the code is not in the tree. Nodes are looked up afresh because a delete or
    // a reload can replace the items.
    QTreeWidgetItem* node(frmwldwlb& w, const QString& code) { return platform::findCodeNode(w.tv, code); }
    // 表里这棵树的行：名称、层次、在用
    QStringList rows()
    {
        QStringList out;
        dao::Database db = openMain();
        // Ordering by id shows the rows in the order they were saved, which is how the pre-order
        // is checked.
        dao::Recordset rs = db.openRecordset(
            "SELECT [类别],[类别层次],[类别使用] FROM [类别] WHERE [项目]='往来单位' ORDER BY [id]", dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs.field(0).toString()).arg(rs.field(1).toInt()).arg(rs.field(2).toInt());
        return out;
    }
    // Uses the same text form as rows(), so one expected list can be compared with the table, the
    // tree and the cached list.
    static QStringList shape(const std::vector<Lb>& list)
    {
        QStringList out;
        for (const Lb& e : list) out << QStringLiteral("%1 %2 %3").arg(e.mc).arg(e.cc).arg(e.sy);
        return out;
    }
    void threeRoots()
    {
        exec("DELETE FROM [类别] WHERE [项目]='往来单位'");
        // Only C11 is marked in use; its ancestors C and C1 start at 0, so a mark on them later
        // must come from the window.
        const char* rows[][3] = {{"A", "1", "0"}, {"A1", "2", "0"}, {"A2", "2", "0"}, {"B", "1", "0"},
                                 {"C", "1", "0"}, {"C1", "2", "0"}, {"C11", "3", "1"}};
        for (auto& r : rows)
            exec("INSERT INTO [类别] ([类别],[类别编号],[类别层次],[类别使用],[项目]) VALUES (?,?,?,?,'往来单位')",
                 {QString(r[0]), QString(r[0]), QString(r[1]).toInt(), QString(r[2]).toInt()});
        ASSERT_TRUE(load_wldwlb());
    }
};

TEST_F(WldwlbTest, SavesInPreOrderWithDepths)
{
    threeRoots();
    frmwldwlb w;
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    EXPECT_EQ(ui.texts(), QStringList{"更新成功！"});
    // 在用的 C11 的祖先也存为在用
    EXPECT_EQ(rows(), QStringList({"A 1 0", "A1 2 0", "A2 2 0", "B 1 0", "C 1 1", "C1 2 1", "C11 3 1"}));
}

TEST_F(WldwlbTest, DragAndDropMovesSubtreesRefusesCyclesAndRoundTrips)
{
    threeRoots();
    frmwldwlb w;
    EXPECT_TRUE(w.drop(node(w, "C11"), node(w, "B")));        // 在用的挪到 B 下：B 也在用
    EXPECT_TRUE(w.drop(node(w, "A"), node(w, "C1")));         // A 连同 A1、A2
    // A now lies under C1, so A1 is a descendant of C and this move would close a ring.
    EXPECT_FALSE(w.drop(node(w, "C"), node(w, "A1")));        // 放到自己下面
    EXPECT_FALSE(w.drop(node(w, "A"), node(w, "A")));
    // Dropping leaves the changed flag alone, unlike moving to the root or deleting.
    EXPECT_FALSE(w.changed());
    // A went from depth 1 to 3 and took its children from 2 to 4. C and C1 keep their in-use mark
    // even though C11 has left them.
    const QStringList expected{"B 1 1", "C11 2 1", "C 1 1", "C1 2 1", "A 3 0", "A1 4 0", "A2 4 0"};
    EXPECT_EQ(shape(masterdata::tree_categories(w.tv)), expected);
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(shape(std::vector<Lb>(g_wldwlb.begin(), g_wldwlb.end())), expected);
    frmwldwlb again;
    EXPECT_EQ(shape(masterdata::tree_categories(again.tv)), expected);
}

// 树视图上放下：选中的节点挪到鼠标下的节点里
TEST_F(WldwlbTest, DroppingOnTheTreeMovesTheSelectedNode)
{
    frmwldwlb w;
    // The window must be laid out before visualItemRect can give the position of a node.
    w.show();
    w.tv->setCurrentItem(node(w, "WB"));
    const QPoint at = w.tv->visualItemRect(node(w, "WA1")).center();
    QMimeData data;
    // This is the type Qt's item views use for dragged items. The data is empty, because the move
    // goes by the selected node.
    data.setData("application/x-qabstractitemmodeldatalist", QByteArray());
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Enter, move and drop are sent in the order of a real drag, and to the viewport, where a
    // scrolling view receives them.
    QApplication::sendEvent(w.tv->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.tv->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.tv->viewport(), &drop);
    EXPECT_EQ(shape(masterdata::tree_categories(w.tv)), QStringList({"房东 1 1", "物业 2 1", "其他 3 0"}));
}

TEST_F(WldwlbTest, ChoosingWaitsForSaveAfterEditsButNotAfterDrops)
{
    frmwldwlb w;
    w.tv->setCurrentItem(node(w, "WB"));
    w.choose();                                   // 只拖放过（没有）：立即选中，窗口开着
    EXPECT_EQ(g_wldwlb_sc_lbbh, "WB");
    w.tv->setCurrentItem(node(w, "WA1"));
    w.mnumoveroot_Click();
    EXPECT_TRUE(w.changed());
    // The moved node becomes the last root, and 房东 stays marked in use after losing it.
    EXPECT_EQ(shape(masterdata::tree_categories(w.tv)), QStringList({"房东 1 1", "其他 1 0", "物业 1 1"}));
    ui.answer(ui::vbOK);
    w.choose();
    EXPECT_EQ(ui.texts(), QStringList{"请先单击‘保存’按钮。"});
    // The refused choice leaves the earlier selection in place.
    EXPECT_EQ(g_wldwlb_sc_lbbh, "WB");
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    EXPECT_FALSE(w.changed());
    w.choose();
    EXPECT_EQ(g_wldwlb_sc_lbbh, "WA1");
    frmwldwlb reopened;                            // 打开时选中上次选的类别
    ASSERT_FALSE(reopened.tv->selectedItems().isEmpty());
    EXPECT_EQ(platform::nodeCode(reopened.tv->selectedItems().first()), "WA1");
}

TEST_F(WldwlbTest, DeleteRefusesSubtreesWithACategoryInUse)
{
    frmwldwlb w;
    QTreeWidgetItem* wa = node(w, "WA");
    platform::setNodeKey(wa, "_WA");              // 自己的标记不在用，下面的 WA1 在用
    w.tv->setCurrentItem(wa);
    // One answer is enough: the refusal comes without the confirmation question.
    ui.answer(ui::vbOK);
    w.mnudel_Click();
    EXPECT_EQ(ui.texts(), QStringList{"类别已被使用，不能删除！"});
    EXPECT_TRUE(node(w, "WA1"));
    w.tv->setCurrentItem(node(w, "WB"));
    ui.answer(ui::vbNo);
    w.mnudel_Click();
    EXPECT_TRUE(node(w, "WB"));
    ui.answer(ui::vbYes);
    w.mnudel_Click();
    EXPECT_FALSE(node(w, "WB"));
    EXPECT_TRUE(w.changed());
}

TEST_F(WldwlbTest, AddedCategoriesAreUpperCasedAndNotInUse)
{
    frmwldwlb w;
    w.tv->setCurrentItem(node(w, "WA"));
    // Queued before the menu call, which stays in the dialog until it closes.
    ui.answerModal([](QWidget* fl) {
        setText(fl, "txtlb", "abc");
        click(fl, "cmdok");
        fl->close();
        return 0;
    });
    w.mnuaddchild_Click();
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(shape(masterdata::tree_categories(w.tv)), QStringList({"房东 1 1", "物业 2 1", "ABC 2 0", "其他 1 0"}));
}

TEST_F(WldwlbTest, FailedSaveKeepsTheListAndTheChangedFlag)
{
    frmwldwlb w;
    w.tv->setCurrentItem(node(w, "WB"));
    ui.answer(ui::vbYes);
    w.mnudel_Click();
    // A short wait lets the save fail quickly against the lock; the longer value is put back
    // below.
    dao::DBEngine().setBusyTimeout(20);
    {
        // The lock is held only within this block, so the table can be read again afterwards.
        fixtures::LockHolder lock(dbs.mainPath());
        ui.clear();
        ui.answer(ui::vbOK);
        w.cmdlbupdate_Click();
    }
    dao::DBEngine().setBusyTimeout(3000);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!"));
    EXPECT_TRUE(w.changed());
    // The node is gone from the tree only: the table and the cached list still hold all three
    // categories.
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(g_wldwlb.count(), 3);
}

TEST_F(WldwlbTest, InUseMarksSetElsewhereSurviveASave)
{
    frmwldwlb w;
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("UPDATE [类别] SET [类别使用]=1 WHERE [类别编号]='WB'");
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    // The window loaded 其他 as not in use, so its save has to keep the newer mark from the table.
    EXPECT_EQ(rows(), QStringList({"房东 1 1", "物业 2 1", "其他 1 1"}));
}

// 载入之后别处把“其他”用上了（标记在用，或给了一个往来单位）：删掉它的保存整个不存，换成表里的树
TEST_F(WldwlbTest, CategoryUsedElsewhereSinceLoadingIsNotDeleted)
{
    struct Case {
        const char* name;
        const char* use;
    } cases[] = {
        {"marked in use", "UPDATE [类别] SET [类别使用]=1 WHERE [项目]='往来单位' AND [类别编号]='WB'"},
        {"given to a partner", "UPDATE [往来单位信息] SET [类别]='wb' WHERE [往来单位编号]='W002'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmwldwlb w;
        masterdatatest::OtherWorkstation(dbs.mainPath()).exec(QString::fromUtf8(c.use));
        w.tv->setCurrentItem(node(w, "WB"));
        ui.clear();
        ui.answer(ui::vbYes).answer(ui::vbOK);
        w.mnudel_Click();
        w.cmdlbupdate_Click();
        EXPECT_EQ(ui.texts(), QStringList({"你确认要删除此类别吗？", "类别已被使用，不能删除！\r这次的修改没有保存。"}));
        EXPECT_EQ(rows().size(), 3);
        EXPECT_TRUE(node(w, "WB"));
        EXPECT_FALSE(w.changed());
        EXPECT_EQ(g_wldwlb.count(), 3);
        // Both kinds of use are undone and the list reloaded, so the next case starts from the
        // same state.
        exec("UPDATE [类别] SET [类别使用]=0 WHERE [类别编号]='WB'");
        exec("UPDATE [往来单位信息] SET [类别]='WA1' WHERE [往来单位编号]='W002'");
        ASSERT_TRUE(load_wldwlb());
    }
}

TEST_F(WldwlbTest, CategoryAddedElsewhereIsNotOverwritten)
{
    frmwldwlb w;
    masterdatatest::OtherWorkstation(dbs.mainPath())
        .exec("INSERT INTO [类别] ([类别],[类别编号],[类别层次],[类别使用],[项目]) VALUES ('仓储','WD',1,0,'往来单位')");
    w.tv->setCurrentItem(node(w, "WB"));
    ui.answer(ui::vbYes);
    w.mnudel_Click();
    ui.clear();
    ui.expectBox("ERR:");
    w.cmdlbupdate_Click();
    EXPECT_TRUE(ui.lastText().contains("往来单位类别已被其他电脑改动"));
    // 房东 is still 0 here, where a completed save would have written 1, so nothing of the refused
    // save reached the table.
    EXPECT_EQ(rows(), QStringList({"房东 1 0", "物业 2 1", "其他 1 0", "仓储 1 0"}));
    // 窗口换成表里现在的树，再存就行
    EXPECT_FALSE(w.changed());
    ASSERT_TRUE(node(w, "WD"));
    ASSERT_TRUE(node(w, "WB"));
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    EXPECT_EQ(ui.lastText(), "更新成功！");
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(WldwlbTest, EmptyTreeSavesNoRowsAndLeavesOtherTrees)
{
    exec("UPDATE [类别] SET [类别使用]=0 WHERE [项目]='往来单位'");       // 在用的类别删不掉
    exec("UPDATE [往来单位信息] SET [类别]=NULL");
    ASSERT_TRUE(load_wldwlb());
    frmwldwlb w;
    // Empties the tree widget directly, bypassing the delete menu and its question.
    w.tv->clear();
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(g_wldwlb.count(), 0);
    // The save replaces only the rows of its own tree; the two customer categories stay.
    EXPECT_EQ(scalar("SELECT count(*) FROM [类别] WHERE [项目]='客户'").toInt(), 2);
}

TEST_F(WldwlbTest, FullTreeRefusesAnotherCategory)
{
    // Counting from 4 to 2000 adds 1997 rows to the three existing ones, which makes exactly 2000.
    exec("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
         "INSERT INTO [类别] ([类别],[类别编号],[类别层次],[类别使用],[项目]) SELECT 'L'||i,'L'||i,1,0,'往来单位' FROM n");
    ASSERT_TRUE(load_wldwlb());
    frmwldwlb w;
    // No dialog answer is queued: the refusal must come before a name is asked for.
    ui.answer(ui::vbOK);
    w.mnuadd_Click();
    EXPECT_EQ(ui.texts(), QStringList{"往来单位类别最多 2000 条，不能再增加！"});
}

} // namespace
