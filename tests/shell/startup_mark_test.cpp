// 运行记号与启动的失败：记号被换成 FIFO、符号链接、文件夹、大空洞文件时（另一个账号启动）不跟、不等，算没有正常结束；
// 运行中主库报损坏时记号留着；启动时缓存列表读到坏页走整理的路；整个检查、修复时第二个启动说正在检查、修复；启动失败时按次序结束
#include "data/dbfile/dbbackup.h"
#include "data/lists_kh.h"
#include "fixtures/damaged_page.h"
#include "fixtures/realscreen.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "shell/damagemark.h"
#include "shell/frmcheckdb.h"
#include "shell/frmmain.h"
#include "shell/runmark.h"
#include "shell/restoreoffer.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "startup_instance.h"
#include "support/childreply.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QThread>
#include <QWindow>
#include <csignal>
#include <set>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using shelltest::bytesOf;
using startuptest::startInstance;
using startuptest::tryInstance;
using testsupport::Account;
using StartupMarkTest = shelltest::ShellTest;

// 文件系统里那个名字本身（不跟链接）的种类，没有时为 0
mode_t kindOf(const QString& path)
{
    struct stat st;
    // lstat describes the link itself and S_IFMT keeps only the type bits, so a symlink reports
    // S_IFLNK even when its target is missing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

void removeEntry(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // unlink refuses a directory, so rmdir is tried next; that removes only an empty one. When
    // nothing has the name both calls fail quietly, which lets the tests call this before every
    // case.
    if (::unlink(native.constData()) != 0) ::rmdir(native.constData());
}

// 另一个账号像启动一样打开（上次没有正常结束时整个检查），正常结束；给出它说的（消息在前）
QStringList openAsOtherAccount()
{
    QProcess p;
    QStringList said{startInstance(p, "open", Account::Other)};
    // When the first reply is a message box, the start line still has to be awaited. The result
    // therefore has one entry for a silent start and two for a start with a message, and back() is
    // the start line in both cases.
    if (said.front().startsWith(startuptest::kSaid))
        said << testsupport::nextReply(p, [](const QString& l) { return l.startsWith("started"); });
    EXPECT_TRUE(p.waitForFinished(30000)) << "the start hangs";
    EXPECT_EQ(p.exitCode(), 0);
    return said;
}

// 上次正常结束（记号空着），启动时不读的 [库存动态表] 当中坏了一页
void damageStockJournalAfterACleanEnd()
{
    // Three thousand rows spread the table over many pages, so there is a leaf in the middle to
    // damage, away from the first and last pages.
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                       "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    fixtures::damage_middle_leaf("库存动态表");
    // An empty mark means a normal end. It is emptied after the damage is done, so the next start
    // has no hint from the mark that anything is wrong.
    QFile(runmark::path()).resize(0);
}

TEST_F(StartupMarkTest, MarkThatIsNoRegularFileCountsAsAnUncleanEndAndIsNeverFollowed)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    // The second account must be able to write both databases; otherwise its start would fail for
    // a reason that has nothing to do with the mark.
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    const QString program = dbs.dirs().program();
    const QString mark = platform::joinPath(program, "korviback_session.mark");
    const QString spare = platform::joinPath(program, "korviback_session.spare.mark");
    QTemporaryDir outside;                                   // 第一个账号的文件，与别的账号能写的文件夹
    const QString victim = outside.filePath("books.txt"), planted = outside.filePath("planted");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first account's own file");
    }
    ::chmod(QFile::encodeName(outside.path()).constData(), 0777);
    const auto link = [](const QString& to) {
        // The target is captured by value because the returned function outlives this call; it
        // receives the place of the link later, when the case is made.
        return [to](const QString& at) { return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0; };
    };
    enum After { Replaced, CheckedOnce, CheckedEveryStart };   // 换成普通的记号；旁边的记号记下；换不掉也记不下
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        bool sharedFolder;        // 程序文件夹别的账号也能写（能换掉记号）
        After after;
    } cases[] = {
        {"FIFO", [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0666) == 0; }, true, Replaced},
        {"FIFO in a folder the account cannot write", [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0666) == 0; }, false, CheckedEveryStart},
        {"symlink to the first account's file", link(victim), true, Replaced},
        {"symlink in a folder the account cannot write", link(victim), false, CheckedEveryStart},
        {"dangling symlink", link(planted), true, Replaced},
        {"directory", [](const QString& at) { return QDir().mkdir(at); }, true, CheckedOnce},
        {"64 GB sparse file",
         [](const QString& at) {
             QFile f(at);
             // Resizing an empty file gives it a length of 64 GB without writing data, so the case
             // costs almost no disk space, yet code that read the whole mark would hang or run out
             // of memory. The 0666 mode lets the other account open it.
             return f.open(QIODevice::WriteOnly) && f.resize(64LL << 30) && ::fchmod(f.handle(), 0666) == 0;
         },
         true, Replaced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeEntry(mark);
        removeEntry(spare);
        ::chmod(QFile::encodeName(program).constData(), c.sharedFolder ? 0777 : 0755);
        ASSERT_TRUE(c.make(mark));
        // The kind is noted before the start, so that the cases where the entry cannot be replaced
        // can show it was left as it was.
        const mode_t kind = kindOf(mark);

        const QStringList first = openAsOtherAccount();
        EXPECT_EQ(first.back(), "started after an unclean end");
        EXPECT_EQ(bytesOf(victim), "first account's own file");
        // The dangling link points here. Opening the mark for writing through the link would have
        // created this file, just as it would have changed the victim file in the cases above.
        EXPECT_FALSE(QFileInfo::exists(planted));
        if (c.after == Replaced) {
            EXPECT_EQ(first.size(), 1) << first.join('\n').toStdString();
            EXPECT_EQ(kindOf(mark), mode_t(S_IFREG));
            EXPECT_EQ(QFileInfo(mark).size(), 0);      // 整个检查过，正常结束时清空
            // The second start finds the ordinary empty mark the first one left, so it neither
            // checks nor shows a message.
            EXPECT_EQ(openAsOtherAccount(), QStringList{"started"});
            continue;
        }
        // 说出占着位置的路径，请删除它
        ASSERT_EQ(first.size(), 2);
        EXPECT_TRUE(first.front().contains(mark) && first.front().contains("请删除它")) << first.front().toStdString();
        EXPECT_EQ(kindOf(mark), kind);
        const QStringList second = openAsOtherAccount();
        if (c.after == CheckedOnce) {
            EXPECT_TRUE(first.front().contains(spare)) << first.front().toStdString();
            EXPECT_EQ(second, QStringList{"started"});          // 不再检查，也不再说
        } else {
            EXPECT_TRUE(first.front().contains("每次启动都要检查")) << first.front().toStdString();
            // Neither the mark nor a spare could be written in this folder, so nothing was
            // remembered and the next start repeats the same message and the same unclean end.
            EXPECT_EQ(second, first);
        }
    }
    removeEntry(mark);
    removeEntry(spare);
    ::chmod(QFile::encodeName(program).constData(), 0755);
}

