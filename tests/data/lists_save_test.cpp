// 保存：只写这台电脑改过的条目（加的插入、改的按代码更新、清空的删除），别的电脑的改动留着；
// 运行合计写不进；回滚与失败后重新载入；树的就地更新与结构重写
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/lists_yhzh.h"
#include "data/lookups.h"
#include "lists_fixture.h"
#include "support/money.h"
#include <type_traits>

namespace {

using liststest::ListsTest;
using dao::Money;

// 运行合计经列表写不进：没有赋值，整条记录也不能赋值覆盖
static_assert(!std::is_assignable_v<lists::RunningTotal&, Money>);
// Copying one total over another is ruled out as well, not only assigning a Money.
static_assert(!std::is_assignable_v<lists::RunningTotal&, const lists::RunningTotal&>);
// The records that hold such totals can't be assigned as a whole either. Copy construction stays
// possible, and the tests below use it to duplicate entries.
static_assert(!std::is_assignable_v<Kh&, const Kh&>);
static_assert(!std::is_assignable_v<Gys&, const Gys&>);
static_assert(!std::is_assignable_v<Wldw&, const Wldw&>);
static_assert(!std::is_assignable_v<Yhzh&, const Yhzh&>);
// A total can't be built from an amount, so code that makes a new record has no way to give it a
// starting value.
static_assert(!std::is_constructible_v<lists::RunningTotal, Money>);

// Starts each test with three loaded customers: X with running totals, y with one total and Z with
// none. The mixed case of the codes matters for the lookups.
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
        // The column name goes into the text because it can't be bound; the code is passed as a
        // parameter.
        return scalar(QStringLiteral("SELECT [%1] FROM [客户信息] WHERE [客户编号]=?").arg(f), {bh});
    }
    static QString codes()
    {
        // Lists the codes in rowid order, X,y,Z at the start, so one comparison shows which rows
        // exist and whether they were rewritten in another order.
        return scalar("SELECT group_concat([客户编号], ',') FROM (SELECT [客户编号] FROM [客户信息] ORDER BY rowid)")
            .toString();
    }
};

TEST_F(CustomerSave, RoundTripKeepsEveryFieldAndOrder)
{
    // Positions count from 1, so this is customer y. The fields set cover text with leading zeros,
    // integers and a negative amount with four decimals.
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
    // Customer X was not edited, so its totals must be the same in the table as in the reloaded
    // list.
    EXPECT_EQ(field("X", "总金额").toMoney(), m("500"));
}

TEST_F(CustomerSave, BlankedEntriesAreDeletedAndNewOnesInsertedWithZeroTotals)
{
    // An empty name or an empty code is enough to mark an entry for deletion. X goes for its name
    // and Z for its code, which leaves y, followed by the inserted N and Y2.
    g_khxx.edit(1).mc = "";
    g_khxx.edit(3).bh = "";
    Kh n;
    n.mc = "丁";
    n.bh = "N";
    n.dh = "9";
    ASSERT_TRUE(g_khxx.append(n));
    Kh copy = g_khxx.at(2);                       // 复制的条目带着合计，插入时合计仍从 0 起
    copy.bh = "Y2";
    ASSERT_TRUE(g_khxx.append(copy));
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(codes(), "y,N,Y2");
    EXPECT_EQ(field("N", "客户电话").toString(), "9");
    EXPECT_EQ(field("Y2", "总收款").toMoney(), m("0"));
    // The blanked entries keep their positions after the save, so the copy is still number 5. Only
    // the next load closes the gaps and gives a count of 3.
    EXPECT_EQ(g_kh_zsk(5), m("0"));

    // 再存一次什么也不重写
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(codes(), "y,N,Y2");
    ASSERT_TRUE(load_khxx());
    EXPECT_EQ(g_khxx.count(), 3);
    // The stored code is y; the lookup ignores case.
    EXPECT_EQ(get_khmc("Y"), "乙");
}

