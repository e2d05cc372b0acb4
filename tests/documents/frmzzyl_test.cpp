// 组装预览窗口：仓库框、输入行与“增加”、删除一行、格内改数量、预览的树与结果表、没有仓库时选“所有”、
// 预览时库被锁
#include "platform/numformat.h"
#include "data/lists_ck.h"
#include "documents/doc_window.h"
#include "documents/frmzzyl.h"
#include "fixtures/lockholder.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/tree.h"
#include "print/frmprn.h"
#include "stockdocs_fixture.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Gives every test two warehouses and a small assembly: P has 4 in stock and takes 2 C per unit, C
// has 5 in stock. The expected preview figures are worked out from these numbers.
struct FrmzzylTest : stockdocstest::StockDocsTest {
    FrmzzylTest()
    {
        exec("DELETE FROM [仓库信息]");
        exec("INSERT INTO [仓库信息] ([仓库],[仓库编号]) VALUES ('一仓','01'),('二仓','02')");
        // Has to follow the inserts, since the windows take their warehouses from g_ckxx and not
        // from the table.
        load_ckxx();
        goods("P", 4, true);
        goods("C", 5);
        part("P", "C", 2);
    }
    // g_ckxx is global and would otherwise carry these warehouses into the next test.
    ~FrmzzylTest() override { g_ckxx.clear(); }

    // Adds one goods line the way a user does. Return must come before the quantity is added, as
    // it is what brings the goods into the entry row. A quantity that is zero, below zero, not a
    // number or out of range raises a box, so the caller queues an answer first.
    static void enter(frmzzyl& w, const QString& code, const QString& qty)
    {
        w.txtbh_zzsp->setText(code);
        pressKey(w.txtbh_zzsp, Qt::Key_Return);
        w.txtsl_zzsp->setText(qty);
        click(&w, "cmdaddzzsp");
    }
};

TEST_F(FrmzzylTest, WarehouseBoxSelectsTheFirstWarehouseOrAllWhenThereIsNone)
{
    {
        frmzzyl w;
        // Two warehouses and the extra entry 所有.
        EXPECT_EQ(w.cmbck->count(), 3);
        EXPECT_EQ(w.cmbck->currentText(), "一仓");
    }
    // Only the list in memory is emptied; the table still holds both warehouses, and the next
    // window falls back to 所有 all the same.
    g_ckxx.clear();
    frmzzyl w;
    EXPECT_EQ(w.cmbck->currentText(), "所有");
}

TEST_F(FrmzzylTest, GoodsListEntryAddDeleteAndInGridEdit)
{
    goods("X", 0);
    frmzzyl w;
    w.txtbh_zzsp->setText("C");
    pressKey(w.txtbh_zzsp, Qt::Key_Return);
    w.txtbh_zzsp->setText("p");                 // 第二个编号替换输入行的商品（编号不分大小写）
    pressKey(w.txtbh_zzsp, Qt::Key_Return);
    w.txtsl_zzsp->setText("1.50");
    click(&w, "cmdaddzzsp");
    w.txtbh_zzsp->setText("NONE");              // 没有的编号：清单不变，不提示
    pressKey(w.txtbh_zzsp, Qt::Key_Return);
    ui.answer(ui::vbYes);
    enter(w, "C", "abc");                       // 不是数：问过后记 0
    enter(w, "X", "2");
    // The last, empty row is the entry row, which stays in the grid after each add. 1.50 is shown
    // as 1.5, and NONE has left no trace.
    EXPECT_EQ(gridRows(*w.msfzzspqd), (QList<QStringList>{{"1", "P", "名称P", "规格P", "1.5"},
                                                          {"2", "C", "名称C", "规格C", "0"},
                                                          {"3", "X", "名称X", "规格X", "2"},
                                                          {"", "", "", "", ""}}));
    EXPECT_EQ(ui.texts(), QStringList{"数量小于等于0，是否继续？"});

    ui.answer(ui::vbYes);
    // The clicked cell decides which row the delete button removes, here the second.
    clickCell(*w.msfzzspqd, 2, 1);
    click(&w, "cmddelzzsp");
    EXPECT_EQ(ui.lastText(), "你确认要删除第2条记录吗（Y/N）？");
    // Deleting renumbers what follows, the entry row included: it had no number before and now
    // shows 3.
    EXPECT_EQ(gridRows(*w.msfzzspqd), (QList<QStringList>{{"1", "P", "名称P", "规格P", "1.5"},
                                                          {"2", "X", "名称X", "规格X", "2"},
                                                          {"3", "", "", "", ""}}));
    clickCell(*w.msfzzspqd, 2, 4);              // 格内编辑：不问，照样取开头的数
    ASSERT_TRUE(w.t3->isVisible());
    // The trailing x and the closing zero are dropped, leaving -3.25.
    w.t3->setText("-3.250x");
    pressKey(w.t3, Qt::Key_Return);
    EXPECT_EQ(w.msfzzspqd->textMatrix(2, 4), "-3.25");
    EXPECT_FALSE(w.t3->isVisible());
}

