// 删除已结帐月份的单据与更改导入单据的日期：一个事务，不合条件时什么也不改。
#include "closing/back_deldj.h"
#include "closing/ggdjrq.h"
#include "closing_fixture.h"
#include "common/rights.h"
#include "fixtures/lockholder.h"

using namespace closingtest;
using closing::JzTable;

TEST_F(Closing, DeletionIsRefusedWhileUnpaidDocumentsRemainAndLogsInsideItsTransaction)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("UPDATE [批发总表] SET [应收款]=0");
    // All receivables were cleared first, so document 2 is the one unpaid document and the only
    // possible cause of the third refusal.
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
        // The two date refusals come before the confirmation question, the unpaid check after it.
        // Only that case therefore needs a Yes queued; an extra answer in the others would be left
        // over for a later prompt.
        if (QString(c.name).startsWith("an unpaid")) ui.answer(ui::vbYes);
        ui.expectBox(c.message);
        EXPECT_FALSE(closing::back_deldj(closing::kDeldjAll, {}, c.start, c.end, kDeleter));
        EXPECT_EQ(everything(), before);
    }
    exec("UPDATE [批发总表] SET [应收款]=0");
    // Yes goes to the confirmation question, OK to the message that follows the deletion.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    EXPECT_TRUE(closing::back_deldj(closing::kDeldjAll, {}, "2024-02-01", "2024-02-29", kDeleter));
    EXPECT_EQ(scalar("SELECT count(*) FROM [批发总表] WHERE [日期] LIKE '2024-02%'").toLong(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM [零售记录] WHERE [时间] LIKE '2024-02%'").toLong(), 0);
    // Two February stock movements must survive. Clearing the table by date alone would leave 0.
    EXPECT_EQ(scalar("SELECT count(*) FROM [库存动态表] WHERE [日期] LIKE '2024-02%'").toLong(), 2);
    EXPECT_EQ(table("删除记录"), QStringList{"1|2024-02-01|2024-02-29"});
}

TEST_F(Closing, RedatingMovesALoggedRetailTicketWithItsLinkedRowsInOneSave)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',100,'2024-02-15 10:00:00'),"
         "('批发总表',2,'2024-02-10 00:00:00')");
    // February is closed, so a date in it is refused; March is the first open month. Both values
    // are midnight, which is why the ticket's 10:00:00 is gone after the save.
    const QDateTime feb(QDate(2024, 2, 29), QTime(0, 0)), march(QDate(2024, 3, 20), QTime(0, 0));
    const QStringList before = everything();
    ui.expectBox(QStringLiteral("时间应选取在:2024年3月\r更改失败."));
    // One bad date refuses the whole list: the retail ticket has a valid March date and still must
    // not move.
    EXPECT_FALSE(closing::save_ggdjrq({{QStringLiteral("零售记录"), 100, march}, {QStringLiteral("批发总表"), 2, feb}}));
    EXPECT_EQ(everything(), before);
    ASSERT_TRUE(closing::save_ggdjrq({{QStringLiteral("零售记录"), 100, march}}));
    EXPECT_EQ(scalar("SELECT [时间] FROM [零售记录] WHERE [单据编号]=100").toString(), "2024-03-20 00:00:00");
    // The stock rows are matched by number and by [业务], since document numbers of different kinds
    // can coincide.
    EXPECT_EQ(scalar("SELECT [日期] FROM [库存动态表] WHERE [单据编号]=100 AND [业务]='零售'").toString(), "2024-03-20 00:00:00");
    // 只动改了日期的那张：批发单与它的日志行原样
    EXPECT_EQ(table("更改导入日期"), QStringList{"批发总表|2|2024-02-10 00:00:00"});
    EXPECT_EQ(scalar("SELECT [日期] FROM [批发总表] WHERE [批发单编号]=2").toString(), "2024-02-10 00:00:00");
}

namespace {
// Kept at namespace scope because qInstallMessageHandler takes a plain function pointer, so the
// handler lambda cannot capture a local list.
QStringList g_qtMessages;
}

// 问“你确认现在要删除单据吗？”的时候别的电脑撤消了二月的结帐：删除在事务里再查，二月的零售行留着。
// 删除时不出 Qt 的警告（只有期间一个条件的语句）
TEST_F(Closing, DeletionRechecksTheClosedMonthInsideItsTransaction)
{
    ASSERT_TRUE(close(2024, 2, false));
    // back_deldj takes the kind as an index into deldj_kinds(), so the index is looked up by its
    // label.
    const int retail = int(closing::deldj_kinds().indexOf(QStringLiteral("零售单")));
    const QString febRetail = QStringLiteral("SELECT count(*) FROM [零售记录] WHERE [时间] LIKE '2024-02%'");
    // Makes sure there is a February retail row to lose; otherwise the count after the refusal
    // would prove nothing.
    ASSERT_EQ(scalar(febRetail).toLong(), 1);
    // The callback runs while the question is open, after any check made before it and before the
    // deletion's transaction. That is the gap the recheck has to cover.
    ui.answerWith([](const ui::Prompt& p) {
        EXPECT_EQ(p.text, QStringLiteral("你确认现在要删除单据吗？"));
        // Imitates an undone closing completely: the month's row goes, and so do its four snapshot
        // tables.
        QStringList sql{QStringLiteral("DELETE FROM [结帐月份]")};
        for (JzTable t : {JzTable::Jc, JzTable::Ysk, JzTable::Yfk, JzTable::Jzpz})
            sql << QStringLiteral("DROP TABLE [%1]").arg(closing::jz_table(t, 2024, 2));
        fixtures::otherProcess(mainDbPath(), sql);
        return ui::Answer{ui::vbYes, {}};
    });
    ui.expectBox(QStringLiteral("系统后台还未启动结帐，删除单据操作失败！"));
    EXPECT_FALSE(closing::back_deldj(retail, {}, "2024-02-01", "2024-02-29", kDeleter));
    // Nothing left in the queue shows that both the question and the refusal really appeared.
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(scalar(febRetail).toLong(), 1);
    EXPECT_EQ(rows("删除记录"), 0);

    // February is closed again because the other process undid it; without this the deletion below
    // would be refused as well.
    ASSERT_TRUE(close(2024, 2, false));
    g_qtMessages.clear();
    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { g_qtMessages << m; });
    ui.answer(ui::vbYes).expectBox(QStringLiteral("删除操作成功！"));
    // The result is kept in a variable so that the old message handler is back in place before
    // anything is checked.
    const bool deleted = closing::back_deldj(retail, {}, "2024-02-01", "2024-02-29", kDeleter);
    qInstallMessageHandler(old);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(scalar(febRetail).toLong(), 0);
    EXPECT_EQ(g_qtMessages, QStringList());
}