// 载入之后另一台电脑（自己的连接）加了客户、给客户改了编号和合计、改了别的字段；
// 这边保存自己的修改：别人的一概留着，改了编号的客户不会带着旧合计回来
TEST_F(CustomerSave, OtherWorkstationsRowsAndFieldsSurvive)
{
    otherPc("INSERT INTO [客户信息]([客户],[客户编号],[总收款]) VALUES ('新','W',5);"
            "UPDATE [客户信息] SET [客户编号]='Z2', [总收款]=77 WHERE [客户编号]='Z';"
            "UPDATE [客户信息] SET [客户电话]='other', [总收款]=250, [未分配款]=170 WHERE [客户编号]='X'");
    g_khxx.edit(1).dz = "本机地址";                 // 同一行的别的字段
    g_khxx.edit(1).qcysk = m("8");                 // 期初应收款不是运行合计，照写
    g_khxx.edit(2).dh = "88";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(codes(), "X,y,Z2,W");
    // This save does write row X, for its address and opening balance, yet the phone set elsewhere
    // stays: only the fields changed here are written.
    EXPECT_EQ(field("X", "客户电话").toString(), "other");
    EXPECT_EQ(field("X", "客户地址").toString(), "本机地址");
    EXPECT_EQ(field("X", "总收款").toMoney(), m("250"));
    EXPECT_EQ(field("X", "未分配款").toMoney(), m("170"));
    EXPECT_EQ(field("X", "期初应收款").toMoney(), m("8"));
    EXPECT_EQ(field("Z2", "总收款").toMoney(), m("77"));
    EXPECT_EQ(field("y", "客户电话").toString(), "88");

    // 这边改自己条目的编号：按载入时的编号找行，别人记的合计留在行上
    otherPc("UPDATE [客户信息] SET [总收款]=300 WHERE [客户编号]='X'");
    // The list still knows 100 or 250 as the total while the table has 300. The row is found by
    // its loaded code X, gets the new code and keeps the 300.
    g_khxx.edit(1).bh = "X2";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(field("X2", "总收款").toMoney(), m("300"));
    EXPECT_EQ(codes(), "X2,y,Z2,W");
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 改的那一行已被另一台电脑删掉或改了编号：整个保存撤销、报告，列表重新载入
TEST_F(CustomerSave, EditOfARowGoneElsewhereIsRefused)
{
    for (const char* other : {"DELETE FROM [客户信息] WHERE [客户编号]='Z'",
                              "UPDATE [客户信息] SET [客户编号]='Z9' WHERE [客户编号]='Z'"}) {
        // Each pass loads again, because the one before ended with its rows put back by SQL behind
        // the list.
        ASSERT_TRUE(load_khxx());
        ui.clear();
        otherPc(other);
        // This edit alone would succeed. It is there to show that the missing Z undoes the whole
        // save: y must have its phone number 2 again in both the table and the list.
        g_khxx.edit(2).dh = "本机";
        g_khxx.edit(3).dh = "本机";
        ui.expectBox("ERR:客户信息“Z”已被其他电脑删除或改动");
        EXPECT_FALSE(save_khxx()) << other;
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.lastText(), "ERR:客户信息“Z”已被其他电脑删除或改动，这次的修改没有保存，请重新打开后再改。\r"
                                 "err.numer:3167");
        EXPECT_EQ(field("y", "客户电话").toString(), "2");
        EXPECT_EQ(g_kh_dh(2), "2");
        // Z is unknown after the reload in both passes, whether it was deleted or renamed to Z9.
        EXPECT_EQ(get_khmc("Z"), "");
        // Puts the third customer back for the next pass, whichever of the two codes is left. It
        // is inserted last, so it is entry 3 again.
        exec("DELETE FROM [客户信息] WHERE [客户编号] IN ('Z','Z9')");
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('丙','Z')");
    }
}

// 窗口清空列表再按代码加回：是更新那些行，合计不归零；没加回的删掉
TEST_F(CustomerSave, RebuildingTheListUpdatesTheSameRows)
{
    // The vector counts from 0 while the list counts from 1, so copies[1] is customer y.
    std::vector<Kh> copies(g_khxx.begin(), g_khxx.end());
    copies[1].dh = "新电话";
    g_khxx.clear();
    // The entries go back in reverse order and without Z. The table must still read X,y
    // afterwards, which shows that the rows were updated in place and not deleted and inserted
    // again.
    for (const Kh& k : {copies[1], copies[0]}) ASSERT_TRUE(g_khxx.append(k));
    otherPc("UPDATE [客户信息] SET [总收款]=[总收款]+1 WHERE [客户编号]='X'");
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(codes(), "X,y");
    // The other program raised the total from 100 to 101 after the load. Writing the copied record
    // whole would have brought back the 100.
    EXPECT_EQ(field("X", "总收款").toMoney(), m("101"));
    EXPECT_EQ(field("X", "总金额").toMoney(), m("500"));
    EXPECT_EQ(field("y", "总收款").toMoney(), m("30"));
    EXPECT_EQ(field("y", "客户电话").toString(), "新电话");
    EXPECT_EQ(field("X", "客户电话").toString(), "1");
}