// Checks the cell's Money value as well as its text, because the two must stay in step through
// adding, refused edits and deletion.
TEST_F(FrmzzylTest, QuantitiesAreTypedValuesAndOutOfRangeIsRefused)
{
    frmzzyl w;
    enter(w, "P", "1,000");                     // 千位分隔照样是一千
    enter(w, "C", "3");
    EXPECT_EQ(w.msfzzspqd->cellMoney(1, 4), dao::Money::fromInt(1000));
    EXPECT_EQ(w.msfzzspqd->textMatrix(1, 4), "1000");

    ui.answer(ui::vbOK);
    enter(w, "P", "1e15");                      // 超出范围：提示，不加这一行
    EXPECT_EQ(ui.texts(), QStringList{platform::kTypedOutOfRange});
    // Header, two goods and the entry row, whose quantity stays empty: the refused value is not
    // kept.
    EXPECT_EQ(w.msfzzspqd->rows(), 4);
    EXPECT_EQ(w.msfzzspqd->textMatrix(3, 4), "");

    // Forgets the first box, so that the next check sees only the message from the in-grid edit.
    ui.clear();
    ui.answer(ui::vbOK);
    clickCell(*w.msfzzspqd, 2, 4);
    w.t3->setText("-1e15");
    pressKey(w.t3, Qt::Key_Return);
    EXPECT_EQ(ui.texts(), QStringList{platform::kTypedOutOfRange});
    // A refused edit leaves the old 3 in both value and text.
    EXPECT_EQ(w.msfzzspqd->cellMoney(2, 4), dao::Money::fromInt(3));
    EXPECT_EQ(w.msfzzspqd->textMatrix(2, 4), "3");

    // 删掉第一行：下面一行的值跟着上移
    ui.answer(ui::vbYes);
    clickCell(*w.msfzzspqd, 1, 1);
    click(&w, "cmddelzzsp");
    EXPECT_EQ(gridRow(*w.msfzzspqd, 1), (QStringList{"1", "C", "名称C", "规格C", "3"}));
    EXPECT_EQ(w.msfzzspqd->cellMoney(1, 4), dao::Money::fromInt(3));
}

// P needs 10, has 4 and lacks 6, so its part C needs 6 x 2 = 12. The C listed directly takes its 3
// out of 5 first, which leaves 2 for the part and a shortage of 10.
TEST_F(FrmzzylTest, PreviewShowsTheTreeAndTheResultWithoutTheEntryRow)
{
    // Put in 一仓 because that is the warehouse a new window selects.
    warehouseStock("P", "一仓", 4);
    warehouseStock("C", "一仓", 5);
    frmzzyl w;
    enter(w, "P", "10");
    enter(w, "C", "3");
    w.txtbh_zzsp->setText("C");                 // 只在输入行：不参加预览
    pressKey(w.txtbh_zzsp, Qt::Key_Return);
    click(&w, "cmdyl");
    const QList<QTreeWidgetItem*> nodes = platform::preorder(w.tv);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0]->text(0), "商品编号=P：商品名称=名称P：组装率=1：库存=4：需求=10：欠缺=6");
    EXPECT_EQ(nodes[1]->text(0), "商品编号=C：商品名称=名称C：组装率=2：库存=2：需求=12：欠缺=10");
    EXPECT_EQ(nodes[2]->text(0), "商品编号=C：商品名称=名称C：组装率=1：库存=5：需求=3：欠缺=0");
    // A node with a shortage is red; one that is fully covered has no brush at all.
    EXPECT_EQ(nodes[0]->background(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(nodes[2]->background(0).style(), Qt::NoBrush);
    EXPECT_EQ(platform::nodeKey(nodes[0]), "k1");
    // One row per goods, with the tree's nodes combined: C uses 3 + 2 = 5 and lacks 10. P shows no
    // shortage of its own, since its missing 6 are passed on to the parts.
    EXPECT_EQ(gridRows(*w.msf), (QList<QStringList>{{"P", "名称P", "规格P", "4个", "4", "", ""},
                                                    {"C", "名称C", "规格C", "5个", "5", "10", ""}}));
    click(&w, "cmdyl");                         // 再预览：同样的文字，新的键
    // The three nodes of the first preview took k1 to k3, and the numbering carries on.
    EXPECT_EQ(platform::nodeKey(platform::preorder(w.tv)[0]), "k4");
    EXPECT_TRUE(ui.shown().isEmpty());
    for (auto [button, title] : {std::pair{"cmdprn", "组装预览报表"}, {"cmdzzspqd_prn", "组装商品清单"}}) {
        QString shownTitle;
        // The print window is modal, so its title has to be read from inside this callback; the
        // value returned ends the dialog.
        ui.answerModal([&](QWidget* p) { shownTitle = static_cast<frmprn*>(p)->txtmaintitle->text(); return 0; });
        click(&w, button);
        EXPECT_EQ(shownTitle, title);
    }
}

TEST_F(FrmzzylTest, PreviewWhileTheDatabaseIsLockedReportsTheLockMessage)
{
    frmzzyl w;
    enter(w, "P", "1");
    // Taken only after the goods are entered, because looking up P needs the database. It is held
    // until the test ends.
    fixtures::LockHolder lock(dbs.mainPath());
    const int oldTimeout = dao::DBEngine().busyTimeout();
    // A short wait keeps the test from sitting out the normal timeout on each locked read.
    dao::DBEngine().setBusyTimeout(50);
    ui.expectBox("3260\r").expectBox("网络忙，请稍后重试!");   // 读库存时的报告，然后是预览本身的
    click(&w, "cmdyl");
    // Restored before the assertions, as a failing ASSERT leaves the function at once and the
    // setting would stay changed for later tests.
    dao::DBEngine().setBusyTimeout(oldTimeout);
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_TRUE(ui.shown().last().text.startsWith("网络忙，请稍后重试!")) << ui.shown().last().text.toStdString();
    // Only the header row: a failed preview puts no result lines in the grid.
    EXPECT_EQ(w.msf->rows(), 1);
}

} // namespace
