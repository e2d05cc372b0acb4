// 备份一个大的主数据库（缺省 1024 MB，可给 MB 数作参数）：持读锁原样复制文件并更新进度窗口，再检查副本，
// 与同一个文件的 cp（连同 sync）比。CPU 时间连同子进程（cp、sync），热身后轮流各量五次取中位数；
// 也列出墙钟时间的中位数。目标：复制不超过 cp 的 1.3 倍，复制加检查不超过 2.5 倍。
// 两边量之前都先删掉自己上一次的结果：虚拟机里头一回碰到久未用的内存页很贵（写 1 GB 多花几秒 CPU），
// 一边写进刚放出的页、另一边写进久未用的页时，比的就是内存而不是复制。
#include "bench_compare.h"
#include "data/dbbackup.h"
#include "dialogs/frmproc.h"
#include "platform/dao/dao.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <cstdio>
#include <sys/resource.h>

namespace {

double rusageSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double cpuWithChildren() { return rusageSeconds(RUSAGE_SELF) + rusageSeconds(RUSAGE_CHILDREN); }

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    const int mb = argc > 1 ? QString(argv[1]).toInt() : 1024;
    {
        dao::Database db = dao::DBEngine().openDatabase(mainDbPath(), false, false, dao::Engine::defaultConnect());
        db.execute("CREATE TABLE filler(n INTEGER, t BLOB)");
        db.execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<?) "
                   "INSERT INTO filler SELECT n, randomblob(3900) FROM c", {mb * 256});
    }
    const QString from = mainDbPath();
    const double size = QFileInfo(from).size() / 1048576.0;
    const QString viaCp = env.dir.filePath("cp.bak"), viaBackup = env.dir.filePath("korvi_back.bak");

    frmproc proc;
    proc.show();
    std::vector<double> wallCp, wallBackup, checks;
    const auto wall = [](std::vector<double>& into, const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        into.push_back(t.elapsed() / 1000.0);
    };
    const auto cp = [&] {
        QFile::remove(viaCp);
        wall(wallCp, [&] {
            QProcess::execute("cp", {from, viaCp});
            QProcess::execute("sync", {viaCp});
        });
    };
    const auto backup = [&] {
        QFile::remove(viaBackup);   // 与 cp 一样写进刚放出的内存（见文件头）
        wall(wallBackup, [&] {
            backup_database(from, viaBackup, [&](int done, int total) {
                proc.pb->setMaximum(total);
                proc.pb->setValue(done);
                proc.lbtotal->setText(QStringLiteral("总记录数：%1").arg(total));
                proc.lbcur->setText(QStringLiteral("当前记录数：%1").arg(done));
                QCoreApplication::processEvents();
            });
        });
    };
    const Compared c = compare_cpu(cp, backup, [](const std::function<void()>& f) {
        const double at = cpuWithChildren();
        f();
        return cpuWithChildren() - at;
    });
    for (int i = 0; i < 5; ++i) checks.push_back(cpu_seconds([&] { check_integrity(viaBackup); }));
    const double check = median_of(checks), copy = c.window - check;
    std::printf("main database %.0f MB, CPU with children, median of 5: cp+sync %.2f s; backup %.2f s "
                "(copy %.2f s, check %.2f s)\n", size, c.plain, c.window, copy, check);
    std::printf("wall clock medians: cp+sync %.2f s; backup with check %.2f s\n", median_of(wallCp), median_of(wallBackup));
    std::printf("backup copy/cp ratio %.2f; copy+check/cp ratio %.2f\n", copy / c.plain, c.ratio());
    return 0;
}
