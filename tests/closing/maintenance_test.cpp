// 删除已结帐月份的单据与更改导入单据的日期：一个事务，不合条件时什么也不改。
#include "closing/back_deldj.h"
#include "closing/ggdjrq.h"
#include "closing_fixture.h"

using namespace closingtest;

TEST_F(Closing, DeletionIsRefusedWhileUnpaidDocumentsRemainAndLogsInsideItsTransaction)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("UPDATE [批发总表] SET [应收款]=0");
    exec("UPDATE [批发总表] SET [应收款]=5 WHERE [批发单编号]=2");
    const QStringList before = everything();
    struct Case { const char* name; QString start, end, message; };
    const Case refused[] = {
        {"start after end", "2024-02-10", "2024-02-01", "起始日期不能在终止日期之后"},
        {"a day in the open month", "2024-02-01", "2024-03-01", "不能删除未进行结帐的单据"},
        {"an unpaid wholesale document", "2024-02-01", "2024-02-29", "在此期间有未完成收款的批发单"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        if (QString(c.name).startsWith("an unpaid")) ui.answer(ui::vbYes);
        ui.expectBox(c.message);
        EXPECT_FALSE(closing::back_deldj(closing::kDeldjAll, {}, c.start, c.end));
        EXPECT_EQ(everything(), before);
    }
    exec("UPDATE [批发总表] SET [应收款]=0");
    ui.answer(ui::vbYes).answer(ui::vbOK);
    EXPECT_TRUE(closing::back_deldj(closing::kDeldjAll, {}, "2024-02-01", "2024-02-29"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [批发总表] WHERE [日期] LIKE '2024-02%'").toLong(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM [零售记录] WHERE [时间] LIKE '2024-02%'").toLong(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM [库存动态表] WHERE [日期] LIKE '2024-02%'").toLong(), 2);
    EXPECT_EQ(table("删除记录"), QStringList{"1|2024-02-01|2024-02-29"});
}

TEST_F(Closing, RedatingMovesALoggedRetailTicketWithItsLinkedRowsInOneSave)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',100,'2024-02-15 10:00:00'),"
         "('批发总表',2,'2024-02-10 00:00:00')");
    const QDateTime feb(QDate(2024, 2, 29), QTime(0, 0)), march(QDate(2024, 3, 20), QTime(0, 0));
    const QStringList before = everything();
    ui.expectBox(QStringLiteral("时间应选取在:2024年3月\r更改失败."));
    EXPECT_FALSE(closing::save_ggdjrq({{QStringLiteral("零售记录"), 100, march}, {QStringLiteral("批发总表"), 2, feb}}));
    EXPECT_EQ(everything(), before);
    ASSERT_TRUE(closing::save_ggdjrq({{QStringLiteral("零售记录"), 100, march}}));
    EXPECT_EQ(scalar("SELECT [时间] FROM [零售记录] WHERE [单据编号]=100").toString(), "2024-03-20 00:00:00");
    EXPECT_EQ(scalar("SELECT [日期] FROM [库存动态表] WHERE [单据编号]=100 AND [业务]='零售'").toString(), "2024-03-20 00:00:00");
    // 只动改了日期的那张：批发单与它的日志行原样
    EXPECT_EQ(table("更改导入日期"), QStringList{"批发总表|2|2024-02-10 00:00:00"});
    EXPECT_EQ(scalar("SELECT [日期] FROM [批发总表] WHERE [批发单编号]=2").toString(), "2024-02-10 00:00:00");
}
