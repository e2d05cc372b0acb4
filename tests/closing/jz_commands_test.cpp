// 结帐、撤消、删除结帐记录与年结存：失败时数据库与之前一字不差，年结存后下个月的资产负债表合计不变。
#include "closing/jz_commands.h"
#include "closing/njc.h"
#include "closing_fixture.h"
#include "fixtures/lockholder.h"
#include "fixtures/otherprogram.h"
#include "statements/zcfzb.h"

using namespace closingtest;
using closing::JzTable;
using closing::jz_table;

// The cases build on each other: the damaged table stays damaged in the second one. That the
// second still reports the other computer shows that the check for exclusive use comes before the
// damaged table is read.
TEST_F(Closing, AFailedClosingLeavesTheDatabaseExactlyAsBefore)
{
    ASSERT_TRUE(close(2024, 2, false));
    struct Case {
        const char* name;
        std::function<void()> damage;
        QString message;
    };
    const Case cases[] = {
        {"a damaged previous snapshot table",
         [] {
             // The replacement keeps the table name but has the code column alone, so the closing
             // of March runs into an error once it needs the balances of February.
             exec("DROP TABLE [应收款(2024年02月)]");
             exec("CREATE TABLE [应收款(2024年02月)] ([客户编号] TEXT)");
         },
         QStringLiteral("ERR:")},
        {"another workstation holds the database", [] {}, QStringLiteral("其他电脑正在使用数据库")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const QStringList before = everything();
        ui.expectBox(c.message);
        if (c.message.startsWith(QStringLiteral("其他"))) {
            // The lock is held just for this block. It is released before the database is read
            // again for the comparison, which would otherwise have to compete with it.
            fixtures::LockHolder other(mainDbPath(), fixtures::Hold::Reading);
            EXPECT_FALSE(close(2024, 3, true));
        } else {
            EXPECT_FALSE(close(2024, 3, true));
        }
        EXPECT_EQ(everything(), before);
    }
}

// 另一台电脑只是开着本系统（此刻没有锁）：结帐与撤消都拒绝，什么也不改。
// 以别的账号运行、只能读主库的程序也算开着
TEST_F(Closing, RefusedWhileAnotherProgramMerelyHasTheDatabaseOpen)
{
    ASSERT_TRUE(close(2024, 2, false));
    const QStringList before = everything();
    for (const auto account : {testsupport::Account::Same, testsupport::Account::Other}) {
        if (account == testsupport::Account::Other && !testsupport::otherAccount()) continue;
        SCOPED_TRACE(account == testsupport::Account::Same ? "the same account" : "another account");
        // Mode 0644 lets the owner write and others only read, so the program under the other
        // account can open the file but cannot change it. It must still count as having the
        // database open.
        if (account == testsupport::Account::Other) testsupport::setAccess(mainDbPath(), {0644, 0, 0});   // 它只能读
        // The other program lasts for one round, and the check that it really has the file open
        // comes first; without it a refusal would prove nothing.
        fixtures::OtherProgram other(g_sjk_lj, fixtures::OtherProgram::Use::Open, account);
        ASSERT_TRUE(other.opened()) << other.said().toStdString();
        ui.expectBox(QStringLiteral("其他电脑正在使用数据库，不能独占打开，结帐失败。"));
        EXPECT_FALSE(close(2024, 3, true));
        ui.expectBox(QStringLiteral("其他电脑正在使用数据库，不能独占打开，撤消结帐失败。"));
        EXPECT_FALSE(closing::undo_jz(QStringLiteral("2024年02月")));
        EXPECT_EQ(everything(), before);
    }
}

// 当前月份按本机的今天算：启动结帐与结帐都不结还没有开始的月份（结帐的事务里再查一次）；问的话说出要结的月份，
// 月份还没有过完时先说出来，月底那天说今天结帐以后的单据也不能录入；月份过完之后照常问
TEST_F(Closing, AMonthNotBegunIsRefusedAndTheQuestionNamesTheMonthAndWhetherItHasEnded)
{
    const QString startAsks = QStringLiteral("  启动结帐后不能再输入初始凭证,因此\r在结帐前应确认所有的初始凭证已经录入，\r"
                                             "并已从前台导入到后台，对各种成本费用类帐\r是否已全部录入？");
    const QString closeAsks = QStringLiteral("  结帐后不能再输入新的凭证,因此在结帐前，\r应首先检查本期发生的业务是否都已经录入，\r"
                                             "并已从前台导入到后台，对各种成本费用类帐\r是否已全部录入？");
    // 前台文件里这个月的单据照样导入（记进更改导入日期表），下次结帐前要改日期
    const QString imported = QStringLiteral("从前台导入的这个月的单据仍会导入，但下次结帐之前须在“更改单据日期”里把它们改到未结帐的月份。\r");
    // Ends with the line break of the sentence about imports. The cases add one more before the
    // closing question, so the blank line is the same as in the months already past, which write
    // two breaks themselves.
    const QString febUnended = QStringLiteral("这个月还没有过完（本机日期是 2024-02-10，月底是 2024-02-29）：结帐后，"
                                              "日期在这个月里的单据都不能再录入，这个月余下日子的单据也一样。") + imported;
    const QString marUnended = QStringLiteral("这个月还没有过完（本机日期是 2024-03-16，月底是 2024-03-31）：结帐后，"
                                              "日期在这个月里的单据都不能再录入，这个月余下日子的单据也一样。") + imported;
    auto lastDay = [&](const char* day) {
        return QStringLiteral("今天（本机日期是 %1）是这个月的最后一天：结帐后，日期在这个月里的单据都不能再录入，"
                              "今天余下时间的单据也一样。")
                   .arg(QString::fromLatin1(day)) + imported;
    };
    const struct {
        const char* name;
        bool start;          // 启动结帐（输入 2024-02）；否则二月结过后结帐（三月）
        QDate today;
        QString said;        // 拒绝的话，或问的话
    } cases[] = {
        {"start, month not begun", true, QDate(2024, 1, 31), QStringLiteral("启动结帐的月份不能在当前月份之后，请重新输入！")},
        {"start mid-month", true, QDate(2024, 2, 10), QStringLiteral("启动结帐的月份：2024年02月\r") + febUnended + '\r' + startAsks},
        {"start on the last day", true, QDate(2024, 2, 29), QStringLiteral("启动结帐的月份：2024年02月\r") + lastDay("2024-02-29") + '\r' + startAsks},
        {"start a month past", true, QDate(2024, 4, 1), QStringLiteral("启动结帐的月份：2024年02月\r\r") + startAsks},
        {"close, month not begun", false, QDate(2024, 2, 20),
         QStringLiteral("结帐月份：2024年03月\r\r这个月还没有开始（本机日期是 2024-02-20），不能结帐。")},
        {"close mid-month", false, QDate(2024, 3, 16), QStringLiteral("结帐月份：2024年03月\r") + marUnended + '\r' + closeAsks},
        {"close on the last day", false, QDate(2024, 3, 31), QStringLiteral("结帐月份：2024年03月\r") + lastDay("2024-03-31") + '\r' + closeAsks},
        {"close the day after", false, QDate(2024, 4, 1), QStringLiteral("结帐月份：2024年03月\r\r") + closeAsks},
        {"close a month past", false, QDate(2025, 1, 1), QStringLiteral("结帐月份：2024年03月\r\r") + closeAsks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing March needs February closed first, while starting must find no closed month.
        // This happens before the texts are cleared, so its messages are not counted.
        if (!c.start) {
            ASSERT_TRUE(close(2024, 2, false));
        }
        // Read from the expected text: a question contains this phrase and a refusal does not. The
        // answers to queue and the expected result both follow from it.
        const bool refused = !c.said.contains(QStringLiteral("是否已全部录入"));
        ui.clear();
        if (c.start) ui.answerText("2024-02");
        ui.answer(refused ? ui::vbOK : ui::vbYes);
        // A refused start asks for the month again after its message, so a cancel is queued to end
        // it. An accepted run needs one more OK instead, for the message at the end.
        if (c.start && refused) ui.answerText({}, ui::vbCancel);
        if (!refused) ui.answer(ui::vbOK);
        const bool done = c.start ? closing::cmdstartjz(c.today) : closing::cmdjz(QStringLiteral("2024年03月"), "E1", c.today);
        EXPECT_EQ(done, !refused);
        // Starting shows the box for the month first, so its question is at index 1, while closing
        // has it at index 0. The size is checked before the text is taken.
        const int asked = c.start ? 1 : 0;        // 启动结帐先有输入月份的框
        ASSERT_GT(ui.texts().size(), asked);
        EXPECT_EQ(ui.texts()[asked], c.said);
        const QString month = c.start ? QStringLiteral("2024年02月") : QStringLiteral("2024年03月");
        EXPECT_EQ(scalar("SELECT count(*) FROM [结帐月份] WHERE [结帐月份]=?", {month}).toLong(), refused ? 0 : 1);
        EXPECT_EQ(openMain().tableExists(jz_table(JzTable::Jc, 2024, c.start ? 2 : 3)), !refused);
        EXPECT_EQ(ui.pending(), 0);
        // Returns to a state without closed months for the next case. Both months are cleared
        // because a closing case leaves tables for February as well as March.
        exec("DELETE FROM [结帐月份]");
        for (int m : {2, 3}) {
            dao::Database db = openMain();
            closing::del_jzsj(db, 2024, m);
        }
    }

    // 结帐的事务里再查一次：直接叫结一个还没有开始的月份也拒绝，什么也不改
    ASSERT_TRUE(close(2024, 2, false));
    const QStringList before = everything();
    ui.expectBox(QStringLiteral("结帐月份：2024年03月\r\r这个月还没有开始"));
    // Calls the closing directly with the last day before March, so the earlier check made by the
    // command cannot be what refuses it.
    EXPECT_FALSE(closing::jz_month(2024, 3, true, nullptr, QDate(2024, 2, 29)));
    EXPECT_EQ(everything(), before);
}

TEST_F(Closing, UndoRemovesTheLastMonthAndPurgeRefusesIt)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    // 最后一个结帐月份不能删除结帐记录；最早的一个可以：表删掉，删除置 1，月份仍算结过帐
    ASSERT_TRUE(closing::purge_jz(QStringLiteral("2024年02月")));
    // The columns are the month, the mark for deleted closing records and the mark for the year
    // end. February keeps its row with the first mark set, and that row is why it still counts as
    // closed later on.
    EXPECT_EQ(table("结帐月份"), (QStringList{"2024年02月|1|0", "2024年03月|0|0"}));
    EXPECT_FALSE(openMain().tableExists(jz_table(JzTable::Jc, 2024, 2)));
    ui.expectBox(QStringLiteral("最后一个结帐月份的结帐记录不能删除！"));
    EXPECT_FALSE(closing::purge_jz(QStringLiteral("2024年03月")));
    ui.answer(ui::vbOK);
    closing::cmdback_deljzjr();
    EXPECT_EQ(ui.lastText(), QStringLiteral("最后一个结帐月份的结帐记录不能删除！"));
    EXPECT_TRUE(openMain().tableExists(jz_table(JzTable::Jzpz, 2024, 3)));
    // 撤消：三月的表与行没了，第一个未结帐月份回到三月
    ui.answer(ui::vbYes).answer(ui::vbOK);
    EXPECT_TRUE(closing::cmdback_cx_jzjr());
    EXPECT_FALSE(openMain().tableExists(jz_table(JzTable::Jzpz, 2024, 3)));
    // With the row of March gone, February is the last closed month and March is open again. The
    // same value is expected at the end of the test, after the refused attempts on February.
    EXPECT_EQ(closing::show_jzzt_month(), std::optional<QString>(QStringLiteral("2024年03月")));
    // 二月的结帐记录已删除：不问就拒绝；直接叫撤消时在事务里再查，也拒绝。什么也不改，二月仍算结过帐
    const QStringList before = everything();
    const QString refused = QStringLiteral("结帐月份：2024年02月\r\r这个月的结帐记录已用“删除结帐记录”删除，已没有可撤消的结帐记录，"
                                           "不能撤消。这个月和它以前的月份仍算结过帐。");
    ui.expectBox(refused);
    EXPECT_FALSE(closing::cmdback_cx_jzjr());
    ui.expectBox(refused);
    EXPECT_FALSE(closing::undo_jz(QStringLiteral("2024年02月")));
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(closing::show_jzzt_month(), std::optional<QString>(QStringLiteral("2024年03月")));
}

TEST_F(Closing, YearEndKeepsTheNextBalanceSheetAndMovesTheProfitIntoTheOpeningCapital)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    // Read before the year end, from the closing voucher of March, as the amount expected to move.
    // Opening capital must rise by it and profit fall by it, which is why the two totals have to
    // stay equal.
    const dao::Money profit =
        scalar("SELECT [金额] FROM [记帐凭证(2024年03月)] WHERE [科目编号]='__本年利润'").toMoney();
    Zcfzb before, after;
    ASSERT_TRUE(zcfzb_refresh(before, QStringLiteral("2024年04月"), false));
    ASSERT_TRUE(closing::make_njc(QStringLiteral("2024年03月"), QStringLiteral("E1")));
    ASSERT_TRUE(zcfzb_refresh(after, QStringLiteral("2024年04月"), false));
    EXPECT_EQ(after.zcTotal, before.zcTotal);
    EXPECT_EQ(after.fzqyTotal, before.fzqyTotal);
    EXPECT_EQ(after.qczb, before.qczb + profit);
    EXPECT_EQ(after.lr, before.lr - profit);
    // 三月以前的单据没了，期初单据与期初收款在三月的最后一天；年结存置 1，同一个月不能再做
    EXPECT_EQ(scalar("SELECT count(*) FROM [批发总表] WHERE [日期]<'2024-03-31'").toLong(), 0);
    EXPECT_EQ(scalar("SELECT [合计金额] FROM [批发总表] WHERE [批发单编号]=9000001").toMoney(), m("1899.5"));
    EXPECT_EQ(scalar("SELECT [期初应收款] FROM [客户信息] WHERE [客户编号]='K2'").toMoney(), m("510"));
    EXPECT_EQ(table("结帐月份"), (QStringList{"2024年02月|0|0", "2024年03月|0|1"}));
    // Taken after the successful year end, so both refusals are measured against its result. March
    // is refused because its mark is set, February because it is not the last closed month.
    const QStringList done = everything();
    ui.expectBox(QStringLiteral("月份 2024年03月 已经做过年结存！"));
    EXPECT_FALSE(closing::make_njc(QStringLiteral("2024年03月"), QStringLiteral("E1")));
    ui.expectBox(QStringLiteral("年结存的月份要求是最后一个结帐月份！"));
    EXPECT_FALSE(closing::make_njc(QStringLiteral("2024年02月"), QStringLiteral("E1")));
    EXPECT_EQ(everything(), done);
}

