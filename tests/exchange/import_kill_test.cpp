// 导入进行中进程被强行杀掉（SIGKILL）：主库完好，要么与导入前一字不差、要么已有整个导入；文件原样留着；
// 再导入时数据在主库里恰好一份。主库与文件一起提交，杀在两个 COMMIT 之间也是哪个都没提交。杀进程的是
// 这个测试程序自己的一个模式：子进程数着 SQLite 的行改动，到第 N 个时、在主库或文件提交的那一刻、
// 两边都提交之后或第二次提交时自己发 SIGKILL。
// 同一个子进程模式也当另一台工作站：在独占主库之前停下，等这边导入完同一文件的副本再接着走。
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/killchild.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

// Starts this test program again as a child that imports a file and kills itself at a chosen
// point, then checks from the parent what is left on disk. The environment variables carry the
// orders to the child, which copies them into the globals below before it registers
// hookConnection. From then on each SQLite connection the child opens gets hooks that count
// changes and commits and raise the signal. The parent compares the databases with snapshots taken
// before the kill and with a reference folder where the same import runs undisturbed.
const char* kDataEnv = "IMPORT_KILL_DATA";      // 子进程：主库所在的数据文件夹
const char* kFileEnv = "IMPORT_KILL_FILE";      // 子进程：要导入的文件
const char* kAfterEnv = "IMPORT_KILL_AFTER";    // 子进程：第几个行改动时自杀；负数见下面的杀点
const char* kVariantEnv = "IMPORT_KILL_NOSTOCK"; // 子进程：非空时用后台管库存的导入
const char* kPauseEnv = "IMPORT_PAUSE_DIR";     // 子进程：独占主库之前在这里放 ready，等到有 go 再走
constexpr long long kAtMainCommit = -1;         // 主库的 COMMIT（先做）之前
constexpr long long kAtFileCommit = -2;         // 主库的 COMMIT 做完、文件的 COMMIT 之前
constexpr long long kAfterBothCommits = -3;     // 两边都提交了、文件删掉之前
constexpr long long kAtSecondCommit = -4;       // 第二次写提交之前（第一步编号更改的两个文件之间）

// Counted over all connections of the child and never reset, so it is a running total for the
// process and not for one transaction.
long long g_changes = 0;
// 0 means no kill: countChange increments first, so the count it compares is at least 1, and no
// kill point is 0.
long long g_killAfter = 0;
int g_commits = 0;
// Set by commitHook and acted on by traceHook, because a commit hook runs before its commit is
// done.
bool g_fileCommitted = false;
QString g_pauseDir;
QByteArray g_file, g_main;                      // 两个文件的规范路径
// Only the addresses matter. The three values are equal, but separate objects have separate
// addresses, so comparing the tag pointer tells which file a connection belongs to.
const int kMainTag = 0, kFileTag = 0, kOtherTag = 0; // 钩子认连接用的地址

void countChange(void*, int, const char*, const char*, sqlite3_int64)
{
    // SIGKILL cannot be caught, so no destructor, rollback or file clean-up runs and the disk
    // stays as it was at that change.
    if (++g_changes == g_killAfter) std::raise(SIGKILL);
}

// 写事务提交时；导入的大事务改动多，之前编号更改的小事务改动很少；tag 说是哪个文件的连接
int commitHook(void* tag)
{
    // Must come before the 1000-change test, since the rename transactions it aims at are small
    // and would return there.
    if (++g_commits == 2 && g_killAfter == kAtSecondCommit) std::raise(SIGKILL);
    // A test using one of the three points below needs a file that causes more than 1000 changes.
    // With fewer, the child runs to its end and importKilledAfter returns false.
    if (g_changes <= 1000) return 0;
    if (tag == &kMainTag && g_killAfter == kAtMainCommit) std::raise(SIGKILL);
    if (tag == &kFileTag && g_killAfter == kAtFileCommit) std::raise(SIGKILL);
    // Killing here would still be before the file's commit. The flag lets the commit go through,
    // and the next statement on any hooked connection then ends the process.
    if (tag == &kFileTag && g_killAfter == kAfterBothCommits) g_fileCommitted = true;
    return 0;
}

// The file ready tells the parent that the child has reached the lock. If it cannot be created,
// the function returns at once; if go does not appear within 60 seconds, the child goes on without
// it.
void pauseUntilGo()
{
    QFile ready(g_pauseDir + QStringLiteral("/ready"));
    if (!ready.open(QIODevice::WriteOnly)) return;
    ready.close();
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(g_pauseDir + QStringLiteral("/go")) && !deadline.hasExpired()) QThread::msleep(20);
}

