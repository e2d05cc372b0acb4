// 单据收款、单据付款：三张未结清的单据按打勾、输入、自动分配，加去零；保存后的已收款、去零、应收款、
// [去零记录] 与未分配款；别的电脑同时记的收款；没有单据、余额为负、单据已删、去零记录写不进时的回滚
#include "accounting/settlement.h"
#include "accounting_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "platform/dao/dao.h"
#include <functional>

namespace {

using dao::Money;

// Replaces the base chart's sales with a fixed set for K1 and reads results straight from the
// tables through doc(), qljl() and wfpk(), so a wrong cached list cannot hide a wrong save.
struct Settle : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        seed();
    }
    // Static and repeatable: the tests that loop over cases call it again to undo what the
    // previous case saved. It clears the sales and rounding records and resets the customer sums
    // before the list is loaded.
    static void seed()
    {
        exec("DELETE FROM [批发总表]");
        exec("DELETE FROM [去零记录]");
        // 甲的三张未结清单据（按日期：101、103、102），一张已结清、一张作废，乙的一张
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[日期],[收款期限],[当日流水号],[客户流水号],"
             "[合计金额],[已收款],[去零],[应收款],[状态]) VALUES "
             "(101,'K1','2006年01月03日','',1,1,1000,500,0,500,'有效'),"
             "(102,'K1','2006年01月05日','',2,2,300,NULL,NULL,300,'有效'),"
             "(103,'k1','2006年01月04日','',3,3,200,0,0,200,'有效'),"
             "(104,'K1','2006年01月02日','',4,4,80,80,0,0,'有效'),"
             "(105,'K1','2006年01月02日','',5,5,90,0,0,90,'作废'),"
             "(106,'K2','2006年01月02日','',6,6,70,0,0,70,'有效')");
        // 700 is less than the 1000 open on the three documents (500, 200 and 300), so an
        // allocation runs out of money before the last one is paid.
        exec("UPDATE [客户信息] SET [未分配款]=700,[总去零金额]=1");
        ASSERT_TRUE(load_khxx());
    }
    static Settlement loaded()
    {
        auto s = load_settlement(SettleKind::Xssk, {lists::TypedBox::Code, "K1"}, false);
        // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a
        // value. On a failed load the caller gets an empty settlement and no empty optional is
        // read.
        EXPECT_TRUE(s);
        return s ? *s : Settlement{};
    }
    // 单据编号 → "已收款/去零/应收款"
    static QString doc(int bh)
    {
        // NULL is shown as an empty text and not as 0, so "//300.0" means that document 102 has
        // not been written since seed().
        return scalar("SELECT ifnull([已收款],'') || '/' || ifnull([去零],'') || '/' || [应收款] FROM [批发总表] WHERE [批发单编号]=?",
                      {bh})
            .toString();
    }
    static QString qljl()
    {
        // With no rounding records group_concat yields NULL, which reads as an empty text; the
        // tests compare with "" for that.
        return scalar("SELECT group_concat([单据编号] || ':' || [去零金额] || ':' || [单位编号] || ':' || [单位类型] || ':' "
                      "|| [日期] || ':' || [经手人], ',') FROM (SELECT * FROM [去零记录] ORDER BY [单据编号])")
            .toString();
    }
    static Money wfpk() { return money("客户信息", "未分配款", "客户编号", "K1"); }
};

TEST_F(Settle, LoadListsOpenValidDocumentsOfThePartnerByDate)
{
    const Settlement s = loaded();
    ASSERT_EQ(s.docs.size(), 3u);
    EXPECT_EQ(s.docs[0].bh, 101);
    EXPECT_EQ(s.docs[1].bh, 103);
    EXPECT_EQ(s.docs[2].bh, 102);
    EXPECT_EQ(s.docs[2].yk, Money());       // Null 读作 0
    EXPECT_EQ(s.kyzje, m("700"));
    EXPECT_EQ(s.ye, m("700"));
    // 500+200+300. The open total may be larger than the available 700; loading does not limit it.
    EXPECT_EQ(s.sum(&SettleDoc::wk), m("1000"));

    // Document 104 is dated 2 January and therefore comes first. 103 is found as well, though its
    // partner code is stored as k1.
    auto all = load_settlement(SettleKind::Xssk, {lists::TypedBox::Code, "k1"}, true);     // 结清的也列，作废的不列
    ASSERT_TRUE(all);
    EXPECT_EQ(all->docs.size(), 4u);
    EXPECT_EQ(all->docs[0].bh, 104);
    EXPECT_TRUE(all->known);

    EXPECT_EQ(all->dwbh, "K1");             // 表里的编号
    ui.answer(ui::vbOK);
    // An unknown code still returns a settlement, one with no documents and known set to false,
    // together with a message. Callers have to look at known and not just at whether the optional
    // holds a value.
    auto none = load_settlement(SettleKind::Xssk, {lists::TypedBox::Code, "K9"}, false);     // 没有这个编号
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->docs.empty());
    EXPECT_FALSE(none->known);
    EXPECT_EQ(none->ye, Money());
    EXPECT_EQ(ui.texts(), QStringList{"客户资料里没有“K9”，请查对！"});
}

