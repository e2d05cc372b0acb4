// 备份与恢复：另一台电脑一直在写时的备份是一致的、检查过的库；写坏、写短的副本与坏了的库不换掉旧的备份；
// 备份按钮的进度窗口（复制与检查，可以取消，取消时旧的备份不变）；save_bf 报告真实的结果；
// 恢复换上备份、坏的备份不换并放回原库、别的电脑开着主库时拒绝；本系统的表与索引定义不同、缺了本系统的表、
// 月表与它的定义不同、月表不是结过帐的月份的或缺了一种、不是本系统的库的备份不恢复；旧版本的备份升级成本版本的库恢复；
// 恢复中收到结束信号时恢复照样做完，以 128 + 信号结束；被杀掉的恢复留下的副本在快满的磁盘上不挡住下一次恢复；
// 恢复中另一个账号放在副本的日志的名字上的东西不挡住、不说成损坏
#include "closing/back_deldj.h"
#include "closing/jz_run.h"
#include "closing/jzb.h"
#include "data/dbfile/dbbackup.h"
#include "data/schema.h"
#include "dialogs/dialogs_windows.h"
#include "dialogs/frmproc.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/killchild.h"
#include "fixtures/lockholder.h"
#include "fixtures/nohardlinks.h"
#include "fixtures/older_version.h"
#include "fixtures/otherprogram.h"
#include "fixtures/planted.h"
#include "fixtures/qtsj_generator.h"
#include "platform/dao/files.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "platform/window/signalend.h"
#include "settings/restore.h"
#include "settings_fixture.h"
#include "shell/backup.h"
#include "support/childreply.h"
#include "support/otheraccount.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <optional>

namespace {

using settingstest::SettingsTest;

// Base for the backup and restore tests. The members initialise in declaration order, so folder
// has to come before bak. The aside name lies in the data folder, and the tests expect it to be
// gone once a restore has finished, whether it succeeded or failed.
struct BackupRestoreTest : SettingsTest {
    QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    QString bak = platform::joinPath(folder, "korvi_back.bak");
    QString aside = platform::joinPath(g_sjk_lj, "korvi_back.rrr");
    BackupRestoreTest() { QDir().mkpath(folder); }

    // 另一个进程看到的（本进程的连接可能还指着换下来的文件）
    static QString softwareNumber(const QString& file)
    {
        // The tests use this one field as a marker. A backup is normally taken while it is 000 and
        // the main database is then set to 999, so the value read here tells which of the two
        // files is in place.
        return fixtures::otherProcess(file, {"SELECT [软件编号] FROM [后台系统设置]"});
    }
};

TEST_F(BackupRestoreTest, BackupWhileAnotherWorkstationWritesIsConsistent)
{
    // 先让库大一些，复制要分好几步
    openMain().execute("CREATE TABLE filler(n INTEGER, t TEXT)");
    // Each row carries 200 hex characters, so 40000 rows come to about 8 MB. They are numbered
    // from 1 upwards, which keeps them apart from the rows numbered -1 that the writer adds.
    openMain().execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<40000) "
                       "INSERT INTO filler SELECT n, hex(randomblob(100)) FROM c");
    // Every round is one transaction that inserts a row and touches the low-numbered ones, for
    // three seconds. A copy that mixed pages from before and after such a commit would be
    // inconsistent.
    QProcess writer;
    writer.start(fixtures::python3(), {"-c", "import sqlite3,sys,time\n"
                                   "c=sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)\n"
                                   "print('go', flush=True)\n"
                                   "end=time.time()+3\n"
                                   "while time.time()<end:\n"
                                   "  c.execute('BEGIN IMMEDIATE')\n"
                                   "  c.execute('INSERT INTO filler VALUES (-1, \\'x\\')')\n"
                                   "  c.execute('UPDATE filler SET n=n WHERE n<200')\n"
                                   "  c.execute('COMMIT')\n",
                             dbs.mainPath()});
    // The writer prints its word after connecting and just before its loop, so the backup does not
    // start before the other process is ready to write.
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    int steps = 0;
    // Returning true lets the backup go on; here the callback merely counts the calls.
    EXPECT_TRUE(backup_database(dbs.mainPath(), bak, [&](const BackupStep&) {
        ++steps;
        return true;
    }));
    writer.waitForFinished(20000);
    EXPECT_GT(steps, 1);
    EXPECT_NO_THROW(check_integrity(bak));
    // How many -1 rows get into the copy depends on timing, so they are left out of the count. The
    // 40000 original rows have to be there in any case.
    EXPECT_EQ(dao::DBEngine().openDatabase(bak, false, true, dao::Engine::defaultConnect())
                  .scalar("SELECT count(*) FROM filler WHERE n>0").toLong(), 40000);
    EXPECT_FALSE(QFileInfo::exists(bak + ".part"));
}

// 副本写出来之后、读回检查之前被改坏或截短（如网络盘上写坏了）：不换掉旧的备份
TEST_F(BackupRestoreTest, DamagedOrShortCopyIsRefusedAndTheOldBackupStays)
{
    struct Case {
        const char* name;
        std::function<void(QFile&)> spoil;
    };
    const Case cases[] = {
        {"a changed byte", [](QFile& f) { f.seek(f.size() / 2); f.write("\x01"); }},
        {"cut short", [](QFile& f) { f.resize(f.size() - 4096); }},
    };
    // The old backup keeps 000 while the main database moves on to 999. If a spoiled copy did
    // replace it, the marker would read 999.
    ASSERT_TRUE(backup_database(dbs.mainPath(), bak));
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            backup_database(dbs.mainPath(), bak, [&](const BackupStep& s) {
                // The first report of the checking phase, with nothing checked yet, is the moment
                // when the copy is written but not read back. Spoiling it earlier could be
                // overwritten by the copying, and later could miss pages already checked.
                if (s.checking && s.done == 0) {
                    // The file object goes out of scope before the callback returns, so the
                    // changed bytes have been written out when checking continues.
                    QFile part(bak + ".part");
                    EXPECT_TRUE(part.open(QIODevice::ReadWrite));
                    c.spoil(part);
                }
                return true;
            });
            ADD_FAILURE() << "accepted";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::err::DiskIo);      // 写坏了，不是库坏了
        }
        EXPECT_EQ(softwareNumber(bak), "000");
        EXPECT_FALSE(QFileInfo::exists(bak + ".part"));
    }
}

