// 载入：顺序、空值、空表、树的范围、上限与不完整的列表
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/lists_yhzh.h"
#include "data/lists_ywy.h"
#include "data/lookups.h"
#include "lists_fixture.h"

namespace {

using liststest::ListsTest;
using dao::Money;

// The inserts leave most columns null. Text must load as an empty string, numbers and money as
// zero, and the list must still count as complete.
TEST_F(ListsTest, NullFieldsLoadAsEmptyTextAndZero)
{
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','k1')");
    exec("INSERT INTO [银行帐户]([编号],[名称]) VALUES ('1','现金')");
    exec("INSERT INTO [业务员信息]([业务员],[业务员编号],[业务员使用]) VALUES ('王','y1',1)");
    exec("INSERT INTO [类别]([类别],[类别编号],[项目]) VALUES ('食品','a01','商品')");
    ASSERT_TRUE(load_khxx());
    ASSERT_TRUE(load_yhzh());
    ASSERT_TRUE(load_ywyxx());
    ASSERT_TRUE(load_splb());
    ASSERT_EQ(g_khxx.count(), 1);
    EXPECT_EQ(g_kh_bh(1), "k1");                // 不改大小写
    EXPECT_EQ(g_kh_dz(1), "");
    EXPECT_EQ(g_kh_sy(1), 0);
    EXPECT_EQ(g_kh_zsk(1), Money());
    EXPECT_EQ(g_kh_qkqx(1), 0);
    EXPECT_EQ(g_yhzh_je(1), Money());
    EXPECT_EQ(g_yhzh_mrsk(1), 0);
    EXPECT_EQ(g_ywy_sy(1), 1);
    EXPECT_EQ(g_ywy_bz(1), "");
    EXPECT_EQ(g_splb_sy(1), 0);
    EXPECT_EQ(g_splb_cc(1), 0);
    EXPECT_TRUE(g_khxx.complete());
}

TEST_F(ListsTest, LoadOrders)
{
    for (auto [lb, mc, bh] : {std::tuple{"L2", "a", "G1"}, {"L1", "c", "G2"}, {"L1", "b", "G3"}})
        exec("INSERT INTO [供应商信息]([类别],[供应商],[供应商编号]) VALUES (?,?,?)", {lb, mc, bh});
    for (auto bh : {"W3", "w1", "W2"})
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号]) VALUES ('x',?)", {bh});
    for (auto bh : {"K3", "K1", "K2"})
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('x',?)", {bh});
    for (auto mc : {"乙", "甲", "B", "a"})
        exec("INSERT INTO [业务员信息]([业务员],[业务员编号]) VALUES (?,'y')", {mc});
    ASSERT_TRUE(load_gysxx() && load_wldwxx() && load_khxx() && load_ywyxx());
    // Suppliers sort by category and then by name: L1/b is G3, L1/c is G2 and L2/a is G1.
    EXPECT_EQ(QStringList({g_gys_bh(1), g_gys_bh(2), g_gys_bh(3)}), QStringList({"G3", "G2", "G1"}));
    // Codes sort without regard to case; a plain byte order would put w1 behind W3.
    EXPECT_EQ(QStringList({g_wldw_bh(1), g_wldw_bh(2), g_wldw_bh(3)}), QStringList({"w1", "W2", "W3"}));
    // Customers keep the order in which they were inserted, not the order of their codes.
    EXPECT_EQ(QStringList({g_kh_bh(1), g_kh_bh(2), g_kh_bh(3)}), QStringList({"K3", "K1", "K2"}));
    // Names ignore case as well, so a comes before B.
    EXPECT_EQ(g_ywy_mc(1), "a");
    EXPECT_EQ(g_ywy_mc(2), "B");
}

TEST_F(ListsTest, CategoryListsReadOnlyTheirTreeInIdOrder)
{
    // All the trees share one table and are told apart by the last column. The rows are mixed on
    // purpose, and the expense row belongs to none of the lists loaded here.
    for (auto [mc, bh, xm] : {std::tuple{"食品", "A", "商品"}, {"费用", "F", "费用支出"}, {"现金", "__101", "会计科目"},
                              {"饮料", "B", "商品"}, {"单位", "W", "往来单位"}, {"批发", "K", "客户"}})
        exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,1,1,?)", {mc, bh, xm});
    ASSERT_TRUE(load_splb() && load_khlb() && load_gyslb() && load_kjkm() && load_wldwlb());
    EXPECT_EQ(g_splb.count(), 2);
    EXPECT_EQ(g_splb_bh(1), "A");
    EXPECT_EQ(g_splb_bh(2), "B");
    EXPECT_EQ(g_khlb.count(), 1);
    EXPECT_EQ(g_gyslb.count(), 0);
    EXPECT_EQ(g_kjkm.count(), 1);
    EXPECT_EQ(g_wldwlb_bh(1), "W");

    // 再载入一棵已经没有行的树：列表清空
    exec("DELETE FROM [类别] WHERE [项目]='商品'");
    ASSERT_TRUE(load_splb());
    EXPECT_EQ(g_splb.count(), 0);
    // The lookup by code must forget the removed row too, not just the list.
    EXPECT_EQ(get_splbmc("A"), "");
    EXPECT_TRUE(g_splb.complete());
}

