// 启动：找不到主数据库时问用户并记住新文件夹；“否”结束；损坏的库整理失败时原库不动；
// 密码不对的库；升级模式；第二个实例（另一个账号的也算；第一个被结束或杀掉后放开）；登录后的提示窗口
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "fixtures/killchild.h"
#include "fixtures/lockholder.h"
#include "fixtures/otherprogram.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "platform/window/appsetup.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/childwindow.h"
#include "platform/window/controls.h"
#include "platform/window/registry.h"
#include "platform/window/signalend.h"
#include "common/posting.h"
#include "shell/backup.h"
#include "shell/frmenter.h"
#include "shell/frmmain.h"
#include "shell/procedures.h"
#include "shell/restoreoffer.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "startup_instance.h"
#include "support/childreply.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace {

using shelltest::ShellTest;
using shelltest::bytesOf;
using testsupport::click;
using testsupport::logIn;
using testsupport::setText;
using testsupport::textOf;


using StartupTest = ShellTest;

// Walks one whole first start through MDIForm_Load with the answers queued beforehand: the locate
// dialog, a cancelled file prompt, a file prompt that returns the database path, then the login. A
// second part repeats just the locating, to show that the chosen folder was stored and is used
// without a question.
TEST_F(StartupTest, MissingDatabaseIsLocatedRememberedAndFollowedByTheLogin)
{
    // 首次运行：数据文件夹先设为程序文件夹，那里没有主数据库
    const QString mdb = mainDbPath();
    // Answers are taken in the order they are queued, and the two clicks on cmdok inside this
    // handler use up the next two. The first file prompt gets the cancel and the second gets the
    // path, so moving one of these calls shifts every answer after it.
    ui.answerModal([&](QWidget* w) {
          EXPECT_EQ(w->objectName(), "frm_find_db");
          EXPECT_EQ(textOf(w, "lbdbname"), "korvi_back.mdb");
          EXPECT_EQ(textOf(w, "lbsoupath"), dbs.dirs().program());
          click(w, "cmdok");   // 取消文件对话框：对话框还在
          click(w, "cmdok");
          return 1;
      })
        .answerText({}, ui::vbCancel)
        .answerText(mdb)
        .answerModal(logIn("admin", "ADMIN"));
    frmmain main;
    ASSERT_TRUE(main.MDIForm_Load({}));
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(platform::mainStaffNumber(), "ADMIN");
    EXPECT_EQ(g_sjk_lj, dbs.dirs().data());
    EXPECT_EQ(sysScalar("SELECT [数据库路径] FROM [系统信息]").toString(), dbs.dirs().data());
    EXPECT_EQ(sysScalar("SELECT [首次运行] FROM [系统信息]").toInt(), 0);
    // Index 0 is the locate dialog itself, so index 1 is the file prompt opened by its first cmdok
    // click, the one that was cancelled.
    const ui::Prompt& open = ui.shown()[1];
    EXPECT_EQ(open.title, "重新定位数据库文件");
    EXPECT_EQ(open.filter, "数据库文件(korvi_back.mdb)|korvi_back.mdb");

    // 下次启动直接找到
    ui.clear();
    // Emptied so that the folder checked below must come from the stored settings read by
    // first_run_settings, not from the start just made.
    g_sjk_lj.clear();
    first_run_settings();
    EXPECT_TRUE(locate_main_db());
    EXPECT_EQ(g_sjk_lj, dbs.dirs().data());
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(StartupTest, NoInTheLocateDialogEndsTheProgram)
{
    ui.answerModal([](QWidget* w) {
        click(w, "cmdclose");
        return 0;
    });
    frmmain main;
    EXPECT_FALSE(main.MDIForm_Load({}));
    // Declining to locate the database is the user's choice, so the program ends with code 0.
    // Starts that fail on a damaged or unopenable database end with 1.
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(ui.shown().size(), 1);   // 没有别的消息，也没有登录
}

TEST_F(StartupTest, StoredFolderWithATrailingSeparatorIsFound)
{
    // The stored folder is set directly, with one separator too many. locate_main_db must hand it
    // on in g_sjk_lj without that separator, because paths are built from it by adding "/" and a
    // name.
    g_sz_sjk_lj = dbs.dirs().data() + '/';
    EXPECT_TRUE(locate_main_db());
    EXPECT_EQ(g_sjk_lj, dbs.dirs().data());
    EXPECT_FALSE(main_db_found(dbs.dirs().data() + "/missing"));
}

TEST_F(StartupTest, DamagedDatabaseThatCannotBeRepairedIsKeptAndTheProgramEnds)
{
    const QString mdb = mainDbPath();
    {
        // The inner block closes the file before bytesOf reads it back, so the 8192 bytes are on
        // disk and the later comparison is against what the start really finds.
        QFile f(mdb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    const QByteArray before = bytesOf(mdb);
    EXPECT_FALSE(test_open_main(false));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith(kDamagedMainEnds + "\r3343\r")) << ui.lastText().toStdString();
    EXPECT_EQ(ended, QList<int>{1});
    EXPECT_EQ(bytesOf(mdb), before);
    // The whole folder is listed rather than just the database, so a half-made repair copy or a
    // renamed file left by the failed attempt would show up. What remains beside the untouched
    // database is the mark file.
    EXPECT_EQ(QDir(g_sjk_lj).entryList(QDir::Files), (QStringList{"korvi_back.mdb", "korvi_back_损坏记号.mark"}));
}

TEST_F(StartupTest, SetAsideMainDatabaseIsPutBackInsteadOfAskingForIt)
{
    // 整理在把原库放一边之后中断：启动不问数据库在哪，把原库放回
    ASSERT_TRUE(QFile::rename(mainDbPath(), dbs.dirs().data() + "/korvi_back.rrr"));
    // Gives locate_main_db the stored folder without reading the settings. The folder holds just
    // the .rrr file at this point, so finding the database depends on the file being put back
    // first.
    g_sz_sjk_lj = dbs.dirs().data();
    EXPECT_TRUE(locate_main_db());
    EXPECT_TRUE(ui.shown().isEmpty());
    // The single name in the list shows that the .rrr file was renamed back and not copied: no
    // second file stays behind to be picked up by a later start.
    EXPECT_EQ(QDir(g_sjk_lj).entryList(QDir::Files), QStringList{"korvi_back.mdb"});
    EXPECT_TRUE(test_open_main(false));
}

TEST_F(StartupTest, EmptyOrDamagedFileTakesTheRepairPath)
{
    const QString mdb = mainDbPath();
    dao::Database db = openMain();
    // The root page and the page size are read from the database itself, so the damage hits the
    // staff table whatever the layout. The connection is closed before the bytes are taken, and
    // the file can then be overwritten freely for each case.
    const qint64 staffPage = db.scalar("SELECT rootpage FROM sqlite_master WHERE name='员工信息'").toLong();
    const qint64 pageSize = db.scalar("PRAGMA page_size").toLong();
    db.close();
    const QByteArray sound = bytesOf(mdb);
    QByteArray damaged = sound, header = sound;
    // SQLite numbers pages from 1, hence the minus one: with 4096 byte pages, page 5 begins at
    // byte 16384. One full page is replaced by the same number of bytes, so the file length and
    // the other pages stay as they were.
    damaged.replace((staffPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
    // SQLite keeps the page size in bytes 16 and 17 with the high byte first, so 0x03 0x00 reads
    // as 3 * 256 + 0 = 768.
    header[16] = '\x03', header[17] = '\x00';          // 页大小 768：不是 2 的幂
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;    // 失败的消息；空：修复了（丢了行时说丢了哪些），坏库改名留着
    };
    // Each case writes its own complete contents over the database, so no case builds on the
    // damage or the repair of the one before. An empty message marks the case where the repair
    // succeeds and the start goes on.
    for (const Case& c : {Case{"zero length", {}, kDamagedMainEnds + "\r3049\r"},
                          // 修复后谁也没有系统设置权限，没有备份可取回员工：结束，修复后的库留在坏库旁边
                          Case{"damaged staff page", damaged, kDamagedMainEnds + "\r3049\r员工信息表坏了"},
                          // 末尾缺了页（SQLite 打不开）：补足了页数再修复
                          Case{"last page cut off", sound.left(sound.size() - pageSize), {}},
                          Case{"damaged header", header, kDamagedMainEnds + "\r3343\r"}}) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        // Damaged copies kept by an earlier case are removed first, since the checks below compare
        // the complete file list of the folder.
        for (const QString& kept : QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files)) QFile::remove(g_sjk_lj + "/" + kept);
        {
            QFile f(mdb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(test_open_main(false));
            EXPECT_TRUE(ended.isEmpty());
            // 缺的那页只有编号表：重建了它，不算丢失
            for (const QString& said : ui.texts())
                EXPECT_TRUE(said.startsWith("磁盘上的主数据库文件损坏了，已修复，没有丢失任何数据") && said.contains("后台编号表"))
                    << said.toStdString();
            // Exactly two files may be left, the repaired database and the renamed damaged one, so
            // the mark file written by the failing cases before this one must be gone too. The
            // filter ends in an underscore, which keeps it from matching the name of the mark
            // file.
            const QStringList files = QDir(g_sjk_lj).entryList(QDir::Files);
            ASSERT_EQ(files.size(), 2) << files.join('|').toStdString();
            EXPECT_EQ(bytesOf(g_sjk_lj + "/" + files.filter("_损坏_").value(0)), c.bytes);
            continue;
        }
        EXPECT_FALSE(test_open_main(false));
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_TRUE(ui.lastText().startsWith(c.message)) << ui.lastText().toStdString();
        EXPECT_EQ(ended, QList<int>{1});
        // 零长度的文件打开时 SQLite 可能写上文件头，仍然没有表
        if (c.bytes.isEmpty()) EXPECT_LE(QFileInfo(mdb).size(), 4096);
        else EXPECT_EQ(bytesOf(mdb), c.bytes);
        const QStringList repaired = QDir(g_sjk_lj).entryList({"korvi_back_修复后_*.mdb"}, QDir::Files);
        // Of the failing cases, just the damaged staff page gets as far as a repaired file that is
        // then not put to use. It is deleted here so that one expected file list serves the
        // failing cases alike.
        EXPECT_EQ(repaired.size(), c.bytes == damaged ? 1 : 0);
        for (const QString& f : repaired) QFile::remove(g_sjk_lj + "/" + f);
        EXPECT_EQ(QDir(g_sjk_lj).entryList(QDir::Files), (QStringList{"korvi_back.mdb", "korvi_back_损坏记号.mark"}));
    }
}

// 编号表与后台系统设置只有的一页坏了：修复照新库的起始行重建它们，说明里说出；之后记的收款、付款、凭证
// 接着现有单据的最大编号，不是 3021，也不重用在用的编号——收款单最后一页（编号最大的几张）也丢了时，坏库完好的索引里的也算
TEST_F(StartupTest, LostCounterAndSettingsRowsAreRemadeAndTheNextReceiptTakesAFreshNumber)
{
    // Makes 2000 receipts numbered 3, 6, 9 up to 6000. With steps of three the highest number
    // differs from the row count, so a counter rebuilt by counting rows would give 2001 and not
    // the expected 6001.
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
             "INSERT INTO [收款单]([收款单编号],[日期],[收款金额]) SELECT i*3,'2024-01-01 00:00:00',i FROM n");
    mainExec("INSERT INTO [付款单]([付款单编号],[日期],[付款金额]) VALUES (17,'2024-01-01 00:00:00',5)");
    mainExec("INSERT INTO [记帐凭证]([系统单据号],[日期]) VALUES (9,'2024-01-01 00:00:00')");
    // Sets the counters to one past the highest number in use, as they would stand after normal
    // work: 6001 after 6000, 18 after 17 and 10 after 9. The rebuilt row has to arrive at the same
    // values.
    mainExec("UPDATE [后台编号表] SET [新收款单编号]=6001, [新付款单编号]=18, [新记帐凭证单编号]=10");
    // A value that differs from the default, so that finding "000" afterwards proves the row was
    // made anew and not carried over.
    mainExec("UPDATE [后台系统设置] SET [软件编号]='ABC'");
    fixtures::damage_page(fixtures::DamagedPage::LastLeaf, "收款单");
    fixtures::damage_only_page("后台编号表");
    fixtures::damage_only_page("后台系统设置");

    ASSERT_TRUE(test_open_main(false));
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_EQ(ui.texts().size(), 1);
    const QString said = ui.lastText();
    // Confirms that the damage really took the highest receipts out of the table. Without this the
    // 6001 below could come from the surviving rows alone and would prove nothing about the index.
    EXPECT_LT(mainScalar("SELECT max([收款单编号]) FROM [收款单]").toLong(), 6000) << "the last receipts were lost";
    for (const char* line : {"    后台编号表：各单据编号接着现有单据的最大编号往下编", "    后台系统设置：按新库的缺省值"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(line))) << line << " in " << said.toStdString();
    EXPECT_FALSE(said.contains("    系统设置：")) << "an intact one-row table is left alone";
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [后台编号表]").toLong(), 1);
    // Joins five counters into one string to compare them together. The expense and other income
    // tables had no rows added here, so their numbering begins at 1.
    EXPECT_EQ(mainScalar("SELECT [新收款单编号]||','||[新付款单编号]||','||[新费用支出单编号]||','||[新其它收入单编号]||','||"
                         "[新记帐凭证单编号] FROM [后台编号表]").toString(),
              "6001,18,1,1,10");
    EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "000");

    ASSERT_TRUE(add_skd("K1", "客户", "其它", dao::Money::fromRaw(50000), {}, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), "现金",
                        false, {}, "ADMIN"));
    // The number must be used by exactly one receipt, and the counter must have moved on to 6002.
    // Had the counter been left in place, the next receipt would take 6001 again.
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [收款单] WHERE [收款单编号]=6001").toLong(), 1);
    EXPECT_EQ(mainScalar("SELECT [新收款单编号] FROM [后台编号表]").toLong(), 6002);
}