// 主库本身短了（库头记的页数比文件多）：不备份，旧的备份不变
TEST_F(BackupRestoreTest, TruncatedDatabaseIsNotBackedUp)
{
    // A good backup has to exist first, otherwise there would be nothing for the refused attempt
    // to leave alone.
    ASSERT_TRUE(backup_database(dbs.mainPath(), bak));
    const QString shortDb = platform::joinPath(dbs.dirs().program(), "short.mdb");
    ASSERT_TRUE(QFile::copy(dbs.mainPath(), shortDb));
    {
        QFile f(shortDb);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The header at the start of the file is not touched, so it still records the old page
        // count while the file has lost its last 4096 bytes.
        f.resize(f.size() - 4096);
    }
    try {
        backup_database(shortDb, bak);
        ADD_FAILURE() << "accepted";
    } catch (const dao::DaoError& e) {
        // Here the source is at fault, so the error is Damaged and names the source file. In the
        // test above the copy went wrong, and the error was DiskIo.
        EXPECT_EQ(e.number(), dao::err::Damaged);
        EXPECT_TRUE(e.description().contains("short.mdb")) << e.description().toStdString();
    }
    EXPECT_EQ(softwareNumber(bak), "000");
    EXPECT_FALSE(QFileInfo::exists(bak + ".part"));
}

// 备份按钮走的路：进度窗口挡住别的窗口，先复制后检查，做完卸载；取消（问过之后）时两个旧的备份都不变
struct BackupProgressTest : BackupRestoreTest {
    QString sysBak = platform::joinPath(folder, "korviback_sys.bak");
    QStringList seen;              // 进度窗口的 lbcur
    // Combined with every sighting of the window, so a single sighting without application
    // modality makes it false for good. It also stays true if the window is never seen, so a test
    // has to check seen as well.
    bool blocking = true;
    // The filler table makes the database large enough for the backup to report several steps,
    // during which the timer can look at the window.
    BackupProgressTest()
    {
        register_dialogs_windows();
        openMain().execute("CREATE TABLE filler(n INTEGER, t TEXT)");
        openMain().execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<40000) "
                           "INSERT INTO filler SELECT n, hex(randomblob(100)) FROM c");
    }
    // 事件每跑一次就看一眼进度窗口；cancel 时按它的取消按钮
    void watch(QTimer& timer, bool cancel)
    {
        // With an interval of 0 the timer fires whenever the event loop runs, so it sees the
        // window only because events are handled during the backup. The lambda holds this, so the
        // timer must not outlive the fixture; the tests keep it as a local.
        QObject::connect(&timer, &QTimer::timeout, [this, cancel] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* proc = qobject_cast<frmproc*>(w);
                if (!proc || !proc->isVisible()) continue;
                blocking = blocking && proc->windowModality() == Qt::ApplicationModal;
                // Repeated readings of one text are stored once: A, A, B becomes A, B. The order
                // of first appearance is kept, and the test of copying before checking depends on
                // it.
                if (seen.isEmpty() || seen.last() != proc->lbcur->text()) seen << proc->lbcur->text();
                // Clicks only until the cancellation has been accepted. Another click after that
                // could raise the question a second time, and the cancel test expects it once.
                if (cancel && !proc->cancelled()) proc->cmdcancel->click();
            }
        });
        timer.start(0);
    }
};

TEST_F(BackupProgressTest, ProgressWindowShowsCopyThenCheckAndCloses)
{
    QTimer timer;
    watch(timer, false);
    QString box = folder;
    ASSERT_EQ(backup_sjk(box, false, g_sjk_lj), BackupOutcome::Made);
    timer.stop();
    EXPECT_EQ(ui.texts(), QStringList{"数据备份成功！"});
    // Has to come before the check of blocking, which would also hold if the timer had never
    // caught the window.
    ASSERT_FALSE(seen.isEmpty());
    // Both searches return the first match in the same list, so comparing the iterators compares
    // the order: the first copying text has to stand before the first checking text.
    const auto copied = std::find_if(seen.begin(), seen.end(), [](const QString& s) { return s.startsWith("已复制"); });
    const auto checked = std::find_if(seen.begin(), seen.end(), [](const QString& s) { return s.startsWith("已检查"); });
    EXPECT_TRUE(copied != seen.end() && checked != seen.end() && copied < checked) << seen.join(" | ").toStdString();
    EXPECT_TRUE(blocking) << "other windows take no input while the backup runs";
    // Pending events are handled first; after that no progress window may remain among the
    // top-level widgets, not even a hidden one.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmproc*>(w)) << "progress window left";
    EXPECT_EQ(softwareNumber(bak), "000");
}

