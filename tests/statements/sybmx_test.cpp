// 记帐科目明细帐的行：内建科目的单据与记录、凭证与费用、其它收入，按日期排序与逐行余额，最后的余额等于
// 损益表那一行的累计金额；空的单位编号与合计照样列出；取消；期间合计的两种区间、绑定的编号、年结存的月份
#include "statements/line_sums.h"
#include "statements/period_sums.h"
#include "statements/syb.h"
#include "statements/sybmx.h"
#include "statements_fixture.h"

namespace {

using statements_test::Statements;

// A row's cells are date, kind, partner, document number, increase, decrease, balance and system
// number, joined by bars.
QStringList text(const std::vector<SybmxRow>& rows)
{
    QStringList out;
    for (const SybmxRow& r : rows) out << r.cells().join('|');
    return out;
}

TEST_F(Statements, LedgerDetailsListTheMovementsAndEndOnTheirStatementLine)
{
    // The first row of a case is the opening balance. For wholesale, the number column joins the
    // customer's serial and the day's serial: bill 3 was entered with 2 and 1 and reads
    // 0000002,0000001.
    const struct {
        const char* code;
        QStringList rows;
    } cases[] = {
        {"__销售收入",
         {"2024年3月|期初|||||1200.00|", "2024-03-05|销售|甲|0000002,0000001|2000.00||3200.00|3",
          "2024-03-10 09:00:00|零售|零售|0000101|150.00||3350.00|101",         // 两行的单据一行
          "2024-03-12 11:00:00|零售退货|零售|0000102||40.00|3310.00|102",
          "2024-03-20|销售退货|甲|0000003,0000002||300.00|3010.00|4",
          "2024-03-31 15:30:00|销售|丁|0000001,0000003|500.00||3510.00|6"}},   // 月末下午的也在
        {"K-FZ",
         {"2024年3月|期初|||||0.00|", "2024-03-01|费用支出|乙|0000005|800.00||800.00|2",
          "2024-03-30|记帐凭证||0000002|40.00|0.00|840.00|2"}},                // 支出：借方为增加
        {"__调帐收入", {"2024年3月|期初|||||0.00|", "2024-03-18|记帐凭证||0000003|15.00|0.00|15.00|3"}},   // 收入：贷方为增加
        {"__商品获赠收入", {"2024年3月|期初|||||0.00|", "2024-03-06|商品获赠|乙|0000011|90.00||90.00|11"}},
        {"__成本调价收入",
         {"2024年3月|期初|||||0.00|", "2024-03-09|成本调价||0000021||25.00|-25.00|21",
          "2024-03-19|成本调价||0000022|40.00||15.00|22"}},
        {"__商品报损",
         {"2024年3月|期初|||||0.00|", "2024-03-28|盘点报损|梨|7|8.00||8.00|7", "2024-03-28|盘点报损|苹果|7|2.00||10.00|7"}},
        {"__去零金额_采购", {"2024年3月|期初|||||0.00|", "2024-03-16|采购去零|乙|2|0.30||0.30|2"}},
        {"__销售成本",
         {"2024年3月|期初|||||720.00|", "2024-03-05|销售|甲|0000002,0000001|1200.00||1920.00|3",
          "2024-03-10 09:00:00|零售|零售|0000101|90.00||2010.00|101",
          "2024-03-12 11:00:00|零售退货|零售|0000102||24.00|1986.00|102",
          "2024-03-20|销售退货|甲|0000003,0000002||180.00|1806.00|4",
          "2024-03-31 15:30:00|销售|丁|0000001,0000003|300.00||2106.00|6"}},
    };
    Syb t;
    ASSERT_TRUE(syb_refresh(t, "2024年3月", false));
    for (const auto& c : cases) {
        const auto line = std::find_if(t.lines.begin(), t.lines.end(), [&](const SybLine& l) { return l.bh == c.code; });
        ASSERT_NE(line, t.lines.end()) << c.code;
        // The opening balance is the cumulative amount less the month's, for sales 3510 - 2310 =
        // 1200. line->zc marks an expenditure account, where a debit increases the balance; for
        // income a credit does.
        const auto rows = sybmx_rows(c.code, line->zc, "2024年3月", *line->lj - *line->by);
        ASSERT_TRUE(rows) << c.code;
        EXPECT_EQ(text(*rows), c.rows) << c.code;
        EXPECT_EQ(rows->back().ye, *line->lj) << c.code;   // 期初加本月等于累计
    }
}

TEST_F(Statements, LedgerDetailListsDocumentsWithoutPartnerOrTotal)
{
    // Document 13 has neither partner nor total and must still appear, with an empty name and
    // 0.00. Document 14 names W1, yet its name column is expected to be empty as well.
    exec("INSERT INTO [获赠赠送单]([单据编号],[单据类型],[日期],[单位类型],[单位编号],[合计金额]) VALUES "
         "(13,'商品赠送单','2024-03-08 00:00:00','客户',NULL,NULL),(14,'商品赠送单','2024-03-09 00:00:00','往来单位','W1',5)");
    // An empty dao::Value stores NULL as the customer. A listing that went through known customers
    // alone would lose this bill.
    wholesale(8, dao::Value(), 6, 4, "2024-03-22 00:00:00", "10", "6", "0", 0);
    exec("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额],[单据编号]) VALUES ('2024-03-23 00:00:00',NULL,'客户',0.2,8)");
    const auto gifts = sybmx_rows("__商品赠出", true, "2024年3月", {});
    ASSERT_TRUE(gifts);
    EXPECT_EQ(text(*gifts), (QStringList{"2024年3月|期初|||||0.00|", "2024-03-07|商品赠送|甲|0000012|35.00||35.00|12",
                                         "2024-03-08|商品赠送||0000013|0.00||35.00|13",
                                         "2024-03-09|商品赠送||0000014|5.00||40.00|14"}));
    const auto sales = sybmx_rows("__销售收入", false, "2024年3月", {});
    // The opening balance was passed as zero, so the running figure is 2000 + 150 - 40 - 300 + 10
    // = 1820.
    EXPECT_EQ(text(*sales)[5], "2024-03-22|销售||0000006,0000004|10.00||1820.00|8");
    const auto rounding = sybmx_rows("__去零金额_销售", true, "2024年3月", {});
    EXPECT_EQ(text(*rounding), (QStringList{"2024年3月|期初|||||0.00|", "2024-03-15|销售去零|甲|3|0.50||0.50|3",
                                            "2024-03-23|销售去零||8|0.20||0.70|8"}));
    // 没有发生的月份：只有期初一行
    EXPECT_EQ(text(*sybmx_rows("__销售收入", false, "2025年1月", m("9"))), QStringList{"2025年1月|期初|||||9.00|"});
}

TEST_F(Statements, CancellingTheCustomersSkipsTheRestOfThatListingOnly)
{
    voucher(5, "2024-03-26 00:00:00", "__销售收入", "0", "7");
    QList<int> totals;
    // The first callback receives the number of steps, the second is asked at a step whether to go
    // on. Answering false at once cancels before any customer is listed.
    const JournalProgress cancelAtFirst{[&](int n) { totals << n; }, [](int) { return false; }};
    const auto rows = sybmx_rows("__销售收入", false, "2024年3月", {}, cancelAtFirst);
    ASSERT_TRUE(rows);
    // The total is announced once, so the retail part does not start a count of its own.
    EXPECT_EQ(totals, QList<int>{2});                       // 两个客户
    // 批发与零售都不列，记在科目上的凭证照样列出
    EXPECT_EQ(text(*rows), (QStringList{"2024年3月|期初|||||0.00|", "2024-03-26|记帐凭证||0000005|7.00|0.00|7.00|5"}));
}

// Checks the sums directly, without a statement around them. Some periods exclude their last day
// and others include it, and mixing them up would lose or double a day at the month's edge.
TEST_F(Statements, PeriodSumsCompareDatesAsDaysWithTheirOwnEnds)
{
    exec("CREATE TABLE [记帐凭证(2023年12月)] ([科目编号] TEXT, [金额] REAL)");
    // Two rows for one code show that the stored amounts are added: 5 + 2 = 7.
    exec("INSERT INTO [记帐凭证(2023年12月)] VALUES ('K-FW',5),('K-FW',2)");
    exec("INSERT INTO [结帐月份] VALUES ('2023年12月',0,1)");
    dao::Database db = openMain();
    SumReader s(db);
    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31), apr1(2024, 4, 1);
    // The calls run while the table is being built, so a failed comparison names its case and the
    // rest are still compared. The 2700 for K1 is 1000 + 2000 - 300, without the opening 400 and
    // the void 999. Retail 44 is (150 - 40) - (90 - 24).
    const struct {
        const char* name;
        dao::Money got, want;
    } cases[] = {
        {"半开区间不算终止日", calc_kmje_jd(s, "K-FZ", mar1, apr1), m("40")},
        {"半开区间算起始日", calc_kmje_jd(s, "K-FZ", apr1, apr1.addDays(1)), m("99")},
        {"贷方减借方", calc_kmje_dj(s, "__待摊费用", mar1, apr1), m("40")},
        {"闭区间算终止日有时刻的单据", calc_kh_xsje(s, {}, mar31, mar31, false), m("500")},
        {"不带期初单据", calc_kh_xsje(s, "K1", QDate(2024, 1, 1), mar31, false), m("2700")},
        {"起始在终止之后", calc_kh_xsje(s, {}, apr1, mar1, true), m("0")},
        {"供应商：付款减收款", calc_gys_fkje(s, "G1", mar1, mar31), m("1000")},
        {"零售：金额减成本", calc_ls_je(s, mar1, mar31, 0), m("44")},
        {"零售：别的方式", calc_ls_je(s, mar1, mar31, 2), m("0")},
        {"盘盈减盘亏", calc_pd_yk(s, mar1, mar31, 0), m("2.5")},
        {"一个单位的去零连同类型", calc_qlje(s, "K1", "供应商", mar1, mar31), m("0")},
        {"全部去零", calc_qlje(s, {}, {}, mar1, mar31), m("0.8")},
        {"带引号的类别编号是参数", calc_qtsr_je(s, "K'X", mar1, mar31), m("0")},
        {"现金的收付（半开区间）", calc_yhzh_je(s, "现金", mar1, apr1), m("115")},
        {"赠送为正数", calc_spzs_je(s, mar1, mar31), m("35")},
        {"期初值", get_km_qc(s, "K-SB"), m("500")},
        {"没有期初值", get_km_qc(s, "K-GZ"), m("0")},
        {"一月的上月是上一年的十二月", get_km_jz(s, "K-FW", 2024, 1, 1, false), m("7")},
        {"年结存的月份：损益表为零", get_km_jz(s, "K-FW", 2024, 1, 1, true), m("0")},
        {"没有月结存表", get_km_jz(s, "K-FW", 2024, 2, 1, false), m("0")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

} // namespace