TEST_F(StartupMarkTest, FailedStartEndsInOrderReleasingTheLockAndKeepingAPendingCheck)
{
    const QString mark = runmark::path();
    shelltest::putBytes(mark, runmark::kRunning);          // 上一次被杀掉了
    QProcess start;
    // The child writes a carriage return as the two characters \r, hence the escaped backslash in
    // the expected text.
    EXPECT_EQ(startInstance(start, "fail-start", Account::Same), startuptest::kSaid + "ERR:std::bad_alloc\\rerr.numer:51");
    ASSERT_TRUE(start.waitForFinished(20000)) << "the failed start stays without a window";
    // NormalExit with code 1 separates an orderly end after the exception from a crash, which
    // would also stop the process but skip the cleanup tested below.
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 1);
    EXPECT_EQ(bytesOf(mark), runmark::kRunning);           // 还没整个检查过
    EXPECT_EQ(tryInstance(Account::Same), "started");      // 锁放开了
}

// 整个检查时说在检查，修复时说在修复
TEST_F(StartupMarkTest, SecondStartDuringTheWholeFileCheckOrTheRepairSaysWhichIsRunning)
{
    // This process holds the lock itself, so the child is refused; the mark written in the loop is
    // then the only thing that tells the child which work is going on.
    ASSERT_TRUE(single_instance());
    for (const auto& [mark, says, notSays] : {std::tuple{runmark::kChecking, "正在检查数据库", "修复"},
                                               std::tuple{runmark::kRepairing, "正在修复数据库", "检查"}}) {
        SCOPED_TRACE(mark.constData());
        runmark::write(mark);
        QProcess second;
        EXPECT_EQ(startInstance(second, "try", Account::Same), "refused");
        const QString told = testsupport::nextReply(second, [](const QString& l) { return l.startsWith(startuptest::kSaid); });
        EXPECT_TRUE(told.contains(QString::fromUtf8(says))) << told.toStdString();
        EXPECT_FALSE(told.contains(QString::fromUtf8(notSays))) << told.toStdString();
        second.waitForFinished();
    }
    // Leaves the mark as a running program would have it, so the state of the last loop pass, a
    // repair under way, does not linger.
    runmark::write(runmark::kRunning);
}

