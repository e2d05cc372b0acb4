// 基准的行摘要：plain 一边在表格的某一列（每种列一例）出错时，两边的比较报告并结束程序；都对时通过。
#include "../../bench/row_digest.h"
#include "common/numbers.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "reportframe/report_grid.h"
#include <gtest/gtest.h>

using dao::Money;

namespace {

// 一行：名称、单号、日期、数量与单位、金额、毛利率（百分数）
struct DigestLine {
    std::string name;
    // Written with leading zeros to seven digits on both sides, so 5 appears as 0000005.
    qint64 number;
    QDate day;
    Money qty;
    std::string unit;
    Money amount, rate;
};

// Raw values count ten-thousandths: 25000 is 2.5, 1234500 is 123.45 and -500 is -0.05. The second
// line has a negative amount and rate, so signs are compared too.
const std::vector<DigestLine> kDigestLines{
    {"苹果", 5, QDate(2024, 3, 1), Money::fromRaw(25000), "个", Money::fromRaw(1234500), Money::fromRaw(123000)},
    {"梨", 12, QDate(2024, 3, 2), Money::fromInt(12), "箱", Money::fromRaw(-500), Money::fromRaw(-45000)},
};
// One entry per grid column, in the order of fill_window. Quantity is compared both as a value and
// as text because its text also carries the unit; the rate is compared by value alone.
const ShownColumns kDigestShown{Shown::Text, Shown::Text, Shown::Text, Shown::ValueText, Shown::Value, Shown::Value};

// 窗口一边：报表的行放进表格，末行合计（金额列的和）
void fill_window(platform::FlexGrid& g)
{
    using report::Column;
    const report::Columns cols{Column::text(QStringLiteral("名称"), 1000),  Column::text(QStringLiteral("单号"), 1000),
                               Column::date(QStringLiteral("日期"), 1000),  Column::number(QStringLiteral("数量"), 1000),
                               Column::money(QStringLiteral("金额"), 1000), Column::number(QStringLiteral("毛利率"), 1000)};
    report::set_header(&g, cols);
    for (const DigestLine& l : kDigestLines) {
        report::Row r;
        r.text(QString::fromStdString(l.name)).text(djbh_text(l.number));
        r.date(l.day, l.day.toString(QStringLiteral("yyyy-MM-dd")));
        r.number(l.qty, dwsl_text(l.qty) + QString::fromStdString(l.unit)).money(l.amount);
        r.number(l.rate, QString::number(l.rate.toDouble(), 'f', 1) + '%');
        report::append_row(&g, r);
    }
    report::RowMarks marks;
    // The amounts add up to 123.45 - 0.05 = 123.40; quantity and rate have no total, which
    // plain_side repeats with none().
    report::append_total(&g, cols, marks, QStringLiteral("合计"));
}

enum class Broken { None, Text, Code, Date, Quantity, Money, Percentage, TotalRow };

// plain 一边：同样的行，broken 那一种列错一格
RowDigest plain_side(Broken broken)
{
    RowDigest d;
    Money total;
    for (size_t i = 0; i < kDigestLines.size(); ++i) {
        const DigestLine& l = kDigestLines[i];
        // The fault goes into the second line, so a digest that covered the first line alone would
        // miss it.
        const bool wrong = i == 1;
        char code[16];
        // The bool counts as 0 or 1, so the faulty number is 13 instead of 12. The date below is
        // shifted by one day in the same way.
        std::snprintf(code, sizeof code, "%07lld", (long long)(l.number + (wrong && broken == Broken::Code)));
        d.text(l.name + (wrong && broken == Broken::Text ? "x" : ""));
        d.text(std::string_view(code));
        d.text(l.day.addDays(wrong && broken == Broken::Date).toString(QStringLiteral("yyyy-MM-dd")));
        d.value(l.qty), d.text(plain_number(l.qty) + (wrong && broken == Broken::Quantity ? "个" : l.unit));
        // Wrong by one raw unit, 0.0001, the smallest difference that Money can hold.
        d.value(l.amount + Money::fromRaw(wrong && broken == Broken::Money));
        d.value(l.rate + Money::fromRaw(wrong && broken == Broken::Percentage ? 1000 : 0));
        d.endRow();
        // Adds the correct amount even when the money cell is wrong, so the total row stays right
        // and one cell alone differs.
        total += l.amount;
    }
    d.text(std::string_view("合计")), d.text(std::string_view()), d.text(std::string_view()), d.none(), d.text(std::string_view());
    d.value(total + Money::fromRaw(broken == Broken::TotalRow ? 100 : 0)), d.none();
    d.endRow();
    return d;
}

TEST(BenchDigest, PlainSideWrongInOneShownColumnAborts)
{
    // In this style the child process starts the test program afresh instead of continuing from a
    // fork, which is sound when threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::FlexGrid grid;
    fill_window(grid);
    const RowDigest window = grid_digest(grid, kDigestShown);
    // Returning from this call is the check itself, as a mismatch would end the process.
    require_same_rows(QStringLiteral("digest"), plain_side(Broken::None), window);   // 都对：不结束

    const struct {
        const char* kind;
        Broken broken;
    } cases[] = {{"text", Broken::Text},         {"code", Broken::Code},   {"date", Broken::Date},
                 {"quantity in units", Broken::Quantity}, {"money", Broken::Money}, {"percentage", Broken::Percentage},
                 {"total row", Broken::TotalRow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The faulty comparison runs in a child process, so its abort does not stop the loop, and
        // the pattern makes sure it died for this reason.
        EXPECT_DEATH(require_same_rows(QStringLiteral("digest"), plain_side(c.broken), window),
                     "the plain side does not produce the window's rows");
    }
}

TEST(BenchDigest, ColumnsNotMatchingTheGridAbort)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::FlexGrid grid;
    fill_window(grid);
    // The message has to give both counts, so a wrong column list can be told from wrong data.
    EXPECT_DEATH(grid_digest(grid, {Shown::Text, Shown::Text}), "2 columns given, the grid has 6");
}

TEST(BenchDigest, PlainNumberWritesAtMostFourDecimals)
{
    const struct {
        int64_t raw;
        const char* text;
    } cases[] = {{0, "0"}, {120000, "12"}, {25000, "2.5"}, {-1250, "-0.125"}, {1, "0.0001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(plain_number(Money::fromRaw(c.raw)), c.text);
        // The window writes quantities with dwsl_text and the plain side with plain_number. The
        // two must agree to the character, or correct rows would give different digests.
        EXPECT_EQ(plain_number(Money::fromRaw(c.raw)), dwsl_text(Money::fromRaw(c.raw)).toStdString());
    }
}

} // namespace
