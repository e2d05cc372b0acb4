// 结算时给的去零从给的那天起少欠，只一次，帐簿与明细一样：十月十二日批发给 K0002 30，十一月十五日收款 28，
// 单据收款把它分给这张单据并给去零 2；进货一边十月五日向 G0001 进货 40，十一月十五日付款 37，单据付款给去零 3。
// 从没结帐、结了十月（单据的月份）、结了十月与十一月（给去零的月份）三种店，去零那天前后的各期间：帐簿的期初、
// 本期去零与期末，明细的期初与末行余额都是按去零记录的日期手算的数；明细里去零是十一月十五日的一行（期间含这天时），
// 单据行上没有（单据的去零列这时是 2）。
#include "accounting/settlement.h"
#include "closing/closing_fixture.h"
#include "common/posting.h"
#include "receivables/zb.h"
#include "receivables/zbmx.h"

namespace {

using dao::Money;
using receivables::MxRow;
using receivables::Side;

// 结过帐的月份（依次结帐）
struct ClosedMonths {
    const char* name;
    // Months as yyyy-MM with spaces between them, in the order of closing; empty means that no
    // month is closed.
    const char* months;
};

// GoogleTest finds this by its name and prints the shop's name instead of the bytes of the struct.
void PrintTo(const ClosedMonths& c, std::ostream* os) { *os << c.name; }

const ClosedMonths kClosedMonths[] = {
    {"NeverClosed", ""}, {"DocumentsMonthClosed", "2026-10"}, {"GrantsMonthClosed", "2026-10 2026-11"}};

// 一个期间里两边的帐簿：期初、本期去零、期末
struct GrantPeriod {
    // Both days belong to the period, which is why 15 November alone already contains the rounding
    // and a period ending on 14 November does not.
    QDate d1, d2;
    const char *ko, *kq, *kc;   // K0002
    const char *go, *gq, *gc;   // G0001
};

// Before the settlement 30 and 40 are owed. On 15 November 30 - 28 - 2 = 0 and 40 - 37 - 3 = 0, so
// later periods start and end at zero. The same figures hold for each set of closed months.
const GrantPeriod kGrantPeriods[] = {
    {{2026, 10, 1}, {2026, 10, 31}, "0", "0", "30", "0", "0", "40"},
    {{2026, 10, 1}, {2026, 11, 14}, "0", "0", "30", "0", "0", "40"},
    {{2026, 11, 1}, {2026, 11, 30}, "30", "2", "0", "40", "3", "0"},
    {{2026, 11, 15}, {2026, 11, 15}, "30", "2", "0", "40", "3", "0"},
    {{2026, 11, 16}, {2026, 12, 31}, "0", "0", "0", "0", "0", "0"},
    {{2026, 12, 1}, {2026, 12, 31}, "0", "0", "0", "0", "0", "0"},
};

// Writes one sale and one purchase, pays them in part, settles the rest as rounding and then
// closes the months of the parameter, so that the test itself only has to read.
struct RoundingGrantedLater : closingtest::Closing, ::testing::WithParamInterface<ClosedMonths> {
    void SetUp() override
    {
        Closing::SetUp();
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('戊','K0002')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('己','G0001')");
        // 导入写下的单据：没有去零（也就没有去零记录），未收（付）的是合计
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[合计成本价],[已收款],"
             "[去零],[应收款],[退货],[状态]) VALUES (80,'K0002',1,1,'2026-10-12 10:00:00',30,18,0,0,30,0,'有效')");
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[已付款],[去零],"
             "[应付款],[退货],[状态]) VALUES (80,'G0001',1,1,'2026-10-05 10:00:00',40,0,0,40,0,'有效')");
        // Loaded after the two partners are inserted, so that the lists contain them before money
        // is posted and settled.
        ASSERT_TRUE(load_khxx() && load_gysxx());
        const QDateTime paidAt({2026, 11, 15}, {9, 0});
        ASSERT_TRUE(add_skd("K0002", "客户", "应收款", m("28"), "", paidAt, "现金", true, "", "E1"));
        ASSERT_TRUE(add_fkd("G0001", "供应商", "应付款", m("37"), "", paidAt, "现金", true, "", "E1"));
        // An ASSERT inside settle only leaves settle itself; the wrapper makes SetUp stop too.
        ASSERT_NO_FATAL_FAILURE(settle(SettleKind::Xssk, "K0002", "2"));
        ASSERT_NO_FATAL_FAILURE(settle(SettleKind::Cgfk, "G0001", "3"));
        // Closing comes after the settlement. October's balances are therefore stored when the
        // documents already show the rounding of 2 and 3, and must still come out as 30 and 40.
        for (const QString& month : QString::fromUtf8(GetParam().months).split(' ', Qt::SkipEmptyParts)) {
            const QDate d = QDate::fromString(month + "-01", "yyyy-MM-dd");
            dao::Database db = openMain();
            const bool first = closing::last_jz_month(db).isEmpty();
            // The third argument is false for the first closing and true for later ones. The fixed
            // last date lies after each month closed here.
            ASSERT_TRUE(closing::jz_month(d.year(), d.month(), !first, nullptr, {2027, 1, 15})) << month.toStdString();
        }
        // No queued answer may be left over, which would mean that an expected message did not
        // come.
        EXPECT_EQ(ui.pending(), 0);
    }

    // 单据收款（付款）：未分配款全分给那张单据，再给去零，十一月十五日保存
    void settle(SettleKind kind, const char* code, const char* rounding)
    {
        auto s = load_settlement(kind, {lists::TypedBox::Code, code}, false);
        ASSERT_TRUE(s && s->docs.size() == 1);
        // The payment is given to the document first and the rounding is set afterwards for what
        // remains: 30 - 28 leaves 2 and 40 - 37 leaves 3.
        s->toggle(0);
        s->setBcql(0, m(rounding));
        ui.answer(ui::vbOK);
        ASSERT_EQ(save_settlement(*s, s->typed, QDate(2026, 11, 15), "E1"), SettleSave::Done);
    }
};