// 上次正常结束，运行中读到主库坏了的一页：消息说数据整理与恢复，正常结束后记号还在，下一次启动整个检查
TEST_F(StartupMarkTest, DamageMetDuringARunIsRememberedByTheNextStart)
{
    damageStockJournalAfterACleanEnd();
    QProcess run;
    const QString said = startInstance(run, "read-damaged", Account::Same);
    for (const char* part : {"ERR:", "err.numer:3049", "数据整理", "恢复"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << " in " << said.toStdString();
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kDamaged);   // 正常结束了，记下的是遇到了损坏

    // The test process now plays the next start: it takes the lock first and then judges the mark,
    // the order used throughout these tests.
    ASSERT_TRUE(single_instance());
    EXPECT_FALSE(last_session_ended_cleanly());
}

// “备份并退出”的备份查出主库坏了：说坏了，留下损坏记号；下一次启动（运行记号说正常结束也一样）整个检查并修复
TEST_F(StartupMarkTest, DamageTheExitBackupFoundIsRepairedAtTheNextStart)
{
    damageStockJournalAfterACleanEnd();
    QProcess run;
    const QString said = startInstance(run, "exit-backup", Account::Same);
    for (const char* part : {"已损坏", "备份没有进行", "数据整理"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << " in " << said.toStdString();
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(damagemark::found(g_sjk_lj));

    // With the run mark emptied, only the damage mark in the data folder can cause the whole
    // check, so a repair here proves that this mark alone is enough.
    QFile(runmark::path()).resize(0);
    // This process opened the main database while preparing the data. Its presence is withdrawn so
    // that it does not count as another user during the repair.
    dao::presence::leave(mainDbPath());
    EXPECT_TRUE(test_open_main(false));
    // Exactly one renamed copy shows that the damaged file was kept and that the repair ran once.
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files).size(), 1);
    EXPECT_NO_THROW(check_integrity(mainDbPath()));
    EXPECT_FALSE(damagemark::found(g_sjk_lj));
}

// 菜单的整理数据修复了坏了的一页：修复后的库检查过，正常结束后记号是空的，下一次启动不再整个检查（同启动时的修复）
TEST_F(StartupMarkTest, RepairFromTheMenuLeavesNoMarkForAWholeCheckAtTheNextStart)
{
    damageStockJournalAfterACleanEnd();
    dao::presence::leave(mainDbPath());     // 整理的是子进程：本进程这时不算开着本系统
    QProcess run;
    QStringList said{startInstance(run, "repair-menu", Account::Same)};
    // The first reply is the prompt to back up first; the replies after it are read until the one
    // that reports lost rows, so other messages in between do not matter.
    said << testsupport::nextReply(run, [](const QString& l) { return l.contains("库存动态表：丢失"); });
    run.waitForFinished(30000);
    EXPECT_EQ(run.state(), QProcess::NotRunning);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(said.front().contains("在整理数据库之前请先备份")) << said.join('\n').toStdString();
    EXPECT_TRUE(said.back().contains("库存动态表：丢失")) << said.join('\n').toStdString();
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files).size(), 1);
    EXPECT_EQ(bytesOf(runmark::path()), QByteArray());

    ASSERT_TRUE(single_instance());
    EXPECT_TRUE(last_session_ended_cleanly());
}

