// 结帐与年结存进行中进程被强行杀掉（SIGKILL）：主库完好，要么与之前一字不差、要么与不被打断的一次完全一样
// （[结帐月份] 的行与四张表，年结存的全部改动）；没做成时再做一次成功，结果与不被打断的一样。
// 杀进程的是这个测试程序自己的一个模式：子进程数着 SQLite 的行改动，到第 N 个时自杀，或在最后的提交里自杀
// （提交开始时、提交写第 N 页时、提交同步或删除日志的第 N 步时），或提交做完之后。同一个模式不杀时数出这几个数。
#include "closing/njc.h"
#include "closing_fixture.h"
#include "fixtures/closing_month.h"
#include "fixtures/killchild.h"
#include "fixtures/wrappingvfs.h"
#include "platform/dao/presence.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>

namespace {

using closingtest::Closing;

const char* kDataEnv = "CLOSING_KILL_DATA";     // 子进程：主库所在的数据文件夹
const char* kRunEnv = "CLOSING_KILL_RUN";       // 子进程：month 结六月，year 做六月的年结存
const char* kAtEnv = "CLOSING_KILL_AT";         // 子进程：杀点 "种类 N"；空时不杀，数出各数印出来

// Change, CommitWrite and CommitStep are counted points and need a number from 1 upwards. Commit
// and Committed happen once and are matched with 0.
enum class At { None, Change, Commit, CommitWrite, CommitStep, Committed };

struct Counts {
    long long changes = 0;          // 行改动
    bool committing = false;        // 有改动的写事务开始提交了
    long long writes = 0, steps = 0;    // 提交以来写的页、同步与删除文件的步
};
// Global because the SQLite hooks below are plain function pointers and cannot capture anything.
Counts g_counts;
At g_at = At::None;
long long g_n = 0;

// SIGKILL cannot be caught, so no destructor, rollback or flush runs after it. Callers raise their
// counter before passing it, so "change 1" dies at the first changed row. With At::None nothing
// matches and the process runs on.
void killIf(At at, long long n)
{
    if (g_at == at && g_n == n) std::raise(SIGKILL);
}

// SQLite calls this for every connection it opens, so the counts cover all connections of the
// process together.
int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, [](void*, int, const char*, const char*, sqlite3_int64) { killIf(At::Change, ++g_counts.changes); },
                        nullptr);
    sqlite3_commit_hook(db, [](void*) {
        // Transactions that changed nothing are passed over, and only the first commit with
        // changes sets the flag. It is never reset, so the write and step counts start from that
        // commit.
        if (g_counts.changes > 0 && !g_counts.committing) {
            g_counts.committing = true;
            killIf(At::Commit, 0);
        }
        // Zero lets the commit go ahead; any other value would turn it into a rollback.
        return 0;
    }, nullptr);
    // COMMIT 语句做完了：事务已提交
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, [](unsigned, void*, void* stmt, void*) {
        // The profile event arrives when a statement has finished, so a COMMIT seen here is
        // already complete. The flag leaves out commits made before the first change.
        if (g_counts.committing && QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).trimmed().toUpper().startsWith("COMMIT"))
            killIf(At::Committed, 0);
        return 0;
    }, nullptr);
    return SQLITE_OK;
}