TEST_F(BackupProgressTest, CancelLeavesBothOldBackupsUntouched)
{
    QString box = folder;
    ASSERT_EQ(backup_sjk(box, false, g_sjk_lj), BackupOutcome::Made);
    // The two backups are compared in different ways. The main one is told apart by its marker,
    // while nothing in the system database is changed here, so its backup is compared byte by
    // byte.
    const QByteArray oldSys = [&] { QFile f(sysBak); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    ui.clear();
    ui.answer(ui::vbYes);                                 // 备份文件已有是否覆盖？
    // Two questions are answered in turn: yes to overwriting, then yes to stopping. Without the
    // first answer the backup would not get as far as the progress window.
    ui.expectBox("你确认要终止当前的操作吗？", ui::vbYes);
    QTimer timer;
    watch(timer, true);
    EXPECT_EQ(backup_sjk(box, false, g_sjk_lj), BackupOutcome::NotMade);
    timer.stop();
    EXPECT_EQ(ui.texts(), QStringList({"备份文件已有是否覆盖？", "你确认要终止当前的操作吗？"}));
    EXPECT_EQ(softwareNumber(bak), "000");
    const QByteArray nowSys = [&] { QFile f(sysBak); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(nowSys, oldSys);
    // Exactly the two finished backups may be in the folder, so a work file left by the cancelled
    // run would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"korvi_back.bak", "korviback_sys.bak"}));
}

TEST_F(BackupRestoreTest, SaveUnderANameReportsItsRealOutcome)
{
    // Neither level of this path exists, so the file cannot be created. The failure has to give
    // false and one message, with no message of success after it.
    QString missing = platform::joinPath(folder, "no/such");
    ui.expectBox("备份失败");
    EXPECT_FALSE(save_bf(missing, "year.bak"));
    EXPECT_EQ(ui.texts().size(), 1);

    QString here = folder;
    EXPECT_TRUE(save_bf(here, "year.bak"));
    EXPECT_EQ(ui.lastText(), "数据备份成功！");
    EXPECT_NO_THROW(check_integrity(platform::joinPath(folder, "year.bak")));
}

// 也在没有不替换的改名、没有硬链接的文件系统（FUSE 上的 exFAT）上
TEST_F(BackupRestoreTest, RestorePutsTheBackupInPlaceAndEnds)
{
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
        // The end codes accumulate in this list, so it is emptied for each pass; the comparison
        // with a single 0 would fail on the second one otherwise.
        ended.clear();
        // On the second pass this copies the database that the first pass restored. It holds 000
        // again, so the marker works both times.
        ASSERT_TRUE(backup_database(dbs.mainPath(), bak));
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
        // Declared inside the loop, so the simulated file system lasts until the end of its own
        // pass. It is switched on after the backup has been made, and so affects only the restore.
        std::optional<fixtures::NoHardLinks> exfat;
        if (!hardLinks) exfat.emplace();
        ui.answer(ui::vbYes);
        // No file of this name exists, yet the restore succeeds: the folder is taken from the
        // path, and the backup is found there under its own fixed name.
        EXPECT_TRUE(resume_sjk(platform::joinPath(folder, "anything.txt"), g_sjk_lj));
        EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
        EXPECT_EQ(ended, QList<int>{0});
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
        EXPECT_FALSE(QFileInfo::exists(aside));
        // Shows that the simulation was really met. Links are refused in the second pass and not
        // in the first; a restore that never tried one would fail this check in the second pass.
        EXPECT_EQ(fixtures::NoHardLinks::refused() > 0, !hardLinks);
    }
}

TEST_F(BackupRestoreTest, DamagedBackupLeavesTheMainDatabase)
{
    backup_database(dbs.mainPath(), bak);
    {
        QFile f(bak);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites bytes 4196 to 12387. The 100-byte SQLite header at the start stays whole, so
        // the file still looks like a database and the damage is found only by reading its pages.
        f.seek(4096 + 100);
        f.write(QByteArray(8192, '\x5a'));
    }
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    ui.answer(ui::vbYes);
    // True does not mean success. It says that the restore was carried through to the point where
    // the program ends, as the end code below confirms; a refusal or a cancelled question gives
    // false.
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_TRUE(ui.lastText().startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3049")) << ui.lastText().toStdString();
    // 说备份坏了，不带 SQLite 的英文诊断
    EXPECT_TRUE(ui.lastText().contains("备份文件") && ui.lastText().contains("已损坏")) << ui.lastText().toStdString();
    for (const char* english : {"***", "database", "btree", "Page"}) EXPECT_FALSE(ui.lastText().contains(english)) << english;
    EXPECT_EQ(ended, QList<int>{0});
    // The value 999 together with the missing aside file shows that the original is back under its
    // own name, not merely kept beside it.
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
    EXPECT_FALSE(QFileInfo::exists(aside));
}

TEST_F(BackupRestoreTest, RefusedWhileAnotherWorkstationHoldsTheDatabase)
{
    backup_database(dbs.mainPath(), bak);
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    // Keeps its read lock until the end of the test, so the restore meets it at whatever point it
    // tries to take the database over.
    fixtures::LockHolder other(dbs.mainPath(), fixtures::Hold::Reading);
    ui.answer(ui::vbYes);
    EXPECT_FALSE(resume_sjk(bak, g_sjk_lj));
    EXPECT_TRUE(ui.lastText().startsWith("其他电脑正在使用数据库，不能恢复。"));
    // Unlike a failed restore, a refusal leaves the program running, so no end code is recorded.
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(aside));
    // Counts the names in the data folder that contain korvi_back. Only the database itself may
    // match; a copy or an aside file would make it two.
    EXPECT_EQ(QDir(g_sjk_lj).entryList(QDir::Files).filter("korvi_back").size(), 1);
}

// 另一台电脑只是开着本系统（此刻没有锁）：不恢复；它退出之后就能恢复。
// 以别的账号运行、只能读主库的程序也算开着
TEST_F(BackupRestoreTest, RefusedWhileAnotherProgramMerelyHasTheDatabaseOpen)
{
    backup_database(dbs.mainPath(), bak);
    for (const auto account : {testsupport::Account::Same, testsupport::Account::Other}) {
        // Leaves out only this pass when there is no second account, so the case with the same
        // account is tested everywhere.
        if (account == testsupport::Account::Other && !testsupport::otherAccount()) continue;
        SCOPED_TRACE(account == testsupport::Account::Same ? "the same account" : "another account");
        if (account == testsupport::Account::Other) testsupport::setAccess(dbs.mainPath(), {0644, 0, 0});   // 它只能读
        // Set again in each pass, because the restore at the end of the previous pass brought the
        // marker back to 000.
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
        fixtures::OtherProgram other(g_sjk_lj, fixtures::OtherProgram::Use::Open, account);
        ASSERT_TRUE(other.opened()) << other.said().toStdString();
        ui.answer(ui::vbYes);
        EXPECT_FALSE(resume_sjk(bak, g_sjk_lj));
        EXPECT_TRUE(ui.lastText().startsWith("其他电脑正在使用数据库，不能恢复。"));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
        // The same call is refused before this and succeeds after it, so the open program was the
        // only obstacle.
        other.quit();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
        ended.clear();
    }
}

// 恢复上去的库取得被换下的库的权限与属主（不是备份文件的、恢复者的）：别的账号之后照样能保存
TEST_F(BackupRestoreTest, RestoredFileKeepsTheModeAndOwnerSoOtherAccountsStillSave)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    backup_database(dbs.mainPath(), bak);
    for (const auto& c : testsupport::sharedFileCases(*who)) {
        SCOPED_TRACE(c.name);
        testsupport::setAccess(dbs.mainPath(), c.access);
        // A precondition of the test: if the backup had the same mode and owner as the main
        // database, a restore that kept the backup's own would go unnoticed.
        ASSERT_NE(testsupport::accessOf(bak), c.access);
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
        EXPECT_EQ(testsupport::accessOf(dbs.mainPath()), c.access);
        // Equal access bits alone would not prove that saving works, so the other account really
        // writes a value and reads it back. The next pass restores over the 777 it leaves behind.
        EXPECT_EQ(fixtures::otherProcess(dbs.mainPath(),
                                         {"UPDATE [后台系统设置] SET [软件编号]='777'", "SELECT [软件编号] FROM [后台系统设置]"}, 0.1,
                                         testsupport::Account::Other),
                  "777");
    }
}

