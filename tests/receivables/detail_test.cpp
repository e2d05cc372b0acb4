// 明细：期初行、单据、付款、去零与收款按日期（同一天付款单、单据、去零、收款单），余额从期初行累计；
// 同一收款单号的几行合成一行；去零按去零记录的日子（单据那天的在单据行上，结算时给的另一行）；
// 只列已结清的单据；应付明细里两种款的位置对调。末行的余额是帐簿的期末。
#include "receivables/zbmx.h"
#include "receivables_fixture.h"

using namespace receivables;
using receivables_test::Receivables;

namespace {

// Compares complete detail statements, row by row, with balances worked out by hand for a customer
// and a supplier. Each expected row gives the content, the two money columns and the running
// balance, and an empty string means that the column must hold no value.
struct Expected {
    const char* content;
    const char* amount;   // 空为没有
    const char* back;
    const char* balance;
};

void expectRows(const std::vector<MxRow>& rows, const std::vector<Expected>& want)
{
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].content, QString::fromUtf8(want[i].content));
        // Both a missing optional and an empty expected string become -999999, so a column without
        // a value is told apart from one holding zero.
        EXPECT_EQ(rows[i].amount.value_or(m("-999999")), *want[i].amount ? m(want[i].amount) : m("-999999"));
        EXPECT_EQ(rows[i].back.value_or(m("-999999")), *want[i].back ? m(want[i].back) : m("-999999"));
        EXPECT_EQ(rows[i].balance, m(want[i].balance));
    }
}

} // namespace

TEST_F(Receivables, DetailRowsWithRunningBalanceWorkedOutByHand)
{
    dao::Database db = openMain();
    const auto rows = mx_rows(db, Side::Receivable, "K1", {2024, 3, 10}, {2024, 3, 31}, false);
    // Each balance is the previous one plus the amount, less the money back and the row's
    // rounding: 478 + 1000 − 5 = 1473, and later 1372.5 − 600 = 772.5.
    expectRows(rows, {{"期初", "398", "", "398"},
                      {"批发单", "50", "", "448"},
                      {"付款单", "30", "", "478"},       // 同一天付款单在批发单之前
                      {"批发单", "1000", "", "1473"},    // 去零 5
                      {"批发单", "-100", "", "1373"},    // 退货照存的金额
                      {"去零", "", "", "1372.5"},          // 3/20 结算时给 3/12 那张单据的
                      {"收款单", "", "600", "772.5"},     // 单号 11 的两行 400 + 200
                      {"批发单", "10", "", "782.5"}});
    EXPECT_EQ(rows[3].ql, m("5"));      // 单据上的去零列是 5.5：结算时给的 0.5 记在 3/20
    EXPECT_EQ(rows[3].number, 2);
    EXPECT_EQ(rows[3].date, "2024-03-12");
    EXPECT_EQ(rows[5].ql, m("0.5"));
    EXPECT_EQ(rows[5].date, "2024-03-20");
    EXPECT_EQ(rows[5].remark, "批发单 0000002");
    EXPECT_EQ(rows[5].number, 2);
    EXPECT_FALSE(removed_in_outstanding(rows[5]));
    EXPECT_EQ(rows[7].date, "2024-03-31 15:30:00");
    // The merged receipt carries number 0, while the rounding row above carries the number of its
    // document.
    EXPECT_EQ(rows[6].number, 0);

    // 只列已结清的单据（应收款为 0）：款照列，余额只算列出的行
    const auto settled = mx_rows(db, Side::Receivable, "K1", {2024, 3, 10}, {2024, 3, 31}, true);
    // 398 + 30 − 100 − 600 = −272, so this balance is not the ledger's closing figure. The
    // rounding of 20 March disappears together with its unsettled document 2.
    expectRows(settled, {{"期初", "398", "", "398"},
                         {"付款单", "30", "", "428"},
                         {"批发单", "-100", "", "328"},
                         {"收款单", "", "600", "-272"}});
    // 终止日期在起始日期之前：只有期初行
    EXPECT_EQ(mx_rows(db, Side::Receivable, "K1", {2024, 3, 31}, {2024, 3, 10}, false).size(), 1u);
}

TEST_F(Receivables, PayablesDetailMirrorsTheTwoKindsOfMoney)
{
    dao::Database db = openMain();
    const auto rows = mx_rows(db, Side::Payable, "G1", {2024, 3, 1}, {2024, 3, 31}, false);
    // 同一天付款单（减）、去零、收款单（加）
    expectRows(rows, {{"期初", "80", "", "80"},
                      {"进货单", "400", "", "479"},
                      {"付款单", "", "150", "329"},
                      {"去零", "", "", "328.7"},
                      {"收款单", "20", "", "348.7"}});
    EXPECT_TRUE(removed_in_outstanding(rows[2]));
    EXPECT_FALSE(removed_in_outstanding(rows[4]));
    EXPECT_EQ(rows[3].remark, "进货单 0000001");
}