// 另一个程序从 folder 启动（取得单实例锁）：endCode 为空时被 kill 信号结束（SIGKILL，或 SIGTERM 时按次序结束），
// 否则随即按它结束程序
void runOtherSession(const QString& folder, std::optional<int> endCode, int kill = SIGKILL)
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVI_TEST_HOLD_LOCK", "1");
    // The child gets the folder through its environment because it calls single_instance as soon
    // as its test begins, with no later chance to be told.
    env.insert(platform::kProgramFolderVariable, folder);
    if (endCode) env.insert("KORVI_TEST_END_CODE", QString::number(*endCode));
    // SIGKILL cannot be handled by a process, so the signal loop is asked for with other values
    // only. Cases with an end code pass 0 and set this variable too, without effect: the holder
    // ends on its code before reading it.
    if (kill != SIGKILL) env.insert("KORVI_TEST_END_ON_SIGNALS", "1");
    other.setProcessEnvironment(env);
    // Runs this same test executable again, filtered to one test. That test is disabled so that an
    // ordinary run passes over it, which is why the second argument is needed here.
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SingleInstance.DISABLED_HolderProcess", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(other.waitForStarted());
    if (endCode) {
        ASSERT_TRUE(other.waitForFinished(20000));
        EXPECT_EQ(other.exitCode(), *endCode);
        return;
    }
    // The signal may be sent only after this line has arrived. By then the child holds the lock
    // and, where asked, has its signal handling in place; an earlier signal would end a session
    // that had not begun.
    ASSERT_EQ(testsupport::nextReply(other, [](const QString& line) { return line == "held"; }), "held");
    ::kill(pid_t(other.processId()), kill);
    ASSERT_TRUE(other.waitForFinished(20000));
    if (kill != SIGKILL) {
        // An orderly end on a signal reports 128 plus the signal number, so SIGTERM, which is 15,
        // gives 143. A child killed outright has no such code and is not checked.
        EXPECT_EQ(other.exitCode(), 128 + kill);
    }
}