// 问“你确认现在要删除单据吗？”的时候别的电脑收回了删除的权限，或删掉了这个员工：删除在事务里再读权限，
// 说没有权限，什么也不删、不记
TEST_F(Closing, DeletionRechecksTheRightInsideItsTransaction)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("UPDATE [批发总表] SET [应收款]=0");
    // Joins both counts into one "wholesale/retail" string, so a single comparison covers the two
    // tables.
    const QString febDocs = QStringLiteral("SELECT (SELECT count(*) FROM [批发总表] WHERE [日期] LIKE '2024-02%') || '/' || "
                                           "(SELECT count(*) FROM [零售记录] WHERE [时间] LIKE '2024-02%')");
    const QString before = scalar(febDocs).toString();
    ASSERT_NE(before, "0/0");
    // Both statements run on the same database with no reset between them. In the second round D1
    // has already lost the right, yet the question must still appear, so the right is read after
    // the answer.
    const char* meanwhile[] = {"UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='D1'",
                               "DELETE FROM [员工信息] WHERE [工号]='D1'"};
    for (const char* sql : meanwhile) {
        SCOPED_TRACE(sql);
        ui.answerWith([sql](const ui::Prompt&) {
            fixtures::otherProcess(mainDbPath(), {QString::fromUtf8(sql)});
            return ui::Answer{ui::vbYes, {}};
        });
        ui.expectBox(kNoRightMessage);
        EXPECT_FALSE(closing::back_deldj(closing::kDeldjAll, {}, "2024-02-01", "2024-02-29", kDeleter));
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(scalar(febDocs).toString(), before);
        EXPECT_EQ(rows("删除记录"), 0);
    }
}

// 更改批发单的日期：导入时与它一起记的收款、去零与业务员商品记录跟着走；别的客户单据号碰巧相同的收款、
// 这张单据在收款时记的去零（收款的日期）不动
TEST_F(Closing, RedatingAWholesaleDocumentMovesItsOwnPostingsAndOnlyThose)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('批发总表',2,'2024-02-10 00:00:00')");
    // Both receipts carry document number 2 and the same date. Only the K1 row belongs to the
    // wholesale document, so the number and date alone are not enough to pick it.
    exec("INSERT INTO [收款单]([日期],[单位编号],[单位类型],[收款金额],[备注],[单据类型],[单据号]) VALUES "
         "('2024-02-10 00:00:00','K1','客户',300,'批发单：前台收款','应收款','2'),"
         "('2024-02-10 00:00:00','K2','客户',70,'收款单：','应收款','2')");
    // Three rows share number 2. K1 on 2024-02-10 was posted with the document and moves; K1 on
    // 2024-03-05 differs in date and K2 differs in unit, so both stay.
    exec("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额],[单据编号]) VALUES "
         "('2024-02-10 00:00:00','K1','客户',0.5,2),('2024-03-05 00:00:00','K1','客户',0.25,2),"
         "('2024-02-10 00:00:00','K2','客户',0.75,2)");
    exec("INSERT INTO [业务员商品记录]([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) VALUES "
         "('Y1','P1',60,1000,'批发',2,'2024-02-10 00:00:00')");
    ASSERT_TRUE(closing::save_ggdjrq({{QStringLiteral("批发总表"), 2, QDateTime(QDate(2024, 3, 20), QTime(0, 0))}}));
    const QString moved = "2024-03-20 00:00:00";
    EXPECT_EQ(scalar("SELECT [日期] FROM [批发总表] WHERE [批发单编号]=2").toString(), moved);
    EXPECT_EQ(scalar("SELECT [日期] FROM [库存动态表] WHERE [单据编号]=2 AND [业务]='批发'").toString(), moved);
    EXPECT_EQ(scalar("SELECT group_concat([单位编号]||' '||[日期],', ') FROM [收款单] WHERE [单据号]='2' ORDER BY rowid").toString(),
              "K1 " + moved + ", K2 2024-02-10 00:00:00");
    // The G1 row is not inserted by this test; it comes from the prepared data and shows that a
    // supplier's rounding under the same number is left alone too.
    EXPECT_EQ(scalar("SELECT group_concat([单位编号]||' '||[日期],', ') FROM [去零记录] WHERE [单据编号]=2 ORDER BY rowid").toString(),
              "G1 2024-03-16 00:00:00, K1 " + moved + ", K1 2024-03-05 00:00:00, K2 2024-02-10 00:00:00");
    EXPECT_EQ(scalar("SELECT [时间] FROM [业务员商品记录] WHERE [单据编号]=2").toString(), moved);
    // The document's log row goes in the same save, so it is not offered for redating again.
    EXPECT_EQ(rows("更改导入日期"), 0);
}