// 每条语句开始时：文件提交之后的第一条语句前自杀；主库第一次要独占时停下
int traceHook(unsigned, void* tag, void*, void* sql)
{
    if (g_fileCommitted) std::raise(SIGKILL);
    if (!g_pauseDir.isEmpty() && tag == &kMainTag && std::strstr(static_cast<const char*>(sql), "EXCLUSIVE")) {
        pauseUntilGo();
        // Makes the pause happen once; a later EXCLUSIVE statement passes straight through.
        g_pauseDir.clear();
    }
    return 0;
}

// SQLite calls this for every connection opened after its registration, so the import's own
// connections get the hooks without the import code knowing of them. Any result other than
// SQLITE_OK would make the open fail.
int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    // Both sides are compared as canonical paths, so a symbolic link or a different spelling of
    // the folder does not hide the match.
    const QByteArray name = QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).canonicalFilePath().toUtf8();
    sqlite3_update_hook(db, countChange, nullptr);
    // A connection to some other file gets kOtherTag: its changes and commits are still counted,
    // but it cannot trigger the kill points tied to the main database or the file.
    const int* tag = name == g_main ? &kMainTag : name == g_file ? &kFileTag : &kOtherTag;
    sqlite3_commit_hook(db, commitHook, const_cast<int*>(tag));
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceHook, const_cast<int*>(tag));
    return SQLITE_OK;
}

int importFile(bool nostock, const QString& path) { return nostock ? load_qtsj_nostock(path) : load_qtsj_stock(path); }

// Parent side of the kill tests. prepare sets up two equal starting states, startChild runs the
// import on the real one, and importedUninterrupted uses the reference copy to produce the
// expected result.
struct ImportKilled : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
    QString reference = dbs.dirs().data() + "/reference";     // 同样的主库与文件，在这里不被打断地导入
    fixtures::QtsjContents contents;

    // onFile：生成之后再在文件上执行的语句
    void prepare(const fixtures::QtsjCounts& counts, const QStringList& onFile = {})
    {
        contents = fixtures::write_qtsj(file, 11, counts);
        for (const QString& sql : onFile) open(file).execute(sql);
        exec(QStringLiteral("INSERT INTO [客户信息]([客户编号],[客户],[总金额]) VALUES ('K0001','老客户',80)"));
        // The copies come last, after the extra statements on the file and the extra customer, so
        // that the reference folder starts from exactly the same state as the real one.
        ASSERT_TRUE(QDir().mkpath(reference));
        ASSERT_TRUE(QFile::copy(mainDbPath(), reference + "/korvi_back.mdb"));
        ASSERT_TRUE(QFile::copy(file, reference + '/' + QFileInfo(file).fileName()));
    }

    // 子进程导入 path；after 见杀点，pauseDir 不空时在独占主库之前停下
    void startChild(QProcess& child, bool nostock, const QString& path, long long after, const QString& pauseDir = {})
    {
        QProcessEnvironment env;
        env.insert(kDataEnv, dbs.dirs().data());
        env.insert(kFileEnv, path);
        env.insert(kAfterEnv, QString::number(after));
        // The child tests this variable for being empty, so an empty value selects load_qtsj_stock
        // and any text selects load_qtsj_nostock.
        env.insert(kVariantEnv, nostock ? QStringLiteral("1") : QString());
        env.insert(kPauseEnv, pauseDir);
        // The name must stay equal to that of the test below which acts as the child.
        fixtures::startTestChild(child, QStringLiteral("ImportKilled.DISABLED_ChildImport"), env, dbs.dirs().program());
    }

    // 子进程导入，第 after 个行改动时（或提交时）被杀；返回子进程是否被杀
    bool importKilledAfter(bool nostock, long long after)
    {
        QProcess child;
        startChild(child, nostock, file, after);
        EXPECT_TRUE(child.waitForFinished(120000));
        // A process ended by a signal reports CrashExit. A child that ran to its end reports
        // NormalExit, even if its import was refused, so false means that the kill point was not
        // reached.
        return child.exitStatus() == QProcess::CrashExit;
    }

    // 同样的主库与文件不被打断地导入之后主库的内容
    QStringList importedUninterrupted(bool nostock)
    {
        // The global data folder is switched to the reference for this one import and put back
        // before returning. The checks in between are EXPECT, which carry on after a failure, so
        // the folder is restored then too.
        const QString data = g_sjk_lj;
        g_sjk_lj = reference;
        ui.answer(ui::vbOK);
        // A successful import deletes its file, so this works once for each prepare.
        EXPECT_EQ(importFile(nostock, reference + '/' + QFileInfo(file).fileName()), 0);
        EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
        QStringList content = importtest::contentOf(reference + "/korvi_back.mdb");
        g_sjk_lj = data;
        return content;
    }

    // 每个杀点之后：主库完好、未变；文件原样
    void killBeforeTheMainCommit(bool nostock, std::initializer_list<long long> points)
    {
        // One baseline serves all points. Every kill must leave both databases as they were, so
        // the next child can import the same file again.
        const QStringList mainBefore = importtest::contentOf(mainDbPath());
        const QStringList fileBefore = importtest::contentOf(file);
        for (long long after : points) {
            SCOPED_TRACE(after);
            // Without this check a child that finished normally would have imported the file, and
            // the comparisons below would fail for a misleading reason.
            ASSERT_TRUE(importKilledAfter(nostock, after)) << "the child finished before change " << after;
            fixtures::expectIntact(mainDbPath());
            EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);
            EXPECT_EQ(importtest::contentOf(file), fileBefore);
        }
    }

    // A file that cannot be opened gives an empty array.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // 主库的 COMMIT 做完、文件的还没做时被杀：哪个也没提交，主库与文件（连字节）都回到导入前，
    // 不论谁先打开哪一个；再导入一次，数据在主库里恰好一份
    void killBetweenTheCommits(bool nostock)
    {
        const QStringList mainBefore = importtest::contentOf(mainDbPath());
        const QByteArray bytesBefore = bytesOf(file);
        ASSERT_TRUE(importKilledAfter(nostock, kAtFileCommit)) << "the child finished before the file's commit";
        fixtures::expectIntact(file);
        fixtures::expectIntact(mainDbPath());
        // Compared inside EXPECT_TRUE so that a failure does not print the whole file.
        EXPECT_TRUE(bytesOf(file) == bytesBefore);
        EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);
        const QStringList expected = importedUninterrupted(nostock);
        ui.answer(ui::vbOK);
        // This import runs in the test process itself, where no hooks are registered, so nothing
        // interrupts it.
        EXPECT_EQ(importFile(nostock, file), 0);
        EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
        EXPECT_EQ(importtest::contentOf(mainDbPath()), expected);
    }
};