// 同码的两行：改的是载入的那一行
TEST_F(CustomerSave, DuplicateCodesUpdateTheRowThatWasLoaded)
{
    // The code y now stands on two rows, so a search by code alone could not tell entry 4 from
    // entry 2.
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('重','y')");
    ASSERT_TRUE(load_khxx());
    ASSERT_EQ(g_kh_mc(4), "重");
    g_khxx.edit(4).dh = "第二行";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(scalar("SELECT [客户电话] FROM [客户信息] WHERE [客户]='重'").toString(), "第二行");
    EXPECT_EQ(scalar("SELECT [客户电话] FROM [客户信息] WHERE [客户]='乙'").toString(), "2");
}

TEST_F(ListsTest, OtherListsSaveByKeyToo)
{
    exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[总付款],[类别]) VALUES ('甲','G1',10,'a'),('乙','G2',0,'b')");
    exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[收入],[支出]) VALUES ('甲','W1',5,6),('乙','W2',0,0)");
    exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',100),('2','工行',200)");
    ASSERT_TRUE(load_gysxx() && load_wldwxx() && load_yhzh());
    // Changes totals and adds rows after the lists were loaded. The edits below touch the same
    // supplier and contact rows, so a save that wrote whole records would bring back the old
    // totals.
    otherPc("UPDATE [供应商信息] SET [总付款]=11 WHERE [供应商编号]='G1';"
            "INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('丙','G3');"
            "UPDATE [往来单位信息] SET [收入]=15, [支出]=16 WHERE [往来单位编号]='W1';"
            "UPDATE [银行帐户] SET [金额]=150 WHERE [编号]='1';"
            "INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('9','农行',9)");
    g_gysxx.edit(1).dh = "1";
    g_wldwxx.edit(1).dh = "1";
    g_yhzh.edit(2).bz = "基本户";
    ASSERT_TRUE(save_gysxx() && save_wldwxx() && save_yhzh());
    EXPECT_EQ(scalar("SELECT [总付款] FROM [供应商信息] WHERE [供应商编号]='G1'").toMoney(), m("11"));
    EXPECT_EQ(rows("供应商信息"), 3);
    EXPECT_EQ(scalar("SELECT [收入] FROM [往来单位信息] WHERE [往来单位编号]='W1'").toMoney(), m("15"));
    EXPECT_EQ(scalar("SELECT [支出] FROM [往来单位信息] WHERE [往来单位编号]='W1'").toMoney(), m("16"));
    EXPECT_EQ(scalar("SELECT [金额] FROM [银行帐户] WHERE [编号]='1'").toMoney(), m("150"));
    EXPECT_EQ(scalar("SELECT [备注] FROM [银行帐户] WHERE [编号]='2'").toString(), "基本户");

    // 新加的帐户从 0 开始；编号改成空的条目删除，名称为空的照写
    g_yhzh.append(Yhzh{"3", "", "", 0, 0, {}});
    // Entry 2 is account 2, so its row goes. Together with the new account 3 and account 9, added
    // elsewhere, three rows remain: 1, 9 and 3.
    g_yhzh.edit(2).bh = "";
    ASSERT_TRUE(save_yhzh());
    ASSERT_TRUE(load_yhzh());
    EXPECT_EQ(g_yhzh.count(), 3);
    EXPECT_EQ(g_yhzh_bh(3), "3");
    EXPECT_EQ(scalar("SELECT count(*) FROM [银行帐户] WHERE [编号] IN ('1','9','3')").toLong(), 3);
}

