// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：会计科目（MDI 子窗口，每次激活时重建并
// 保存树）与其它往来单位类别（顶层窗口）的树上删除、重命名、增加。问着的时候（删除的“你确认要删除此…吗？”，
// 重命名与增加的名称窗口）窗口失去又得到激活：换到别的程序再回来、最小化再还原、别的子窗口来了又走；之后答
// “是”或“否”并保存：动的只是问的那个节点，别的都不变，程序不崩。问着的时候会计科目不保存、不重建它的树。
#include "accounting/frmkjkmlb.h"
#include "accounting_fixture.h"
#include "data/lists_wldwlb.h"
#include "dialogs/frmfl.h"
#include "fixtures/realscreen.h"
#include "masterdata/frmwldwlb.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/registry.h"
#include "platform/window/tree.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using fixtures::Step;

using fixtures::Away;
// The integer value of an action indexes actionButtons in the test below, so the order here and
// the order of the button names there must stay the same.
enum class Action { Delete, Rename, Add };

const QString kNewName = QStringLiteral("NEWNAME");
constexpr int kAskedMark = Qt::UserRole + 7;    // 问的那个节点上做的记号：树重建过就没了

// One window under test. The strings are UTF-8 literals and are turned into QString where they are
// used; open returns a window that is already shown.
struct TreeWindow {
    const char* name;
    const char* item;           // [类别] 的项目
    const char* code;           // 问的那个节点（叶子）
    const char* asks;           // 删除时问的话
    QWidget* (*open)();
};

QWidget* openChart()
{
    auto* w = new frmkjkmlb;
    platform::showWindow(w, platform::Raise::Yes);
    return w;
}

