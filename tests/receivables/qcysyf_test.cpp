// 期初应收应付的保存：期初单据与本身记录里的期初值，总金额、收入、支出按“新 − 表里原有的”增量改，
// 别的电脑同时记的数留着；任何一步失败（某一行写不进、另一台电脑拿着锁、刚启动了结帐）整体回滚，
// 不提示成功，缓存的列表回到表里的数
#include "qcysyf_fixture.h"
#include <functional>
#include <memory>

namespace {

using namespace qcysyf_test;
using dao::Money;

// Saves a grid with a code in other letter case, a zero amount, a negative amount and an unknown
// code, then saves it again to show that the second save replaces and does not add.
TEST_F(Opening, CustomerSaveRewritesOpeningDocumentsAndMovesTotalsByTheDifference)
{
    otherPc("UPDATE [客户信息] SET [总金额]=[总金额]+1000 WHERE [客户编号]='K1'");    // 别处同时的批发
    // Documents are numbered in grid order and the zero row uses no number: K3 gets 9000001, K1
    // gets 9000002 and XX gets 9000003. K3 must find the customer stored as k3.
    const std::vector<QcysyfRow> grid{row("K3", "30"), row("K2", "0"), row("K1", "-300"), row("XX", "5")};
    ASSERT_TRUE(save_qcysk(grid, QDate(2006, 1, 1), "E1"));
    EXPECT_EQ(salesDocs(), "9000001:K3:30.0:30.0:2006-01-01 00:00:00:E1:销售:2020-01-01 00:00:00,"
                           "9000002:K1:-300.0:-300.0:2006-01-01 00:00:00:E1:销售:2020-01-01 00:00:00,"
                           "9000003:XX:5.0:5.0:2006-01-01 00:00:00:E1:销售:2020-01-01 00:00:00");
    EXPECT_EQ(kh("K1"), "1100.0/-300.0");      // 500 + 1000 − 100 − 300
    EXPECT_EQ(kh("k3"), "30.0/30.0");
    EXPECT_EQ(cachedKh(1), "1100/-300");
    EXPECT_EQ(cachedKh(3), "30/30");
    // Three new opening documents and the ordinary document 7.
    EXPECT_EQ(rows("批发总表"), 4);           // 普通批发单留着
    EXPECT_EQ(purchaseDocs(), "9000001:G1:1200.0:1200.0:");

    // The old opening value is now -300, so K1's total goes 1100 + 300 - 300 = 1100.
    ASSERT_TRUE(save_qcysk(grid, QDate(2006, 1, 2), "E2"));    // 不变再存：同样的单据，合计不动
    EXPECT_EQ(kh("K1"), "1100.0/-300.0");
    EXPECT_EQ(scalar("SELECT group_concat([批发单编号] || [客户编号]) FROM [批发总表] WHERE [客户流水号]=0").toString(),
              "9000001K3,9000002K1,9000003XX");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Opening, SupplierSaveLeavesTheCustomerSideAlone)
{
    const QString sales = salesDocs();
    // G2 has a zero amount and gets no document, so G1 takes 9000001 although it comes second in
    // the grid.
    ASSERT_TRUE(save_qcyfk({row("G2", "0"), row("G1", "800")}, QDate(2006, 1, 1), "E1"));
    EXPECT_EQ(purchaseDocs(), "9000001:G1:800.0:800.0:采购");
    EXPECT_EQ(gys("G1"), "800.0/800.0");       // 1200 − 1200 + 800
    EXPECT_EQ(Money(g_gys_zje(g_gysxx.find(&Gys::bh, "G1"))), m("800"));
    EXPECT_EQ(salesDocs(), sales);
    EXPECT_EQ(kh("K1"), "500.0/100.0");
}

TEST_F(Opening, OtherPartnerSaveReplacesOnlyTheOpeningParts)
{
    otherPc("UPDATE [往来单位信息] SET [收入]=[收入]+7 WHERE [往来单位编号]='W1'");
    // The code w1 must find W1 in spite of its letter case. ZZ has no record here, and the count
    // of two at the end shows that the save does not create one.
    ASSERT_TRUE(save_qcwldw({row("ZZ", "9", "9"), row("w1", "25", "-5")}));
    EXPECT_EQ(wldw("W1"), "62.0/25.0/15.0/-5.0");   // 收入 57 − 20 + 25，支出 30 − 10 − 5
    EXPECT_EQ(cachedWldw(1), "62/25/15/-5");
    EXPECT_EQ(wldw("W2"), "0.0/0.0/0.0/0.0");
    EXPECT_EQ(rows("往来单位信息"), 2);
}

// 每种失败都在 K1 那一行改过表与缓存之后：表、单据与缓存都回到保存之前
TEST_F(Opening, FailedSaveRollsBackEverythingAndReloadsTheLists)
{
    // arrange sets up the obstacle after the state has been noted, and message is the beginning of
    // the text the save must show; a prefix is enough because the text may go on after it.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    // Declared outside the cases so that the lock taken inside arrange is still held while the
    // save runs.
    std::unique_ptr<fixtures::LockHolder> reader;
    const int wait = dao::DBEngine().busyTimeout();
    const Case cases[] = {
        {"a later row's document number is taken",
         [] { exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号]) VALUES (9000002,'K2',4,1)"); },
         "ERR:"},
        {"another workstation reads all along, so the commit cannot take its lock",
         [&] {
             // A short wait lets the save give up soon; the old value is put back after each case.
             dao::DBEngine().setBusyTimeout(20);
             reader = std::make_unique<fixtures::LockHolder>(mainDbPath(), fixtures::Hold::Reading);
         },
         "网络忙，请稍后重试!"},
        {"a month was closed meanwhile", [] { closeFirstMonth(); }, "您已启动结帐，不能再设置期初值."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case left behind, the taken number or the closed month, so that
        // each case meets one obstacle only.
        exec("DELETE FROM [批发总表] WHERE [批发单编号]=9000002");
        exec("DELETE FROM [结帐月份]");
        const QString before = salesDocs();
        c.arrange();
        ui.expectBox(c.message);
        // K1 is written first as 9000001; in the first case K2 then needs 9000002, which is taken.
        // The failure thus comes when there is already something to roll back.
        EXPECT_FALSE(save_qcysk({row("K1", "300"), row("K2", "50")}, QDate(2006, 1, 1), "E1"));
        EXPECT_TRUE(ui.lastText().startsWith(QString::fromUtf8(c.message))) << ui.lastText().toStdString();
        // The lock has to go before the next case deletes rows, or that delete would meet it as
        // well.
        reader.reset();
        dao::DBEngine().setBusyTimeout(wait);
        EXPECT_EQ(salesDocs(), before);
        EXPECT_EQ(kh("K1"), "500.0/100.0");
        EXPECT_EQ(kh("K2"), "0.0/0.0");
        EXPECT_EQ(cachedKh(1), "500/100");
        // Still three customers: the reload neither emptied the list nor added the rows a second
        // time.
        EXPECT_EQ(g_khxx.count(), 3);
    }
    EXPECT_EQ(ui.texts().filter("操作成功").size(), 0);
}

TEST_F(Opening, InvalidDateOrClosedMonthWritesNothing)
{
    // The answer is queued before the call, because the message appears while the save is running.
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_qcysk({row("K1", "300")}, QDate(), "E1"));
    EXPECT_EQ(ui.lastText(), "日期有误，操作失败！");
    closeFirstMonth();
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_qcwldw({row("W1", "1", "1")}));
    EXPECT_EQ(ui.lastText(), kQcClosed);
    EXPECT_EQ(kh("K1"), "500.0/100.0");
    EXPECT_EQ(wldw("W1"), "50.0/20.0/30.0/10.0");
}

} // namespace
