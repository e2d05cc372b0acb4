// 几台工作站共用一个数据文件夹：三个进程一轮轮同时做先读后写的保存，哪次也不被拒绝，合计不差；
// 两个文件一起提交时进程在提交的任意一步被杀（SIGKILL），两个文件要么都提交了、要么都没有——
// 不经引擎直接用 SQLite 打开它们时也这样。子进程是这个测试程序自己的模式。
#include "platform/dao/convention.h"
#include "fixtures/wrappingvfs.h"
#include "support/childreply.h"
#include "support/tempfolder.h"
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace dao;

namespace {

const char* kSaverFile = "DAO_SAVER_FILE";      // 子进程：在这个文件里做保存
const char* kPairFiles = "DAO_PAIR_FILES";      // 子进程：一起写的两个文件，以 | 分隔
// Steps count from 1, so an unset or zero value never matches and the process is not killed.
const char* kKillStep = "DAO_KILL_STEP";        // 子进程：SQLite 同步或删除文件的第几步时自杀

// Starts this same executable as one chosen test mode, with the mode's settings passed through
// environment variables. Output and errors share one channel, so a child's failure text can be
// read next to its replies. The call does not wait for the child to be running; the caller owns
// the process and has to wait for it.
std::unique_ptr<QProcess> startChild(const char* test, const QString& name, const QString& value,
                                     const QString& name2 = {}, const QString& value2 = {})
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(name, value);
    if (!name2.isEmpty()) env.insert(name2, value2);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    // Both arguments are needed: the filter picks the one mode, and without the second gtest would
    // leave a DISABLED_ test out and exit as a success.
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    return child;
}

// 不经引擎、直接用 SQLite 打开（它按文件旁的日志收拾），给出完整性检查与各行
QString seenBySqlite(const QString& path)
{
    sqlite3* db = nullptr;
    QString out;
    // Without the CREATE flag a missing file is an error and not a new empty database. Write
    // access is needed because SQLite may have to roll back a leftover journal before it can read.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        for (const char* sql : {"PRAGMA integrity_check", "SELECT v FROM t ORDER BY rowid"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            // Each value is followed by a space, so a sound file holding 1 and 2 gives "ok 1 2 ".
            // A file that cannot be opened gives an empty string, which fails the caller's check
            // for "ok ".
            while (sqlite3_step(st) == SQLITE_ROW)
                out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ' ';
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return out;
}

struct Workstations : ::testing::Test {
    testsupport::TempFolders dirs;

    // 文件放在中文名的文件夹里：日志里记的超级日志路径不全是 ASCII
    QString create(const QString& name, const QString& schema)
    {
        QDir(dirs.data()).mkpath(QStringLiteral("数据"));
        const QString path = dirs.data() + QStringLiteral("/数据/") + name;
        DBEngine().createDatabase(path).execute(schema);
        return path;
    }
};

// 子进程的模式：由下面的测试启动，单独运行时什么也不做。标准输入每来一行做一次保存，做完说 saved
TEST(Workstation, DISABLED_SavesReadingBeforeWriting)
{
    if (qEnvironmentVariableIsEmpty(kSaverFile)) GTEST_SKIP();
    const QString file = qEnvironmentVariable(kSaverFile);
    // Output to a pipe is buffered, so each reply has to be flushed or the parent would wait for
    // it in vain.
    std::puts("ready");
    std::fflush(stdout);
    // The loop ends when the parent closes its end of the pipe. "save\n" fits the buffer; a line
    // over 15 characters would arrive in pieces and count as several saves.
    for (char line[16]; std::fgets(line, sizeof line, stdin);) {
        // 被拒绝时显示的“网络忙”消息没人回答，这个子进程就此失败
        ASSERT_TRUE(guarded(Writes, [&] {
            Database db = DBEngine().openDatabase(file);
            // The new total is worked out here and not in SQL, so two processes that read the same
            // number would write the same result and one save would vanish from the sum.
            const long long total = db.scalar("SELECT [合计] FROM [合计] WHERE id=1").toLong();
            db.execute("INSERT INTO [保存]([进程]) VALUES (?)", {qint64(QCoreApplication::applicationPid())});
            db.execute("UPDATE [合计] SET [合计]=? WHERE id=1", {total + 1});
        }));
        std::puts("saved");
        std::fflush(stdout);
    }
}