TEST_F(StartupTest, TheNextStartKnowsWhetherTheLastSessionEndedCleanly)
{
    const struct {
        const char* name;
        std::optional<int> endCode;
        bool clean;
        int kill;
    } cases[] = {
        {"killed", std::nullopt, false, SIGKILL},
        {"ended in order on SIGTERM (a logout)", std::nullopt, true, SIGTERM},
        {"ended normally", 0, true, 0},
        {"ended on an error (damaged or unopenable database)", 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty folder, so the trace left by a killed session cannot colour
        // the result of the next one.
        QTemporaryDir folder;
        runOtherSession(folder.path(), c.endCode, c.kill);
        platform::setProgramFolder(folder.path());
        // The lock is taken before asking how the last session ended, the same order the child
        // roles further down use.
        EXPECT_TRUE(single_instance());
        EXPECT_EQ(last_session_ended_cleanly(), c.clean);
        // Goes back to the fixture's program folder before the temporary one is deleted at the end
        // of the loop body.
        platform::setProgramFolder(dbs.dirs().program());
    }
}

// 大表当中坏了一页：启动只查头尾，上次正常结束时照常进入；上次没有正常结束时读遍整个文件，走整理的路：
// 修复后说丢了哪些行，坏库改名留着，进入
TEST_F(StartupTest, ADamagedPageInsideALargeTableIsLookedForAfterASessionThatDidNotEndCleanly)
{
    // With the first run flag off and the folder stored, the start finds the database without
    // asking. The login is then the one dialog that needs a queued answer.
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    // 启动时不读的表（缓存的列表读的表坏了，载入时就说了）
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    const QString mdb = mainDbPath();
    // The page is damaged once and both cases share the file. The case that leaves it alone must
    // come first, since the second one repairs it and nothing would be left to find.
    const QByteArray damaged = fixtures::damage_middle_leaf("库存动态表");
    const struct {
        const char* name;
        std::optional<int> endCode;
        bool repaired;
    } cases[] = {
        {"last session ended normally", 0, false},
        {"last session was killed", std::nullopt, true},
    };
    QTemporaryDir elsewhere;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        platform::setProgramFolder(elsewhere.path());        // 本进程放开程序文件夹上的单实例锁
        // Taking the lock for the other folder is what lets go of the one on the program folder.
        // Without this step the child could not take it, and its own assertion on single_instance
        // would fail.
        single_instance();
        platform::setProgramFolder(dbs.dirs().program());
        runOtherSession(dbs.dirs().program(), c.endCode);
        ui.answerModal(logIn("ADMIN", "admin"));
        frmmain main;
        EXPECT_TRUE(main.MDIForm_Load({}));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_EQ(ui.texts().filter("库存动态表：丢失").size(), c.repaired ? 1 : 0) << ui.texts().join('|').toStdString();
        const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
        ASSERT_EQ(kept.size(), c.repaired ? 1 : 0);
        // The damaged bytes must survive in either case: still in the database when nothing was
        // repaired, or in the renamed copy when a repair took its place.
        EXPECT_EQ(bytesOf(c.repaired ? g_sjk_lj + "/" + kept[0] : mdb), damaged);
    }
}