// Reads every period for both partners in the book and in the detail and compares them with the
// same hand-made figures, so the two views cannot differ without a failure.
TEST_P(RoundingGrantedLater, BookAndDetailTakeItOnItsOwnDayOnce)
{
    dao::Database db = openMain();
    // Makes sure the case is really there: the document dated 12 October already carries the 2. A
    // book that took the rounding from this column would show it in October.
    ASSERT_EQ(db.scalar("SELECT [去零] FROM [批发总表] WHERE [批发单编号]=80").toMoney(), m("2"));
    for (const GrantPeriod& p : kGrantPeriods) {
        const struct {
            Side side;
            const char *code, *o, *q, *c;
        } partners[] = {{Side::Receivable, "K0002", p.ko, p.kq, p.kc}, {Side::Payable, "G0001", p.go, p.gq, p.gc}};
        for (const auto& w : partners) {
            SCOPED_TRACE(std::string(w.code) + ' ' + p.d1.toString(Qt::ISODate).toStdString() + ".." +
                         p.d2.toString(Qt::ISODate).toStdString());
            const auto book = receivables::book_rows(db, w.side, p.d1, p.d2, {w.code, {}, false});
            // A partner still has its row when opening, rounding and closing are all zero, as in
            // the December period.
            ASSERT_EQ(book.size(), 1u);
            EXPECT_EQ(book[0].o, m(w.o));
            EXPECT_EQ(book[0].q, m(w.q));
            EXPECT_EQ(book[0].c, m(w.c));

            const auto detail = receivables::mx_rows(db, w.side, w.code, p.d1, p.d2, false);
            // The first detail row holds the opening amount and the last one the running balance
            // at the end.
            EXPECT_EQ(detail.front().amount, m(w.o));
            EXPECT_EQ(detail.back().balance, m(w.c));
            Money shown;   // 明细的去零列
            for (const MxRow& r : detail) {
                shown += r.ql.value_or(Money());
                // The value is optional, and an empty one is not equal to zero, so a document row
                // must carry a real 0 here.
                if (r.kind == MxRow::Doc) {
                    EXPECT_EQ(r.ql, m("0"));
                }
                // These checks run only if there is such a row. The sum after the loop catches one
                // that is missing, and also one that comes twice, which would give 4 instead of 2.
                if (r.kind == MxRow::Rounding) {
                    EXPECT_EQ(r.date, "2026-11-15");
                    EXPECT_EQ(r.number, 80);
                }
            }
            EXPECT_EQ(shown, m(w.q));
        }
    }
}

// GoogleTest builds the test names from these texts, so they may contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Closings, RoundingGrantedLater, ::testing::ValuesIn(kClosedMonths),
                         [](const ::testing::TestParamInfo<ClosedMonths>& info) { return std::string(info.param.name); });

} // namespace