// 备份里有本系统不建的对象（放进来的触发器删光客户）：不恢复，主库不动
TEST_F(BackupRestoreTest, BackupHoldingObjectsTheProgramDoesNotCreateIsRefused)
{
    const char* planted[] = {
        "CREATE TRIGGER wipe AFTER INSERT ON [收款单] BEGIN DELETE FROM [客户信息]; END",
        "CREATE VIEW peek AS SELECT * FROM [员工信息]",
        "CREATE TABLE stray (x)",
        "CREATE INDEX stray_idx ON [客户信息] ([客户])",
    };
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    for (const char* sql : planted) {
        SCOPED_TRACE(sql);
        // Each case starts from a new copy of the main database, so it contains one planted object
        // and none from the cases before.
        QFile::remove(bak);
        backup_database(dbs.mainPath(), bak);
        fixtures::otherProcess(bak, {QString::fromUtf8(sql)});
        ui.clear();
        ended.clear();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        EXPECT_TRUE(ui.lastText().startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3343")) << ui.lastText().toStdString();
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
    }
    // 旧版本建过的索引是本系统的：照常恢复
    QFile::remove(bak);
    backup_database(dbs.mainPath(), bak);
    // The main database already holds 999 at this point, and so does the new backup. Setting 000
    // in the backup makes a completed restore visible again.
    fixtures::otherProcess(bak, {"UPDATE [后台系统设置] SET [软件编号]='000'",
                                 "CREATE INDEX [库存动态表_商品编号_日期] ON [库存动态表] ([商品编号], [日期])"});
    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
}

// 备份里本系统的表或索引定义不同（下次启动时读不到字段、保存被 CHECK、生成列或放进来的唯一索引挡住）：
// 不恢复，主库不动。[收款单] 是空的，改 sqlite_master 里的定义与重建这张表一样
TEST_F(BackupRestoreTest, BackupWithOtherDefinitionsOfTheProgramsObjectsIsRefused)
{
    // SQLite refuses to change sqlite_master unless this is on. The cases with it edit the stored
    // text directly; the CHECK case, for instance, cuts off the final bracket and appends the
    // constraint with a new one.
    const QString writable = "PRAGMA writable_schema=ON";
    // 一张月表，与结帐建的一样
    const auto monthTable = [](int kind, const QString& month) {
        // The name is the kind followed by the month in brackets: kind 1 with 2024年04月 gives
        // 应收款(2024年04月).
        const schema::MonthTable& t = schema::kMonthTables[kind];
        return schema::monthTableStatement(t, QString::fromUtf8(t.kind) + '(' + month + ')');
    };
    QStringList copiedToApril;
    // Two statements for each of the four kinds, eight in all: create the April table, then fill
    // it from March. The kind replaces both places marked %1.
    for (int k = 0; k < 4; ++k)
        copiedToApril << monthTable(k, "2024年04月")
                      << QStringLiteral("INSERT INTO [%1(2024年04月)] SELECT * FROM [%1(2024年03月)]").arg(QString::fromUtf8(schema::kMonthTables[k].kind));
    // Each case has its own SQL and the part of the message that must name the object and column.
    // The case with swapped columns needs three replacements: the date column becomes @, the unit
    // column becomes the date column, and @ becomes the unit column. Without the placeholder, the
    // last replacement would also catch the text that the second one had just produced.
    const struct {
        const char* name;
        QStringList sql;
        const char* said;
    } cases[] = {
        {"a table with another column", {"ALTER TABLE [客户信息] ADD COLUMN [备注9] TEXT"}, "定义与本系统不同的对象（table 客户信息（备注9））"},
        {"a table without a column", {"ALTER TABLE [客户信息] DROP COLUMN [客户税号]"}, "定义与本系统不同的对象（table 客户信息（客户税号））"},
        {"a column of another type",
         {"ALTER TABLE [客户信息] DROP COLUMN [期初应收款]", "ALTER TABLE [客户信息] ADD COLUMN [期初应收款] TEXT"},
         "定义与本系统不同的对象（table 客户信息（期初应收款））"},
        {"a table CHECK constraint",
         {writable, "UPDATE sqlite_master SET sql=substr(sql, 1, length(sql)-1) || ', CHECK ([收款金额] > 1e9))' "
                    "WHERE type='table' AND name='收款单'"},
         "定义与本系统不同的对象（table 收款单（CHECK））"},
        {"a generated column under a program column's name",
         {"ALTER TABLE [收款单] DROP COLUMN [备注]", "ALTER TABLE [收款单] ADD COLUMN [备注] TEXT COLLATE NOCASE GENERATED ALWAYS AS ('') VIRTUAL"},
         "定义与本系统不同的对象（table 收款单（备注））"},
        {"the same columns in another order",
         {writable, "UPDATE sqlite_master SET sql=replace(replace(replace(sql, '[日期] TEXT,', '@'), '[单位编号] TEXT COLLATE NOCASE,', "
                    "'[日期] TEXT,'), '@', '[单位编号] TEXT COLLATE NOCASE,') WHERE type='table' AND name='收款单'"},
         "定义与本系统不同的对象（table 收款单（单位编号、日期））"},
        {"a redefined index",
         {"DROP INDEX [员工信息_工号]", "CREATE UNIQUE INDEX [员工信息_工号] ON [员工信息] ([姓名])"}, "定义与本系统不同的对象（index 员工信息_工号）"},
        {"a planted UNIQUE index",
         {"DROP INDEX [客户信息_类别]", "CREATE UNIQUE INDEX [客户信息_类别] ON [客户信息] ([类别])"}, "定义与本系统不同的对象（index 客户信息_类别）"},
        {"a missing index", {"DROP INDEX [收款单_日期]"}, "定义与本系统不同的对象（index 收款单_日期）"},
        {"a UNIQUE index named like SQLite's own",
         {"CREATE UNIQUE INDEX [x] ON [收款单] ([单位编号])", writable,
          "UPDATE sqlite_master SET name='sqlite_autoindex_收款单_1', sql=replace(sql, '[x]', '[sqlite_autoindex_收款单_1]') WHERE name='x'"},
         "本系统不建的对象（index sqlite_autoindex_收款单_1）"},
        {"SQLite's own table redefined",
         {writable, "UPDATE sqlite_master SET sql='CREATE TABLE sqlite_sequence(name,seq CHECK (seq<100))' WHERE name='sqlite_sequence'"},
         "定义与本系统不同的对象（table sqlite_sequence（seq））"},
        {"program tables missing", {"DROP TABLE [收款单]", "DROP TABLE [删除记录]"}, "缺了本系统的表（删除记录、收款单）"},
        {"a month table without a column", {"ALTER TABLE [应收款(2024年03月)] DROP COLUMN [合计金额]"},
         "定义与本系统不同的对象（table 应收款(2024年03月)（合计金额））"},
        {"a generated column on a month table",
         {"ALTER TABLE [结存(2024年03月)] DROP COLUMN [金额]",
          "ALTER TABLE [结存(2024年03月)] ADD COLUMN [金额] DOUBLE GENERATED ALWAYS AS (0) VIRTUAL"},
         "定义与本系统不同的对象（table 结存(2024年03月)（金额））"},
        {"a virtual table under a month table's name",
         {"DROP TABLE [记帐凭证(2024年03月)]", "CREATE VIRTUAL TABLE [记帐凭证(2024年03月)] USING dbstat"},
         "定义与本系统不同的对象（table 记帐凭证(2024年03月)）"},
        {"a month table of no kind the closing makes", {"CREATE TABLE [库存(2024年03月)] ([金额] DOUBLE)"},
         "本系统不建的对象（table 库存(2024年03月)）"},
        // 月表只属于结过帐的月份，四种一起（不然再结那个月时表已存在）
        {"month tables with the closing record emptied", {"DELETE FROM [结帐月份]"},
         "没有结帐的月份的表（应付款(2024年03月)、应收款(2024年03月)、结存(2024年03月)、记帐凭证(2024年03月)）"},
        {"March's four copied as April", copiedToApril,
         "没有结帐的月份的表（应付款(2024年04月)、应收款(2024年04月)、结存(2024年04月)、记帐凭证(2024年04月)）"},
        {"one month table of a month not closed", {monthTable(1, "2024年04月")}, "没有结帐的月份的表（应收款(2024年04月)）"},
        {"a closed month without one of its four", {"DROP TABLE [结存(2024年03月)]"}, "结过帐的月份缺了月表（结存(2024年03月)）"},
    };
    {
        // The braces close this connection before any backup is made. Closing March 2024 gives
        // every later copy its four month tables, which the cases then alter, drop or copy; the
        // inserted row means that one of them is not empty.
        dao::Database db = openMain();
        closing::make_jzb(db, 2024, 3);
        db.execute("INSERT INTO [应收款(2024年03月)] ([客户编号],[应收款]) VALUES ('K1', 12.5)");
    }
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bak);
        backup_database(dbs.mainPath(), bak);
        // The statements must give no output. Otherwise a case whose change had not been applied
        // would go on to test an unaltered backup.
        ASSERT_EQ(fixtures::otherProcess(bak, c.sql), "");
        ui.clear();
        ended.clear();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        const QString said = ui.lastText();
        EXPECT_TRUE(said.startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3343")) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_EQ(ended, QList<int>{0});
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
        EXPECT_FALSE(QFileInfo::exists(aside));
    }
    // 月表照结帐建的样子：照常恢复
    QFile::remove(bak);
    backup_database(dbs.mainPath(), bak);
    // Gives the backup a marker different from the main database's 999. Its month tables are left
    // as they are, so this is the counterpart to the refusals above.
    fixtures::otherProcess(bak, {"UPDATE [后台系统设置] SET [软件编号]='000'"});
    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
}