QWidget* openCategories()
{
    auto* w = new frmwldwlb;
    // The window deletes itself when it is closed; the test holds it through a QPointer, which
    // turns null then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// The asked node must be a leaf. Deleting it then takes exactly one row away, and a node added
// beside it lands directly after it in preorder; with children below it, both expectations in the
// test would be wrong.
const TreeWindow kWindows[] = {
    {"会计科目", "会计科目", "K-SSZB", "你确认要删除此科目吗？", openChart},
    {"其它往来单位类别", "往来单位", "WA1", "你确认要删除此类别吗？", openCategories},
};

struct TreeQuestionsScreen : accounting_test::Chart {
    fixtures::MdiMainWindow screen;
    QStringList shown;
    ui::Responder old;

    void SetUp() override
    {
        Chart::SetUp();
        // Name, code and level. They are inserted in preorder, because rows() and stored() read
        // the tree back in the order of the ids.
        const char* rows[][3] = {{"房东", "WA", "1"}, {"物业", "WA1", "2"}, {"其他", "WB", "1"}};
        for (auto& r : rows)
            exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[类别使用],[项目]) VALUES (?,?,?,0,'往来单位')",
                 {r[0], r[1], QString::fromUtf8(r[2]).toInt()});
        // Loaded after the inserts, so that the list in memory knows the new rows before a window
        // is opened.
        ASSERT_TRUE(load_wldwlb());
        // Message boxes are noted and then still shown as real Qt dialogs, so the keys and clicks
        // of the steps have something to answer. Other kinds of prompt leave no entry in shown.
        old = ui::setResponder([this](const ui::Prompt& p) {
            if (p.kind == ui::Prompt::MsgBox) shown << p.text;
            return ui::showQtDialog(p);
        });
    }
    void TearDown() override
    {
        // The responder captures this fixture, so it is taken out before the fixture goes away.
        ui::setResponder(old);
        Chart::TearDown();
    }

    // 表里这棵树：名称与层次，先序
    static QStringList rows(const char* item)
    {
        QStringList out;
        dao::Recordset rs = openMain().openRecordset(
            "SELECT [类别],[类别层次] FROM [类别] WHERE [项目]=? ORDER BY [id]", dao::dbOpenSnapshot, {QString::fromUtf8(item)});
        // One entry per row as "name level", for example "物业 2". The test builds its own entries
        // in the same form to compare with these.
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString() + ' ' + rs.field(1).toString();
        return out;
    }
    // 这棵树在表里的行（名称、编号、在用、层次），先序；putBack 换回这些行，列表重新载入
    static std::vector<dao::Params> stored(const char* item)
    {
        std::vector<dao::Params> out;
        dao::Recordset rs = openMain().openRecordset("SELECT [类别],[类别编号],[类别使用],[类别层次] FROM [类别] WHERE [项目]=? ORDER BY [id]",
                                                     dao::dbOpenSnapshot, {QString::fromUtf8(item)});
        // The five values stand in the order of the placeholders of the INSERT in putBack. The id
        // is not kept; the order of the vector carries the preorder instead.
        for (; !rs.eof(); rs.moveNext()) out.push_back({rs.field(0), rs.field(1), rs.field(2), rs.field(3), QString::fromUtf8(item)});
        return out;
    }
    static void putBack(const char* item, const std::vector<dao::Params>& rows)
    {
        exec("DELETE FROM [类别] WHERE [项目]=?", {QString::fromUtf8(item)});
        for (const dao::Params& r : rows)
            exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,?,?,?)", r);
        // Both lists are reloaded whichever tree was put back. A failed assertion here leaves only
        // this function, and the calling test goes on.
        ASSERT_TRUE(load_kjkm() && load_wldwlb());
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(TreeQuestionsScreen, DISABLED_ReactivatedWhileAsking)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const Action actions[] = {Action::Delete, Action::Rename, Action::Add};
    const char* actionButtons[] = {"cmdlbdel", "cmdlbrename", "cmdlbadd"};
    // Every window, action, way of leaving and answer is run in one process. putBack at the end of
    // each round gives the next one the same starting rows.
    for (const TreeWindow& tw : kWindows)
        for (Action action : actions)
            for (Away g : fixtures::kAways)
                for (bool yes : {true, false}) {
                    SCOPED_TRACE(QStringLiteral("%1, %2, %3, %4")
                                     .arg(QString::fromUtf8(tw.name), QString::fromLatin1(actionButtons[int(action)]),
                                          QString::fromLatin1(fixtures::awayName(g)), yes ? "是" : "否")
                                     .toStdString());
                    const QStringList before = rows(tw.item);
                    const std::vector<dao::Params> beforeRows = stored(tw.item);
                    QPointer<QWidget> w = tw.open();
                    auto* tv = w->findChild<QTreeWidget*>(QStringLiteral("tv"));
                    QTreeWidgetItem* chosen = platform::findCodeNode(tv, QString::fromLatin1(tw.code));
                    ASSERT_TRUE(chosen);
                    // Built like an entry of rows(). Finding it there also shows that the level in
                    // the tree agrees with the level in the table.
                    const QString line = chosen->text(0) + ' ' + QString::number(platform::nodeLevel(chosen));
                    tv->setCurrentItem(chosen);

                    // With only the SetUp rows, "房东 1", "物业 2", "其他 1", the asked node is at 1.
                    // Yes to delete leaves "房东 1", "其他 1"; rename gives "NEWNAME 2" at 1; add
                    // gives "NEWNAME 2" at 2, behind "物业 2". No leaves the list as it was.
                    QStringList expected = before;
                    const int at = int(expected.indexOf(line));
                    ASSERT_GE(at, 0);
                    const QString changed = kNewName + ' ' + QString::number(platform::nodeLevel(chosen));
                    if (yes && action == Action::Delete) expected.removeAt(at);
                    if (yes && action == Action::Rename) expected[at] = changed;
                    if (yes && action == Action::Add) expected.insert(at + 1, changed);

                    // Looked up afresh each time, and null until the name window is both modal and
                    // active, so waiting for it also waits for the focus to come back.
                    const auto nameWindow = [] {
                        QWidget* m = QApplication::activeModalWidget();
                        return m && m->objectName() == QStringLiteral("frmfl") && m->isActiveWindow() ? m : nullptr;
                    };
                    // The two lambdas have different types; wrapping each in std::function gives
                    // the conditional one common type.
                    const std::function<bool()> asking = action == Action::Delete
                        ? std::function<bool()>([&] { return fixtures::boxAsking(QString::fromUtf8(tw.asks)) != nullptr; })
                        : std::function<bool()>([&] { return nameWindow() != nullptr; });
                    // True only once no modal window is open, so a step waiting for it cannot
                    // start while the question is still up. The null check covers a window already
                    // deleted.
                    const auto ownWindowActive = [&] { return w && w->isActiveWindow() && !QApplication::activeModalWidget(); };

                    fixtures::AwayState away;
                    std::vector<Step> steps{{"the window active", ownWindowActive, [&] {
                                                 fixtures::realClick(w->findChild<QPushButton*>(QString::fromLatin1(actionButtons[int(action)])));
                                             }}};
                    for (Step& s : fixtures::awayAndBack(g, asking, w, screen, away)) steps.push_back(std::move(s));
                    // 问着的时候树没有重建（会计科目激活时的保存与重建等问完再做）：问的那个节点还是原来的项
                    chosen->setData(0, kAskedMark, true);
                    // The node is searched by its code and chosen is not touched, since a rebuild
                    // would have deleted that item. A rebuilt node has the same code but no mark.
                    steps.push_back({"back at the question", asking, [&] {
                                         fixtures::settle(300);     // 回来时送到的事件都处理过
                                         const QTreeWidgetItem* now = platform::findCodeNode(tv, QString::fromLatin1(tw.code));
                                         EXPECT_TRUE(now && now->data(0, kAskedMark).toBool()) << "the tree was rebuilt while asking";
                                     }});
                    if (action == Action::Delete) {
                        steps.push_back(fixtures::answerBox("asked again", QString::fromUtf8(tw.asks), yes ? "y" : "n"));
                    } else if (!yes) {
                        // No to a rename or an addition means leaving the name window with nothing
                        // typed.
                        steps.push_back({"the name window active again", asking, [] { fixtures::realKeys("alt+c"); }});
                    } else {
                        // Clicking and typing are separate steps: the next one waits until the box
                        // really has the focus, otherwise the first keys could go elsewhere.
                        steps.push_back({"the name window active again", asking,
                                         [&] { fixtures::realClick(nameWindow()->findChild<QLineEdit*>(QStringLiteral("txtlb"))); }});
                        steps.push_back({"the name box focused", [&] { return asking() && nameWindow()->findChild<QLineEdit*>(QStringLiteral("txtlb"))->hasFocus(); },
                                         [] {
                                             // Selects the name already in the box, so that typing
                                             // replaces it.
                                             fixtures::realKeys("ctrl+a");
                                             fixtures::realType(kNewName);
                                             fixtures::realKeys("Return");
                                         }});
                        // Waits until the tree holds the new name; leaving earlier could overtake
                        // the Return that adds it.
                        if (action == Action::Add)      // 加上以后名称窗口留着接着加
                            steps.push_back({"added", [&] { return tree_name_taken(tv, kNewName, QString()) && asking(); },
                                             [] { fixtures::realKeys("alt+c"); }});
                    }
                    // Saved after No as well, so an unwanted change in the tree would reach the
                    // table and show up in rows().
                    steps.push_back({"answered", ownWindowActive,
                                     [&] { fixtures::realClick(w->findChild<QPushButton*>(QStringLiteral("cmdlbupdate"))); }});
                    steps.push_back(fixtures::answerBox("saved", QStringLiteral("更新成功！")));
                    steps.push_back({"the window active after saving", ownWindowActive, [] {}});
                    shown.clear();
                    fixtures::Gestures run(std::move(steps));
                    // Ends on success or failure of the steps; the limit covers the whole
                    // sequence, not a single step.
                    fixtures::waitFor([&] { return run.finished() || run.failed(); }, 20 * fixtures::kScreenWaitMs);
                    EXPECT_TRUE(run.finished());

                    // The question must appear once, however often the window was left, followed
                    // by the success message and nothing else.
                    QStringList said{"更新成功！"};
                    if (action == Action::Delete) said.prepend(QString::fromUtf8(tw.asks));
                    EXPECT_EQ(shown, said);
                    EXPECT_EQ(rows(tw.item), expected);
                    if (auto* child = qobject_cast<platform::ChildWindow*>(w.data())) child->closeUnasked();
                    else delete w.data();
                    // Deferred deletes are delivered explicitly, so the old window is gone before
                    // the rows are put back and the next one opens.
                    fixtures::waitFor([&] {
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                        return w.isNull();
                    });
                    putBack(tw.item, beforeRows);
                }
}

// The DISABLED_ prefix keeps the real test out of an ordinary run; this one starts it by name and
// passes when it passes.
TEST(TreeQuestionsOnScreen, TheAnswerActsOnTheAskedNodeAfterTheWindowWasActivatedAgain)
{
    fixtures::passesOnScreen("TreeQuestionsScreen.DISABLED_ReactivatedWhileAsking");
}

} // namespace
