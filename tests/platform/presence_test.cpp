// 程序在用数据库的标记：另一个账号（只能读、或也能写数据库）的程序照样标记，独自用测不了时拒绝；
// 数据库文件被人换掉或删掉重放时标记不丢；putInPlace 换上的文件带着原文件的权限、属主和独自用。
// 另一台工作站是子进程（本测试程序自己的模式），可以在另一个用户账号下运行。
#include "fixtures/oneowner.h"
#include "platform/dao/error.h"
#include "platform/dao/files.h"
#include "platform/dao/presence.h"
#include "support/childreply.h"
#include "support/otheraccount.h"
#include "support/tempfolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dao;

namespace {

// Hands the database path to the child process. Its absence also marks a run in which nobody is
// there to send commands.
const char* kPresenceFile = "PRESENCE_CHILD_FILE";

// 子进程：按标准输入的命令（mark、claim、yield、leave；put：旁边的 .part 换上它）对一个数据库文件做，每条回答 ok 或错误号
TEST(PresenceChild, DISABLED_Follows)
{
    // The DISABLED_ prefix keeps this out of ordinary runs; Workstation asks for it by name
    // together with the flag that allows disabled tests. Without the path in the environment it
    // skips rather than waiting for input.
    const QString db = qEnvironmentVariable(kPresenceFile);
    if (db.isEmpty()) GTEST_SKIP();
    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush the parent would go on waiting for a line
    // that has already been printed. The flush after each answer is there for the same reason.
    std::fflush(stdout);
    // Goes on until standard input closes, so what the process holds on the file lasts from one
    // command to the next.
    for (char line[64]; std::fgets(line, sizeof line, stdin);) {
        const QByteArray cmd = QByteArray(line).trimmed();
        try {
            if (cmd == "mark") presence::mark(db);
            else if (cmd == "claim") presence::claim(db);
            else if (cmd == "yield") presence::yield(db);
            else if (cmd == "leave") presence::leave(db);
            else if (cmd == "put") putInPlace(db + ".part", db, QFileInfo(db).absolutePath() + "/korvi_back.rrr");
            // Reached only if the command didn't throw; otherwise the catch prints the error
            // number, so a command gets one line either way.
            std::printf("ok\n");
        } catch (const DaoError& e) {
            std::printf("%d\n", e.number());
        }
        std::fflush(stdout);
    }
}

// 另一台工作站上的程序，对同一个数据库文件
class Workstation {
public:
    // Starts this same test binary under the given account, with the database path in its
    // environment and a filter that picks only the child test. A failed start doesn't throw: it
    // leaves ready_ false, which the tests check directly or notice in the first reply.
    Workstation(const QString& db, testsupport::Account account)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPresenceFile), db);
        p_.setProcessEnvironment(env);
        const QStringList args{"--gtest_filter=PresenceChild.DISABLED_Follows", "--gtest_also_run_disabled_tests"};
        testsupport::startAs(account, p_, QCoreApplication::applicationFilePath(), args, QFileInfo(db).absolutePath());
        ready_ = reply() == "ready";
    }
    ~Workstation()
    {
        // The child would otherwise wait for more commands. Waiting after the kill makes sure it
        // has ended before the next case works on the same file.
        p_.kill();
        p_.waitForFinished();
    }
    bool ready() const { return ready_; }
    QString operator()(const char* cmd)
    {
        // The newline ends the command for fgets in the child. One answer is read per command,
        // which keeps the two processes in step.
        p_.write(QByteArray(cmd) + '\n');
        p_.waitForBytesWritten(5000);
        return reply();
    }

private:
    QString reply()
    {
        // The child's output also carries the test framework's own lines. Only ready, ok or a line
        // starting with a digit, an error number, counts as an answer; the emptiness check guards
        // line[0].
        return testsupport::nextReply(p_, [](const QString& line) {
            return line == "ready" || line == "ok" || (!line.isEmpty() && line[0].isDigit());
        });
    }
    QProcess p_;
    bool ready_ = false;
};