TEST_F(StartupTest, DatabaseWithAnotherPasswordCannotBeOpened)
{
    QFile::remove(mainDbPath());
    dao::DBEngine().createDatabase(mainDbPath(), ";pwd=another");
    EXPECT_FALSE(test_open_main(false));
    // This is the complete list of messages. The text about a damaged database must not appear, so
    // a file with a different password is not reported as broken.
    EXPECT_EQ(ui.texts(), QStringList{"不能打开数据库，请检查系统设置中的数据库连接。"});
    EXPECT_EQ(ended, QList<int>{1});
}

// 另一台电脑正在结帐、恢复或整理（独自用着主库）：不叫人去改数据库路径，说请稍后再进入；
// 真打不开的库（不在了、另一个密码的）仍是原来的话
TEST_F(StartupTest, DatabaseInExclusiveUseElsewhereIsNotCalledUnopenable)
{
    const QString inUse = "其他电脑正在独自使用数据库（结帐、恢复、整理或清空数据），现在不能进入本系统。\r\r请稍后再启动本系统。";
    const QString unopenable = "不能打开数据库，请检查系统设置中的数据库连接。";
    // Declared outside the case table so that the first case can create it and the loop can end it
    // once the start has been tried.
    std::unique_ptr<fixtures::OtherProgram> closing;
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"another workstation holds it alone",
         [&] {
             dao::presence::leave(mainDbPath());     // 本进程这时还没启动
             closing = std::make_unique<fixtures::OtherProgram>(g_sjk_lj, fixtures::OtherProgram::Use::Alone);
             ASSERT_TRUE(closing->opened()) << closing->said().toStdString();
         },
         inUse},
        {"the file went missing", [] { ASSERT_TRUE(QFile::remove(mainDbPath())); }, unopenable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        c.arrange();
        EXPECT_FALSE(test_open_main(false));
        EXPECT_EQ(ui.texts(), QStringList{c.message});
        EXPECT_EQ(ended, QList<int>{1});
        // Ends the other program's hold before the next case deletes the file. In the second case
        // the pointer is already empty and this does nothing.
        closing.reset();
    }
}

TEST_F(StartupTest, UpdateModeUpgradesBothFilesAroundTheLocateStep)
{
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    // One column is dropped from the system database here and one from the main database below, so
    // the upgrade has something to restore in each of the two files.
    sysExec("ALTER TABLE [系统信息] DROP COLUMN [公告信息2]");
    mainExec("ALTER TABLE [结帐月份] DROP COLUMN [年结存]");
    int templateTables = 0;
    // Replaces the registered procedure with one that counts its calls. It refers to a local
    // variable, so an empty procedure is registered at the end of the test; otherwise a later call
    // would write to a variable that no longer exists.
    shell::registerProcedure("make_prn_mbb", [&] { ++templateTables; });
    ui.answerModal([&](QWidget* w) {
        // 登录时提示窗口已经关掉了
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->objectName() == "frmsoft_update" && top->isVisible());
        return logIn("ADMIN", "admin")(w);
    });
    frmmain main;
    // The switch is given in upper case here and in lower case in the next test, so both spellings
    // have to start the upgrade.
    ASSERT_TRUE(main.MDIForm_Load({"/U"}));
    EXPECT_EQ(templateTables, 1);
    EXPECT_TRUE(openSys().fieldExists("系统信息", "公告信息2"));
    EXPECT_TRUE(openMain().fieldExists("结帐月份", "年结存"));
    shell::registerProcedure("make_prn_mbb", [] {});
}

// 升级的一步没做成（另一台电脑开着系统数据库）：说哪一步、程序结束，不找主数据库、不到登录
TEST_F(StartupTest, UpdateModeEndsTheStartWhenAStepFails)
{
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    // Removes the row this step adds, so that it has something to write and runs into the lock
    // held by the other program.
    sysExec("DELETE FROM [转仓单打印设置] WHERE [项目]='序号'");
    // A short wait makes the locked write fail quickly. The setting belongs to the engine and
    // outlasts this test, so the longer wait is set again once the start has returned.
    dao::DBEngine().setBusyTimeout(50);
    ui.expectBox("ERR:").expectBox("升级没有做完：add_zcd_dysz（[转仓单打印设置] 的“序号”行）这一步没有做成");
    {
        // Holds the system database until the end of this block, which covers the whole start
        // including its failure.
        fixtures::LockHolder other(dbs.sysPath());
        frmmain main;
        EXPECT_FALSE(main.MDIForm_Load({"/u"}));
    }
    dao::DBEngine().setBusyTimeout(3000);
    EXPECT_EQ(ended, QList<int>{1});
    // Two boxes and nothing more: the error and the name of the step that failed. A locate dialog
    // or a login would raise the count.
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(ui.lastText().endsWith("\r\r本系统现在结束。请再以 /u 启动本系统，升级会接着做完。")) << ui.lastText().toStdString();
}