TEST_F(ListsTest, TableBeyondTheBoundIsCutAndCannotBeSaved)
{
    dao::DBEngine().beginTrans();
    // The codes are padded to five digits, W00001 to W02001, so sorting by code matches counting
    // and the row beyond the bound of 2000 is W02001.
    for (int i = 1; i <= 2001; ++i)
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号]) VALUES ('x',?)", {QString("W%1").arg(i, 5, 10, QChar('0'))});
    dao::DBEngine().commitTrans();

    ui.expectBox("ERR:下标越界");
    EXPECT_FALSE(load_wldwxx());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:下标越界"));
    EXPECT_TRUE(ui.lastText().endsWith("err.numer:9"));
    // The first 2000 entries stay usable for lookups, but the list is marked incomplete.
    EXPECT_EQ(g_wldwxx.count(), 2000);
    EXPECT_FALSE(g_wldwxx.complete());
    EXPECT_EQ(get_wldwmc("W02000"), "x");
    EXPECT_EQ(get_wldwmc("W02001"), "");

    // An incomplete list does not know all the rows of its table, so saving it is refused and all
    // 2001 rows stay.
    EXPECT_FALSE(save_wldwxx());
    EXPECT_EQ(ui.lastText(), "往来单位信息没有完整载入，不能保存，请重新载入后再试！");
    EXPECT_EQ(rows("往来单位信息"), 2001);

    // 加第 2001 条也拒绝
    EXPECT_FALSE(g_wldwxx.append(Wldw{}));
    EXPECT_EQ(ui.lastText(), "往来单位信息最多 2000 条，不能再增加！");
    EXPECT_EQ(g_wldwxx.count(), 2000);
}

TEST_F(ListsTest, FailedLoadMarksTheListAndKeepsWhatWasRead)
{
    exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',10)");
    ASSERT_TRUE(load_yhzh());
    ASSERT_TRUE(g_yhzh.complete());

    // 表坏了（少一个字段）：什么也没读到，留着原来的条目，但不能再保存
    exec("DROP TABLE [银行帐户]");
    // The new table has no amount column, so reading that field fails with 3265.
    exec("CREATE TABLE [银行帐户] ([编号] TEXT, [名称] TEXT, [备注] TEXT, [默认收款帐户] INTEGER, [默认付款帐户] INTEGER)");
    exec("INSERT INTO [银行帐户]([编号],[名称]) VALUES ('2','工行')");
    ui.expectBox("ERR:");
    EXPECT_FALSE(load_yhzh());
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_TRUE(ui.lastText().endsWith("err.numer:3265"));
    // The entry from the earlier load survives, although the table now holds a different account.
    // Saving is refused, so the old entry can't overwrite the new row.
    EXPECT_EQ(g_yhzh.count(), 1);
    EXPECT_EQ(g_yhzh_mc(1), "现金");
    EXPECT_FALSE(save_yhzh());
    EXPECT_EQ(rows("银行帐户"), 1);
}

TEST_F(ListsTest, EmptyTablesGiveEmptyLists)
{
    // The list is given an old entry first, so a count of 0 proves that loading an empty table
    // clears it.
    g_ckxx.clear();
    Ck old;
    old.mc = "旧";
    g_ckxx.append(old);
    ASSERT_TRUE(load_ckxx());
    ASSERT_TRUE(load_hjhxx());
    EXPECT_EQ(g_ckxx.count(), 0);
    EXPECT_EQ(g_hjhxx.count(), 0);

    exec("INSERT INTO [仓库信息]([仓库],[仓库编号],[批发默认仓库]) VALUES ('Main','c1',1)");
    exec("INSERT INTO [货架号信息]([货架号]) VALUES ('a-01')");
    ASSERT_TRUE(load_ckxx() && load_hjhxx());
    EXPECT_EQ(g_ck_mc(1), "Main");
    EXPECT_EQ(g_ck_pfmr(1), 1);
    EXPECT_EQ(g_hjh(1), "a-01");
}

} // namespace
