/*
 * Runs make_sjzl, recover_compaction and copy_file on real files in test folders, then checks what
 * is left on disk, which boxes were shown and which exit codes were asked for. The compaction
 * fixture replaces the program ender and scripts the boxes, so a failing compaction is observed
 * in-process instead of ending the test run. The kill tests work as a pair: the parent starts this
 * same binary again with two environment variables, the child kills itself at the step they name,
 * and the parent checks the leftovers before it lets recovery or another compaction clear them up.
 */
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "fixtures/databases.h"
#include "fixtures/lockholder.h"
#include "fixtures/otherprogram.h"
#include "platform/dao/presence.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace dao;
using testsupport::UiScript;

namespace {

// A file that can't be opened gives an empty array, just like a zero-length file, so comparing
// with earlier bytes proves something only if those bytes were not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT returns from this helper only; the calling test carries on, although it is already
// marked as failed.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Member order matters here: dbs is constructed before the path members are computed, and ended
// exists before the lambda that appends to it is installed.
struct CompactTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
    QList<int> ended;
    // setProgramEnder hands back the previous ender, which TearDown reinstalls. The lambda
    // captures this, so leaving it in place would let later code write into a destroyed fixture.
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    QString mdb = dbs.mainPath();
    QString compacted = g_sjk_lj + "/korvi_back_c.mdb";
    QString setAside = g_sjk_lj + "/korvi_back.rrr";

    void SetUp() override
    {
        // This one customer is the marker that expectMainIntact looks for. Its four decimals also
        // show that a money value comes through compaction unrounded.
        Database db = openMain();
        db.execute("insert into [客户信息] ([客户], [客户编号], [总收款]) values ('甲', 'K1', 12.3456)");
    }
    void TearDown() override { ui::setProgramEnder(oldEnder); }

    // count 种商品，名称长 nameLength
    void addGoods(int count, int nameLength)
    {
        Database db = openMain();
        // One transaction around the loop spares a commit for each of the thousands of rows.
        DBEngine().beginTrans();
        for (int i = 0; i < count; ++i)
            db.execute("insert into [商品信息] ([商品编号], [商品名称]) values (?, ?)", {QString("P%1").arg(i), QString(nameLength, 'x')});
        DBEngine().commitTrans();
    }
    void expectMainIntact()
    {
        // Opening the database is part of the check: the file at the main path must be usable and
        // must still hold the K1 row with its exact total.
        EXPECT_EQ(openMain().scalar("select [总收款] from [客户信息] where [客户编号]='K1'").toMoney(),
                  Money::fromString("12.3456"));
    }
    void expectFailedWith(int number)
    {
        // Stops here when no box was shown, because the next check reads the last one.
        ASSERT_FALSE(script.shown().isEmpty());
        // The error number forms the second part of the text, between two carriage returns, so a
        // matching prefix proves the exact number and not just some failure.
        EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r" + QString::number(number) + "\r"))
            << script.lastText().toStdString();
        // The list must hold exactly one 1: a missing call to the ender fails this, and so does a
        // second one.
        EXPECT_EQ(ended, QList<int>{1});
    }
};

} // namespace

TEST_F(CompactTest, SilentCompactionKeepsDataAndLeavesNothingBehind)
{
    // Inserting 2000 names of 200 characters and deleting them again leaves about 400,000
    // characters of unused space, which gives the size comparison below something to measure.
    addGoods(2000, 200);
    openMain().execute("delete from [商品信息]");
    const qint64 before = QFileInfo(mdb).size();
    EXPECT_TRUE(make_sjzl(false));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_LT(QFileInfo(mdb).size(), before);
    EXPECT_FALSE(QFileInfo::exists(compacted));
    EXPECT_FALSE(QFileInfo::exists(setAside));
    expectMainIntact();
    // The rebuilt file must still refuse a wrong password; a copy that had lost the password would
    // pass all the checks above.
    EXPECT_THROW(DBEngine().openDatabase(mdb, false, false, ";pwd=wrong"), DaoError);
}