// 另一个进程：取得单实例锁，直到被杀掉（KORVI_TEST_END_ON_SIGNALS 时跑主事件循环，收到结束信号按次序结束）；
// 给了 KORVI_TEST_END_CODE 时随即按它真的结束程序
TEST(SingleInstance, DISABLED_HolderProcess)
{
    // A run that includes disabled tests would otherwise take the lock here and keep it for a
    // minute without any parent waiting for it.
    if (qEnvironmentVariableIsEmpty("KORVI_TEST_HOLD_LOCK")) GTEST_SKIP() << "runs only as the other instance";
    ASSERT_TRUE(single_instance());
    if (!qEnvironmentVariableIsEmpty("KORVI_TEST_END_CODE")) ui::endProgram(qEnvironmentVariableIntValue("KORVI_TEST_END_CODE"));
    const bool onSignals = !qEnvironmentVariableIsEmpty("KORVI_TEST_END_ON_SIGNALS");
    // Must come before "held" is printed, because the parent sends its signal as soon as it reads
    // that word.
    if (onSignals) platform::endOnSignals();
    std::puts("held");
    std::fflush(stdout);
    if (onSignals) platform::runUntilEnd();
    else QThread::sleep(60);
}

// 另一个进程里的本程序（同一个程序文件夹，KORVI_PROGRAM_FOLDER 传给它）。角色 try：只说取没取到单实例锁；
// save 与 spin：取到后装上信号处理，在主事件循环里开始一次保存，写一行，然后
// save 问一句（真的消息框，“是”时再写一行），spin 一直转着事件不返回。随后像主程序一样结束
const char* kInstanceRole = "KORVI_TEST_INSTANCE";

// Sends one line to the parent process. Standard output into a pipe is buffered, so without the
// flush the line could stay here while this process blocks or is killed, and the parent would wait
// for it in vain.
void say(const char* what)
{
    std::puts(what);
    std::fflush(stdout);
}

// 子进程里的消息框：说出文字（CR 写作 \r），按缺省按钮
ui::Answer sayPrompt(const ui::Prompt& p)
{
    // The parent reads line by line, so carriage returns are written out as two characters to keep
    // a message on one line. The kSaid prefix lets startInstance tell a spoken message from the
    // state words.
    say(QString(startuptest::kSaid + QString(p.text).replace('\r', "\\r")).toUtf8().constData());
    return ui::Answer{ui::defaultButton(p.style), {}};
}

TEST(SingleInstance, DISABLED_OtherInstance)
{
    // The role picks one of the blocks below, and each of them returns or ends the program. A
    // value that matches none, such as save or spin, falls through to the code at the end.
    const QString role = qEnvironmentVariable(kInstanceRole);
    if (role.isEmpty()) GTEST_SKIP();
    if (role == "try") {   // 没取到锁时随后说出显示的消息
        // The message is kept and spoken after the verdict. startInstance returns the first line
        // it recognises, and a spoken message counts as one, so saying it at once would hide
        // "refused" from the caller.
        QString told;
        ui::setResponder([&](const ui::Prompt& p) {
            told = p.text;
            return ui::Answer{};
        });
        say(single_instance() ? "started" : "refused");
        ui::Prompt shown;
        shown.text = told;
        if (!told.isEmpty()) sayPrompt(shown);
        return;
    }
    if (role == "fail-start") {   // 启动抛出异常：说出显示的消息，程序应按次序结束
        ui::setResponder(sayPrompt);
        // The exception leaves the start after the lock was taken, so the orderly end must also
        // work when a start has got part of the way.
        start_in_event_loop([]() -> bool {
            single_instance();
            throw std::bad_alloc();
        });
        platform::runUntilEnd();
        return;
    }
    if (role == "read-damaged") {   // 正常启动，读一个坏了页的表（说出消息），然后正常结束
        ui::setResponder(sayPrompt);
        ASSERT_TRUE(single_instance());
        g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
        // The argument asks for the whole file to be read, which is wanted only after an unclean
        // end. After a clean one the damaged page inside the table is passed over here and is met
        // by the query below.
        ASSERT_TRUE(test_open_main(!last_session_ended_cleanly()));
        // NOT INDEXED keeps SQLite from answering out of an index. The count has to read the pages
        // of the table itself and so reaches the damaged one.
        dao::guarded(dao::Reads, [] { openMain().scalar("SELECT count([日期]) FROM [库存动态表] NOT INDEXED"); });
        ui::endProgram(0);
    }
    if (role == "exit-backup") {   // 正常启动，像“备份并退出”那样按日期备份（没备份成时仍退出），然后正常结束
        ui::setResponder([](const ui::Prompt& p) {
            sayPrompt(p);
            return ui::Answer{ui::vbYes, {}};
        });
        ASSERT_TRUE(single_instance());
        g_sjk_lj = g_sz_sjk_lj = platform::joinPath(platform::programFolder(), "data");
        ASSERT_TRUE(test_open_main(!last_session_ended_cleanly()));
        g_bf_sjk_lj = platform::joinPath(platform::programFolder(), "bak");
        g_bf_fs = "按日期创建新备份";
        backup_or_confirm("退出", IfDamaged::Ask);
        ui::endProgram(0);
    }
    if (role == "repair-menu") {   // 正常启动，从菜单整理数据（先不备份；修复坏了的页，说出丢失），然后正常结束
        ui::setResponder([](const ui::Prompt& p) {
            sayPrompt(p);
            return ui::Answer{ui::vbNo, {}};
        });
        ASSERT_TRUE(single_instance());
        g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
        ASSERT_TRUE(test_open_main(!last_session_ended_cleanly()));
        frmenter* f = frmenter::ask("整理数据", false);
        setText(f, "txtgh", "ADMIN");
        setText(f, "txtmm", "admin");
        click(f, "cmdok");
        ui::endProgram(0);
    }
    if (role == "repair-menu-held") {   // 在主事件循环里正常启动，从菜单整理数据（先不备份）；丢失的消息框是真的（先说出文字），开着直到被结束
        ui::setResponder([](const ui::Prompt& p) {
            sayPrompt(p);
            // The low three bits of the style hold the set of buttons, and the mask drops icon and
            // default button flags. With the usual values a yes/no question with a question icon
            // is 4 + 32 = 36, and 36 & 7 is 4 again.
            return (p.style & 7) == ui::vbYesNo ? ui::Answer{ui::vbNo, {}} : ui::showQtDialog(p);
        });
        platform::endOnSignals();
        start_in_event_loop([] {
            if (!single_instance()) return false;
            g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
            if (!test_open_main(!last_session_ended_cleanly())) return false;
            frmenter* f = frmenter::ask("整理数据", false);
            setText(f, "txtgh", "ADMIN");
            setText(f, "txtmm", "admin");
            click(f, "cmdok");
            return true;
        });
        platform::runUntilEnd();
        return;
    }
    if (role == "check") {   // 在主事件循环里像启动一样整个检查主库，说检查完了没有；收到结束信号时按次序结束
        ui::setResponder(sayPrompt);
        platform::endOnSignals();
        start_in_event_loop([] {
            if (!single_instance()) return false;
            // Said before the check begins, so the parent gets control while the database is still
            // being read and can send its signal in the middle of it.
            say("started");
            g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
            const bool checked = test_open_main(!last_session_ended_cleanly());
            say(checked ? "checked" : "check stopped");
            return checked;
        });
        platform::runUntilEnd();
        return;
    }
    if (role == "repair-held") {   // 在主事件循环里像启动一样检查、修复主库；消息框是真的（先说出文字），一直开着，直到被结束
        ui::setResponder([](const ui::Prompt& p) {
            // The text has to go out before the real box opens, since the call below does not
            // return while the box is up. The parent learns from this line that the box is about
            // to stand open.
            sayPrompt(p);
            return ui::showQtDialog(p);
        });
        platform::endOnSignals();
        start_in_event_loop([] {
            if (!single_instance()) return false;
            g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
            return test_open_main(!last_session_ended_cleanly());
        });
        platform::runUntilEnd();
        return;
    }
    if (role == "open") {   // 像启动一样检查主库（上次没有正常结束时整个检查），说上次怎样结束，然后正常结束
        ui::setResponder(sayPrompt);
        ASSERT_TRUE(single_instance());
        g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
        // Read once and kept, because the same answer decides how thoroughly the database is
        // checked and which line is reported. Both possible lines begin with "started", which is
        // what startInstance looks for.
        const bool clean = last_session_ended_cleanly();
        ASSERT_TRUE(test_open_main(!clean));
        say(clean ? "started" : "started after an unclean end");
        ui::endProgram(0);
    }
    ASSERT_TRUE(single_instance());
    g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
    ui::setResponder({});
    platform::endOnSignals();
    // Puts the save off until runUntilEnd has its event loop going, so a signal that arrives
    // during the save meets a program in the same state as one in normal use.
    QTimer::singleShot(0, [&] {
        dao::guarded(dao::Writes, [&] {
            dao::Database db = openMain();
            // The first row is written before "saving" is said, so the parent knows that an
            // uncommitted row exists when it sends its signal. Whether that row is there
            // afterwards shows if the save was finished or rolled back.
            db.execute("INSERT INTO [保存中] VALUES (1)");
            say("saving");
            // Events are still handled in this loop, but the function never returns and the save
            // cannot finish. Ending the program from here has to leave the table without the row.
            if (role == "spin")
                for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (ui::msgbox("还要写第二行吗？", ui::vbYesNo) == ui::vbYes) db.execute("INSERT INTO [保存中] VALUES (2)");
        });
    });
    platform::runUntilEnd();
}

} // namespace

