// 期初现金、银行：读入的期初金额，改后保存（0、负数、不变），帐户余额按差额改；
// 记帐失败时整体回滚、不提示成功，帐户列表回到表里的数；日期无效不写
#include "accounting/frmqcxjyh.h"
#include "accounting/qcxjyh.h"
#include "accounting_fixture.h"
#include "common/months.h"
#include "data/lists_yhzh.h"
#include "platform/window/keys.h"
#include "support/widgets.h"
#include <QLineEdit>

namespace {

using dao::Money;
using namespace testsupport;

// The chart starts with 100 in 现金 and 200 in 工行. These balances already contain the opening
// amounts of 30 and 70 inserted here, so a changed opening amount may move them only by the
// difference.
struct OpeningCash : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        // 工行有两条旧的期初行，现金一条；另有一条普通收款
        exec("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[备注]) VALUES "
             "(1,'2005-01-01 00:00:00',30,'现金','现金银行期初建帐','现金银行期初建帐'),"
             "(2,'2005-01-01 00:00:00',50,'工行','现金银行期初建帐','现金银行期初建帐'),"
             "(3,'2005-01-01 00:00:00',20,'工行','现金银行期初建帐','现金银行期初建帐'),"
             "(4,'2005-02-01 00:00:00',9,'工行','应收款','')");
        // Well above the numbers 1 to 4 in use, so rows written by a save are recognised by 10, 11
        // and so on.
        exec("UPDATE [后台编号表] SET [新收款单编号]=10");
    }
    static QString openingRows()
    {
        // The inner query fixes the order before the rows are joined. A null 经手人 must become an
        // empty text, because in SQLite joining with null gives null and group_concat would drop
        // the whole row.
        return scalar("SELECT group_concat([收款单编号] || ':' || [银行帐户] || ':' || [收款金额] || ':' || [日期] || ':' || "
                      "ifnull([经手人],''), ',') FROM (SELECT * FROM [收款单] WHERE [单据类型]='现金银行期初建帐' ORDER BY 1)")
            .toString();
    }
    static Money balance(const char* mc) { return money("银行帐户", "金额", "名称", mc); }
};

