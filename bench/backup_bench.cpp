// 备份一个大商店一年的主数据库（shop_year::whole_year，各表连同索引；删掉一批零售行留下的空闲页），走设置窗口
// 备份按钮的路（backup_sjk：主库与系统库，进度窗口，检查副本，到“数据备份成功！”为止），与同样两个文件的
// cp 再 sync 比。CPU 时间连同子进程（cp、sync），热身后轮流各量几轮取中位数，
// 列出各轮比值的最小与最大、不带窗口的复制与检查，也列出墙钟时间的中位数。
// 参数：轮数（缺省 5）、把一年的各种数量除以几（缺省 1）、留着数据的文件夹（里面已有主库时不再生成，
// 下回接着用；给 callgrind 量检查时省下生成的功夫）。
// 两边量之前都先删掉自己上一次的结果：虚拟机里头一回碰到久未用的内存页很贵（写 1 GB 多花几秒 CPU），
// 一边写进刚放出的页、另一边写进久未用的页时，比的就是内存而不是复制。
#include "bench_compare.h"
#include "shop_year.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "data/dbfile/dbbackup.h"
#include "shell/backup.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <sys/resource.h>

namespace {

// User plus system time of one getrusage scope, in seconds: whole seconds are added first, then
// the microsecond parts divided by 1e6. For RUSAGE_CHILDREN the kernel counts a child after it has
// ended and been waited for, so a process still running adds nothing.
double rusageSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The cp side spends its time in child processes and the backup side may spend it here, so a fair
// comparison needs both scopes added together. QProcess::execute waits for its child, which makes
// the child's time visible by the time the call returns.
double cpuWithChildren() { return rusageSeconds(RUSAGE_SELF) + rusageSeconds(RUSAGE_CHILDREN); }

// Runs inside the transaction that BenchMainDb::generate opens. The delete shrinks along with the
// data: part 1 removes rowids up to 600000, part 10 up to 60000, and a part above 600000 divides
// to 0, which max lifts to 1.
void generate(dao::Database& db, int part)
{
    shop_year::whole_year(db, part);
    // 大批删除之后的空闲页（一年下来两万多页）：备份也走空闲页表
    db.execute(QStringLiteral("DELETE FROM [零售记录] WHERE rowid<=%1").arg(std::max(1, 600000 / part)));
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    // Text that is not a number converts to 0, and qMax turns that into 1, so neither the round
    // count nor the divisor below can be zero or negative.
    const int rounds = argc > 1 ? qMax(1, QString(argv[1]).toInt()) : 5;
    const int part = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 1;
    const QString kept = argc > 3 ? QDir(QString::fromLocal8Bit(argv[3])).absolutePath() : QString();
    const QString data = kept.isEmpty() ? env.dir.path() : kept;
    // The constructor of env pointed this global at its temporary folder; with a kept folder it
    // has to be moved before mainDbPath() is asked for below.
    g_sjk_lj = data;
    platform::setProgramFolder(data);
    // A kept folder that already holds its main database skips this whole block, system database
    // included, so both files must be there from the earlier run.
    if (kept.isEmpty() || !QFileInfo::exists(mainDbPath())) {
        QDir().mkpath(data);
        dao::Database sys = dao::DBEngine().createDatabase(sysDbPath(), dao::Engine::defaultConnect());
        schema::create(sys, QStringLiteral("sys"));
        if (!kept.isEmpty()) {      // 空的主库在 env.dir 里
            dao::Database db = dao::DBEngine().createDatabase(mainDbPath(), dao::Engine::defaultConnect());
            schema::create(db, QStringLiteral("main"));
        }
        std::printf("generated the shop's year (counts divided by %d) in %.1f s\n", part,
                    cpu_seconds([part] { BenchMainDb::generate([part](dao::Database& d) { generate(d, part); }); }));
    }

    // Size and free page count are read after the generating, so they describe the very file that
    // both sides copy.
    const QString from = mainDbPath();
    const double size = QFileInfo(from).size() / 1048576.0;
    const qint64 freePages = openMain().scalar(QStringLiteral("PRAGMA freelist_count")).toLong();
    const QString folder = env.dir.filePath("bak");
    QDir().mkpath(folder);
    const QStringList cpCopies{env.dir.filePath("cp.bak"), env.dir.filePath("cp_sys.bak")};
    const QStringList backups{platform::joinPath(folder, "korvi_back.bak"), platform::joinPath(folder, "korviback_sys.bak")};

    // 消息框都按缺省按钮回答，记下最后一个
    QString said;
    // The answer comes back at once, so no message box can hold up a timed round. The lambda keeps
    // a reference to said, which therefore has to outlive the backups.
    ui::setResponder([&](const ui::Prompt& p) {
        said = p.text;
        return ui::Answer{ui::defaultButton(p.style), {}};
    });

    std::vector<double> wallCp, wallBackup;
    // Called from inside both workloads, so the warm-up runs of compare_cpu are recorded too: 5
    // rounds leave 6 wall times in each list.
    const auto wall = [](std::vector<double>& into, const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        into.push_back(t.elapsed() / 1000.0);
    };
    const auto cp = [&] {
        for (const QString& f : cpCopies) QFile::remove(f);
        wall(wallCp, [&] {
            QProcess::execute("cp", {from, cpCopies[0]});
            QProcess::execute("cp", {sysDbPath(), cpCopies[1]});
            // Given file names, sync flushes those files, so writing the copies to disk is part of
            // the cp side's cost.
            QProcess::execute("sync", cpCopies);
        });
    };
    const auto backup = [&] {
        for (const QString& f : backups) QFile::remove(f);   // 与 cp 一样写进刚放出的内存（见文件头）
        wall(wallBackup, [&] {
            // A fresh copy of the path for each run, so that every backup starts from the same
            // folder.
            QString box = folder;
            if (backup_sjk(box, false, g_sjk_lj) != BackupOutcome::Made) std::fprintf(stderr, "backup failed: %s\n", said.toUtf8().constData());
        });
    };
    // The default measure, cpu_seconds, reads the clock of this process alone and would miss cp
    // and sync, hence this one built on cpuWithChildren.
    const Compared c = compare_cpu(cp, backup, [](const std::function<void()>& f) {
        const double at = cpuWithChildren();
        f();
        return cpuWithChildren() - at;
    }, rounds);
    // 同样的复制与检查，没有窗口与消息：窗口占了多少
    std::vector<double> bare;
    // No warm-up is needed here, because compare_cpu has already read both databases several
    // times. The old copies are removed before the clock is read, as in the backup workload.
    for (int i = 0; i < rounds; ++i) {
        for (const QString& f : backups) QFile::remove(f);
        const double at = cpuWithChildren();
        backup_databases({{from, backups[0]}, {sysDbPath(), backups[1]}});
        bare.push_back(cpuWithChildren() - at);
    }
    const auto [lo, hi] = c.ratioRange();
    std::printf("main database %.0f MB, %lld free pages; CPU with children, median of %d: cp+sync %.2f s, backup button %.2f s; "
                "ratio %.2f (rounds %.2f-%.2f)\n", size, static_cast<long long>(freePages), rounds, c.plain, c.window, c.ratio(), lo, hi);
    std::printf("CPU per round: cp+sync");
    for (double v : c.plainRuns) std::printf(" %.2f", v);
    std::printf("; backup");
    for (double v : c.windowRuns) std::printf(" %.2f", v);
    std::printf("\ncopy and check without the window: median %.2f s\n", median_of(bare));
    std::printf("wall clock medians: cp+sync %.2f s; backup button %.2f s (last message: %s)\n", median_of(wallCp),
                median_of(wallBackup), said.toUtf8().constData());
    return 0;
}
