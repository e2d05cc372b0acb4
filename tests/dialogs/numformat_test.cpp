// 数的显示格式（金额格式 g_dj_xsd 用）
#include "platform/numformat.h"
#include <gtest/gtest.h>
#include <limits>

TEST(NumFormat, PatternsAsTheMoneyFiguresUseThem)
{
    // 2.675 has no exact binary form and is stored slightly below, so rounding the raw double
    // would give 2.67. A value that rounds to zero loses its minus sign. A # prints no digit for a
    // zero, so 0.5 gives ".5", and "0.##" keeps its point in "5.".
    struct Case { double v; const char* pattern; const char* text; } cases[] = {
        {699.5, "0.00", "699.50"},
        {-200, "0.00", "-200.00"},
        {2.675, "0.00", "2.68"},          // 半数远离零（货币是精确的十进制）
        {-2.675, "0.00", "-2.68"},
        {-0.001, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#.##", ".5"},
        {5, "0.##", "5."},
        {12.3456, "0.0000", "12.3456"},
        {12.5, "0", "13"},
        {0.125, "0.0%", "12.5%"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;-0.00;\"零\"", "零"},
        {3.1, "￥0.00元", "￥3.10元"},
        {25.5, "", "25.5"},
        {-0.004, "\"合计金额（人民币元，含税，不含运费、包装费与保险费）：\"0.00", "合计金额（人民币元，含税，不含运费、包装费与保险费）：0.00"},
    };
    platform::NumberText reused;   // 报表一行行接着用同一个缓冲：每次只有这个数的文字
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern), text = QString::fromUtf8(c.text);
        EXPECT_EQ(platform::formatNumber(c.v, pattern), text) << c.v << " " << c.pattern;
        // The same value goes through the Money overload with the shared buffer, and both ways
        // must give the same text. The cases vary in length, so characters left from a longer
        // result would show up.
        EXPECT_EQ(platform::formatNumber(dao::Money::fromDouble(c.v), pattern, reused), text) << c.v << " " << c.pattern;
    }
}

TEST(NumFormat, PatternsUsedInTurnEachKeepTheirOwnShape)
{
    // 格式拆一次后记着：换着用几种格式时，每次都按自己的格式
    const dao::Money v = dao::Money::fromString(QStringLiteral("-1234.5"));
    // The first and last pattern are equal and the table is run twice, so each pattern comes back
    // after others have been used. Mixing up remembered patterns would show as a wrong group
    // separator or bracket.
    const char* patterns[] = {"0.00", "#,##0.00", "0.####", "0.00;(0.00)", "0.00"};
    const char* texts[] = {"-1234.50", "-1,234.50", "-1234.5", "(1234.50)", "-1234.50"};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(platform::formatNumber(v, QString::fromUtf8(patterns[i])), QString::fromUtf8(texts[i])) << patterns[i];
}

TEST(NumFormat, ExtremeMoneyValues)
{
    // Money counts ten-thousandths in an int64. The smallest value has no positive counterpart in
    // that type, so its digits cannot be had by simply negating it; the bracket pattern, which
    // prints the amount without a sign, checks this.
    const dao::Money lo = dao::Money::fromRaw(std::numeric_limits<int64_t>::min());
    const dao::Money hi = dao::Money::fromRaw(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(platform::formatNumber(lo, "0.0000"), "-922337203685477.5808");
    EXPECT_EQ(platform::formatNumber(lo, "0.0000;(0.0000)"), "(922337203685477.5808)");
    EXPECT_EQ(platform::formatNumber(hi, "0.0000"), "922337203685477.5807");
}

TEST(NumFormat, TypedAmountsAreParsedOnceWithOrWithoutGroupsAndRefusedOutOfRange)
{
    using dao::Money;
    // Text without a leading number gives Money(), while nullopt is kept for amounts out of range.
    // The range is narrower than the type: 99999999999.9999 is accepted and 100000000000 refused,
    // though Money could hold it. Reading stops at the first character that does not fit, so
    // "12abc" gives 12 and "2e" gives 2. 0.00005 is half of the smallest unit and goes to the even
    // neighbour, 0.
    struct Case { const char* text; std::optional<Money> v; } cases[] = {
        {"1000", Money::fromInt(1000)},
        {"1,000", Money::fromInt(1000)},
        {"999,999,999.99", Money::fromRaw(9999999999900LL)},
        {" -12.345 ", Money::fromRaw(-123450)},
        {"0.00005", Money::fromRaw(0)},            // 半数取偶
        {"12abc", Money::fromInt(12)},
        {"abc", Money()},
        {"", Money()},
        {"2e3", Money::fromInt(2000)},
        {"2e", Money::fromInt(2)},
        {",5", Money()},                            // 分隔不能打头
        {"1e15", std::nullopt},
        {"922337203685477.5807", std::nullopt},
        {"99999999999.9999", Money::fromRaw(999999999999999LL)},
        {"100000000000", std::nullopt},
        {"-100000000000", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = platform::parseTyped(QString::fromUtf8(c.text));
        EXPECT_EQ(got.has_value(), c.v.has_value()) << c.text;
        // The amounts are compared only when both sides have one, so a mismatch is reported by the
        // check above without reading an empty optional.
        if (got && c.v) {
            EXPECT_EQ(got->raw(), c.v->raw()) << c.text;
        }
    }
}