// 年结存：备份路径没有输入、月份不能做时不问就拒绝；问的话说删掉哪些、到哪一天、余额怎样带过来、备份在哪里；
// 备份成功了才做
TEST_F(Closing, YearEndSaysWhatGoesAndWhereTheBackupIsAndRunsOnlyAfterIt)
{
    ASSERT_TRUE(close(2024, 2, false));
    const QStringList before = everything();
    QString folder;
    // The folder is still empty here. The month is entered and then the refusal comes, with no
    // question in between.
    ui.answerText(QStringLiteral("2024年02月"))
        .expectBox(QStringLiteral("备份路径未输入，年结存前的备份做不成，年结存未进行。\r请在“系统设置”的“数据库”页填写“备份数据存放路径”后再做。"));
    closing::cmdyear_jc(folder);
    folder = dbs.dirs().data() + QStringLiteral("/bak");
    ui.answerText(QStringLiteral("2024年01月")).expectBox(QStringLiteral("年结存的月份要求是最后一个结帐月份！"));
    closing::cmdyear_jc(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));

    ui.answerText(QStringLiteral("2024年02月")).answer(ui::vbNo);
    closing::cmdyear_jc(folder);
    const QString asked = ui.lastText();
    // Looks for parts of the question and not the whole text. The ones that matter most are the
    // last date to be deleted, 2024-02-29, and the full path of the backup, since the user agrees
    // on the strength of these.
    for (const QString& said :
         {QStringLiteral("年结存将删除日期在 2024-02-29 及以前的全部单据与记录：收款单、付款单、批发单、进货单、"),
          QStringLiteral("原有的期初单据不论日期也都删除"), QStringLiteral("进货价格、批发价格与客户、供应商的历史价格全部清空；以后接收前台数据时，"
                                                                       "前台的文件带着哪一种价格才带回哪一种，文件里空着的那一种仍是空的；"
                                                                       "各仓库当前的库存数量不变。"),
          QStringLiteral("有余额的客户与供应商各一张期初单据，日期都是 2024-02-29"),
          QStringLiteral("先把主数据库备份到：\r") + folder + QStringLiteral("/2024年02月_年结存/korvi_back.bak\r"),
          QStringLiteral("您确认要开始年结存吗?")})
        EXPECT_TRUE(asked.contains(said)) << said.toStdString();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(everything(), before);
    // Answering No must leave no trace on the disk either, so the backup folder may not be created
    // before the question is answered.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // The path goes through the database file as if it were a folder, so the directory cannot be
    // made and the backup fails after Yes. The snapshot taken at the start still has to match.
    QString underAFile = mainDbPath() + QStringLiteral("/bak");      // 文件夹建不成：备份不成，不做
    ui.answerText(QStringLiteral("2024年02月")).answer(ui::vbYes).expectBox(QStringLiteral("备份没有完成，年结存未进行。"));
    closing::cmdyear_jc(underAFile);
    EXPECT_EQ(everything(), before);

    ui.answerText(QStringLiteral("2024年02月")).answer(ui::vbYes).answer(ui::vbOK);
    closing::cmdyear_jc(folder);
    EXPECT_EQ(ui.lastText(), QStringLiteral("年结存操作成功!"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/2024年02月_年结存/korvi_back.bak")));
    // Dates are stored as text with the year first, so comparing them as text follows the
    // calendar. Opening entries are left out of the count because the year end may leave them with
    // a date in February.
    EXPECT_EQ(scalar("SELECT count(*) FROM [收款单] WHERE [日期]<'2024-03-01' AND [单据类型]<>'现金银行期初建帐'").toLong(), 0);
}