TEST_F(CustomerSave, RollbackOfTheCallerReloadsTheList)
{
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    g_khxx.edit(2).mc = "改过";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(field("y", "客户").toString(), "改过");
    // No load is called after this: the rollback itself must bring the list back to what the table
    // holds.
    eng.rollback();
    EXPECT_EQ(field("y", "客户").toString(), "乙");
    EXPECT_EQ(g_kh_mc(2), "乙");
    EXPECT_EQ(get_khbh("改过"), "");

    // 调用方事务里载入了它自己加的行，回滚后列表里也没有了
    eng.beginTrans();
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('丁','W')");
    ASSERT_TRUE(load_khxx());
    EXPECT_EQ(g_khxx.count(), 4);
    // The inner transaction begins after the load, so undoing it leaves the four loaded entries
    // valid. Only the outer rollback removes customer W and brings the count back to 3.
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
    // The trigger makes just one of the updates fail. The first customer's change is valid, so the
    // check that its name is still the old one shows that the save is all or nothing.
    exec("CREATE TRIGGER [拒绝] BEFORE UPDATE ON [客户信息] WHEN NEW.[客户]='坏' BEGIN SELECT RAISE(ABORT,'不许'); END");
    g_khxx.edit(1).mc = "好";
    g_khxx.edit(3).mc = "坏";
    ui.expectBox("ERR:");
    EXPECT_FALSE(save_khxx());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(rows("客户信息"), 3);
    EXPECT_EQ(field("X", "客户").toString(), "甲");
    EXPECT_EQ(g_kh_mc(1), "甲");
    EXPECT_EQ(g_kh_mc(3), "丙");
    // The reload after the failure was complete, so the list can be edited and saved again.
    EXPECT_TRUE(g_khxx.complete());
}

// Puts three trees into the one category table and loads two of them, so a test can see whether
// saving one tree disturbs another.
struct TreeSave : ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
             "('食品','A',1,1,'商品'),('现金','__101',0,1,'会计科目'),('银行','__102',0,1,'会计科目'),"
             "('工行','__10201',0,2,'会计科目'),('单位','W1',0,1,'往来单位')");
        ASSERT_TRUE(load_kjkm() && load_wldwlb());
    }
    // 会计科目的行，按 id：代码:层次:使用:名称
    static QString chart()
    {
        // Puts the whole tree into one string ordered by id, for example __101:1:0:现金, so that
        // order, level, flag and name are compared at once.
        return scalar("SELECT group_concat(x, ' ') FROM (SELECT [类别编号]||':'||[类别层次]||':'||[类别使用]||':'||[类别] AS x "
                      "FROM [类别] WHERE [项目]='会计科目' ORDER BY [id])")
            .toString();
    }
    // Comparing ids from before and after a save tells an updated row from one that was deleted
    // and inserted again, which the chart string can't show.
    static QString ids() { return scalar("SELECT group_concat([id]) FROM [类别] WHERE [项目]='会计科目'").toString(); }
    // 科目编辑窗口的做法：清空列表，按先序把树加回去
    static void rebuild(std::initializer_list<Lb> rows)
    {
        g_kjkm.clear();
        for (const Lb& l : rows) g_kjkm.append(l);
    }
};

