// 从框里读数：开头的数、中间的空白与千分位、取整半数取偶、超出范围
#include "masterdata/partner_numbers.h"
#include <gtest/gtest.h>

namespace {

// Text without a leading number gives 0, while a number outside the int range gives no value, so
// callers can tell the two apart. Blanks between digits are skipped (4 5 is 45), and reading stops
// at the e of 1e3.
TEST(BoxNumbers, DaysAreTheLeadingNumberRoundedHalfEven)
{
    struct Case {
        const char* text;
        std::optional<int> days;
    } cases[] = {
        {"30天", 30},     {"abc", 0},        {"", 0},          {"12.5", 12},        {"13.5", 14},
        {" 4 5 ", 45},    {"-7", -7},        {"1e3", 1},       {"2147483647", 2147483647},
        {"2147483648", std::nullopt},        {"-2147483649", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(masterdata::box_days(QString::fromUtf8(c.text)), c.days) << c.text;
}

// The raw value counts ten-thousandths: 12,345.6789 becomes 123456789. 0.00005 is half a unit and
// goes to the even 0, 0.00015 is one and a half and goes to 2.
TEST(BoxNumbers, MoneyKeepsFourDecimalsAndSkipsGrouping)
{
    struct Case {
        const char* text;
        std::optional<qint64> raw;
    } cases[] = {
        {"12,345.6789", 123456789}, {"1 000元", 10000000}, {"0.00005", 0},   // 半数取偶
        {"0.00015", 2},             {"-3.5", -35000},       {"x12", 0},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto m = masterdata::box_money(QString::fromUtf8(c.text));
        // Compares raw integers, keeping no value as no value, so that no floating-point rounding
        // enters the check.
        EXPECT_EQ(m ? std::optional<qint64>(m->raw()) : std::nullopt, c.raw) << c.text;
    }
}

} // namespace