TEST_F(CompactTest, InteractiveAsksForABackupFirst)
{
    int backups = 0;
    // Answering No declines only the backup. The compaction still runs and succeeds, and the
    // callback is not called.
    script.answer(ui::vbNo);
    EXPECT_TRUE(make_sjzl(true, [&] { ++backups; return true; }));
    EXPECT_EQ(backups, 0);
    // Exactly two boxes in this order: the backup question, then the success message. The size is
    // asserted first because the next lines index the list.
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_EQ(script.texts()[0], "在整理数据库之前请先备份,并且终止所有的业务操作,你现在要备份吗？");
    EXPECT_EQ(script.texts()[1], "数据整理成功！");

    script.clear();
    script.answer(ui::vbYes);
    // With Yes the callback runs once, and its true result lets the compaction go on.
    EXPECT_TRUE(make_sjzl(true, [&] { ++backups; return true; }));
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(script.lastText(), "数据整理成功！");
    expectMainIntact();
}

TEST_F(CompactTest, LeftoverCompactedCopyIsRemovedFirst)
{
    // The compaction has to clear this name by itself: the leftover is not a database, yet success
    // without any box is expected.
    writeFile(compacted, "old");
    EXPECT_TRUE(make_sjzl(false));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(compacted));
    expectMainIntact();
}

TEST_F(CompactTest, BlockedFilesNeverLoseTheMainDatabase)
{
    // 压缩目标或放一边的名字被文件夹占着：失败，主数据库原样，文件夹不动
    for (const QString& blocker : {compacted, setAside}) {
        SCOPED_TRACE(blocker.toStdString());
        ASSERT_TRUE(QDir().mkdir(blocker));
        const QByteArray original = bytesOf(mdb);
        script.clear();
        // Both passes share one fixture. Without this the second pass would find {1, 1} in ended
        // and fail the comparison with {1}.
        ended.clear();
        EXPECT_FALSE(make_sjzl(false));
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r"));
        EXPECT_EQ(ended, QList<int>{1});
        // Comparing bytes is stricter than reading a row back: a failed compaction may not rewrite
        // the main file at all.
        EXPECT_EQ(bytesOf(mdb), original);
        EXPECT_TRUE(QFileInfo(blocker).isDir());
        // Asks for a plain file instead of mere existence, because in the first pass this name is
        // the blocking folder. In the second pass it shows that the copy was cleared away after
        // the set-aside failed.
        EXPECT_FALSE(QFileInfo(compacted).isFile());
        // rmdir removes only an empty folder, so its success also shows that nothing was put
        // inside the blocker.
        ASSERT_TRUE(QDir().rmdir(blocker));
        expectMainIntact();
    }
}

TEST_F(CompactTest, LockedByAnotherProcessFailsAndLeavesTheFile)
{
    const int oldTimeout = DBEngine().busyTimeout();
    // A short wait makes the blocked attempt fail quickly. The old value is put back before the
    // database is opened again below.
    DBEngine().setBusyTimeout(50);
    const QByteArray original = bytesOf(mdb);
    {
        // The block ends the other process's lock before the file is compared and reopened;
        // expectMainIntact would otherwise run into the same lock.
        fixtures::LockHolder other(mdb);
        EXPECT_FALSE(make_sjzl(false));
    }
    DBEngine().setBusyTimeout(oldTimeout);
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r"));
    EXPECT_EQ(bytesOf(mdb), original);
    EXPECT_FALSE(QFileInfo::exists(compacted));
    EXPECT_FALSE(QFileInfo::exists(setAside));
    expectMainIntact();
}

