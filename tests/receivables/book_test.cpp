// 帐簿：分组的期间合计与逐个单位的相同；期初 = 最近一张月结存 + 它以后到起始日前一天的发生，
// 没有月结存时从头算；过滤（编号不分大小写、只本类别、隐藏无发生额的）。
#include "accounting/settlement.h"
#include "receivables/snapshot.h"
#include "receivables/zbmx.h"
#include "receivables/zb.h"
#include "receivables_fixture.h"

using namespace receivables;
using receivables_test::Receivables;

namespace {

// Checks the ledger from two sides: grouped sums must equal the sums taken partner by partner over
// the same ranges, and whole rows must equal figures worked out by hand. Later tests vary the
// start date and the filter and compare the opening balance as given by opening_balance, by
// book_rows and by the first row of mx_rows. Where a test adds records or saves a settlement, it
// does so before opening the database it reads from. The helper compares codes exactly and returns
// a pointer into the caller's vector, or nullptr when the code is absent, so the vector must
// outlive the result.
const BookRow* row_of(const std::vector<BookRow>& rows, const QString& code)
{
    for (const BookRow& r : rows)
        if (r.code == code) return &r;
    return nullptr;
}

} // namespace

TEST_F(Receivables, GroupedPeriodSumsAgreeWithThePerPartnerSums)
{
    exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[去零],[状态]) "
         "VALUES (50,'k2',1,1,'2024-03-13 00:00:00',70,0.25,'有效')");   // 小写的编号也归到 K2
    dao::Database db = openMain();
    SumReader r(db);
    // A whole month, a start inside the month, a span reaching back to 1978 and a reversed range.
    // The two ways of summing must agree even when the start lies after the end.
    const std::pair<QDate, QDate> ranges[] = {{{2024, 3, 1}, {2024, 3, 31}}, {{2024, 3, 10}, {2024, 3, 31}},
                                              {{1978, 1, 1}, {2024, 12, 31}}, {{2024, 3, 31}, {2024, 3, 1}}};
    for (const auto& [from, to] : ranges) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString());
        for (bool opening : {true, false}) {
            const PartnerSums kh = calc_kh_xsje_all(db, from, to, opening);
            const PartnerSums gys = calc_gys_jhje_all(db, from, to, opening);
            for (const char* c : {"K1", "K2", "K3"})
                EXPECT_EQ(kh.value(c), calc_kh_xsje(r, c, from, to, opening)) << c << opening;
            for (const char* c : {"G1", "G2"})
                EXPECT_EQ(gys.value(c), calc_gys_jhje(r, c, from, to, opening)) << c << opening;
        }
        const PartnerSums sk = calc_kh_skje_all(db, from, to), fk = calc_gys_fkje_all(db, from, to);
        const PartnerSums qlkh = calc_qlje_all(db, "客户", from, to), qlgys = calc_qlje_all(db, "供应商", from, to);
        for (const char* c : {"K1", "K2", "K3"}) {
            EXPECT_EQ(sk.value(c), calc_kh_skje(r, c, from, to)) << c;
            EXPECT_EQ(qlkh.value(c), calc_qlje(r, c, "客户", from, to)) << c;
        }
        for (const char* c : {"G1", "G2"}) {
            EXPECT_EQ(fk.value(c), calc_gys_fkje(r, c, from, to)) << c;
            EXPECT_EQ(qlgys.value(c), calc_qlje(r, c, "供应商", from, to)) << c;
        }
    }
    // The loop only compares two calculations with each other and would pass if both were wrong in
    // the same way, so one absolute figure is pinned. The document's rounding of 0.25 is not
    // deducted in this sum: 70, not 69.75.
    EXPECT_EQ(calc_kh_xsje_all(db, {2024, 3, 1}, {2024, 3, 31}, true).value("K2"), m("70"));
}

TEST_F(Receivables, BookRowWorkedOutByHand)
{
    dao::Database db = openMain();
    const auto rows = book_rows(db, Side::Receivable, {2024, 3, 10}, {2024, 3, 31}, {});
    // Stops the test here if the count differs, because the rows are then read by index.
    ASSERT_EQ(rows.size(), 3u);
    const BookRow& k1 = rows[0];
    EXPECT_EQ(k1.code, "K1");
    EXPECT_EQ(k1.name, "甲");
    EXPECT_EQ(k1.o, m("398"));      // 200 + (300 − 2) − 100
    EXPECT_EQ(k1.s, m("960"));      // 50 + 1000 − 100 + 10（作废的不算，3/31 下午的算）
    EXPECT_EQ(k1.r, m("570"));      // 600 − 30
    EXPECT_EQ(k1.q, m("5.5"));      // 去零记录：3/12 的单据导入时记的 5 与 3/20 结算时给的 0.5
    // Closing = opening + sales − receipts − rounding: 398 + 960 − 570 − 5.5 = 782.5.
    EXPECT_EQ(k1.c, m("782.5"));
    EXPECT_EQ(rows[1].o, m("50"));  // 乙：只有月结存
    EXPECT_EQ(rows[1].c, m("50"));

    // 供应商列表按类别、名称排（供乙在前）
    const auto pay = book_rows(db, Side::Payable, {2024, 3, 1}, {2024, 3, 31}, {});
    ASSERT_EQ(pay.size(), 2u);
    EXPECT_EQ(pay[0].code, "G2");
    const BookRow& g1 = pay[1];
    EXPECT_EQ(g1.o, m("80"));
    EXPECT_EQ(g1.s, m("400"));
    EXPECT_EQ(g1.r, m("130"));      // 付 150 − 收 20
    EXPECT_EQ(g1.q, m("1.3"));
    // The same formula on the supplier side: 80 + 400 − 130 − 1.3 = 348.7.
    EXPECT_EQ(g1.c, m("348.7"));
}

