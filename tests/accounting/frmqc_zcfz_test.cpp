// 期初-资产负债权益：列出的科目、能输入的格、按科目编号保存；启动结帐之后拒绝（窗口开着时别处启动的也算）
#include "accounting/frmqc_zcfz.h"
#include "accounting_fixture.h"
#include "platform/window/keys.h"
#include "support/widgets.h"
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace platform;

// Amounts are checked as "code=amount" texts from the table and as cell texts in the grid, so a
// test can tell what was typed from what was saved.
struct OpeningValues : accounting_test::Chart {
    static QStringList stored()
    {
        QStringList out;
        dao::Recordset rs = openMain().openRecordset("SELECT * FROM [资产负债权益期初] ORDER BY [科目编号]",
                                                     dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) out << rs["科目编号"].toString() + '=' + rs["金额"].toMoney().toString();
        // The rows are sorted again as Qt strings, so the comparison does not depend on the
        // database's text order. Longer expected lists are sorted the same way.
        out.sort();
        return out;
    }
    // Column 3 holds the amount. Return opens the editor on the cell, and the second key commits
    // the text and decides where the selection goes next.
    static void type(frmqc_zcfz& w, int row, const QString& text, int key = vbKeyReturn)
    {
        w.msf->setRow(row);
        w.msf->setCol(3);
        w.msf_KeyDown(vbKeyReturn);
        w.t1->setText(text);
        w.t1_KeyDown(key);
    }
};

TEST_F(OpeningValues, ListsBalanceSheetAccountsWithStoredAmounts)
{
    exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-FW',1200),('K-SSZB',5000)");
    frmqc_zcfz w;
    QStringList names;
    for (const QStringList& row : testsupport::gridRows(*w.msf)) names << row[0] + '|' + row[1] + '|' + row[3];
    // Each level below the root adds six spaces to the name. A row without a stored amount stays
    // blank, and the parent does not show its child's 1200.00 as a sum.
    EXPECT_EQ(names, (QStringList{"1|资产类|", "2|      固定资产|", "3|            房屋|1200.00", "4|负债类|",
                                  "5|      短期借款|", "6|权益类|", "7|      实收资本|5000.00", "8|      待摊费用|"}));
}

TEST_F(OpeningValues, OnlyLeafRowsTakeAmountsAndSaveWritesByCode)
{
    // One row belongs to a code that is not in the chart and the other will be overwritten, so the
    // save has to remove the first and replace the second.
    exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('旧科目',9),('K-SSZB',1)");
    frmqc_zcfz w;
    w.msf->setRow(2);       // 固定资产有下级
    w.msf->setCol(3);
    w.msf_KeyDown(vbKeyReturn);
    EXPECT_TRUE(w.t1->isHidden());

    type(w, 3, "1200.5");
    EXPECT_EQ(w.msf->textMatrix(3, 3), "1200.50");
    EXPECT_EQ(w.msf->row(), 4);
    // Only the leading number counts: "abc" gives 0.00 and "12abc" gives 12.00. Up moves from row
    // 7 to row 6.
    type(w, 7, "abc", vbKeyUp);
    EXPECT_EQ(w.msf->textMatrix(7, 3), "0.00");
    EXPECT_EQ(w.msf->row(), 6);
    type(w, 8, "12abc", vbKeyDown);             // 最后一行：留在本行
    EXPECT_EQ(w.msf->textMatrix(8, 3), "12.00");
    EXPECT_EQ(w.msf->row(), 8);

    ui.answer(ui::vbOK);
    w.cmdchg_Click();
    EXPECT_EQ(ui.lastText(), "期初值设置成功！");
    // All eight listed rows are written, including roots and parents, which get 0.00. The parent
    // of K-FW does not take over its 1200.50.
    QStringList expected{"K-DQJK=0.00", "K-FW=1200.50", "K-GDZC=0.00", "K-SSZB=0.00", "__待摊费用=12.00",
                         "__权益类=0.00",  "__负债类=0.00",   "__资产类=0.00"};
    expected.sort();
    EXPECT_EQ(stored(), expected);      // 旧科目的行没了
}

TEST_F(OpeningValues, ClosingStartedRefusesChanges)
{
    frmqc_zcfz w;
    // The window is a local variable that Escape closes later in the test, so it must not delete
    // itself.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.closingTest();
    EXPECT_TRUE(w.cmdchg->isEnabled());
    EXPECT_TRUE(ui.shown().isEmpty());

    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2005年03月')");
    ui.answer(ui::vbOK);
    // The month row exists now, so the same call that was silent before shows the message and
    // locks both the save button and the cell editor.
    w.closingTest();
    EXPECT_EQ(ui.lastText(), "您已启动结帐，不能再设置期初值.");
    EXPECT_FALSE(w.cmdchg->isEnabled());
    w.msf->setRow(3);
    w.msf->setCol(3);
    w.msf_KeyDown(vbKeyReturn);
    EXPECT_TRUE(w.t1->isHidden());
    EXPECT_EQ(rows("资产负债权益期初"), 0);

    // 打印与关闭照常：Esc 关掉窗口，不问
    ui.answerModal([](QWidget*) { return 0; });
    w.cmdprn_Click();
    exec("DELETE FROM [结帐月份]");     // 显示时若被激活，不再提示
    w.show();
    testsupport::pressKey(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(ui.pending(), 0);
}

// 窗口开着时别的电脑启动了结帐：保存在事务里再查，表不变
TEST_F(OpeningValues, ClosingStartedElsewhereWhileOpenWritesNothing)
{
    exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-FW',7)");
    frmqc_zcfz w;
    // The new amount is typed while closing has not started, so nothing is locked yet and the
    // refusal has to come from the save itself.
    type(w, 3, "8");
    otherPc("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2005年03月')");
    ui.answer(ui::vbOK);
    w.cmdchg_Click();
    EXPECT_EQ(ui.lastText(), "您已启动结帐，不能再设置期初值.");
    EXPECT_EQ(stored(), QStringList{"K-FW=7.00"});
}

TEST_F(OpeningValues, FailedSaveKeepsTheFormerRowsAndTheWindow)
{
    exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-FW',7)");
    // The trigger is created after the row of 7, which it would otherwise block. In SQLite, ABORT
    // undoes only the failing statement, so the former row survives a replacing save only if the
    // whole transaction is rolled back.
    exec("CREATE TRIGGER fail BEFORE INSERT ON [资产负债权益期初] BEGIN SELECT RAISE(ABORT, '不能写'); END");
    frmqc_zcfz w;
    type(w, 3, "8");
    ui.answer(ui::vbOK);
    w.cmdchg_Click();
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(stored(), QStringList{"K-FW=7.00"});
    // The grid keeps the typed 8.00 although the table still has 7.00, so the user can try again
    // without retyping.
    EXPECT_EQ(w.msf->textMatrix(3, 3), "8.00");
}

} // namespace