namespace startuptest {

// Starts this executable in the given role and returns the first line that reports a state or a
// message. Lines before it that match nothing are passed over. The process belongs to the caller
// and may still be running, for instance in the middle of its save.
QString startInstance(QProcess& p, const QString& role, testsupport::Account account)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kInstanceRole, role);
    p.setProcessEnvironment(env);
    testsupport::startAs(account, p, QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=SingleInstance.DISABLED_OtherInstance", "--gtest_also_run_disabled_tests"},
                         platform::joinPath(platform::programFolder(), "data"));   // 程序文件夹照旧：别的账号不能在里面建文件
    return testsupport::nextReply(p, [](const QString& line) {
        return line.startsWith("started") || line == "refused" || line == "saving" || line.startsWith(startuptest::kSaid);
    });
}

QString tryInstance(testsupport::Account account)
{
    QProcess p;
    const QString said = startInstance(p, "try", account);
    // Waits for the short-lived instance to end, so that a lock it was able to take is free again
    // before the caller's next step.
    p.waitForFinished();
    return said;
}

} // namespace startuptest

namespace {

using startuptest::startInstance;
using startuptest::tryInstance;

TEST_F(StartupTest, SecondInstanceOnTheSameProgramFolderSaysSoAndEndsBeforeTouchingAnything)
{
    mainExec("CREATE TABLE [保存中] (v INTEGER)");
    QProcess other;
    // Waiting for "saving" makes sure the other instance holds the lock and is in the middle of a
    // write when this process tries to start.
    ASSERT_EQ(startInstance(other, "save", testsupport::Account::Same), "saving");

    const QByteArray sysBefore = bytesOf(sysDbPath());
    {
        frmmain main;
        EXPECT_FALSE(main.MDIForm_Load({}));
    }
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(ui.texts(), QStringList{"柘岚销售管理系统-后台财务系统已经在运行（程序文件夹：" +
                                      QDir::toNativeSeparators(dbs.dirs().program()) + "），请切换到它的窗口。"});
    // The refused start must leave the system database byte for byte as it was, since the instance
    // that is running is still using it.
    EXPECT_EQ(bytesOf(sysDbPath()), sysBefore);

    // 另一个程序文件夹（另一份程序与它的数据）照样启动
    {
        QTemporaryDir elsewhere;
        ASSERT_TRUE(QFile::copy(sysDbPath(), elsewhere.filePath("korviback_sys.mdb")));
        platform::setProgramFolder(elsewhere.path());
        EXPECT_TRUE(single_instance());
        platform::setProgramFolder(dbs.dirs().program());
    }
    // Having held the lock for another folder gives no right to this one: the first instance still
    // runs here, so the answer must again be no.
    EXPECT_FALSE(single_instance());

    other.kill();
    other.waitForFinished();
    ui.clear();
    EXPECT_TRUE(single_instance());   // 那个实例不在了：锁随之放开
}

// 第一个账号的程序在保存中被结束（注销、关机）或被杀掉之后，另一个账号的程序照样启动；
// 信号下保存做完（问句不等回答，给“否”），被杀掉或不返回时保存回滚；在用的标记也放开了
TEST_F(StartupTest, AnotherAccountStartsAfterTheFirstProgramWasEndedOrKilledMidSave)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    mainExec("CREATE TABLE [保存中] (v INTEGER)");
    // The saved column lists the values expected in the table afterwards. "1" means the save was
    // finished with the question answered no, so the second row was left out; an empty text means
    // the first row was rolled back as well.
    const struct {
        const char* name;
        const char* role;
        int signal;
        mode_t sysMode;               // 系统数据库：第一个账号的（另一个只能读），或谁都能写
        QProcess::ExitStatus status;
        int exitCode;
        QString saved;
    } cases[] = {
        {"SIGTERM while a question is open", "save", SIGTERM, 0644, QProcess::NormalExit, 128 + SIGTERM, "1"},
        {"SIGHUP while a question is open", "save", SIGHUP, 0666, QProcess::NormalExit, 128 + SIGHUP, "1"},
        {"SIGKILL", "save", SIGKILL, 0644, QProcess::CrashExit, -1, ""},
        {"SIGTERM in a loop that never returns", "spin", SIGTERM, 0666, QProcess::NormalExit, 128 + SIGTERM, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the row of the previous case, so the values read below come from this case alone.
        mainExec("DELETE FROM [保存中]");
        ::chmod(QFile::encodeName(sysDbPath()).constData(), c.sysMode);
        QProcess first;
        ASSERT_EQ(startInstance(first, c.role, testsupport::Account::Same), "saving");
        EXPECT_EQ(tryInstance(testsupport::Account::Other), "refused");

        ::kill(pid_t(first.processId()), c.signal);
        ASSERT_TRUE(first.waitForFinished(30000));
        EXPECT_EQ(first.exitStatus(), c.status);
        if (c.status == QProcess::NormalExit) {
            // The exit code has a meaning only when the process ended by itself. For SIGKILL the
            // exit status is all there is to compare.
            EXPECT_EQ(first.exitCode(), c.exitCode);
        }
        fixtures::expectIntact(mainDbPath());
        // group_concat over no rows gives null, which turns into an empty string and so matches
        // the cases where nothing was saved.
        EXPECT_EQ(mainScalar("SELECT group_concat(v) FROM [保存中]").toString(), c.saved);
        // Opening the database exclusively works only if the ended program left no sign of still
        // using it.
        EXPECT_NO_THROW(openMainAlone());
        EXPECT_EQ(tryInstance(testsupport::Account::Other), "started");
    }
}

// 第一个账号的程序被杀掉，留下运行记号；另一个账号（不能在程序文件夹里建、删文件）的下一次启动看出来，
// 整个检查了主库、正常结束之后记号清掉，再下一次启动就不再整个检查
TEST_F(StartupTest, AnotherAccountSeesAndClearsTheMarkOfASessionThatDidNotEndCleanly)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    mainExec("CREATE TABLE [保存中] (v INTEGER)");
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    QProcess first;
    ASSERT_EQ(startInstance(first, "save", testsupport::Account::Same), "saving");
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    // The same start is made twice and the order of the expected lines is the point: the first
    // finds the unclean end, and its own orderly finish is what lets the second report a plain
    // start.
    for (const char* expected : {"started after an unclean end", "started"}) {
        QProcess other;
        EXPECT_EQ(startInstance(other, "open", testsupport::Account::Other), expected);
        ASSERT_TRUE(other.waitForFinished(30000));
        EXPECT_EQ(other.exitCode(), 0);
    }
}

