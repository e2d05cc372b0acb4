// 导入进行中进程被强行杀掉（SIGKILL）：主库完好、内容与导入前一字不差，文件原样留着，下次导入成功。
// 杀进程的是这个测试程序自己的一个模式：子进程数着 SQLite 的行改动，到第 N 个时自己发 SIGKILL。
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_stock.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <sqlite3.h>

namespace {

const char* kDataEnv = "IMPORT_KILL_DATA";      // 子进程：主库所在的数据文件夹
const char* kFileEnv = "IMPORT_KILL_FILE";      // 子进程：要导入的文件
const char* kAfterEnv = "IMPORT_KILL_AFTER";    // 子进程：第几个行改动时自杀；kAtCommit：提交时
constexpr long long kAtCommit = -1;

long long g_changes = 0;
long long g_killAfter = 0;

void countChange(void*, int, const char*, const char*, sqlite3_int64)
{
    if (++g_changes == g_killAfter) std::raise(SIGKILL);
}

// 导入的大事务提交时（之前的小事务改动很少）
int commitHook(void*)
{
    if (g_killAfter == kAtCommit && g_changes > 1000) std::raise(SIGKILL);
    return 0;
}

int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, countChange, nullptr);
    sqlite3_commit_hook(db, commitHook, nullptr);
    return SQLITE_OK;
}

struct ImportKilled : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);

    // 子进程导入，第 after 个行改动时被杀；返回子进程是否被杀
    bool importKilledAfter(long long after)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kDataEnv, dbs.dirs().data());
        env.insert(kFileEnv, file);
        env.insert(kAfterEnv, QString::number(after));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ImportKilled.DISABLED_ChildImport"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(child.waitForFinished(120000));
        return child.exitStatus() == QProcess::CrashExit;
    }
};

// 子进程的模式：由上面的测试启动，单独运行时什么也不做
TEST_F(ImportKilled, DISABLED_ChildImport)
{
    if (qEnvironmentVariableIsEmpty(kDataEnv)) GTEST_SKIP();
    g_sjk_lj = qEnvironmentVariable(kDataEnv);
    g_killAfter = qEnvironmentVariable(kAfterEnv).toLongLong();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection));
    ui.answer(ui::vbOK);
    load_qtsj_stock(qEnvironmentVariable(kFileEnv));
    sqlite3_reset_auto_extension();
}

TEST_F(ImportKilled, AKilledImportLeavesTheMainDatabaseAndTheFileAsTheyWereAndTheNextTrySucceeds)
{
    fixtures::write_qtsj(file, 11,
                         {.goods = 300, .customers = 20, .suppliers = 10, .warehouses = 3, .tickets = 600,
                          .wholesale = 120, .purchases = 60, .transfers = 30, .stocktakes = 10,
                          .linesPerDocument = 8, .voidEvery = 7, .renames = 0});
    exec(QStringLiteral("INSERT INTO [客户信息]([客户编号],[客户],[总金额]) VALUES ('K0001','老客户',80)"));
    const QStringList mainBefore = importtest::contentOf(mainDbPath());
    const QStringList fileBefore = importtest::contentOf(file);
    // 第一个改动、单据复制当中、合并与取代的表、库存动态写到一半、提交的那一刻（共约 16,400 个改动）
    for (long long after : {1LL, 2500LL, 7000LL, 12000LL, 16000LL, kAtCommit}) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(importKilledAfter(after)) << "the child finished before change " << after;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(mainDbPath().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(db);
        EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);
        EXPECT_EQ(importtest::contentOf(file), fileBefore);
    }
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 600 * 8);
}

} // namespace