// 子进程的模式：由上面的测试启动，单独运行时什么也不做
TEST_F(ImportKilled, DISABLED_ChildImport)
{
    if (qEnvironmentVariableIsEmpty(kDataEnv)) GTEST_SKIP();
    g_sjk_lj = qEnvironmentVariable(kDataEnv);
    g_killAfter = qEnvironmentVariable(kAfterEnv).toLongLong();
    // Both canonical names must be known before the registration below, because hookConnection
    // compares each new connection with them.
    g_file = QFileInfo(qEnvironmentVariable(kFileEnv)).canonicalFilePath().toUtf8();
    g_main = QFileInfo(mainDbPath()).canonicalFilePath().toUtf8();
    g_pauseDir = qEnvironmentVariable(kPauseEnv);
    // SQLite declares the parameter as a function without arguments, hence the cast; it calls the
    // function with the extension signature.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection));
    ui.answer(ui::vbOK);
    importFile(!qEnvironmentVariableIsEmpty(kVariantEnv), qEnvironmentVariable(kFileEnv));
    // Connections opened later in this process, such as during tear-down, no longer get the hooks.
    sqlite3_reset_auto_extension();
    std::printf("%s\n", ui.lastText().toUtf8().constData());      // 导入最后说的话，给启动它的测试看
}

TEST_F(ImportKilled, AKilledImportLosesNothingAndTheDataEndUpInTheMainDatabaseOnce)
{
    prepare({.goods = 300, .customers = 20, .suppliers = 10, .warehouses = 3, .tickets = 600, .wholesale = 120,
             .purchases = 60, .transfers = 30, .stocktakes = 10, .linesPerDocument = 8, .voidEvery = 7, .renames = 0});
    // 第一个改动、单据复制当中、合并与取代的表、库存动态写到一半、主库提交的那一刻（共约 15,700 个改动）
    killBeforeTheMainCommit(false, {1LL, 2500LL, 7000LL, 12000LL, 15300LL, kAtMainCommit});
    killBetweenTheCommits(false);
    // 600 tickets of 8 lines make 4800 rows. A lost import would leave fewer, one posted twice
    // would leave more.
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 600 * 8);
}

