// 保存：整表重写、丢弃空键的条目、运行合计保留表里的数、回滚后重新载入
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/lists_yhzh.h"
#include "data/lookups.h"
#include "lists_fixture.h"

namespace {

using liststest::ListsTest;
using dao::Money;

Money m(const char* s) { return Money::fromString(QString::fromLatin1(s)); }

struct CustomerSave : ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号],[客户电话],[总收款],[总金额],[未分配款],[总去零金额],[期初应收款]) "
             "VALUES ('甲','X','1',100,500,20,1.5,7)");
        exec("INSERT INTO [客户信息]([客户],[客户编号],[客户电话],[总收款]) VALUES ('乙','y','2',30)");
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('丙','Z')");
        ASSERT_TRUE(load_khxx());
    }
    static dao::Value field(const char* bh, const char* f)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [客户信息] WHERE [客户编号]=?").arg(f), {bh});
    }
};

TEST_F(CustomerSave, RoundTripKeepsEveryFieldAndOrder)
{
    Kh& y = g_khxx.edit(2);
    y.lxr = "li";
    y.zh4 = "6222";
    y.lsh = "0007";
    y.sy = 1;
    y.qkqx = 30;
    y.qksx = m("-12.3456");
    y.lb = "kl1";
    y.qcysk = m("12.3456");
    ASSERT_TRUE(save_khxx());
    ASSERT_TRUE(load_khxx());
    ASSERT_EQ(g_khxx.count(), 3);
    EXPECT_EQ(QStringList({g_kh_bh(1), g_kh_bh(2), g_kh_bh(3)}), QStringList({"X", "y", "Z"}));
    EXPECT_EQ(g_kh_lxr(2), "li");
    EXPECT_EQ(g_kh_zh4(2), "6222");
    EXPECT_EQ(g_kh_lsh(2), "0007");
    EXPECT_EQ(g_kh_sy(2), 1);
    EXPECT_EQ(g_kh_qkqx(2), 30);
    EXPECT_EQ(g_kh_qksx(2), m("-12.3456"));
    EXPECT_EQ(g_kh_lb(2), "kl1");
    EXPECT_EQ(g_kh_qcysk(2), m("12.3456"));
    EXPECT_EQ(g_kh_zje(1), m("500"));
    EXPECT_EQ(g_kh_zqlje(1), m("1.5"));
    EXPECT_EQ(field("X", "总金额").toMoney(), m("500"));
}

TEST_F(CustomerSave, EntriesWithoutNameOrCodeAreDropped)
{
    g_khxx.edit(1).mc = "";
    g_khxx.edit(3).bh = "";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(rows("客户信息"), 1);
    ASSERT_TRUE(load_khxx());
    EXPECT_EQ(g_khxx.count(), 1);
    EXPECT_EQ(get_khmc("Y"), "乙");
}

// 进程 A 载入客户；另一台电脑 B 直接改了客户 X 的总收款；A 保存对客户 Y 的修改：X 保留 B 的数
TEST_F(CustomerSave, RunningTotalsAreNeverOverwrittenByStaleCopies)
{
    otherPc("UPDATE [客户信息] SET [总收款]=250, [未分配款]=170 WHERE [客户编号]='X'");
    g_khxx.edit(2).dh = "88";
    g_khxx.edit(1).zsk = m("999");                 // 内存里旧的或改乱的合计不写回
    g_khxx.edit(1).qcysk = m("8");                 // 期初应收款不是运行合计，照写
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(field("X", "总收款").toMoney(), m("250"));
    EXPECT_EQ(field("X", "未分配款").toMoney(), m("170"));
    EXPECT_EQ(field("X", "总金额").toMoney(), m("500"));
    EXPECT_EQ(field("X", "期初应收款").toMoney(), m("8"));
    EXPECT_EQ(field("y", "客户电话").toString(), "88");
    EXPECT_EQ(g_kh_zsk(1), m("250"));              // 列表回填表里的数
    EXPECT_EQ(g_kh_wfpk(1), m("170"));

    // 条目改了编号，合计仍按载入时的编号对回
    otherPc("UPDATE [客户信息] SET [总收款]=300 WHERE [客户编号]='X'");
    g_khxx.edit(1).bh = "X2";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(field("X2", "总收款").toMoney(), m("300"));
}

