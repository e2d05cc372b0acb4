/*
 * Checks how a quantity is split into up to three units, subtracted unit by unit and written as
 * text, first on plain numbers and then on stock rows in a database. Units run from smallest to
 * largest: factor 1 is the number of unit 1 in a unit 2, factor 2 the number of unit 2 in a unit
 * 3. The tables hold amounts as text, which `m` turns into Money. The Stock tests then follow the
 * same units through the goods and warehouse tables.
 */
#include "data/units.h"
#include "lists_fixture.h"
#include "support/money.h"
#include <gtest/gtest.h>

namespace {

// One case: the total in unit 1, the three factors, and the expected counts from smallest to
// largest unit.
struct Split { const char *total, *f1, *f2, *f3, *c1, *c2, *c3; };

TEST(Units, ConvDwslSplitsWithTheSignOfTheTotal)
{
    // With factors 12 and 10 a unit 3 holds 120, so 158 leaves 38, which is 3 of unit 2 and 2 of
    // unit 1. A unit whose own factor is zero takes no part: 130 with 12, 0, 0 stays whole.
    const Split cases[] = {
        {"250", "12", "10", "1", "10", "0", "2"},
        {"158", "12", "10", "1", "2", "3", "1"},
        {"-25", "12", "1", "0", "-1", "-2", "0"},     // 单位3 不参与（f3 为零）
        {"23.6", "12", "1", "0", "11.6", "1", "0"},   // 小数留在 c1，不出负数
        {"125.5", "12", "10", "1", "5.5", "0", "1"},
        {"-125.5", "12", "10", "1", "-5.5", "0", "-1"},
        {"0.5", "12", "10", "1", "0.5", "0", "0"},
        {"130", "12", "0", "0", "130", "0", "0"},     // 只有一种单位
        {"7", "0", "10", "1", "7", "0", "0"},         // 除数为零的单位不参与
    };
    for (const Split& c : cases) {
        Money total = m(c.total), c1, c2, c3;
        conv_dwsl(total, m(c.f1), m(c.f2), m(c.f3), c1, c2, c3);
        SCOPED_TRACE(c.total);
        EXPECT_EQ(c1, m(c.c1));
        EXPECT_EQ(c2, m(c.c2));
        EXPECT_EQ(c3, m(c.c3));
        // The function also overwrites its first argument with the unit 1 remainder, so the check
        // below takes the original total from the table again.
        EXPECT_EQ(total, c1);
        // Putting the parts together must restore the total: 2 + 3 * 12 + 1 * 120 = 158.
        EXPECT_EQ(c1 + c2 * m(c.f1) + c3 * m(c.f1) * m(c.f2), m(c.total));
    }
}

// One subtraction, a minus b, with the factors and the expected counts r.
struct Diff { const char *a1, *a2, *a3, *b1, *b2, *b3, *f1, *f2, *f3, *r1, *r2, *r3; };

TEST(Units, CalcDwslCeBorrowsFromLargerUnits)
{
    // In the first row 2 - 5 = -3 borrows 12 and gives 9; unit 2 falls to -1, borrows 10 and gives
    // 9; unit 3 ends at 1 - 1 = 0. In the last, 2 - 25 = -23 needs two borrows to reach 1.
    const Diff cases[] = {
        {"2", "0", "1", "5", "0", "0", "12", "10", "1", "9", "9", "0"},
        {"10", "5", "2", "3", "2", "1", "12", "10", "1", "7", "3", "1"},
        {"0", "0", "1", "1", "0", "0", "12", "10", "1", "11", "9", "0"},
        {"0.5", "0", "1", "1", "0", "0", "12", "10", "1", "11.5", "9", "0"},
        {"0", "0", "0", "0", "0", "2", "12", "10", "1", "0", "0", "-2"},   // 单位3 可为负
        {"2", "0", "0", "5", "0", "0", "12", "0", "0", "-3", "0", "0"},    // 没有大单位：不借
        {"2", "0", "3", "25", "0", "0", "12", "10", "1", "1", "8", "2"},   // 单位1 一次借两个
    };
    for (const Diff& c : cases) {
        Money a1 = m(c.a1), a2 = m(c.a2), a3 = m(c.a3), b1 = m(c.b1), b2 = m(c.b2), b3 = m(c.b3);
        calc_dwsl_ce(a1, a2, a3, m(c.f1), m(c.f2), m(c.f3), b1, b2, b3);
        SCOPED_TRACE(QStringLiteral("(%1,%2,%3)-(%4,%5,%6)").arg(c.a1, c.a2, c.a3, c.b1, c.b2, c.b3).toStdString());
        EXPECT_EQ(a1, m(c.r1));
        EXPECT_EQ(a2, m(c.r2));
        EXPECT_EQ(a3, m(c.r3));
        // The result lands in both sets of arguments, so a caller that still needs b must keep a
        // copy.
        EXPECT_EQ(b1, a1);
        EXPECT_EQ(b2, a2);
        EXPECT_EQ(b3, a3);
    }
}

TEST(Units, MakeDwslWritesNamedNonZeroUnitsLargestFirst)
{
    // Names are listed smallest first, the reverse of the written order. A unit without a name is
    // dropped even when its count is not zero, as the third row shows.
    const QStringList units{"个", "盒", "件"};
    struct { QStringList u; const char *c1, *c2, *c3; QString text; } cases[] = {
        {units, "2", "3", "5", "5件3盒2个"},
        {units, "0", "0", "0", ""},
        {{"个", "", "件"}, "2", "3", "5", "5件2个"},
        {units, "-1.5", "0", "0", "-1.5个"},
        {units, "2.25", "0", "1", "1件2.25个"},
        {{"", "", ""}, "2", "3", "5", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(make_dwsl(c.u, m(c.c1), m(c.c2), m(c.c3)), c.text);
}

// P1 has all three units and a row in warehouse C1; P2 has one unit and leaves its quantities
// unset.
struct Stock : liststest::ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],"
             "[数量1],[数量2],[数量3]) VALUES ('P1','个','盒','件',12,10,1,2,3,1)");
        exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位1换算]) VALUES ('P2','个',1)");
        exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES ('P1','C1',5,1,0)");
    }
};