// 另一台电脑只是开着本系统（此刻没有锁）：不整理；独自用着主库时别的程序打不开它，放开之后能
TEST_F(CompactTest, RefusedWhileAnotherProgramMerelyHasTheDatabaseOpen)
{
    const QByteArray original = bytesOf(mdb);
    {
        fixtures::OtherProgram other(g_sjk_lj);
        ASSERT_TRUE(other.opened()) << other.said().toStdString();
        EXPECT_FALSE(make_sjzl(false));
    }
    expectFailedWith(err::DatabaseLocked);
    EXPECT_TRUE(script.lastText().contains("其他电脑正在使用数据库"));
    EXPECT_EQ(bytesOf(mdb), original);
    EXPECT_FALSE(QFileInfo::exists(compacted));
    {
        // The exclusive hold lasts until the block ends, so late is refused while alone exists.
        // The third program then opens the database, which shows that the hold ends with the
        // object.
        Database alone = openMainAlone();
        fixtures::OtherProgram late(g_sjk_lj);
        EXPECT_FALSE(late.opened()) << late.said().toStdString();
    }
    fixtures::OtherProgram after(g_sjk_lj);
    EXPECT_TRUE(after.opened()) << after.said().toStdString();
}

// 整理后的库取得原库的权限与属主：别的账号之后照样能保存
TEST_F(CompactTest, CompactedFileKeepsTheModeAndOwnerSoOtherAccountsStillSave)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    for (const auto& c : testsupport::sharedFileCases(*who)) {
        SCOPED_TRACE(c.name);
        // Sets the access anew in each pass, since the file now at this path is the one produced
        // by the previous compaction.
        testsupport::setAccess(mdb, c.access);
        EXPECT_TRUE(make_sjzl(false));
        EXPECT_EQ(testsupport::accessOf(mdb), c.access);
        // Equal mode and owner are not taken as enough: the other account really updates the row
        // and reads it back, and the text returned by the SELECT is compared.
        EXPECT_EQ(fixtures::otherProcess(mdb, {"UPDATE [客户信息] SET [客户]='乙'", "SELECT [客户] FROM [客户信息]"}, 0.1,
                                         testsupport::Account::Other),
                  "乙");
    }
    // 管理员用 ACL 再分给另一个账号的库（root 的，644）：整理之后 ACL 还在，那个账号照样能写
    testsupport::setAccess(mdb, {0644, 0, 0});
    // Mode 0644 lets the other account only read, so its write below depends on this ACL entry
    // surviving the compaction.
    ASSERT_TRUE(testsupport::setAcl(mdb, QStringLiteral("u:%1:rw").arg(who->uid)));
    // The expected access is read back after the ACL is set, because with a named-user entry the
    // group bits can show the ACL mask instead of the plain 0644.
    const testsupport::FileAccess shared = testsupport::accessOf(mdb);
    EXPECT_TRUE(make_sjzl(false));
    EXPECT_EQ(testsupport::accessOf(mdb), shared);
    EXPECT_EQ(fixtures::otherProcess(mdb, {"UPDATE [客户信息] SET [客户]='丙'", "SELECT [客户] FROM [客户信息]"}, 0.1,
                                     testsupport::Account::Other),
              "丙");
}

// 主库里有本系统不建的对象：不整理（不把它们带进新库），主库不动
TEST_F(CompactTest, ForeignObjectsInTheMainDatabaseAreRefused)
{
    // The view is made by another process. The snapshot is taken afterwards, so the byte
    // comparison covers the file with the view in it.
    fixtures::otherProcess(mdb, {"CREATE VIEW peek AS SELECT * FROM [员工信息]"});
    const QByteArray original = bytesOf(mdb);
    EXPECT_FALSE(make_sjzl(false));
    expectFailedWith(err::Unrecognised);
    // The message must name the kind and the name of the object, so that the user can find what
    // blocks the compaction.
    EXPECT_TRUE(script.lastText().contains("view peek")) << script.lastText().toStdString();
    EXPECT_EQ(bytesOf(mdb), original);
}