TEST_F(Receivables, OpeningBalanceComesFromTheNearestSnapshotAndTheMovementsSince)
{
    dao::Database db = openMain();
    // 398 on 10 March becomes 782.5 on 1 April, which is the closing figure of the row for 10 to
    // 31 March. It is still 782.5 on 15 April because nothing moves in the first two weeks of
    // April.
    struct Case {
        const char* name;
        QDate d1;
        const char* opening;
    } cases[] = {
        {"first of March: the February snapshot alone", {2024, 3, 1}, "200"},
        {"10 March: snapshot plus 1-9 March", {2024, 3, 10}, "398"},
        // 没有三月的月结存：二月的加上整个三月的发生
        {"1 April: February snapshot plus March", {2024, 4, 1}, "782.5"},
        {"15 April: February snapshot plus March and 1-14 April", {2024, 4, 15}, "782.5"},
        // 二月之前没有月结存：一月起的全部发生
        {"15 February: no snapshot before, every movement from the start", {2024, 2, 15}, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opening_balance(db, Side::Receivable, c.d1, "K1"), m(c.opening));
        // Only the opening figure is compared, so the end date five days on has no bearing on the
        // check. The code goes in as "k1" here and as "K1" above, and both must find the same
        // partner.
        const auto rows = book_rows(db, Side::Receivable, c.d1, c.d1.addDays(5), {"k1", {}, false});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].o, m(c.opening));
    }
    // 快照表里没有这个单位：0
    EXPECT_EQ(opening_balance(db, Side::Receivable, {2024, 3, 1}, "K3"), m("0"));
}

TEST_F(Receivables, BookFiltersChooseTheRows)
{
    dao::Database db = openMain();
    const QDate d1(2024, 3, 10), d2(2024, 3, 31);
    // The filter holds code, category and the flag that hides partners without movement. K2
    // belongs to 零售客户, so asking for K2 together with 批发客户 contradicts itself and shows that the
    // category is ignored once a code is given. K2 also has an opening balance of 50 but no
    // movement, so the flag hides it although it is owed money.
    struct Case {
        const char* name;
        BookFilter f;
        QStringList codes;
    } cases[] = {
        {"all", {}, {"K1", "K2", "K3"}},
        {"code in lower case", {"k1", {}, false}, {"K1"}},
        {"code wins over category", {"K2", "批发客户", false}, {"K2"}},
        {"unknown code", {"K9", {}, false}, {}},
        {"category", {{}, "零售客户", false}, {"K2"}},
        {"unknown category", {{}, "没有", false}, {}},
        {"hide customers without movement", {{}, {}, true}, {"K1"}},
        {"one hidden customer", {"K2", {}, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList codes;
        for (const BookRow& r : book_rows(db, Side::Receivable, d1, d2, c.f)) codes << r.code;
        EXPECT_EQ(codes, c.codes);
    }
    // 起始日期在终止日期之后：没有本期发生，期末等于期初
    const auto rows = book_rows(db, Side::Receivable, d2, d1, {});
    const BookRow* k1 = row_of(rows, "K1");
    // row_of returns nullptr when K1 is missing, and the lines below dereference the result.
    ASSERT_TRUE(k1);
    EXPECT_TRUE(k1->s.isZero() && k1->r.isZero() && k1->q.isZero());
    EXPECT_EQ(k1->c, k1->o);
}

// 单据收款时给的去零记在收款那天：之前的单据在期间里才去零时，期初不少，期末只少一次
TEST_F(Receivables, RoundingGrantedAtSettlementCountsOnItsOwnDayOnce)
{
    auto k1 = load_settlement(SettleKind::Xssk, {lists::TypedBox::Code, "K1"}, false);
    ASSERT_TRUE(k1);
    const auto doc = std::find_if(k1->docs.begin(), k1->docs.end(), [](const SettleDoc& d) { return d.bh == 1; });
    ASSERT_NE(doc, k1->docs.end());     // 3/5 的单据
    // setBcql takes the position of the document in docs, not its number, so the iterator is
    // turned into an index.
    k1->setBcql(size_t(doc - k1->docs.begin()), m("3"));
    // The reply is set up before the call, so that it is there if saving puts up a box.
    ui.answer(ui::vbOK);
    ASSERT_EQ(save_settlement(*k1, k1->typed, QDate(2024, 3, 20), "E1"), SettleSave::Done);

    dao::Database db = openMain();
    // Both cases end at 31 March and must close at 782.5 − 3 = 779.5. From 10 March the rounding
    // is 5.5 + 3 = 8.5 and the opening stays 398. From 21 March all rounding lies in the opening,
    // and only the sale of 10 follows: 769.5 + 10 = 779.5.
    const struct {
        QDate d1;
        const char *opening, *rounding, *closing;
    } cases[] = {
        {{2024, 3, 10}, "398", "8.5", "779.5"},     // 期间里给的：期初照旧，去零多 3
        // 给过以后：期初 200 + 单据 1250 − 去零记录 10.5 − 收款 700 + 付给甲 30，期末一样
        {{2024, 3, 21}, "769.5", "0", "779.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d1.toString(Qt::ISODate).toStdString());
        const auto rows = book_rows(db, Side::Receivable, c.d1, {2024, 3, 31}, {"K1", {}, false});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].o, m(c.opening));
        EXPECT_EQ(rows[0].q, m(c.rounding));
        EXPECT_EQ(rows[0].c, m(c.closing));
        EXPECT_EQ(opening_balance(db, Side::Receivable, c.d1, "K1"), m(c.opening));
        EXPECT_EQ(mx_rows(db, Side::Receivable, "K1", c.d1, {2024, 3, 31}, false).front().amount, m(c.opening));
    }
}