// 检查的窗口上的原因，按记号上写的：每种记号一个原因
TEST(StartupCheckReason, EachKindOfMarkGivesItsReason)
{
    testsupport::TempFolders dirs;
    // Each case builds its own mark, opens it and compares the reason text. Unknown words and a
    // replaced FIFO give the same reason as a killed run, so a mark that cannot be understood
    // still leads to a check.
    const QString mark = runmark::path();
    const struct {
        const char* name;
        std::function<void()> make;
        bool clean;
        const char* reason;
    } cases[] = {
        {"empty: ended normally", [&] { QFile(mark).resize(0); }, true, ""},
        {"running: killed, crashed or power cut", [&] { shelltest::putBytes(mark, runmark::kRunning); }, false, "没有正常结束（被结束、死机或断电）"},
        {"checking: the check at the last start did not finish", [&] { shelltest::putBytes(mark, runmark::kChecking); }, false, "没有检查完"},
        {"repairing: the repair at the last start did not finish", [&] { shelltest::putBytes(mark, runmark::kRepairing); }, false, "修复没有做完"},
        {"damaged: ended normally after meeting damage", [&] { shelltest::putBytes(mark, runmark::kDamaged); }, false, "正常结束了，但运行中发现数据库已损坏"},
        {"unrepaired: the start declined the backup or could not restore it", [&] { shelltest::putBytes(mark, runmark::kUnrepaired); }, false, "没有修复成，也没有用备份恢复"},
        {"repair-inuse: another workstation had the database", [&] { shelltest::putBytes(mark, runmark::kRepairInUse); }, false, "其他电脑正在使用数据库，没能修复"},
        {"repair-diskfull: the disk was full", [&] { shelltest::putBytes(mark, runmark::kRepairDiskFull); }, false, "磁盘空间不够，没能修复"},
        {"repair-noaccess: the data folder was not writable", [&] { shelltest::putBytes(mark, runmark::kRepairNoAccess); }, false, "不能写入数据文件夹，没能修复"},
        {"repair-nostaff: no one may set up the repaired file", [&] { shelltest::putBytes(mark, runmark::kRepairNoStaff); }, false, "没有能设置本系统的员工"},
        {"unknown words", [&] { shelltest::putBytes(mark, "x"); }, false, "没有正常结束（被结束、死机或断电）"},
        {"a FIFO, replaced", [&] { ::mkfifo(QFile::encodeName(mark).constData(), 0666); }, false, "没有正常结束（被结束、死机或断电）"},
        {"a directory that is never removed", [&] { QDir().mkdir(mark); }, false, "korviback_session.mark' 不是本系统能用的文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeEntry(mark);
        // A spare mark left by an earlier case would be considered as well and could change the
        // result, so both places are cleared before each case.
        QFile::remove(runmark::sparePath());
        c.make();
        // Opening returns what the last run left and at the same time records the new run, which
        // is why peek() below reports kRunning whatever the case started with.
        const runmark::Found found = runmark::open();
        EXPECT_EQ(found.cleanEnd(), c.clean);
        if (!c.clean) {
            EXPECT_TRUE(whole_check_reason(found).contains(QString::fromUtf8(c.reason))) << whole_check_reason(found).toStdString();
        }
        // The message about a blocked place is present exactly when a blocked path was found: in
        // the directory case, and not in the cases that open normally.
        EXPECT_EQ(blocked_mark_message(found).isEmpty(), found.blocked.isEmpty());
        // Even with a directory in the way the run is recorded somewhere, so kept holds in all
        // these cases.
        EXPECT_TRUE(found.kept);
        EXPECT_EQ(runmark::peek(), runmark::kRunning);
    }
    removeEntry(mark);
}

// 检查的窗口显示原因，进度条在检查中一点点走（记下窗口得到的每个值）
TEST_F(StartupMarkTest, CheckWindowShowsItsReasonAndItsBarMovesThroughTheCheck)
{
    // A hundred thousand rows make the check long enough for the bar to pass through many separate
    // values.
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<100000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    shelltest::putBytes(runmark::path(), runmark::kDamaged);
    ASSERT_TRUE(single_instance());
    ASSERT_FALSE(last_session_ended_cleanly());
    QString reason;
    std::set<int> values;
    QTimer probe;
    // The window exists only while test_open_main runs, so a timer looks for it from inside the
    // event loop. Once reason is filled the window is skipped, which keeps valueChanged from being
    // connected a second time.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "frmcheckdb" || !reason.isEmpty()) continue;
            reason = w->findChild<QLabel*>("lblreason")->text();
            QObject::connect(w->findChild<QProgressBar*>("pbcheck"), &QProgressBar::valueChanged, [&](int v) { values.insert(v); });
        }
    });
    probe.start(0);
    EXPECT_TRUE(test_open_main(true));
    probe.stop();
    EXPECT_TRUE(reason.contains("运行中发现数据库已损坏")) << reason.toStdString();
    // The set holds distinct values, and the range strictly between 50 and 100 has 49 of them.
    // Asking for 20 proves steady movement without depending on every single step being shown.
    const auto during = std::count_if(values.begin(), values.end(), [](int v) { return v > 50 && v < 100; });
    EXPECT_GE(during, 20) << "values during SQLite's check: " << during;
    EXPECT_TRUE(values.contains(100));
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kRunning);
}