// 不是本系统的库（补成 3 TB 的稀疏文件、根本不是库）：说它不是本系统的数据库，不说磁盘空间，主库不动
TEST_F(BackupRestoreTest, AFileThatIsNotADatabaseOfThisProgramIsRefusedAsSuch)
{
    const struct {
        const char* name;
        std::function<bool(QFile&)> spoil;
    } cases[] = {
        {"a backup padded to 3 TB", [](QFile& f) { return f.resize(3221226024960); }},
        {"not a database at all", [](QFile& f) { return f.resize(0) && f.write(QByteArray(8192, 'x')) == 8192; }},
    };
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bak);
        backup_database(dbs.mainPath(), bak);
        {
            QFile f(bak);
            // Opening comes first and spoiling runs only if it worked. The braces then close the
            // file, so buffered bytes are on disk before the restore reads it.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && c.spoil(f));
        }
        ui.clear();
        ended.clear();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        const QString said = ui.lastText();
        EXPECT_TRUE(said.startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3343")) << said.toStdString();
        // The padded file has an enormous nominal size, so a restore that compared sizes with free
        // space first would complain about the disk. The check of what the file is has to win.
        EXPECT_TRUE(said.contains("不是本系统的数据库") && !said.contains("磁盘")) << said.toStdString();
        EXPECT_EQ(ended, QList<int>{0});
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
    }
}