TEST_F(Stock, GetSpslInEveryMode)
{
    // Modes 0 and 1 write the count per unit, 2 the total with the name of unit 1, and 3 the bare
    // total. An empty warehouse reads the goods table; C1 reads its own row, where 5 + 1 * 12 =
    // 17. The lower-case `p1` must find the same goods.
    struct { const char *code; int mode; const char* ck; QString text; } cases[] = {
        {"P1", 0, "", "1件3盒2个"},
        {"P1", 1, "", "1件3盒2个"},
        {"P1", 2, "", "158个"},
        {"P1", 3, "", "158"},
        {"p1", 2, "C1", "17个"},
        {"P1", 1, "C1", "1盒5个"},
        {"P1", 3, "C9", "0"},             // 这个仓库没有行
        {"P1", 2, "C9", ""},
        {"P2", 3, "", "0"},               // 空字段按 0
        {"P2", 2, "", ""},
        {"P2", 1, "", ""},
        {"NONE", 3, "", ""},              // 没有这个商品
        {"NONE", 0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_spsl(c.code, c.mode, c.ck), c.text) << c.code << " mode " << c.mode << " " << c.ck;
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Stock, GetSpbzAndErrors)
{
    // Packing is written from the largest unit down, each with its factor: 1, 10, 12.
    EXPECT_EQ(get_spbz("P1"), "1件x10盒x12个");
    EXPECT_EQ(get_spbz("P2"), "1个");
    EXPECT_EQ(get_spbz("NONE"), "");

    // The two functions fail differently: get_spsl shows a box and returns empty text, while
    // get_spbz lets the DaoError reach its caller.
    exec("DROP TABLE [kv仓库]");
    ui.expectBox("3078\r");
    EXPECT_EQ(get_spsl("P1", 2, "C1"), "");
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("3078\r"));
    EXPECT_EQ(ui.shown().last().title, "提示");

    exec("DROP TABLE [商品数量]");
    EXPECT_THROW(get_spbz("P1"), dao::DaoError);
}

} // namespace