TEST_F(ImportKilled, AKilledImportWithBackOfficeStockLosesNothingEither)
{
    prepare({.goods = 60, .customers = 8, .suppliers = 4, .warehouses = 2, .tickets = 100, .wholesale = 20,
             .purchases = 10, .transfers = 5, .stocktakes = 3, .linesPerDocument = 8, .renames = 0});
    // The 100 tickets of 8 lines alone give 800 rows; the other documents and the master data help
    // carry the count past the 1000 that commitHook asks for.
    killBeforeTheMainCommit(true, {kAtMainCommit});
    killBetweenTheCommits(true);
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 100 * 8);
}

// 没有单据行、只有库存动态与调价的文件：被杀之后再导入，库存只加一次
TEST_F(ImportKilled, AFileWithoutDocumentsKilledBetweenTheCommitsIsImportedOnce)
{
    // The first statement gives each of SP00001 to SP00300 one movement of i%7-3: SP00001 gets -2,
    // SP00006 gets 3, SP00007 gets -3. With 400 goods generated, every code used here exists in
    // the file.
    prepare({.goods = 400, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 0, .wholesale = 0,
             .purchases = 0, .transfers = 0, .stocktakes = 0, .renames = 0},
            {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
                            "INSERT INTO [库存动态表]([商品编号],[仓库],[数量],[业务],[日期]) "
                            "SELECT printf('SP%05d',i),'主仓',i%7-3,'借出单','2026-01-03 00:00:00' FROM n"),
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<50) "
                            "INSERT INTO [存货调价单]([单据编号],[商品编号],[数量],[调价金额],[日期]) "
                            "SELECT i,printf('SP%05d',i),2,i,'2026-01-03 00:00:00' FROM n")});
    killBetweenTheCommits(true);
    EXPECT_EQ(rows(QStringLiteral("库存动态表")), 300);
    EXPECT_EQ(rows(QStringLiteral("存货调价单")), 50);
    // One record shows that the killed attempt left no trace of itself beside the one that
    // completed.
    EXPECT_EQ(rows(QStringLiteral("导入文件记录")), 1);
}

// 主库的 COMMIT 之后文件的 COMMIT 出错（这里由文件的提交钩子拒绝）：主库也撤销，导入报错、文件留着；
// 再导入一次照常完成
TEST_F(ImportKilled, AFailedCommitOfTheFileUndoesTheMainDatabaseToo)
{
    prepare({.goods = 20, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 10, .wholesale = 3,
             .purchases = 2, .transfers = 2, .stocktakes = 1, .linesPerDocument = 3, .renames = 0});
    const QStringList expected = importedUninterrupted(false);
    const QStringList mainBefore = importtest::contentOf(mainDbPath());
    const QStringList fileBefore = importtest::contentOf(file);
    dao::Database held = open(file);          // 导入用同一个连接
    // changesBefore holds the connection's change total when the hook is installed. While the
    // total is still equal, a commit has written no rows and is let through.
    struct Refusal {
        sqlite3* db;
        sqlite3_int64 changesBefore;
        bool refused = false;
    } refusal{held.raw(), sqlite3_total_changes64(held.raw())};
    // A non-zero result turns the commit into a rollback. Only the first commit with changes is
    // refused; refused then lets all later ones pass.
    sqlite3_commit_hook(held.raw(), [](void* p) {
        auto* r = static_cast<Refusal*>(p);
        if (r->refused || sqlite3_total_changes64(r->db) == r->changesBefore) return 0;
        r->refused = true;                    // 清空了表的那次提交
        return 1;
    }, &refusal);
    ui.answer(ui::vbYes);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("时有误"))) << ui.lastText().toStdString();
    EXPECT_TRUE(refusal.refused);
    // The hook holds a pointer to the local refusal, so it is removed before the connection is
    // given up and the second import starts.
    sqlite3_commit_hook(held.raw(), nullptr, nullptr);
    held.close();
    EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);
    EXPECT_EQ(importtest::contentOf(file), fileBefore);
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(importtest::contentOf(mainDbPath()), expected);
}