// 旧版本的备份（升级补的字段都没有、索引是旧的、没有导入过所以没有 [导入文件记录]）恢复成本版本的库：
// 之后导入、结帐、删除单据都照常。
// 工号有重复时照 /u 那样说没建工号的唯一索引，一个员工也不删
TEST_F(BackupRestoreTest, BackupOfAnOlderVersionIsBroughtUpToThisVersion)
{
    {
        // The main database itself is turned into the older form and then backed up. It stays old
        // until the restore, so the fields found afterwards come from upgrading the restored copy.
        dao::Database db = openMain();
        fixtures::make_older_main(db);
        // The two numbers differ only in case and count as the same number: the query for c1
        // further down finds both rows.
        db.execute("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('c1','甲','x',':'),('C1','乙','x',':')");
    }
    backup_database(dbs.mainPath(), bak);
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    // Two boxes are scripted: yes to the restore, then the message about the repeated number. That
    // message does not stop the restore, which still reports success.
    ui.answer(ui::vbYes).expectBox("ERR:员工信息里有重复的工号：“c1”");
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
    {
        dao::Database db = openMain();
        // Goes through the program's own list of later fields and skips those of other databases,
        // so a field added to that list for the main database is covered here without changing the
        // test.
        for (const schema::LaterField& f : schema::laterFields())
            if (f.database == "main") {
                EXPECT_TRUE(db.fieldExists(f.table, f.field)) << f.table.toStdString() << " " << f.field.toStdString();
            }
        EXPECT_EQ(schema::redefinedObjects(db, "main"), QStringList());
        EXPECT_EQ(db.scalar("SELECT count(*) FROM [员工信息] WHERE [工号]='c1'").toInt(), 2);
    }

    const QString file = platform::joinPath(dbs.dirs().data(), fixtures::qtsjName("001", 1));
    fixtures::write_qtsj(file, 5, {.days = 28});
    ui.answer(ui::vbOK);
    load_qtsj_stock(file);
    EXPECT_TRUE(ui.lastText().contains("\r数据导入成功！")) << ui.lastText().toStdString();
    EXPECT_GT(openMain().scalar("SELECT count(*) FROM [导入文件记录]").toInt(), 0);
    const QString januaryRetail = "SELECT count(*) FROM [零售记录] WHERE [时间] LIKE '2024-01%'";
    // The deletion at the end is judged by this count falling to 0, which would prove nothing if
    // the import had brought no January sales.
    ASSERT_GT(openMain().scalar(januaryRetail).toInt(), 0);

    EXPECT_TRUE(closing::jz_month(2024, 1, false));
    // Joining both columns with a bar lets one value check the month and the year-end flag
    // together.
    EXPECT_EQ(openMain().scalar("SELECT [结帐月份] || '|' || [年结存] FROM [结帐月份]").toString(), "2024年01月|0");
    ui.answer(ui::vbYes).expectBox("删除操作成功！");
    EXPECT_TRUE(closing::back_deldj(int(closing::deldj_kinds().indexOf("零售单")), {}, "2024-01-01", "2024-01-31", fixtures::kStaffNo));
    EXPECT_EQ(openMain().scalar(januaryRetail).toInt(), 0);
}