// 提示窗口的替身：刷新按钮把表格填到给定的行数
class frmtestalert : public platform::ChildWindow {
public:
    frmtestalert(const QString& name, int rows) : ChildWindow(name)
    {
        // Counts the windows made under each name, so a test can tell one that was loaded but kept
        // hidden from one that was never created.
        ++created[name];
        auto* msf = platform::addControl<platform::FlexGrid>(this, "msf", 0, 0, 3000, 2000);
        msf->setRows(1);
        // The date boxes begin with a text so that a test can see them being emptied when the
        // window is opened as an alert.
        for (const char* box : {"txtjhsj1", "txtjhsj2"})
            platform::addControl<QLineEdit>(this, box, 0, 2100, 1500, 300)->setText("2001年01月01日");
        platform::addControl<QCheckBox>(this, "chkqssp", 0, 2500, 1500, 300);
        auto* cmdref = platform::addControl<QPushButton>(this, "cmdref", 0, 2900, 1200, 375);
        connect(cmdref, &QPushButton::clicked, this, [msf, rows] { msf->setRows(rows); });
    }
    // Shared by every window of this class and kept from one test to the next, so a test that
    // reads the counts clears them first.
    static inline QHash<QString, int> created;
};

TEST_F(StartupTest, AlertsShowOnlyWhenSwitchedOnAndHoldingRows)
{
    // The number of rows that counts as empty depends on the window. Two rows are enough to show
    // frmkcbjmxb, which has just a header, but not frmcqyfk, whose second row holds the totals.
    const struct {
        const char* window;
        int* flag;
        int on;
        int rows;
        bool shown;
    } alerts[] = {
        {"frmkcbjmxb", &g_ts_kcbzbj, 1, 2, true},    // 表头加一行
        {"frmcqyfk", &g_ts_cqyfk, 1, 2, false},      // 只有表头与合计
        {"frmcqysk", &g_ts_cqysk, 0, 5, false},      // 开关关着：不载入
        {"frmqkcsx", &g_ts_qkcsx, 1, 3, true},
    };
    frmtestalert::created.clear();
    for (const auto& a : alerts) {
        *a.flag = a.on;
        const QString name = a.window;
        const int rows = a.rows;
        // The name and the row count are captured by value because the function is called later,
        // when this pass of the loop is over.
        platform::registerWindow(name, platform::Instancing::Single, [name, rows] { return new frmtestalert(name, rows); });
    }
    platform::setMainStaffNumber("ADMIN");
    open_alerts();
    for (const auto& a : alerts) {
        QWidget* w = platform::loadedWindow(a.window);
        const bool visible = w && !w->isHidden();
        EXPECT_EQ(visible, a.shown) << a.window;
        // An alert that is switched on is created even if it ends up hidden, because its rows are
        // known only after a refresh. One that is switched off must not be created at all.
        EXPECT_EQ(frmtestalert::created.value(a.window), a.on) << a.window;
    }
    QWidget* low = platform::loadedWindow("frmkcbjmxb");
    ASSERT_TRUE(low);
    EXPECT_EQ(textOf(low, "txtjhsj1"), "");
    EXPECT_EQ(textOf(low, "txtjhsj2"), "");
    EXPECT_TRUE(testsupport::control<QCheckBox>(low, "chkqssp")->isChecked());
    EXPECT_EQ(textOf(low, "txtdqgh"), "ADMIN");
    for (const auto& a : alerts) {
        *a.flag = 0;
        // The switches are global and the windows stay loaded, so both are put back to keep them
        // from showing up in later tests.
        if (QWidget* w = platform::loadedWindow(a.window)) w->close();
    }
}

