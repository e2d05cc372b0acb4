// 明细：期初行、单据、付款与收款按日期（同一天付款单、单据、收款单），余额从期初行累计；
// 同一收款单号的几行合成一行；只列已结清的单据；应付明细里两种款的位置对调。
#include "receivables/zbmx.h"
#include "receivables_fixture.h"

using namespace receivables;
using receivables_test::Receivables;

namespace {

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
    expectRows(rows, {{"期初", "398", "", "398"},
                      {"批发单", "50", "", "448"},
                      {"付款单", "30", "", "478"},       // 同一天付款单在批发单之前
                      {"批发单", "1000", "", "1473"},    // 去零 5
                      {"批发单", "-100", "", "1373"},    // 退货照存的金额
                      {"收款单", "", "600", "773"},       // 单号 11 的两行 400 + 200
                      {"批发单", "10", "", "783"}});
    EXPECT_EQ(rows[3].ql, m("5"));
    EXPECT_EQ(rows[3].number, 2);
    EXPECT_EQ(rows[3].date, "2024-03-12");
    EXPECT_EQ(rows[6].date, "2024-03-31 15:30:00");
    EXPECT_EQ(rows[5].number, 0);

    // 只列已结清的单据（应收款为 0）：款照列，余额只算列出的行
    const auto settled = mx_rows(db, Side::Receivable, "K1", {2024, 3, 10}, {2024, 3, 31}, true);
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
    // 同一天付款单（减）在收款单（加）之前
    expectRows(rows, {{"期初", "80", "", "80"},
                      {"进货单", "400", "", "479"},
                      {"付款单", "", "150", "329"},
                      {"收款单", "20", "", "349"}});
    EXPECT_TRUE(removed_in_outstanding(rows[2]));
    EXPECT_FALSE(removed_in_outstanding(rows[3]));
}