TEST_F(OpeningCash, SaveRewritesOpeningRowsAndMovesBalancesByTheDifference)
{
    auto rows = load_qcxjyh();
    ASSERT_TRUE(rows && rows->size() == 2);
    EXPECT_EQ((*rows)[0].je, m("30"));
    EXPECT_EQ((*rows)[1].je, m("70"));          // 两条旧行的和

    // Done after loading, so a save that wrote back a balance worked out from older figures would
    // lose the 1000.
    otherPc("UPDATE [银行帐户] SET [金额]=[金额]+1000 WHERE [名称]='工行'");   // 别处同时的收款
    (*rows)[0].je = Money();                   // 现金：删掉
    (*rows)[1].je = m("-5");                   // 工行：负数
    ASSERT_TRUE(save_qcxjyh(*rows, QDate(2006, 1, 1), "E1"));
    EXPECT_EQ(openingRows(), "10:工行:-5.0:2006-01-01 00:00:00:E1");
    EXPECT_EQ(balance("现金"), m("70"));
    EXPECT_EQ(balance("工行"), m("1125"));       // 200 + 1000 − 75
    // The account list in memory follows the table, including the 1000 that came from elsewhere.
    EXPECT_EQ(Money(g_yhzh.at(2).je), m("1125"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [收款单] WHERE [单据类型]='应收款'").toLong(), 1);

    // The stored −5 is replaced by −5, a difference of 0. The row is still rewritten, with the
    // next number, the new date and the new operator.
    auto again = load_qcxjyh();                // 不变时再存：同样的金额，新号，余额不动
    ASSERT_TRUE(save_qcxjyh(*again, QDate(2006, 1, 2), "E2"));
    EXPECT_EQ(openingRows(), "11:工行:-5.0:2006-01-02 00:00:00:E2");
    EXPECT_EQ(balance("工行"), m("1125"));
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 本机读入之后，别的电脑把工行的期初从 70 改成 90（余额 +20），又建了帐户农行和它的期初 40：本机照读入的
// 再存，余额按“新 − 表里现存的”改，不漂移；本机列表里没有的农行不动
TEST_F(OpeningCash, OpeningSavedElsewhereMeanwhileMovesTheBalanceByWhatIsStored)
{
    auto rows = load_qcxjyh();
    ASSERT_TRUE(rows);
    otherPc("DELETE FROM [收款单] WHERE [单据类型]='现金银行期初建帐' AND [银行帐户]='工行';"
            "INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[备注]) VALUES "
            "(5,'2005-01-01 00:00:00',90,'工行','现金银行期初建帐','现金银行期初建帐'),"
            "(6,'2005-01-01 00:00:00',40,'农行','现金银行期初建帐','现金银行期初建帐');"
            "UPDATE [银行帐户] SET [金额]=[金额]+20 WHERE [名称]='工行';"
            "INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('3','农行',40)");
    // The save compares 70 with the 90 now stored, so 工行 goes from 220 to 200. Measured against
    // the 70 that was loaded, the difference would be 0 and the balance would stay at 220.
    ASSERT_TRUE(save_qcxjyh(*rows, QDate(2006, 1, 1), "E1"));
    // Sorted by number, so the untouched 农行 row with its 6 comes before the two rewritten ones.
    EXPECT_EQ(openingRows(), "6:农行:40.0:2005-01-01 00:00:00:,10:现金:30.0:2006-01-01 00:00:00:E1,"
                             "11:工行:70.0:2006-01-01 00:00:00:E1");
    EXPECT_EQ(balance("工行"), m("200"));
    EXPECT_EQ(balance("现金"), m("100"));
    EXPECT_EQ(balance("农行"), m("40"));
    EXPECT_EQ(Money(g_yhzh.at(2).je), m("200"));
}

// 本机读入之后别的电脑启动了结帐：保存在事务里再查，什么也不写
TEST_F(OpeningCash, ClosingStartedElsewhereMeanwhileWritesNothing)
{
    auto rows = load_qcxjyh();
    ASSERT_TRUE(rows);
    (*rows)[1].je = m("80");
    // Inserted after loading, so only a check made during the save can notice it.
    otherPc("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2005年03月')");
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_qcxjyh(*rows, QDate(2006, 1, 1), "E1"));
    EXPECT_EQ(ui.lastText(), kQcClosed);
    EXPECT_EQ(openingRows(), "1:现金:30.0:2005-01-01 00:00:00:,2:工行:50.0:2005-01-01 00:00:00:,"
                             "3:工行:20.0:2005-01-01 00:00:00:");
    EXPECT_EQ(balance("工行"), m("200"));
    EXPECT_EQ(Money(g_yhzh.at(2).je), m("200"));
}

TEST_F(OpeningCash, FailedPostingRollsBackAndInvalidDateWritesNothing)
{
    auto rows = load_qcxjyh();
    (*rows)[0].je = m("40");
    (*rows)[1].je = m("80");
    // Both amounts were raised by 10, so a posting that was not undone would show 110 for 现金. The
    // failure is provoked in the table of numbers, which the save has to update.
    failWrites("后台编号表");
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_qcxjyh(*rows, QDate(2006, 1, 1), "E1"));
    // Writing is allowed again before the second attempt, so that one can fail only because of the
    // date.
    allowWrites();
    EXPECT_EQ(openingRows(), "1:现金:30.0:2005-01-01 00:00:00:,2:工行:50.0:2005-01-01 00:00:00:,"
                             "3:工行:20.0:2005-01-01 00:00:00:");
    EXPECT_EQ(balance("现金"), m("100"));
    EXPECT_EQ(Money(g_yhzh.at(1).je), m("100"));

    ui.answer(ui::vbOK);
    // A default QDate is invalid. The count of two prompts below means one for each refused save.
    EXPECT_FALSE(save_qcxjyh(*rows, QDate(), "E1"));
    EXPECT_EQ(ui.lastText(), "日期有误，操作失败！");
    EXPECT_EQ(ui.shown().size(), 2);
}

TEST_F(OpeningCash, WindowEditsAmountAndSaves)
{
    frmqcxjyh w;
    EXPECT_EQ(gridRow(*w.msfyhzh, 2), (QStringList{"2", "2", "工行", "70.00", "70.00"}));
    // Row 1, column 3 is the opening amount of 现金. Return on the grid starts editing in t1, and
    // Return in t1 writes the value back and moves on to row 2.
    w.msfyhzh->setRow(1);
    w.msfyhzh->setCol(3);
    w.msfyhzh_KeyDown(platform::vbKeyReturn);
    w.t1->setText("abc");                       // 不是数：0
    w.t1_KeyDown(platform::vbKeyReturn);
    EXPECT_EQ(w.msfyhzh->textMatrix(1, 3), "0.00");
    EXPECT_EQ(w.msfyhzh->row(), 2);
    w.txtsj1->setText("2006年01月01日");
    ui.answer(ui::vbOK);
    w.cmdyhzhchg_Click();
    EXPECT_EQ(ui.texts(), QStringList{"操作成功！"});
    // The text "abc" became 0, so the opening 30 is taken out of the 100.
    EXPECT_EQ(balance("现金"), m("70"));
}

} // namespace