TEST(Workstation, DISABLED_SavesTwoFilesUntilKilled)
{
    if (qEnvironmentVariableIsEmpty(kPairFiles)) GTEST_SKIP();
    const QStringList files = qEnvironmentVariable(kPairFiles).split('|');
    // 数同步与删除文件的步数，到第几步时自杀
    const int killAt = qEnvironmentVariableIntValue(kKillStep);
    int steps = 0;
    // Set up before the first database is opened, so that its steps are counted too. SIGKILL
    // cannot be caught: no destructor runs and no buffer is flushed.
    fixtures::WrappingVfs killing({}, [&] {
        if (++steps == killAt) std::raise(SIGKILL);
    });
    // The 1000 is only an upper bound. If the kill step never came, the child would end normally
    // and the parent's CrashExit check would fail.
    for (int i = 1; i <= 1000; ++i)
        ASSERT_TRUE(guarded(Writes, [&] {
            // Both inserts stand inside one guarded call and carry the same number, so equal
            // contents mean that the two files were committed together.
            for (const QString& f : files) DBEngine().openDatabase(f).execute("INSERT INTO t(v) VALUES (?)", {i});
        }));
}

// 三个进程一轮一轮地同时各做一次保存：每次保存至多等另外两次，等多久与机器忙不忙无关
TEST_F(Workstations, ThreeProcessesSavingAtOnceWaitForEachOtherAndAreNeverRefused)
{
    const QString file = create("shared.mdb", "CREATE TABLE [合计] (id INTEGER PRIMARY KEY, [合计] INTEGER)");
    {
        Database db = DBEngine().openDatabase(file);
        db.execute("CREATE TABLE [保存] (id INTEGER PRIMARY KEY AUTOINCREMENT, [进程] INTEGER)");
        db.execute("INSERT INTO [合计] VALUES (1, 0)");
    }
    constexpr int kRounds = 200;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 3; ++i) {
        // Each child must report ready before the rounds begin, so slow process starts do not
        // stagger the first saves.
        children.push_back(startChild("Workstation.DISABLED_SavesReadingBeforeWriting", kSaverFile, file));
        ASSERT_EQ(testsupport::nextReply(*children.back(), [](const QString& l) { return l == "ready"; }), "ready");
    }
    for (int round = 0; round < kRounds; ++round) {
        for (auto& child : children) child->write("save\n");
        for (auto& child : children) child->waitForBytesWritten(5000);   // 三个一起放行
        for (auto& child : children) {
            const QString said = testsupport::nextReply(*child, [](const QString& l) { return l == "saved"; });
            ASSERT_EQ(said, "saved") << "round " << round << ": " << child->readAll().right(3000).toStdString();
        }
    }
    for (auto& child : children) {
        child->closeWriteChannel();
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().right(3000).toStdString();
    }
    Database db = DBEngine().openDatabase(file);
    // Three saves in each of 200 rounds make 600. A lost update would lower this sum while the row
    // count below stayed right.
    EXPECT_EQ(db.scalar("SELECT [合计] FROM [合计] WHERE id=1").toLong(), 3 * kRounds);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM [保存]").toLong(), 3 * kRounds);
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT [进程]) FROM [保存]").toLong(), 3);
}

// The two files are kept through all the steps, so rows pile up from child to child and every
// child starts again at 1. The check therefore compares one file with the other, not with a fixed
// content.
TEST_F(Workstations, AProcessKilledAtAnyStepOfATwoFileCommitLeavesBothCommittedOrNeither)
{
    const QString a = create("a.mdb", "CREATE TABLE t (v INTEGER)");
    const QString b = create("b.mdb", "CREATE TABLE t (v INTEGER)");
    // 一次两个文件的保存约有二十步（同步与删除文件）：杀在头两次保存的每一步
    for (int step = 1; step <= 40; ++step) {
        SCOPED_TRACE(step);
        auto child = startChild("Workstation.DISABLED_SavesTwoFilesUntilKilled", kPairFiles, a + '|' + b, kKillStep,
                                QString::number(step));
        ASSERT_TRUE(child->waitForFinished(60000));
        // Shows that the child really died at the chosen step and did not finish or stop at a
        // failed assertion.
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
        const QString inA = seenBySqlite(a);
        EXPECT_TRUE(inA.startsWith("ok ")) << inA.toStdString();
        EXPECT_EQ(seenBySqlite(b), inA);
    }
}

} // namespace