// 子进程的模式：由下面的测试启动，单独运行时什么也不做
TEST(ClosingChild, DISABLED_KilledAtAPoint)
{
    if (qEnvironmentVariableIsEmpty(kDataEnv)) GTEST_SKIP();
    g_sjk_lj = qEnvironmentVariable(kDataEnv);
    const QStringList at = qEnvironmentVariable(kAtEnv).split(' ', Qt::SkipEmptyParts);
    // Only a kind with a number sets a kill point. An empty variable leaves At::None, which is the
    // run that does nothing but count.
    if (at.size() == 2) {
        g_at = at[0] == "change" ? At::Change : at[0] == "commit" ? At::Commit : at[0] == "write" ? At::CommitWrite
                                                                                                 : at[0] == "step"  ? At::CommitStep
                                                                                                                    : At::Committed;
        g_n = at[1].toLongLong();
    }
    // The first callback sees the page writes, the second the syncs and file deletions. Both stay
    // silent until the commit has begun, so work done earlier is not counted.
    fixtures::WrappingVfs counting(
        [](const char*) {
            if (g_counts.committing) killIf(At::CommitWrite, ++g_counts.writes);
            return SQLITE_OK;
        },
        [] {
            if (g_counts.committing) killIf(At::CommitStep, ++g_counts.steps);
        });
    // Registered before the closing opens its connections, since a connection that already exists
    // would not get the hooks. The cast is what the SQLite interface asks for.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection));
    testsupport::UiScript ui;
    const bool done = qEnvironmentVariable(kRunEnv) == "year" ? closing::make_njc(QStringLiteral("2023年06月"), QStringLiteral("E1"))
                                                              : closing::jz_month(2023, 6, true);
    sqlite3_reset_auto_extension();
    EXPECT_TRUE(done);
    // uninterrupted() reads this line with a regular expression, so wording and order must stay
    // the same in both places. A killed child never gets here.
    std::printf("counts %lld %lld %lld\n", g_counts.changes, g_counts.writes, g_counts.steps);
}

// before holds the main database as it was ahead of the run, reference the folder for the run that
// is left alone. The main database itself is the one that gets killed over and over.
struct ClosingKilled : liststest::ListsTest {
    QString before = dbs.dirs().program() + QStringLiteral("/before.mdb");
    QString reference = dbs.dirs().program() + QStringLiteral("/reference");

    // 五月首次结帐（上个月的几张单据与期初库存），六月是生成的一个大月
    void SetUp() override
    {
        dao::Database db = openMain();
        // One transaction around the whole month, since committing thousands of documents one by
        // one would be slow. It is committed and the database closed before May is closed.
        dao::DBEngine().beginTrans();
        fixtures::generate_month(db, 2023, 6,
                                 {.customers = 2500, .suppliers = 500, .goods = 1500, .warehouses = 2, .retailLines = 9000,
                                  .wholesale = 2000, .purchases = 1000, .receipts = 2000, .payments = 1000, .expenses = 300,
                                  .incomes = 100, .vouchers = 400});
        dao::DBEngine().commitTrans();
        db.close();
        ASSERT_TRUE(closing::jz_month(2023, 5, false));
    }

    // 子进程在 folder 的主库上做 run；at 为空时不杀
    QProcess::ExitStatus child(const QString& folder, const char* run, const QString& at, QString* said = nullptr)
    {
        QProcessEnvironment env;
        env.insert(kDataEnv, folder);
        env.insert(kRunEnv, QString::fromLatin1(run));
        env.insert(kAtEnv, at);
        QProcess p;
        dao::presence::leave(folder + QStringLiteral("/korvi_back.mdb"));   // 结帐的是子进程：本进程这时不算开着本系统
        fixtures::startTestChild(p, QStringLiteral("ClosingChild.DISABLED_KilledAtAPoint"), env, dbs.dirs().program());
        EXPECT_TRUE(p.waitForFinished(120000));
        if (said) *said = QString::fromUtf8(p.readAllStandardOutput());
        // A child that died from the signal gives CrashExit, one that ran to its end NormalExit,
        // so the caller can tell whether the kill point was reached.
        return p.exitStatus();
    }