TEST_F(TreeSave, SaversTouchOnlyTheirOwnTree)
{
    rebuild({{"现金", "__101", 0, 1}, {"银行", "__102", 0, 1}, {"工行", "__10201", 1, 2}, {"建行", "__10202", 0, 2}});
    // Saving an emptied list deletes the rows of its own tree; the goods category must still be
    // there.
    g_wldwlb.clear();
    ASSERT_TRUE(save_kjkm() && save_wldwlb());
    EXPECT_EQ(scalar("SELECT count(*) FROM [类别] WHERE [项目]='商品'").toLong(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM [类别] WHERE [项目]='往来单位'").toLong(), 0);
    ASSERT_TRUE(load_kjkm());
    ASSERT_EQ(g_kjkm.count(), 4);
    EXPECT_EQ(chart(), "__101:1:0:现金 __102:1:0:银行 __10201:2:1:工行 __10202:2:0:建行");

    // 标记在用：不分大小写，找到就存；找不到不写
    const auto maxId = [] { return scalar("SELECT max([id]) FROM [类别]").toLong(); };
    // Rows that are inserted again would get higher ids, so an unchanged maximum shows that a
    // failed search rewrites nothing.
    const long long before = maxId();
    EXPECT_EQ(set_kjkm_sy("__999"), 0);
    EXPECT_EQ(maxId(), before);
    EXPECT_EQ(set_kjkm_sy("__102"), 1);
    EXPECT_EQ(scalar("SELECT [类别使用] FROM [类别] WHERE [类别编号]='__102'").toLong(), 1);
    // The list was emptied above, so nothing is found. After the row is inserted and loaded, the
    // same call finds W1 in spite of the lower case.
    EXPECT_EQ(set_wldwlb_sy("w1"), 0);
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('单位','W1',0,1,'往来单位')");
    ASSERT_TRUE(load_wldwlb());
    EXPECT_EQ(set_wldwlb_sy("w1"), 1);
    EXPECT_EQ(scalar("SELECT [类别使用] FROM [类别] WHERE [项目]='往来单位'").toLong(), 1);
}

// 节点不变（改名、改在用标记），哪怕列表是清空重建的：按代码就地更新，id 不变，别人加的科目留着
TEST_F(TreeSave, SameNodesUpdateInPlace)
{
    const QString before = ids();
    otherPc("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('应收','__103',0,1,'会计科目');"
            "UPDATE [类别] SET [类别]='现金（改）' WHERE [类别编号]='__101'");
    // __101 carries the name it was loaded with, so it counts as unchanged and the name given
    // elsewhere stays. __102 has a new name here, and that one is written.
    rebuild({{"现金", "__101", 0, 1}, {"银行存款", "__102", 0, 1}, {"工行", "__10201", 0, 2}});
    ASSERT_TRUE(save_kjkm());
    EXPECT_EQ(chart(), "__101:1:0:现金（改） __102:1:0:银行存款 __10201:2:0:工行 __103:1:0:应收");
    // Compares only the start, because the account added by the other program puts one more id
    // behind the old ones.
    EXPECT_TRUE(ids().startsWith(before));
    EXPECT_EQ(set_kjkm_sy("__10201"), 1);
    EXPECT_EQ(chart(), "__101:1:0:现金（改） __102:1:0:银行存款 __10201:2:1:工行 __103:1:0:应收");
    EXPECT_TRUE(ui.shown().isEmpty());

    // 另一台电脑重写了整棵树（id 全变）：标记在用仍按代码找到那一行
    otherPc("UPDATE [类别] SET [id]=[id]+100 WHERE [项目]='会计科目'");
    // The ids remembered from the load no longer match any row here, so the flag can only reach
    // its row through the code.
    EXPECT_EQ(set_kjkm_sy("__101"), 1);
    EXPECT_EQ(scalar("SELECT [类别使用] FROM [类别] WHERE [类别编号]='__101'").toLong(), 1);
}

// 结构变了：表里的树结构与载入时相同才重写变了的那一段，别人改的名称与在用标记并进来；
// 别的电脑改过结构时拒绝
TEST_F(TreeSave, RestructureChecksTheStoredTree)
{
    // Changes a flag and a name but no node, code or level, so the stored tree still has the
    // structure that was loaded and the restructuring below is allowed.
    otherPc("UPDATE [类别] SET [类别使用]=1 WHERE [类别编号]='__10201';"
            "UPDATE [类别] SET [类别]='银行存款' WHERE [类别编号]='__102'");
    const QString first = ids().section(',', 0, 0);
    // Adds __103 in second place. Only __101 in front of it keeps its position, which is why the
    // test compares just the first id.
    rebuild({{"现金", "__101", 0, 1}, {"应收", "__103", 0, 1}, {"银行", "__102", 0, 1}, {"工行", "__10201", 0, 2}});
    ASSERT_TRUE(save_kjkm());
    EXPECT_EQ(chart(), "__101:1:0:现金 __103:1:0:应收 __102:1:0:银行存款 __10201:2:1:工行");
    EXPECT_EQ(ids().section(',', 0, 0), first);      // 没变的前段不重写
    // The list takes over the merged name too, before any new load.
    EXPECT_EQ(g_kjkm_mc(3), "银行存款");
    ASSERT_TRUE(load_kjkm());

    // A new node is a change of structure. The rebuild below also changes the structure by leaving
    // out __103, and the two can't be merged, so the save must be refused.
    otherPc("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('中行','__10202',0,2,'会计科目')");
    const QString stored = chart();
    rebuild({{"现金", "__101", 0, 1}, {"银行", "__102", 0, 1}, {"工行", "__10201", 1, 2}});
    ui.expectBox("ERR:会计科目已被其他电脑删除或改动");
    EXPECT_FALSE(save_kjkm());
    EXPECT_EQ(ui.lastText(), "ERR:会计科目已被其他电脑删除或改动，这次的修改没有保存，请重新打开后再改。\rerr.numer:3167");
    EXPECT_EQ(chart(), stored);
    // Four accounts from the first save and the one added elsewhere, instead of the three that
    // were just rebuilt.
    EXPECT_EQ(g_kjkm.count(), 5);                   // 重新载入了
}

} // namespace