TEST_F(Settle, MarkingTypingAndAutomaticAllocation)
{
    // Positions follow the date: 0 is 101 with 500 open, 1 is 103 with 200, 2 is 102 with 300.
    Settlement s = loaded();
    s.docs[1].bcql = m("3");
    s.toggle(1);                            // 打勾清掉去零
    EXPECT_EQ(s.docs[1].bc, m("200"));
    EXPECT_EQ(s.docs[1].bcql, Money());
    EXPECT_EQ(s.ye, m("500"));
    // The balance goes from 500 to 0, so marking position 2 finds no money left. It is marked all
    // the same, with an amount of zero, so marked does not mean paid.
    s.toggle(0);                            // 只剩 500：正好
    s.toggle(2);                            // 余额 0：勾上，本次 0
    EXPECT_TRUE(s.docs[2].marked);
    EXPECT_EQ(s.docs[2].bc, Money());
    s.toggle(0);                            // 取消：钱回到余额
    EXPECT_EQ(s.ye, m("500"));
    EXPECT_FALSE(s.docs[0].marked);
    // A refused amount changes nothing; the earlier value stays and no part of it is taken.
    EXPECT_FALSE(s.setBc(0, m("500.01")));  // 超过余额：不收
    EXPECT_EQ(s.docs[0].bc, Money());
    EXPECT_TRUE(s.setBc(0, m("499.99")));
    EXPECT_EQ(s.ye, m("0.01"));

    // Cancelling gives back the 499.99 and drops the mark on position 2 too, so the automatic
    // allocation starts from the full 700.
    s.cancel();
    EXPECT_EQ(s.ye, m("700"));
    EXPECT_EQ(s.sum(&SettleDoc::bc), Money());
    s.autoAllocate();                       // 按次序：101 全额、103 剩下的 200，到 0 停
    EXPECT_EQ(s.docs[0].bc, m("500"));
    EXPECT_EQ(s.docs[1].bc, m("200"));
    EXPECT_FALSE(s.docs[2].marked);
    EXPECT_EQ(s.ye, Money());
    // A second run at balance zero must leave the marks alone; clearing them first would release
    // the money and start over.
    s.autoAllocate();                       // 余额为 0：什么也不做
    EXPECT_TRUE(s.docs[0].marked);
}

// The expected documents are listed in grid order, 101, 103, 102, each as paid/rounded off/open.
// zqlje includes the 1 that seed() puts into the customer's total.
struct SaveCase {
    const char* name;
    std::function<void(Settlement&)> allocate;
    const char* d101;
    const char* d103;
    const char* d102;
    const char* wfpk;
    const char* zqlje;
    const char* qljl;
};