// 数据文件夹里的损坏记号（别的账号、别的电脑查出了损坏）：上次正常结束的启动也整个检查，检查的窗口说是因为它；什么也没
// 查出时去掉它，之后的启动不再检查。别的账号的启动在共用的文件夹（粘滞位）里删不掉这个账号留下的记号：清空它，也算去掉了
TEST_F(StartupMarkTest, TheDamageMarkMakesEachStartCheckUntilACheckFindsNothing)
{
    const QString mark = damagemark::path(g_sjk_lj);
    // Opens the main database as after a normal end and returns the reason seen in a visible check
    // window. An empty result means no such window was seen, which is how the second call below
    // shows that no check took place.
    const auto checkReason = [&] {
        QString reason;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmcheckdb" && w->isVisible()) reason = w->findChild<QLabel*>("lblreason")->text();
        });
        probe.start(0);
        EXPECT_TRUE(test_open_main(false));
        return reason;
    };
    ASSERT_TRUE(damagemark::leave(g_sjk_lj));
    EXPECT_EQ(checkReason(), damagemark::reason());
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(mark));
    EXPECT_EQ(checkReason(), "");

    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    for (const QString& file : {sysDbPath(), mainDbPath(), runmark::path()}) ::chmod(QFile::encodeName(file).constData(), 0666);
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777);
    // The run mark is emptied again so that the other account's start has only the damage mark as
    // a reason to check; its reply is then the plain "started".
    QFile(runmark::path()).resize(0);
    dao::presence::leave(mainDbPath());
    ASSERT_TRUE(damagemark::leave(g_sjk_lj));
    EXPECT_EQ(openAsOtherAccount(), QStringList{"started"});
    EXPECT_EQ(QFileInfo(mark).size(), 0);
    // An emptied mark counts as no mark, so found() must look at the content and not only at
    // whether the file exists.
    EXPECT_FALSE(damagemark::found(g_sjk_lj));
}