// 进程在删掉文件之前被杀：两边都已提交，文件清空了留着。再导入时凭文件里记着的摘要认出来，
// 说已导入过，不再说文件里没有商品信息；主库不变
TEST_F(ImportKilled, AnEmptiedFileLeftBehindAfterBothCommitsIsRecognisedAsImported)
{
    prepare({.goods = 60, .customers = 8, .suppliers = 4, .warehouses = 2, .tickets = 100, .wholesale = 20,
             .purchases = 10, .transfers = 5, .stocktakes = 3, .linesPerDocument = 8, .renames = 0});
    const QStringList expected = importedUninterrupted(false);
    ASSERT_TRUE(importKilledAfter(false, kAfterBothCommits)) << "the child finished before both commits";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(rowsIn(file, QStringLiteral("商品信息")), 0);
    EXPECT_EQ(importtest::contentOf(mainDbPath()), expected);
    // The child imported with load_qtsj_stock, but both loaders must recognise the emptied file,
    // whichever of them did the import.
    for (auto load : {load_qtsj_stock, load_qtsj_nostock}) {
        ui.answer(ui::vbOK);
        EXPECT_EQ(load(file), 0);
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("已导入过"))) << ui.lastText().toStdString();
        EXPECT_EQ(importtest::contentOf(mainDbPath()), expected);
    }
}

// 编号更改一步写两个文件：在两次提交之间被杀，更改不丢——主库已改，或文件里的更改记录还在、再导入时做
TEST_F(ImportKilled, ARenameKilledBetweenItsTwoCommitsIsNotLost)
{
    prepare({.goods = 20, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 10, .wholesale = 3,
             .purchases = 2, .transfers = 2, .stocktakes = 1, .linesPerDocument = 3, .renames = 2});
    ASSERT_EQ(contents.renames.size(), 2);
    // Gives both old codes a row in the main database, so onOldCodes starts at 2 and drops to 0
    // once the renames have been applied there.
    for (const auto& [from, to] : contents.renames)
        exec(QStringLiteral("INSERT INTO [库存动态表]([商品编号],[仓库],[数量],[业务]) VALUES (?,'主仓',1,'期初')"), {from});
    auto onOldCodes = [&] {
        return scalar(QStringLiteral("SELECT count(*) FROM [库存动态表] WHERE [业务]='期初' AND [商品编号] IN (?,?)"),
                      {contents.renames[0].first, contents.renames[1].first}).toLong();
    };
    ASSERT_TRUE(importKilledAfter(false, kAtSecondCommit)) << "the child finished before the second commit";
    fixtures::expectIntact(mainDbPath());
    // Either the main database has no old code left, or the file still holds both rename records.
    // A half state, such as one old code left with one record, fails.
    EXPECT_TRUE(onOldCodes() == 0 || rowsIn(file, QStringLiteral("更改记录表")) == 2)
        << "renamed in neither file: " << onOldCodes() << " old codes left";
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
    EXPECT_EQ(onOldCodes(), 0);
}

// 两台工作站同时导入同一个文件的两个副本：另一台（子进程）做过重复测试、在独占主库之前停下，
// 这边导入完了它才接着走；它在自己的事务里再测一次，看见这边的提交，拒绝。数据只有一份
TEST_F(ImportKilled, TwoWorkstationsImportingCopiesOfOneFilePostItOnce)
{
    prepare({.goods = 20, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 10, .wholesale = 3,
             .purchases = 2, .transfers = 2, .stocktakes = 1, .linesPerDocument = 3, .renames = 0});
    const QString other = dbs.dirs().data() + QStringLiteral("/other");
    const QString copy = other + '/' + QFileInfo(file).fileName();
    ASSERT_TRUE(QDir().mkpath(other) && QFile::copy(file, copy));
    QProcess child;
    // With 0 as the kill point the child runs to its end. The folder other serves both as the home
    // of the copy and as the place for ready and go.
    startChild(child, false, copy, 0, other);
    // The child's own wait of 60 seconds starts when it writes ready, so the import on this side
    // has to finish within that time to come first.
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(other + QStringLiteral("/ready")) && !deadline.hasExpired()
           && child.state() != QProcess::NotRunning)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(other + QStringLiteral("/ready"))) << child.readAllStandardOutput().toStdString();
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
    // Created only after this side's import has finished, which fixes the order: the child takes
    // its lock on a database that already holds the data.
    QFile go(other + QStringLiteral("/go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(child.waitForFinished(120000));
    // The child prints its last message to standard output, which is the only way its refusal
    // reaches this process.
    const QString said = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_TRUE(said.contains(QStringLiteral("已导入过"))) << said.toStdString();
    EXPECT_TRUE(QFile::exists(copy));
    // 10 tickets of 3 lines give 30 rows; posting both copies would give 60.
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 10 * 3);
    EXPECT_EQ(rows(QStringLiteral("导入文件记录")), 1);
}

} // namespace