TEST_F(Settle, SaveWritesPaidRoundingOffAndUnallocatedMoney)
{
    const SaveCase cases[] = {
        {"打勾加去零",
         [](Settlement& s) {
             // 101 takes 500 and 102 takes the remaining 200 of its 300. Rounding off 100 closes
             // it, 200+100+0=300, and the customer's total becomes 1+100=101.
             s.toggle(0);
             s.toggle(2);
             s.setBcql(2, m("100"));
         },
         "1000.0/0.0/0.0", "0.0/0.0/200.0", "200.0/100.0/0.0", "0", "101",
         "102:100.0:K1:客户:2006-02-01 00:00:00:E1"},
        {"输入",
         [](Settlement& s) {
             // 700−450 leaves 250, so 250.5 is refused and 199.99 accepted, with 50.01 left over.
             // Rounding off 50 and 0.01 closes both documents, and the total becomes
             // 1+50+0.01=51.01.
             EXPECT_TRUE(s.setBc(0, m("450")));
             s.setBcql(0, m("50"));
             EXPECT_FALSE(s.setBc(1, m("250.5")));
             EXPECT_TRUE(s.setBc(1, m("199.99")));
             s.setBcql(1, m("0.01"));
         },
         "950.0/50.0/0.0", "199.99/0.01/0.0", "0.0/0.0/300.0", "50.01", "51.01",
         "101:50.0:K1:客户:2006-02-01 00:00:00:E1,103:0.01:K1:客户:2006-02-01 00:00:00:E1"},
        {"自动加去零",
         [](Settlement& s) {
             // The automatic run spends 500 and 200, so 102 gets no money. Its rounding-off is
             // still saved on its own: 300−0.3=299.7.
             s.autoAllocate();
             s.setBcql(2, m("0.3"));
         },
         "1000.0/0.0/0.0", "200.0/0.0/0.0", "0.0/0.3/299.7", "0", "1.3",
         "102:0.3:K1:客户:2006-02-01 00:00:00:E1"},
        {"什么也没分", [](Settlement&) {}, "500.0/0.0/500.0", "0.0/0.0/200.0", "0.0/0.0/300.0", "700", "1", ""},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        Settlement s = loaded();
        c.allocate(s);
        ui.clear();
        ui.answer(ui::vbOK);
        ASSERT_EQ(save_settlement(s, s.typed, QDate(2006, 2, 1), "E1"), SettleSave::Done);
        EXPECT_EQ(ui.texts(), QStringList{"收款成功！"});
        EXPECT_EQ(doc(101), c.d101);
        EXPECT_EQ(doc(103), c.d103);
        // In the last case nothing is allocated, yet the NULLs of 102 come back as 0.0, so the
        // save writes the listed documents that received nothing too.
        EXPECT_EQ(doc(102), c.d102);
        EXPECT_EQ(wfpk(), m(c.wfpk));
        EXPECT_EQ(money("客户信息", "总去零金额", "客户编号", "K1"), m(c.zqlje));
        // The save has to bring the cached customer list along with the table, or later windows
        // would offer money already spent.
        EXPECT_EQ(Money(g_khxx.at(g_khxx.find(&Kh::bh, "K1")).wfpk), m(c.wfpk));
        EXPECT_EQ(qljl(), c.qljl);
    }
}

TEST_F(Settle, ReceiptPostedMeanwhileOnAnotherWorkstationIsKept)
{
    Settlement s = loaded();
    s.autoAllocate();                                       // 700 全部分掉
    // The table now holds 800 while this settlement still counts with 700. The result 100 shows
    // that the save subtracts its 700 from the current value; writing the balance it loaded, 0,
    // would lose the other receipt.
    otherPc("UPDATE [客户信息] SET [未分配款]=[未分配款]+100 WHERE [客户编号]='K1'");
    ui.answer(ui::vbOK);
    ASSERT_EQ(save_settlement(s, s.typed, QDate(2006, 2, 1), "E1"), SettleSave::Done);
    EXPECT_EQ(wfpk(), m("100"));
    EXPECT_EQ(Money(g_khxx.at(g_khxx.find(&Kh::bh, "K1")).wfpk), m("100"));
}

// 读取之后别的电脑收了同一张单据、作废了单据或用掉了未分配款：不重复收款，未分配款不成负数，
// 本机什么也不写，要窗口重新读取
TEST_F(Settle, ChangesMadeElsewhereSinceLoadingRefuseTheSave)
{
    struct Case {
        const char* name;
        const char* elsewhere;
        const char* message;
        const char* d101;
        const char* d102;
        const char* wfpk;
    };
    const char* stale = "单据已在别处收款、修改或作废，已重新读取，请重新分配本次收款。";
    // The documents are unchanged in this case. The 700 already allocated is more than the 100
    // left in the table, so the message is about the sum and not about stale documents.
    const char* over = "本次收款累计不应大于可用总金额，请重新分配本次收款。";
    const Case cases[] = {
        {"同一张单据已收款",
         "UPDATE [批发总表] SET [已收款]=600,[应收款]=400 WHERE [批发单编号]=101", stale, "600.0/0.0/400.0",
         "//300.0", "700"},
        {"单据作废", "UPDATE [批发总表] SET [状态]='作废' WHERE [批发单编号]=102", stale, "500.0/0.0/500.0", "//300.0",
         "700"},
        {"未分配款已用掉", "UPDATE [客户信息] SET [未分配款]=100 WHERE [客户编号]='K1'", over, "500.0/0.0/500.0",
         "//300.0", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        // Loading and allocating come before the other workstation's change, so the settlement in
        // memory is out of date by the time it is saved.
        Settlement s = loaded();
        s.toggle(0);                                        // 101：500
        s.toggle(2);                                        // 102：剩下的 200
        s.setBcql(2, m("1"));
        otherPc(QString::fromUtf8(c.elsewhere));
        ui.clear();
        ui.answer(ui::vbOK);
        // Reload differs from Refused: the caller has to read the documents again, because what it
        // holds no longer matches the table.
        EXPECT_EQ(save_settlement(s, s.typed, QDate(2006, 2, 1), "E1"), SettleSave::Reload);
        EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(doc(101), c.d101);
        EXPECT_EQ(doc(102), c.d102);
        EXPECT_EQ(wfpk(), m(c.wfpk));
        EXPECT_EQ(qljl(), "");
    }
}

TEST_F(Settle, SupplierSettlementMovesPurchaseDocuments)
{
    exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[日期],[付款期限],[合计金额],[已付款],[去零],[应付款],[状态]) "
         "VALUES (7,'G1','2006年01月03日','',50,0,0,50,'有效')");
    auto s = load_settlement(SettleKind::Cgfk, {lists::TypedBox::Code, "G1"}, false);
    ASSERT_TRUE(s && s->docs.size() == 1);
    s->toggle(0);                                           // 未分配款 20
    s->setBcql(0, m("1"));
    ui.answer(ui::vbOK);
    ASSERT_EQ(save_settlement(*s, s->typed, QDate(2006, 2, 1), "E1"), SettleSave::Done);
    EXPECT_EQ(ui.texts(), QStringList{"单据付款成功！"});
    // The available 20 is paid and 1 rounded off, so 50−20−1=29 stays open.
    EXPECT_EQ(scalar("SELECT [已付款] || '/' || [去零] || '/' || [应付款] FROM [进货总表]").toString(), "20.0/1.0/29.0");
    EXPECT_EQ(money("供应商信息", "未分配款", "供应商编号", "G1"), Money());
    EXPECT_EQ(scalar("SELECT [单位类型] FROM [去零记录]").toString(), "供应商");
}