// 运行记号带着系统数据库的写权限：不能写系统数据库的账号写不了第一个账号的记号（644）。它照记号说的（上次没有正常结束）
// 整个检查，不动那个记号，自己的运行记在旁边的记号上：它自己没有正常结束时，它的下一次启动也看得出
TEST_F(StartupMarkTest, AnAccountThatMayOnlyReadTheMarkGoesByItAndKeepsItsOwnRunBesideIt)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    ::chmod(QFile::encodeName(mainDbPath()).constData(), 0666);
    ::chmod(QFile::encodeName(sysDbPath()).constData(), 0644);
    // The folder is shared so that the other account can create its own spare mark there, although
    // it may not write the system database or the existing mark.
    testsupport::shareWithOtherAccount(dbs.dirs().program());
    const QString spare = runmark::sparePath();
    shelltest::putBytes(runmark::path(), runmark::kRunning);        // 第一个账号被杀掉
    ::chmod(QFile::encodeName(runmark::path()).constData(), 0644);

    EXPECT_EQ(openAsOtherAccount(), QStringList{"started after an unclean end"});
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kRunning);
    ASSERT_TRUE(QFileInfo::exists(spare));
    // The owner proves that the spare was created by the other account, and its size of zero that
    // this account's own run ended normally.
    EXPECT_EQ(QFileInfo(spare).ownerId(), other->uid);
    EXPECT_EQ(QFileInfo(spare).size(), 0);

    QFile(runmark::path()).resize(0);       // 第一个账号检查过、正常结束了
    shelltest::putBytes(spare, runmark::kRunning);                 // 这个账号被杀掉
    // Now the main mark is empty and only the spare says a run was cut off, so the unclean end can
    // come only from the spare. This start ends normally and empties it, and the next one reports
    // no unclean end.
    EXPECT_EQ(openAsOtherAccount(), QStringList{"started after an unclean end"});
    EXPECT_EQ(openAsOtherAccount(), QStringList{"started"});
}

// 整个检查大的主库时收到 SIGTERM：打断检查，按次序结束（128 + 15），记号留着（下次再检查），锁放开
TEST_F(StartupMarkTest, EndSignalDuringTheCheckEndsInOrderAtOnceKeepingTheMark)
{
    // With one and a half million rows the check should still be running when the signal arrives;
    // on a small table it could finish first and the child would say "checked".
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1500000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    shelltest::putBytes(runmark::path(), runmark::kRunning);
    QProcess check;
    ASSERT_EQ(startInstance(check, "check", Account::Same), "started");
    while (bytesOf(runmark::path()) != runmark::kChecking && check.state() == QProcess::Running) QThread::usleep(500);
    // The signal is sent only after the mark has turned to kChecking; sent earlier, it could hit
    // the start before the check and test something else.
    ASSERT_EQ(::kill(pid_t(check.processId()), SIGTERM), 0);
    EXPECT_EQ(testsupport::nextReply(check, [](const QString& l) { return l.startsWith("check"); }), "check stopped");
    ASSERT_TRUE(check.waitForFinished(20000));
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    // 128 + 15 gives 143, the usual shell convention for a process ended by SIGTERM, while
    // NormalExit above shows that the process returned this code itself and was not killed.
    EXPECT_EQ(check.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kChecking);
    EXPECT_EQ(tryInstance(Account::Same), "started");
}