// 本进程的做法，回答同子进程
QString here(const std::function<void()>& step)
{
    // Returns the same strings as the child, so one expected value serves for both sides.
    try {
        step();
        return "ok";
    } catch (const DaoError& e) {
        return QString::number(e.number());
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal check returns only from this helper, not from the test that called it. The bytes are
    // flushed when f goes out of scope and closes.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QString kInUse = QString::number(err::DatabaseLocked);
const QString kNoWrite = QString::number(err::PermissionDenied);

struct Presence : ::testing::Test {
    testsupport::TempFolders dirs;
    QString db = dirs.data() + "/korvi_back.mdb";
    Presence() { writeFile(db, "not even a database: the mark needs only the file"); }
    // Runs even when a fatal check ends the test early, so this process's mark doesn't stay behind
    // for the next test.
    ~Presence() override { presence::leave(db); }
};

// 另一个账号下的程序：只能读数据库时也标记它（独自用的命令测不了，拒绝）；能写时两边照常互相拒绝
TEST_F(Presence, AProgramOfAnotherAccountMarksTheDatabaseAndClaimsOnlyWhatItCanTest)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(dirs.data());
    const struct {
        const char* name;
        mode_t mode;
        QString claimAlone;      // 另一个账号独自用（本进程不标记时）
    } cases[] = {
        {"it can only read the database", 0644, kNoWrite},
        {"it can write the database", 0666, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(QFile::encodeName(db).constData(), c.mode);
        presence::mark(db);
        Workstation other(db, testsupport::Account::Other);
        ASSERT_TRUE(other.ready());
        EXPECT_EQ(other("mark"), "ok");
        EXPECT_EQ(here([&] { presence::claim(db); }), kInUse);
        // Both programs mark the file here. One that may write gets "in use", while one that may
        // only read gets "permission denied", because it can't make the test at all.
        EXPECT_EQ(other("claim"), c.claimAlone == "ok" ? kInUse : c.claimAlone);
        presence::leave(db);
        // With this process's mark gone, the answer depends only on what the other account may do
        // with the file.
        EXPECT_EQ(other("claim"), c.claimAlone);
        // Only a claim that was granted can keep this process from marking, and only then is there
        // one to give back with yield.
        if (c.claimAlone == "ok") {
            EXPECT_EQ(here([&] { presence::mark(db); }), kInUse);
            EXPECT_EQ(other("yield"), "ok");
        }
        EXPECT_EQ(here([&] { presence::mark(db); }), "ok");
    }
}

// 有人把数据库文件换掉（或删掉再放一个进来）：还开着旧文件的程序照样算在用；
// 下一次打开时它标记新文件。数据文件夹里没有别的标记文件可删
TEST_F(Presence, TheMarkSurvivesTheDatabaseFileBeingReplacedOrDeleted)
{
    const struct {
        const char* name;
        std::function<void(const QString& db, const QString& copy)> swap;
    } cases[] = {
        {"a copy renamed over it",
         [](const QString& db, const QString& copy) {
             // std::rename replaces an existing target in one step, which is the case wanted here;
             // QFile::rename refuses when the target exists.
             ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(db).constData()), 0);
         }},
        {"deleted, then a copy put back", [](const QString& db, const QString& copy) {
             ASSERT_TRUE(QFile::remove(db));
             ASSERT_TRUE(QFile::copy(copy, db));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presence::mark(db);
        Workstation running(db, testsupport::Account::Same);
        ASSERT_EQ(running("mark"), "ok");
        // Hidden files are listed too, so this would show a marker kept beside the database.
        EXPECT_EQ(QDir(dirs.data()).entryList(QDir::Files | QDir::Hidden), QStringList{"korvi_back.mdb"});
        const QString copy = dirs.data() + "/copy.mdb";
        ASSERT_TRUE(QFile::copy(db, copy));
        c.swap(db, copy);
        // Needed after the second way of swapping, which leaves the copy behind: QFile::copy
        // doesn't overwrite, so the next round would fail. After the rename there is nothing left
        // to remove.
        QFile::remove(copy);
        EXPECT_EQ(here([&] { presence::claim(db); }), kInUse);
        EXPECT_EQ(running("mark"), "ok");         // 它的下一次打开
        // From here only the other running program can be the reason for a refusal. The newly
        // started one knows just the new file, so its refused claim shows that the second mark
        // reached that file.
        presence::leave(db);
        Workstation started(db, testsupport::Account::Same);
        EXPECT_EQ(started("claim"), kInUse);
    }
}

// 换上的文件取得原文件的权限与属主（别的账号照样能用它）；换的时候独自用跟着过去，别的程序标记不了新文件
TEST_F(Presence, PutInPlaceGivesTheNewFileTheModeOwnerAndClaimOfTheOldOne)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(dirs.data());
    const QString fresh = db + ".part", aside = dirs.data() + "/korvi_back.rrr";
    for (const auto& c : testsupport::sharedFileCases(*who)) {
        SCOPED_TRACE(c.name);
        testsupport::setAccess(db, c.access);
        // The new file begins with other contents and, after the chmod, with access for its owner
        // only, so matching access afterwards must come from putInPlace.
        writeFile(fresh, "put in place");
        ::chmod(QFile::encodeName(fresh).constData(), 0600);
        // Claimed under the old file before the swap. The other account's refused mark below then
        // shows that the claim holds for the file now under that name.
        presence::claim(db);
        putInPlace(fresh, db, aside);
        EXPECT_EQ(testsupport::accessOf(db), c.access);
        EXPECT_FALSE(QFileInfo::exists(fresh));
        Workstation other(db, testsupport::Account::Other);
        EXPECT_EQ(other("mark"), kInUse);
        presence::yield(db);
        // Besides the claim being gone, this shows that the other account can use the new file.
        EXPECT_EQ(other("mark"), "ok");
        // putInPlace refuses when the aside name is taken, so the next case needs it free.
        ASSERT_TRUE(QFile::remove(aside));
    }
}

// 换上的文件设不上原文件的权限：记权限的盘上是别的账号的文件，不换（两个文件原样）；每个文件都显示同一个属主、
// 不记权限的盘上（exFAT 之类）不算失败，照样换上
TEST_F(Presence, PutInPlaceRefusesAModeItCannotSetOnlyWhereTheDiskKeepsModes)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(dirs.data());
    const QString fresh = db + ".part", aside = dirs.data() + "/korvi_back.rrr";
    ::chmod(QFile::encodeName(db).constData(), 0666);
    writeFile(fresh, "put in place");
    ::chmod(QFile::encodeName(fresh).constData(), 0644);
    {
        Workstation other(db, testsupport::Account::Other);
        ASSERT_TRUE(other.ready());
        // The other account may rename files in the shared folder but can't change the mode of a
        // file it doesn't own: fresh is 0644 and would have to become 0666.
        EXPECT_EQ(other("put"), kNoWrite);
    }
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_FALSE(QFileInfo::exists(aside));

    fixtures::OneOwner disk;
    EXPECT_EQ(here([&] { putInPlace(fresh, db, aside); }), "ok");
    // A count above zero shows that the fixture came into play and the success above wasn't an
    // ordinary swap.
    EXPECT_GT(fixtures::OneOwner::refused(), 0);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// 换不成时两个文件都在原来的名字下；换成时 target 的旧回滚日志不留给新文件
TEST_F(Presence, PutInPlaceLeavesBothFilesWhereTheyWereWhenItCannotFinish)
{
    const QString fresh = db + ".part", aside = dirs.data() + "/korvi_back.rrr", journal = journalOf(db);
    // Gives empty bytes for a file that can't be opened, so a missing file fails the comparisons
    // instead of stopping the test.
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray original = bytesOf(db);
    writeFile(fresh, "new");
    // An occupied aside name must stop the swap before anything moves; the file already there is
    // neither overwritten nor lost.
    writeFile(aside, "set aside earlier");
    EXPECT_EQ(here([&] { putInPlace(fresh, db, aside); }), QString::number(err::FileExists));
    EXPECT_EQ(bytesOf(aside), "set aside earlier");
    ASSERT_TRUE(QFile::remove(aside));
    // The last argument runs between the two renames, when the old file has already left its name.
    // Throwing there forces putInPlace to undo the first rename, and its own error number must
    // come through.
    EXPECT_EQ(here([&] { putInPlace(fresh, db, aside, [] { throw DaoError(err::DiskIo, "stopped between the renames"); }); }),
              QString::number(err::DiskIo));
    EXPECT_EQ(bytesOf(db), original);
    EXPECT_EQ(bytesOf(fresh), "new");
    EXPECT_FALSE(QFileInfo::exists(aside));

    // A rollback journal is found by the database's name, so one left behind would be played back
    // into contents it doesn't belong to.
    writeFile(journal, "a journal of the old file");
    EXPECT_EQ(here([&] { putInPlace(fresh, db, aside); }), "ok");
    EXPECT_EQ(bytesOf(db), "new");
    EXPECT_EQ(bytesOf(aside), original);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

} // namespace
