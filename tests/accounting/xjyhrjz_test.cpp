// 现金银行日记帐汇总：前台零售、收款、付款、费用、帐户间转帐与期初建帐，期间前后与末日的时刻；
// 各帐户与银行合计、合计；期初改后汇总跟着变
#include "accounting/qcxjyh.h"
#include "accounting/xjyhrjz.h"
#include "accounting_fixture.h"

namespace {

using accounting_test::m;

struct Journal : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('3','建行',0)");
        ASSERT_TRUE(load_yhzh());
        exec("INSERT INTO [收款单]([日期],[收款金额],[银行帐户],[单据类型],[单位类型]) VALUES "
             "('2005-12-01 00:00:00',100,'现金','现金银行期初建帐',''),"
             "('2005-12-01 00:00:00',1000,'工行','现金银行期初建帐',''),"
             "('2005-12-31 18:00:00',40,'现金','应收款','零售'),"        // 期间前的零售
             "('2006-01-02 09:30:00',60,'现金','应收款','零售'),"
             "('2006-01-31 20:00:00',25,'现金','应收款','零售'),"        // 末日有时刻：也在期间内
             "('2006-02-01 00:00:00',7,'现金','应收款','零售'),"         // 期间后
             "('2006-01-05 00:00:00',300,'工行','应收款','客户'),"
             "('2006-01-10 00:00:00',200,'建行','记帐凭证',''),"         // 工行转建行
             "('2006-01-10 00:00:00',9,'','应收款','客户')");              // 没有帐户
        exec("INSERT INTO [付款单]([日期],[付款金额],[银行帐户],[单据类型]) VALUES "
             "('2005-12-15 00:00:00',30,'工行','应付款'),"
             "('2006-01-10 00:00:00',200,'工行','记帐凭证'),"
             "('2006-01-12 00:00:00',15.5,'现金','费用支出'),"
             "('2006-01-20 00:00:00',80,'工行','应付款')");
    }
    static QStringList text(const std::vector<JournalLine>& lines)
    {
        QStringList out;
        for (const JournalLine& l : lines)
            out << QStringList{l.mc, l.qc.toString(), l.sr.toString(), l.zc.toString(), l.jy().toString()}.join('|');
        return out;
    }
};

TEST_F(Journal, SummaryPerAccountWithBankAndGrandTotals)
{
    const auto lines = journal_summary(QDate(2006, 1, 1), QDate(2006, 1, 31));
    ASSERT_TRUE(lines);
    EXPECT_EQ(text(*lines), (QStringList{"现金|140.00|85.00|15.50|209.50", "工行|970.00|300.00|280.00|990.00",
                                         "建行|0.00|200.00|0.00|200.00", "银行合计|970.00|500.00|280.00|1190.00",
                                         " 合 计 |1110.00|585.00|295.50|1399.50"}));
    // 下一个期间的期初是这个期间的结余
    const auto next = journal_summary(QDate(2006, 2, 1), QDate(2006, 2, 1));
    EXPECT_EQ(text(*next)[0], "现金|209.50|7.00|0.00|216.50");
    // 起始在终止之后：期间里什么也没有
    EXPECT_EQ(text(*journal_summary(QDate(2006, 2, 1), QDate(2006, 1, 1)))[1], "工行|990.00|0.00|0.00|990.00");
}

TEST_F(Journal, ChangedOpeningBalancesAreUsed)
{
    auto rows = load_qcxjyh();
    (*rows)[1].je = m("1500");                  // 工行期初 1000 → 1500
    ASSERT_TRUE(save_qcxjyh(*rows, QDate(2005, 12, 1), "E1"));
    const auto lines = journal_summary(QDate(2006, 1, 1), QDate(2006, 1, 31));
    EXPECT_EQ(text(*lines)[1], "工行|1470.00|300.00|280.00|1490.00");
}

} // namespace

#include "accounting/frmxjyhrjzhzb.h"
#include "support/widgets.h"
#include <QLineEdit>

namespace {

TEST_F(Journal, SummaryWindowRefreshesAndRefusesAMissingDate)
{
    frmxjyhrjzhzb w;
    w.txtsj1->setText("2006年01月01日");
    w.txtsj2->setText("2006年01月31日");
    testsupport::click(&w, "cmdref");
    ASSERT_EQ(w.msf->rows(), 6);
    EXPECT_EQ(testsupport::gridRow(*w.msf, 5), (QStringList{" 合 计 ", "1110.00", "585.00", "295.50", "1399.50"}));
    w.txtsj2->clear();
    ui.answer(ui::vbOK);
    testsupport::click(&w, "cmdref");
    EXPECT_EQ(ui.texts(), QStringList{"请先输入需汇总的时间段。"});
    EXPECT_EQ(w.msf->rows(), 1);
}

} // namespace