// 另一个进程里的恢复（KORVI_TEST_RESTORE：备份与数据文件夹，一行一个）：装上结束信号的处理，问“你确认要恢复数据吗？”
// 时说 confirming，收到信号之后才答“是”；其他消息框说出第一行；恢复之后照程序那样真的结束
TEST(RestoreChild, DISABLED_RestoreWhileTheSessionEnds)
{
    // The test is disabled, so an ordinary run passes over it. The parent test starts it by name
    // and hands over the two paths in the variable; anything other than two lines means there is
    // no parent.
    const QStringList paths = qEnvironmentVariable("KORVI_TEST_RESTORE").split('\n');
    if (paths.size() != 2) GTEST_SKIP() << "runs only as the child of a restore test";
    // Has to be in place before the first message is printed, because the parent sends its signal
    // as soon as it reads that. By default SIGTERM and SIGHUP would simply kill the process.
    platform::endOnSignals();
    ui::setResponder([](const ui::Prompt& p) {
        const bool confirming = p.text.startsWith("你确认要恢复数据吗？");
        std::puts(confirming ? "confirming" : qPrintable(p.text.section('\r', 0, 0)));
        // Output to a pipe is buffered. Without the flush the parent would wait for the word while
        // this process waits for the signal.
        std::fflush(stdout);
        while (confirming && !platform::endSignal()) QThread::msleep(5);
        return ui::Answer{confirming ? ui::vbYes : ui::vbOK, {}};
    });
    resume_sjk(paths[0], paths[1]);
}

// 恢复中注销或关机（SIGTERM、SIGHUP）：恢复照样做完，与别处一样以 128 + 信号结束
TEST_F(BackupRestoreTest, RestoreDuringALogoutCompletesAndEndsWithTheSignalsCode)
{
    backup_database(dbs.mainPath(), bak);
    // Each signal gets a complete run in a new child process. The marker is set to 999 at the
    // start of each, since the run before left 000.
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fixtures::otherProcess(dbs.mainPath(), {"UPDATE [后台系统设置] SET [软件编号]='999'"});
        dao::presence::leave(dbs.mainPath());       // 这个进程不算开着主库
        QProcessEnvironment env;
        env.insert("KORVI_TEST_RESTORE", bak + '\n' + g_sjk_lj);
        QProcess child;
        fixtures::startTestChild(child, "RestoreChild.DISABLED_RestoreWhileTheSessionEnds", env, dbs.dirs().program());
        // Passes over everything else the child prints, including the test framework's own lines,
        // and returns only the confirmation word or the result of the restore.
        const auto said = [&child] {
            return testsupport::nextReply(child, [](const QString& line) { return line == "confirming" || line.startsWith("数据恢复"); });
        };
        // The signal may be sent only after this line has arrived: by then the handler is
        // installed and the child is standing at the question.
        ASSERT_EQ(said(), "confirming");
        ::kill(pid_t(child.processId()), signal);
        EXPECT_EQ(said(), "数据恢复成功,系统将自动终止，请重新进入！");
        ASSERT_TRUE(child.waitForFinished(30000));
        // A process killed by the signal would count as crashed. It has to end by itself, with 143
        // for SIGTERM (15) or 129 for SIGHUP (1).
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 128 + signal);
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
        EXPECT_FALSE(QFileInfo::exists(aside));
    }
}

// 另一个进程里的恢复（KORVI_TEST_RESTORE 同上）：每个消息框都答“是”，整段话一行说出（said: …）
TEST(RestoreChild, DISABLED_RestoreSayingEverything)
{
    const QStringList paths = qEnvironmentVariable("KORVI_TEST_RESTORE").split('\n');
    if (paths.size() != 2) GTEST_SKIP() << "runs only as the child of a restore test";
    ui::setResponder([](const ui::Prompt& p) {
        // The parent splits the output at line feeds, so the carriage returns inside a message
        // become spaces and each box stays on one line. The prefix separates these lines from the
        // framework's.
        std::printf("said: %s\n", qPrintable(QString(p.text).replace('\r', ' ')));
        std::fflush(stdout);
        return ui::Answer{ui::vbYes, {}};
    });
    resume_sjk(paths[0], paths[1]);
}