// 上次中断留下的文件：启动时（recover_compaction）与下一次整理都认得出来
TEST_F(CompactTest, LeftoversAreRecognised)
{
    struct Case {
        const char* name;
        bool setAside;            // 放一边的原库 korvi_back.rrr
        const char* mainBytes;    // korvi_back.mdb 换成这些字节；nullptr 时没有主库
        bool byCompaction;        // 由下一次整理收拾（否则由启动时的收拾）
    };
    const Case cases[] = {
        {"only the set-aside file", true, nullptr, false},
        {"only the set-aside file, then a compaction", true, nullptr, true},
        {"set-aside file beside a zero-length main file", true, "", false},
        {"set-aside file beside a file that is not a database", true, "garbage", true},
    };
    // Read once while the main database is sound; each pass writes these bytes as the set-aside
    // file, which makes it the only good copy in every case.
    const QByteArray original = bytesOf(mdb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        ended.clear();
        writeFile(setAside, original);
        // An empty string and a null pointer differ here: the first leaves a zero-length main
        // file, the second leaves none.
        if (c.mainBytes) writeFile(mdb, c.mainBytes);
        else QFile::remove(mdb);
        // This copy is not a usable database, so it must be discarded and not put in place of the
        // main file.
        writeFile(compacted, "half");
        if (c.byCompaction) EXPECT_TRUE(make_sjzl(false));
        else recover_compaction(g_sjk_lj);
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(setAside));
        EXPECT_FALSE(QFileInfo::exists(compacted));
        expectMainIntact();
        // 换下来的坏主库改名留着，不删
        const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"});
        // One renamed file is expected where a bad main file stood, and none where the main file
        // was missing.
        ASSERT_EQ(kept.size(), c.mainBytes ? 1 : 0);
        if (c.mainBytes && *c.mainBytes) { EXPECT_EQ(bytesOf(g_sjk_lj + "/" + kept.front()), QByteArray(c.mainBytes)); }
        // Clears the count for the next pass: the zero-length case leaves one renamed file, and
        // the garbage case would then find two.
        if (c.mainBytes) QFile::remove(g_sjk_lj + "/" + kept.front());
    }
}

TEST_F(CompactTest, SoundMainDatabaseWinsOverASetAsideFile)
{
    // The content is not a database, so expectMainIntact could not succeed if this file were put
    // in place of the sound main one.
    writeFile(setAside, "an older main database");
    QFile::setPermissions(setAside, QFile::permissions(mdb));      // 放在一边的原库带着主库的权限
    writeFile(compacted, "half");
    recover_compaction(g_sjk_lj);
    EXPECT_FALSE(QFileInfo::exists(setAside));
    EXPECT_FALSE(QFileInfo::exists(compacted));
    expectMainIntact();
}

TEST_F(CompactTest, NothingIsRemovedWhileAnotherProcessHasTheMainDatabaseOpen)
{
    const int oldTimeout = DBEngine().busyTimeout();
    DBEngine().setBusyTimeout(50);
    // The leftovers might belong to a compaction still running in the other process, so while the
    // main database is locked both must stay, and no box may appear.
    writeFile(setAside, "kept");
    writeFile(compacted, "maybe another compaction's copy");
    {
        fixtures::LockHolder other(mdb);
        recover_compaction(g_sjk_lj);
    }
    DBEngine().setBusyTimeout(oldTimeout);
    EXPECT_EQ(bytesOf(setAside), "kept");
    EXPECT_TRUE(QFileInfo::exists(compacted));
    EXPECT_TRUE(script.shown().isEmpty());
    expectMainIntact();
}

TEST_F(CompactTest, DamagedMainDatabaseIsKept)
{
    // Unlike the garbage case in LeftoversAreRecognised, there is no set-aside file to fall back
    // on. The compaction must fail and leave the damaged bytes under the main name.
    writeFile(mdb, QByteArray(8192, 'z'));
    const QByteArray damaged = bytesOf(mdb);
    EXPECT_FALSE(make_sjzl(false));
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r"));
    EXPECT_EQ(bytesOf(mdb), damaged);
    EXPECT_FALSE(QFileInfo::exists(setAside));
}

TEST_F(CompactTest, MissingDataFolderFails)
{
    // Only the global folder changes; the fixture's paths were computed earlier and keep pointing
    // to the old folder.
    g_sjk_lj = dbs.dirs().program() + "/没有这个文件夹";
    EXPECT_FALSE(make_sjzl(false));
    expectFailedWith(err::PathNotFound);
}

