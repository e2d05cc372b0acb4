// 键入的名称、代码：缓存列表里没有时从表里重新载入一次再找（别的电脑刚加的），仍没有时为 0；
// 列表里有这台电脑没存的改动时不重新载入
#include "data/lists_kh.h"
#include "data/lists_yhzh.h"
#include "data/lookups.h"
#include "lists_fixture.h"

namespace {

using liststest::ListsTest;
using TypedNames = ListsTest;

TEST_F(TypedNames, ANameAddedOnAnotherWorkstationIsFoundAfterOneReload)
{
    ASSERT_TRUE(load_yhzh() && load_khxx());
    otherPc("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('09','农行',0);"
            "INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('新客','K9')");
    // The plain find looks in the cached list and gives 0; it does not reload, which is what sets
    // findTyped apart.
    EXPECT_EQ(g_yhzh.find(&Yhzh::mc, "农行"), 0);
    const int i = g_yhzh.findTyped(&Yhzh::mc, "农行");
    ASSERT_GT(i, 0);
    EXPECT_EQ(g_yhzh_bh(i), "09");
    EXPECT_EQ(get_khbh("新客"), "K9");          // 名称查代码也一样
    EXPECT_EQ(g_yhzh.findTyped(&Yhzh::mc, "没有"), 0);
    // An empty name gives 0, like an unknown one, and no message is shown for either.
    EXPECT_EQ(g_yhzh.findTyped(&Yhzh::mc, ""), 0);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(TypedNames, AListWithUnsavedChangesIsNotReloaded)
{
    ASSERT_TRUE(load_khxx());
    otherPc("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('新客','K9')");
    Kh mine;
    mine.bh = "K8";
    mine.mc = "本机加的";
    // The appended entry exists only in memory until it is saved. A reload now would lose K8, so
    // findTyped must answer 0 for the new customer although the table already has it.
    ASSERT_TRUE(g_khxx.append(mine));
    EXPECT_EQ(g_khxx.findTyped(&Kh::mc, "新客"), 0);
    EXPECT_TRUE(g_khxx.find(&Kh::bh, "K8"));
    // Saving writes K8 to the table and leaves the other computer's K9 there, so the reload that
    // follows finds both.
    ASSERT_TRUE(save_khxx());
    EXPECT_GT(g_khxx.findTyped(&Kh::mc, "新客"), 0);     // 存过之后可以重新载入
    EXPECT_TRUE(g_khxx.find(&Kh::bh, "K8"));
}

} // namespace