// 上次正常结束，启动只查头尾；客户表当中坏了一页：缓存列表读不全，不带着半个列表进入，走整理的路：
// 修复说丢了几个客户，坏库改名留着，载入修复后的整个列表进入
TEST_F(StartupMarkTest, DamagedCustomerPageAtTheStartIsRepairedBeforeTheListIsLoaded)
{
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
             "INSERT INTO [客户信息]([客户],[客户编号]) SELECT '客户'||i, 'KH'||i FROM n");
    // The bytes of the damaged file are kept so that the renamed copy can be compared with them
    // after the repair.
    const QByteArray damaged = fixtures::damage_middle_leaf("客户信息");
    QFile(runmark::path()).resize(0);
    // The login dialog appears in the middle of MDIForm_Load, so its answer has to be queued
    // before the load starts.
    ui.answerModal([](QWidget* w) {
        testsupport::setText(w, "txtgh", "ADMIN");
        testsupport::setText(w, "txtmm", "admin");
        testsupport::click(w, "cmdok");
        return 1;
    });
    frmmain main;
    EXPECT_TRUE(main.MDIForm_Load({}));
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_EQ(ui.texts().filter("客户信息：丢失").size(), 1) << ui.texts().join("\n").toStdString();
    const qint64 customers = openMain().scalar("SELECT count(*) FROM [客户信息]").toLong();
    EXPECT_LT(customers, 3000);
    // The lost page makes the count smaller than 3000, and the list must have as many entries as
    // the repaired table. A list loaded in part before the damage was met would not match.
    EXPECT_EQ(g_khxx.count(), customers);
    const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // The kept file equals the damaged one byte for byte, so the repair worked on a new file and
    // did not write into the old one.
    EXPECT_EQ(bytesOf(g_sjk_lj + "/" + kept[0]), damaged);
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kRunning);
}

// 真的屏幕上：整个检查时检查的窗口显示出来（说明原因，进度在走），检查完关掉。
// KORVI_TEST_MARK（running、checking、damaged、directory）是启动时的记号，截图看各个原因
TEST_F(StartupMarkTest, DISABLED_CheckWindowOnTheScreen)
{
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000000) "
               "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    const QByteArray mark = qEnvironmentVariableIsEmpty("KORVI_TEST_MARK") ? runmark::kRunning : qgetenv("KORVI_TEST_MARK");
    if (mark == "directory") QDir().mkdir(runmark::path());
    else shelltest::putBytes(runmark::path(), mark);
    ASSERT_TRUE(single_instance());
    // A default Found gives the reason for a run that was cut off, so it is compared only when the
    // mark is kRunning; the other marks have their own reasons.
    const QString reason = whole_check_reason(runmark::Found{});
    bool seen = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // isVisible is already true before anything appears on the screen. isExposed is needed
            // as well, so that a window that was never really shown does not count as seen.
            if (w->objectName() != "frmcheckdb" || !w->isVisible() || !w->windowHandle()->isExposed()) continue;
            EXPECT_EQ(w->windowTitle(), "正在检查数据库…");
            if (mark == runmark::kRunning) {
                EXPECT_EQ(w->findChild<QLabel*>("lblreason")->text(), reason);
            }
            const int value = w->findChild<QProgressBar*>("pbcheck")->value();
            if (value <= 50 || value == 100) continue;          // 检查中（读完文件之后）
            if (!seen && !qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT"))
                w->screen()->grabWindow(0).save(qEnvironmentVariable("KORVI_TEST_SHOT"));
            seen = true;
        }
    });
    probe.start(20);
    // The whole check is asked for only when the mark does not tell of a normal end, the same
    // decision a start makes.
    EXPECT_TRUE(test_open_main(!last_session_ended_cleanly()));
    probe.stop();
    EXPECT_TRUE(seen) << "no painted check window with progress during the check";
    if (mark == "directory") ::rmdir(QFile::encodeName(runmark::path()).constData());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "frmcheckdb" && w->isVisible());
}

TEST(StartupCheckWindow, ShownWhileTheWholeFileIsCheckedOnARealScreen)
{
    // The DISABLED_ test above is not run by default because it needs a real screen. It is started
    // from here by its full name, so renaming it means changing the string below too; without what
    // the screen needs, the test is skipped.
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    screen.expectPasses("StartupMarkTest.DISABLED_CheckWindowOnTheScreen");
}

} // namespace