TEST_F(CompactTest, ReadOnlyFolderFailsAndKeepsTheFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const QByteArray original = bytesOf(mdb);
    // Without write permission on the folder no file can be created or renamed in it, while the
    // database itself stays readable. The permission is given back before the checks reopen the
    // file.
    QFile::setPermissions(g_sjk_lj, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(make_sjzl(false));
    QFile::setPermissions(g_sjk_lj, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(bytesOf(mdb), original);
    expectMainIntact();
}

// 被杀掉的整理：子进程是本测试程序，整理到给定的一步时 kill -9 自己
TEST(CompactionChild, KilledAtAStep)
{
    // In an ordinary run of the suite the variable is empty and the test skips itself; only the
    // parent test below sets it.
    const QByteArray at = qgetenv("KORVI_TEST_KILL_AT");
    if (at.isEmpty()) GTEST_SKIP() << "runs only as the compaction that is killed";
    g_sjk_lj = qEnvironmentVariable("KORVI_TEST_DATA");
    const auto target = CompactStep(at.toInt());
    const std::string copy = (g_sjk_lj + "/korvi_back_c.mdb").toStdString();
    // The observer is called as a step is about to begin, so a kill at PutInPlace finds the
    // original already set aside and the copy not yet renamed. SIGKILL can't be caught, so no
    // destructor or cleanup code gets to tidy the files.
    set_compact_observer([&](CompactStep s) {
        // 压缩进行中：副本一开始写就杀；压缩已经写完也还在放一边之前
        if (target == CompactStep::Compact && s == CompactStep::SetAside) ::raise(SIGKILL);
        if (s != target) return;
        if (s != CompactStep::Compact) ::raise(SIGKILL);
        // The copying step takes time, so a thread watches for the copy to become non-empty and
        // kills the process in the middle of the writing. It is detached because the observer must
        // return for the copying to start, and it holds its own copy of the path because it
        // outlives this call.
        std::thread([copy] {
            for (struct stat st;;)
                if (::stat(copy.c_str(), &st) == 0 && st.st_size > 0) ::raise(SIGKILL);
        }).detach();
    });
    make_sjzl(false);
    ADD_FAILURE() << "the compaction was not killed";
}

TEST_F(CompactTest, KilledCompactionIsRecoveredAtTheNextStartOrCompaction)
{
    addGoods(1500, 8000);   // 大一些，压缩要写一阵子
    struct Case {
        const char* name;
        CompactStep killedAt;
        bool main, setAside, copy;   // 杀掉之后留下的文件
        bool byCompaction;           // 由下一次整理收拾（否则由启动时的收拾）
    };
    // The rows follow the files through one compaction: main and copy until the set-aside, then
    // set-aside and copy, then main and set-aside once the copy has been renamed, until the
    // cleanup.
    const Case cases[] = {
        {"during the engine's copy", CompactStep::Compact, true, false, true, false},
        {"before the set-aside", CompactStep::SetAside, true, false, true, true},
        {"after the set-aside", CompactStep::PutInPlace, false, true, true, false},
        {"after the set-aside, then a compaction", CompactStep::PutInPlace, false, true, true, true},
        {"after the rename", CompactStep::Verify, true, true, false, false},
        {"after the check", CompactStep::CleanUp, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dao::presence::leave(mdb);          // 整理的是子进程：本进程这时不算开着本系统
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The step travels as its enum number, which the child turns back into a CompactStep.
        env.insert("KORVI_TEST_KILL_AT", QString::number(int(c.killedAt)));
        env.insert("KORVI_TEST_DATA", g_sjk_lj);
        child.setProcessEnvironment(env);
        // The filter confines the child to the one test that kills itself, so it doesn't start the
        // whole suite again.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CompactionChild.KilledAtAStep"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports a process ended by a signal as CrashExit. A child that skipped the test or
        // finished the compaction exits normally and is caught here, with its output shown.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        // Checking the leftovers before recovery proves that the kill hit the intended step;
        // otherwise the recovery checks could pass without having had anything to recover.
        EXPECT_EQ(QFileInfo::exists(mdb), c.main);
        EXPECT_EQ(QFileInfo::exists(setAside), c.setAside);
        EXPECT_EQ(QFileInfo::exists(compacted), c.copy);

        script.clear();
        ended.clear();
        if (c.byCompaction) EXPECT_TRUE(make_sjzl(false));
        else recover_compaction(g_sjk_lj);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(setAside));
        EXPECT_FALSE(QFileInfo::exists(compacted));
        expectMainIntact();
        // The full count shows that no half-written copy was taken for the main database.
        EXPECT_EQ(openMain().scalar("select count(*) from [商品信息]").toLong(), 1500);
        EXPECT_TRUE(make_sjzl(false));          // 之后的整理照常
        EXPECT_TRUE(ended.isEmpty());
    }
}

// dirs comes first because both paths are built from it. Nothing exists at either path until a
// test writes there.
struct CopyFileTest : ::testing::Test {
    testsupport::TempFolders dirs;
    UiScript script;
    QString from = dirs.data() + "/a.bin";
    QString to = dirs.data() + "/b.bin";
};

TEST_F(CopyFileTest, CopiesAndAsksBeforeReplacing)
{
    // 3 << 20 is 3,145,728 bytes, and the "end" behind them marks a copy that is complete to its
    // last byte.
    writeFile(from, QByteArray(3 << 20, 'a') + "end");
    EXPECT_TRUE(copy_file(from, to));
    EXPECT_EQ(bytesOf(to), bytesOf(from));
    EXPECT_TRUE(script.shown().isEmpty());

    writeFile(from, "new");
    // Refusing the replacement gives two boxes, the question and then the notice, and the copy
    // counts as failed.
    script.answer(ui::vbNo).expectBox("操作失败：目标文件没有替换。");
    EXPECT_FALSE(copy_file(from, to));
    EXPECT_EQ(script.lastText(), "操作失败：目标文件没有替换。");
    // The old target ended in "end" and the new source is just "new", so this tells an untouched
    // target from a replaced one.
    EXPECT_TRUE(bytesOf(to).endsWith("end"));

    script.answer(ui::vbYes);
    EXPECT_TRUE(copy_file(from, to));
    EXPECT_EQ(bytesOf(to), "new");
}

// 复制来的库顶替一个旧库：旧库旁没收拾的回滚日志一起去掉，不会被放进复制来的库
TEST_F(CopyFileTest, ADatabaseCopiedOverAnotherLeavesNoStaleJournalBehind)
{
    const QString source = dirs.data() + "/source.mdb", target = dirs.data() + "/target.mdb";
    for (const QString& f : {source, target}) dao::DBEngine().createDatabase(f).execute("CREATE TABLE t (v TEXT)");
    dao::DBEngine().openDatabase(source).execute("INSERT INTO t VALUES ('copied')");
    // One row against two lets the final query show which database is at the target path.
    dao::DBEngine().openDatabase(target).execute("INSERT INTO t VALUES ('old'), ('old')");
    // SQLite finds a rollback journal by the database's file name and plays it back at the next
    // open. Left in place, it would write pages of the old target into the copied file.
    fixtures::leaveHotJournal(target, {"UPDATE t SET v='half written'"});
    ASSERT_TRUE(QFileInfo::exists(target + "-journal"));
    script.answer(ui::vbYes);
    EXPECT_TRUE(copy_file(source, target));
    EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
    EXPECT_EQ(dao::DBEngine().openDatabase(target).scalar("SELECT group_concat(v) FROM t").toString(), "copied");
}

TEST_F(CopyFileTest, FailuresShowAMessageAndKeepTheTarget)
{
    writeFile(to, "keep");
    script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);   // 覆盖？与三个错误框
    EXPECT_FALSE(copy_file(dirs.data() + "/missing.bin", to));
    EXPECT_EQ(bytesOf(to), "keep");

    writeFile(from, "x");
    EXPECT_FALSE(copy_file(from, dirs.data()));                       // 目标是文件夹
    EXPECT_FALSE(copy_file(from, dirs.data() + "/no/such/folder/c.bin"));
    // Four boxes: the overwrite question for the existing target, then one error for each of the
    // three failed calls.
    EXPECT_EQ(script.shown().size(), 4);
    EXPECT_EQ(QDir(dirs.data()).entryList(QDir::Files).size(), 2);    // 没有留下临时文件
}
