// 金额的中文大写
#include "common/capital.h"
#include "support/printers.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Case {
    const char* amount;
    const char* text;
};

const Case kCases[] = {
    {"1234.56", "壹仟贰佰叁拾肆元伍角陆分整"},
    {"1005.50", "壹仟零伍元伍角整"},
    {"60036.07", "陆万零叁拾陆元零柒分整"},
    {"100000", "壹拾万元整"},
    {"10000500", "壹仟万零伍佰元整"},          // 万位的零只写“万”
    {"100005000", "壹亿伍仟元整"},             // 亿后面的零与万都不写
    {"100000000", "壹亿元整"},
    {"100000000.01", "壹亿元零壹分整"},
    {"1000000000000", "壹万亿元整"},
    {"1000010", "壹佰万零壹拾元整"},
    {"10.05", "壹拾元零伍分整"},
    {"0.50", "伍角整"},
    {"0.05", "伍分整"},                        // 不满一元的前面没有“零元”
    {"0", "整"},
    {"0.004", "整"},
    {"0.005", "壹分整"},                       // 半分进位
    {"-0.004", "整"},                          // 舍成 0 的没有“负”
    {"-0.005", "负壹分整"},
    {"-12.50", "负壹拾贰元伍角整"},
    {"9999999999999.99", "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整"},
    {"9999999999999.994", "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整"},
    {"9999999999999.995", ""},                 // 舍入后超过上限
    {"10000000000000", ""},
    {"-10000000000000", ""},
};

TEST(ConvDxje, WorkedExamples)
{
    for (const Case& c : kCases) {
        bool ok = false;
        const dao::Money m = dao::Money::fromString(QString::fromLatin1(c.amount), &ok);
        ASSERT_TRUE(ok) << c.amount;
        EXPECT_EQ(conv_dxje(m), QString::fromUtf8(c.text)) << c.amount;
    }
}

TEST(ConvDxje, ExtremesOfTheMoneyRangeAreBeyondTheLimit)
{
    EXPECT_EQ(conv_dxje(dao::Money::fromRaw(std::numeric_limits<int64_t>::min())), QString());
    EXPECT_EQ(conv_dxje(dao::Money::fromRaw(std::numeric_limits<int64_t>::max())), QString());
}

} // namespace
