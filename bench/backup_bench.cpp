// 备份一个大的主数据库（缺省 1024 MB，可给 MB 数作参数）：在线备份分步复制并更新进度窗口，
// 与同一个文件的 cp 并排比较（cp 在前后各量一次，取较快的）。目标：不超过 cp 的 1.5 倍。
#include "bench_main_db.h"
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

static double timeCp(const QString& from, const QString& to)
{
    QFile::remove(to);
    QElapsedTimer t;
    t.start();
    QProcess::execute("cp", {from, to});
    QProcess::execute("sync", {to});
    return t.elapsed() / 1000.0;
}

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
    const double cp1 = timeCp(from, viaCp);

    frmproc proc;
    proc.show();
    QElapsedTimer t;
    t.start();
    backup_database(from, viaBackup, [&](int done, int total) {
        proc.pb->setMaximum(total);
        proc.pb->setValue(done);
        proc.lbtotal->setText(QStringLiteral("总记录数：%1").arg(total));
        proc.lbcur->setText(QStringLiteral("当前记录数：%1").arg(done));
        QCoreApplication::processEvents();
    });
    QProcess::execute("sync", {viaBackup});
    const double backup = t.elapsed() / 1000.0;
    const double cp2 = timeCp(from, viaCp);
    t.restart();
    check_integrity(viaBackup);
    const double check = t.elapsed() / 1000.0;
    const double cp = std::min(cp1, cp2);
    std::printf("main database %.0f MB: cp %.2f s (%.2f / %.2f), online backup with integrity check %.2f s "
                "(the check alone %.2f s), ratio %.2f\n", size, cp, cp1, cp2, backup, check, backup / cp);
    return 0;
}