    // 在 before 的副本上不被打断地做一次：之后的内容；counts 得到行改动、提交里写的页与步数
    QStringList uninterrupted(const char* run, QList<long long>& counts)
    {
        QDir().mkpath(reference);
        // QFile::copy does not overwrite, so a copy left from an earlier call has to go first.
        QFile::remove(reference + QStringLiteral("/korvi_back.mdb"));
        EXPECT_TRUE(QFile::copy(before, reference + QStringLiteral("/korvi_back.mdb")));
        QString said;
        EXPECT_EQ(child(reference, run, {}, &said), QProcess::NormalExit);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("counts (\\d+) (\\d+) (\\d+)")).match(said);
        EXPECT_TRUE(m.hasMatch()) << said.toStdString();
        counts = {m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong()};
        return Closing::everything(reference + QStringLiteral("/korvi_back.mdb"));
    }

    // 二十个杀点：提交前的行改动均匀分开（最后一个是最后的改动），提交开始时，提交写的页的四分之一、一半、
    // 四分之三处，提交的每一步（同步日志、同步主库、删除日志），提交做完之后
    static QStringList points(const QList<long long>& counts)
    {
        QStringList out{QStringLiteral("commit 0")};
        // A quarter of a small number can be 0, and no write has that number. With 3 pages the
        // points would be 0, 0 and 1 wide of the mark, so at least 1 is used: 1, 1 and 2.
        for (long long w : {counts[1] / 4, counts[1] / 2, counts[1] * 3 / 4}) out << QStringLiteral("write %1").arg(std::max(w, 1LL));
        for (long long s = 1; s <= counts[2]; ++s) out << QStringLiteral("step %1").arg(s);
        out << QStringLiteral("committed 0");
        // What the commit points leave of twenty goes to the row changes. With 3 steps the list
        // has 1 + 3 + 3 + 1 = 8 entries and 12 remain; 12000 changes then give 1000, 2000 and so
        // on up to 12000. They are made from the largest down and put in front, so the list ends
        // up in the order of the run.
        const int n = 20 - int(out.size());
        for (int k = 1; k <= n; ++k) out.prepend(QStringLiteral("change %1").arg(counts[0] * (n + 1 - k) / n));
        return out;
    }

    // 在各杀点杀掉做 run 的子进程：之后完好，要么没做、要么做完（做完的换回之前的主库，没做的接着杀）；
    // 最后在本进程里 redo 再做一次，与不被打断的一样
    void killAtEachPoint(const char* run, const std::function<bool()>& redo)
    {
        ASSERT_TRUE(QFile::copy(mainDbPath(), before));
        const QStringList unchanged = Closing::everything(before);
        QList<long long> counts;
        const QStringList done = uninterrupted(run, counts);
        // If the run changed nothing, "not done" and "done" would look alike and the checks below
        // would prove nothing.
        ASSERT_NE(done, unchanged);
        ASSERT_GT(counts[0], 5000) << "too few changes to spread the points";
        QString outcomes;                       // 每个杀点：n 没做，d 做完了
        for (const QString& at : points(counts)) {
            SCOPED_TRACE(at.toStdString());
            // A normal exit means the kill point was never reached, so the round would have tested
            // nothing.
            ASSERT_EQ(child(g_sjk_lj, run, at), QProcess::CrashExit) << "the child finished before " << at.toStdString();
            fixtures::expectIntact(mainDbPath());
            const QStringList after = Closing::everything();
            EXPECT_TRUE(after == unchanged || after == done);
            outcomes += after == done ? 'd' : 'n';
            // A finished run cannot be repeated on the same database, so the next round needs the
            // earlier state back.
            if (after == done) {
                ASSERT_TRUE(QFile::remove(mainDbPath()) && QFile::copy(before, mainDbPath()));
            }
        }
        // 提交点是删掉日志的那一刻：之前杀掉的都回滚，之后的都做完了
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^n{10,}d+$")).match(outcomes).hasMatch()) << outcomes.toStdString();
        // The last kill point lies after the commit, so the database has just been put back to its
        // earlier state, and the run in this process starts from there.
        EXPECT_TRUE(redo());
        EXPECT_EQ(Closing::everything(), done);
    }
};

TEST_F(ClosingKilled, AKilledClosingLeavesTheMonthClosedCompletelyOrNotAtAll)
{
    killAtEachPoint("month", [] { return closing::jz_month(2023, 6, true); });
}

TEST_F(ClosingKilled, AKilledYearEndLeavesItDoneCompletelyOrNotAtAll)
{
    // Done before killAtEachPoint takes its copy, so the closed June belongs to the starting state
    // and only the year-end itself is interrupted.
    ASSERT_TRUE(closing::jz_month(2023, 6, true));
    killAtEachPoint("year", [] { return closing::make_njc(QStringLiteral("2023年06月"), QStringLiteral("E1")); });
}

} // namespace