TEST_F(StartupTest, AlertWhoseQuickCheckFindsNothingIsNeitherLoadedNorRefreshed)
{
    frmtestalert::created.clear();
    g_ts_cqysk = g_ts_qkcsx = 1;
    for (const char* window : {"frmcqysk", "frmqkcsx"}) {
        const QString name = window;
        platform::registerWindow(name, platform::Instancing::Single, [name] { return new frmtestalert(name, 5); });
    }
    int asked = 0;
    register_alert_check("frmcqysk", [&] { ++asked; return false; });
    register_alert_check("frmqkcsx", [&] { ++asked; return true; });
    open_alerts();
    // Each of the two checks is asked once. The one that answers false must stop its window before
    // it is created, which the zero count on the next line confirms.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(frmtestalert::created.value("frmcqysk"), 0);
    QWidget* shown = platform::loadedWindow("frmqkcsx");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isHidden());
    auto* msf = testsupport::control<platform::FlexGrid>(shown, "msf");
    EXPECT_EQ(msf->rows(), 1);              // 显示了，填表排在事件循环里
    QCoreApplication::processEvents();
    EXPECT_EQ(msf->rows(), 5);
    // The checks used so far refer to the local counter, so they are replaced before it goes out
    // of scope. Answering true leaves the decision to the rows of the window again.
    register_alert_check("frmcqysk", [] { return true; });
    register_alert_check("frmqkcsx", [] { return true; });
    g_ts_cqysk = g_ts_qkcsx = 0;
    shown->close();
}

TEST_F(StartupTest, AlertsOpenAfterTheMainWindowIsLaidOutEachAtItsDesignedSize)
{
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?, [提示超期应收款]=1, [提示超期应付款]=1, "
            "[提示欠款超上限]=1, [提示库存不足报警]=1",
            {dbs.dirs().data()});
    const struct {
        const char* window;
        QSize size;
        bool maximized;
    } alerts[] = {
        {"frmkcbjmxb", {800, 600}, true},      // 报表窗口：单独打开时最大化
        {"frmcqyfk", {640, 420}, false},
        {"frmcqysk", {640, 420}, false},
        {"frmqkcsx", {1500, 1200}, false},     // 比 MDI 区大
    };
    for (const auto& a : alerts) {
        const QString name = a.window;
        platform::registerWindow(name, platform::Instancing::Single, [name, a] {
            auto* w = new frmtestalert(name, 5);
            w->resize(a.size);
            w->openMaximized = a.maximized;
            return w;
        });
    }
    ui.answerModal(logIn("ADMIN", "admin"));
    frmmain main;
    ASSERT_TRUE(main.MDIForm_Load({}));
    // No alert may be loaded straight after MDIForm_Load, because the main window has no final
    // size yet. They appear once it is shown and its events have been handled.
    for (const auto& a : alerts) EXPECT_FALSE(platform::loadedWindow(a.window)) << a.window;
    main.resize(1200, 900);
    main.show();
    QApplication::processEvents();
    const QSize room = main.mdi->viewport()->size();
    // Guards the setup: in a lower area even the 600 high window would be cut down, and the sizes
    // compared below would say little about the designed ones.
    ASSERT_GT(room.height(), 600);
    for (const auto& a : alerts) {
        SCOPED_TRACE(a.window);
        QWidget* w = platform::loadedWindow(a.window);
        ASSERT_TRUE(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_TRUE(sub);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_FALSE(sub->isMaximized());      // 层叠过
        // The expected size is the designed one plus the frame, cut to the MDI area. With a frame
        // of 4 on each side, 640 by 420 becomes 648 by 428, while 1500 by 1200 is larger than the
        // area and takes its size.
        EXPECT_EQ(sub->size(), a.size.grownBy(sub->contentsMargins()).boundedTo(room));
        // Just the top left corner has to lie inside, as a window cut to the full area and moved
        // by cascading reaches past the right and lower edges.
        EXPECT_TRUE(main.mdi->viewport()->rect().contains(sub->geometry().topLeft()));
    }
    // 菜单再选它：还是那个大小
    QWidget* overdue = platform::loadedWindow("frmcqysk");
    const QSize before = overdue->parentWidget()->size();
    // The window is registered as single and already loaded, so this brings up the existing one,
    // which must keep the size it was given as an alert.
    platform::openWindow("frmcqysk");
    EXPECT_EQ(overdue->parentWidget()->size(), before);
    for (const auto& a : alerts) platform::loadedWindow(a.window)->close();
    QApplication::processEvents();
}

} // namespace