TEST_F(Settle, RefusedSavesWriteNothing)
{
    Settlement empty;
    empty.dwbh = "K1";
    ui.answer(ui::vbOK);
    EXPECT_EQ(save_settlement(empty, empty.typed, QDate(2006, 2, 1), "E1"), SettleSave::Refused);

    // Even with nothing allocated, 0 is more than −0.01, so a negative balance fails the sum
    // check.
    exec("UPDATE [客户信息] SET [未分配款]=-0.01");
    ASSERT_TRUE(load_khxx());
    Settlement s = loaded();
    ui.answer(ui::vbOK);
    EXPECT_EQ(save_settlement(s, s.typed, QDate(2006, 2, 1), "E1"), SettleSave::Refused);
    // At exactly zero the sum check passes, and so the missing date is what the save complains
    // about.
    exec("UPDATE [客户信息] SET [未分配款]=0");
    ASSERT_TRUE(load_khxx());
    ui.answer(ui::vbOK);
    EXPECT_EQ(save_settlement(loaded(), {}, QDate(), "E1"), SettleSave::Refused);
    // The boxes were not cleared in between, so the list shows all three refusals in the order
    // they happened.
    EXPECT_EQ(ui.texts(), (QStringList{"没有可保存的单据。", "本次收款累计不应大于可用总金额，请重新分配本次收款。",
                                       "请先输入时间。"}));
    EXPECT_EQ(doc(102), "//300.0");     // 没写
}

TEST_F(Settle, FailureInAnyStepRollsBackEverything)
{
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        seed();
        Settlement s = loaded();
        s.autoAllocate();
        // 500 and 200 go to 101 and 103. The 5 on 102 makes the save touch that document and write
        // a rounding record, so both ways to fail are reached.
        s.setBcql(2, m("5"));
        // Removing the document after loading is a stale state and asks for a new read. A failing
        // write in the other step is a plain refusal.
        if (step == 0) exec("DELETE FROM [批发总表] WHERE [批发单编号]=102");     // 别处删了单据
        else failWrites("去零记录");
        ui.answer(ui::vbOK);
        EXPECT_EQ(save_settlement(s, s.typed, QDate(2006, 2, 1), "E1"), step == 0 ? SettleSave::Reload : SettleSave::Refused);
        EXPECT_EQ(ui.shown().size(), 1);
        EXPECT_FALSE(ui.lastText().contains("成功"));
        EXPECT_EQ(doc(101), "500.0/0.0/500.0");
        EXPECT_EQ(wfpk(), m("700"));
        // The cached amount has to match the table after the rollback as well; the database can
        // undo its own rows but not the list in memory.
        EXPECT_EQ(Money(g_khxx.at(g_khxx.find(&Kh::bh, "K1")).wfpk), m("700"));
        EXPECT_EQ(qljl(), "");
        if (step == 1) allowWrites();
        ui.clear();
    }
}

} // namespace