TEST_F(ListsTest, OtherListsKeepTheirRunningTotalsToo)
{
    exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[总付款],[类别]) VALUES ('甲','G1',10,'a'),('乙','G2',0,'b')");
    exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[收入],[支出]) VALUES ('甲','W1',5,6),('乙','W2',0,0)");
    exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',100),('2','工行',200)");
    ASSERT_TRUE(load_gysxx() && load_wldwxx() && load_yhzh());
    otherPc("UPDATE [供应商信息] SET [总付款]=11 WHERE [供应商编号]='G1';"
            "UPDATE [往来单位信息] SET [收入]=15, [支出]=16 WHERE [往来单位编号]='W1';"
            "UPDATE [银行帐户] SET [金额]=150 WHERE [编号]='1'");
    g_gysxx.edit(2).dh = "1";
    g_wldwxx.edit(2).dh = "1";
    g_yhzh.edit(2).bz = "基本户";
    g_yhzh.edit(1).je = m("0");
    ASSERT_TRUE(save_gysxx() && save_wldwxx() && save_yhzh());
    EXPECT_EQ(scalar("SELECT [总付款] FROM [供应商信息] WHERE [供应商编号]='G1'").toMoney(), m("11"));
    EXPECT_EQ(scalar("SELECT [收入] FROM [往来单位信息] WHERE [往来单位编号]='W1'").toMoney(), m("15"));
    EXPECT_EQ(scalar("SELECT [支出] FROM [往来单位信息] WHERE [往来单位编号]='W1'").toMoney(), m("16"));
    EXPECT_EQ(scalar("SELECT [金额] FROM [银行帐户] WHERE [编号]='1'").toMoney(), m("150"));
    EXPECT_EQ(scalar("SELECT [备注] FROM [银行帐户] WHERE [编号]='2'").toString(), "基本户");

    // 新加的帐户从列表里的数开始；编号为空的条目不写，名称为空的照写
    g_yhzh.append(Yhzh{"3", "", "", 0, 0, m("0")});
    g_yhzh.edit(2).bh = "";
    ASSERT_TRUE(save_yhzh());
    ASSERT_TRUE(load_yhzh());
    EXPECT_EQ(g_yhzh.count(), 2);
    EXPECT_EQ(g_yhzh_bh(2), "3");
}

TEST_F(CustomerSave, RollbackOfTheCallerReloadsTheList)
{
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    g_khxx.edit(2).mc = "改过";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(field("y", "客户").toString(), "改过");
    eng.rollback();
    EXPECT_EQ(field("y", "客户").toString(), "乙");
    EXPECT_EQ(g_kh_mc(2), "乙");
    EXPECT_EQ(get_khbh("改过"), "");

    // 调用方事务里载入了它自己加的行，回滚后列表里也没有了
    eng.beginTrans();
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('丁','W')");
    ASSERT_TRUE(load_khxx());
    EXPECT_EQ(g_khxx.count(), 4);
    eng.beginTrans();
    eng.rollback();                                 // 别的内层回滚：不影响
    EXPECT_EQ(g_khxx.count(), 4);
    eng.rollback();
    EXPECT_EQ(g_khxx.count(), 3);
    EXPECT_EQ(get_khmc("W"), "");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(CustomerSave, FailedSaveLeavesTableAndReloadsList)
{
    exec("CREATE TRIGGER [拒绝] BEFORE INSERT ON [客户信息] WHEN NEW.[客户]='坏' BEGIN SELECT RAISE(ABORT,'不许'); END");
    g_khxx.edit(1).mc = "好";
    g_khxx.edit(3).mc = "坏";
    EXPECT_FALSE(save_khxx());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(rows("客户信息"), 3);
    EXPECT_EQ(field("X", "客户").toString(), "甲");
    EXPECT_EQ(g_kh_mc(1), "甲");
    EXPECT_EQ(g_kh_mc(3), "丙");
    EXPECT_TRUE(g_khxx.complete());
}

TEST_F(ListsTest, TreeSaversRewriteOnlyTheirOwnRows)
{
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
         "('食品','A',1,1,'商品'),('现金','__101',0,1,'会计科目'),('单位','W1',0,1,'往来单位')");
    ASSERT_TRUE(load_kjkm() && load_wldwlb());
    g_kjkm.append(Lb{"银行", "__102", 0, 1});
    g_kjkm.append(Lb{"工行", "__10201", 1, 2});
    g_wldwlb.clear();
    ASSERT_TRUE(save_kjkm() && save_wldwlb());
    EXPECT_EQ(scalar("SELECT count(*) FROM [类别] WHERE [项目]='商品'").toLong(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM [类别] WHERE [项目]='往来单位'").toLong(), 0);
    ASSERT_TRUE(load_kjkm());
    ASSERT_EQ(g_kjkm.count(), 3);
    EXPECT_EQ(g_kjkm_bh(3), "__10201");
    EXPECT_EQ(g_kjkm_sy(3), 1);
    EXPECT_EQ(g_kjkm_cc(3), 2);

    // 标记在用：不分大小写，找到就存；找不到不写
    const auto maxId = [] { return scalar("SELECT max([id]) FROM [类别]").toLong(); };
    const long long before = maxId();
    EXPECT_EQ(set_kjkm_sy("__999"), 0);
    EXPECT_EQ(maxId(), before);
    EXPECT_EQ(set_kjkm_sy("__102"), 1);
    EXPECT_EQ(scalar("SELECT [类别使用] FROM [类别] WHERE [类别编号]='__102'").toLong(), 1);
    EXPECT_EQ(set_wldwlb_sy("w1"), 0);
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('单位','W1',0,1,'往来单位')");
    ASSERT_TRUE(load_wldwlb());
    EXPECT_EQ(set_wldwlb_sy("w1"), 1);
    EXPECT_EQ(scalar("SELECT [类别使用] FROM [类别] WHERE [项目]='往来单位'").toLong(), 1);
}

} // namespace