// 谁都能写的数据文件夹里，另一个账号在恢复进行时一直在副本的回滚日志的名字上放 FIFO 或指向 root 的文件（600）的链接：
// 恢复不等在它上面，要么成功，要么说出那个名字上是什么、删除它，从不说完好的备份已损坏；root 的文件原样不动，主库完好
TEST_F(BackupRestoreTest, ANamePlantedAtTheCopysJournalDuringTheRestoreNeitherHangsNorIsCalledDamage)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    // The 20000 rows make the copy larger and the restore longer, which gives the other account
    // more time to occupy the journal's name while the work goes on.
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                       "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    ASSERT_TRUE(backup_database(dbs.mainPath(), bak));
    QTemporaryDir top;
    const fixtures::Victim victim(top.path());
    // The other account needs access to the folder and, with the modes set below, may create names
    // in it. Without that its loop would fail silently and nothing would be planted.
    testsupport::shareWithOtherAccount(g_sjk_lj);
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0777);
    for (const QString& db : {dbs.mainPath(), dbs.sysPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    const QString journal = dao::journalOf(platform::joinPath(g_sjk_lj, "korvi_back.mdb.part"));
    const struct {
        fixtures::Plant plant;
        QString make;
    } cases[] = {
        {fixtures::Plant::Fifo, "mkfifo -m 666 \"$j\""},
        {fixtures::Plant::Symlink, "ln -s '" + victim.path + "' \"$j\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fixtures::nameOf(c.plant));
        // The loop puts the name back whenever it disappears. The -L test is needed beside -e,
        // which follows links and is false when the target cannot be reached. Errors are discarded
        // because the restore may take the name at the same moment.
        QProcess planter;
        testsupport::startAs(testsupport::Account::Other, planter, "/bin/sh",
                             {"-c", QString("j='%1'; while :; do [ -e \"$j\" ] || [ -L \"$j\" ] || %2 2>/dev/null; done").arg(journal, c.make)},
                             top.path());
        ASSERT_TRUE(planter.waitForStarted());
        // Whether the planted name gets in the way depends on timing, so each kind is tried four
        // times, and either outcome is accepted under the conditions below.
        for (int run = 0; run < 4; ++run) {
            fixtures::otherProcess(dbs.mainPath(), {"UPDATE [后台系统设置] SET [软件编号]='999'"});
            dao::presence::leave(dbs.mainPath());
            QProcessEnvironment env;
            env.insert("KORVI_TEST_RESTORE", bak + '\n' + g_sjk_lj);
            QProcess child;
            fixtures::startTestChild(child, "RestoreChild.DISABLED_RestoreSayingEverything", env, dbs.dirs().program());
            const bool finished = child.waitForFinished(60000);
            // A hanging child is killed before the assertion, which leaves the test at once.
            if (!finished) child.kill();
            ASSERT_TRUE(finished) << "the restore hangs";
            QStringList said;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (line.startsWith("said: ")) said << QString::fromUtf8(line.mid(6));
            // At least the question and the result must have been said; the last line is taken as
            // the result.
            ASSERT_GE(said.size(), 2);
            const QString outcome = said.last();
            if (!outcome.startsWith("数据恢复成功")) {
                EXPECT_TRUE(outcome.contains("'" + journal + "'") && outcome.contains("一点也不会少")) << outcome.toStdString();
            }
            EXPECT_FALSE(outcome.contains("已损坏")) << outcome.toStdString();
            EXPECT_FALSE(outcome.contains(victim.path)) << outcome.toStdString();
            fixtures::expectIntact(dbs.mainPath());
            // The marker has to agree with the message: 000 only when success was reported, and
            // 999 after a reported failure.
            EXPECT_EQ(softwareNumber(dbs.mainPath()), outcome.startsWith("数据恢复成功") ? "000" : "999");
        }
        // The loop must have stopped before the journal's name is removed below, or it would plant
        // the name again and disturb the next case.
        planter.kill();
        planter.waitForFinished();
        victim.expectUntouched(c.plant);
        QFile::remove(journal);
    }
}

TEST_F(BackupRestoreTest, NoBackupInTheFolderOrCancelChangesNothing)
{
    EXPECT_FALSE(resume_sjk(QString(), g_sjk_lj));
    EXPECT_FALSE(resume_sjk(platform::joinPath(folder, "x.bak"), g_sjk_lj));
    // Two calls and one message: one of the two refusals says nothing. Neither gets as far as
    // asking for confirmation.
    EXPECT_EQ(ui.texts(), QStringList{"恢复路径未输入，操作失败！"});
    backup_database(dbs.mainPath(), bak);
    ui.answer(ui::vbNo);
    EXPECT_FALSE(resume_sjk(bak, g_sjk_lj));
    EXPECT_TRUE(ended.isEmpty());
}

// 数据文件夹在一个小的文件系统上：留下的副本占着的空间腾出来之后才够放备份
TEST_F(BackupRestoreTest, ALeftoverOfAKilledRestoreDoesNotBlockTheNextOneOnANearlyFullDisk)
{
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                       "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    backup_database(dbs.mainPath(), bak);
    // Comes after the backup and before the copy into the small file system, so the main database
    // there holds 999 and a completed restore can be recognised by 000.
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    const qint64 size = QFileInfo(bak).size(), page = 4096;
    // Rounds up to whole pages, as files take up space on the file system: 5000 bytes become 2
    // pages, or 8192.
    const auto pages = [&](qint64 bytes) { return (bytes + page - 1) / page * page; };

    QTemporaryDir small;
    const QString data = small.path();
    // 主库与留下的副本、日志之外只剩半个备份的空间
    const qint64 room = pages(QFileInfo(dbs.mainPath()).size()) + pages(size) + page + pages(size / 2);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(room), "tmpfs", data}) != 0)
        GTEST_SKIP() << "cannot mount a small filesystem here";
    // Declared after the temporary folder and therefore destroyed before it, so the mount is gone
    // when the folder is deleted. This also holds when an assertion leaves the test early.
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute("umount", {"-l", at}); }
    } unmount{data};
    const QString main = platform::joinPath(data, "korvi_back.mdb");
    ASSERT_TRUE(QFile::copy(dbs.mainPath(), main));
    ASSERT_TRUE(QFile::copy(bak, main + ".part"));
    {
        // One page of filler, not a valid SQLite journal. It takes up space, and it lies on the
        // name that belongs to the journal of the next copy.
        QFile journal(main + ".part-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(int(page), '\x01'));
    }
    // Confirms that the disk is really too full at the start; with more room the test would pass
    // even if the leftovers were never removed.
    ASSERT_LT(QStorageInfo(data).bytesAvailable(), size);

    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(bak, data));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(softwareNumber(main), "000");
    // Only the database itself may remain, so the old copy, its journal and the aside file all
    // have to be gone.
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{"korvi_back.mdb"});
}

} // namespace
