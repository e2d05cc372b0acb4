// 前台有库存时导入一个大的前台数据文件要多久：与用 SQLite 直接复制同样几张单据表
// （ATTACH 后一个事务里 INSERT … SELECT）比较，再把两倍大的文件导入新的主库，看增长是否线性。
#include "data/db.h"
#include "data/newdb.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/qtsj_generator.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

const char* kDocumentTables[] = {"零售记录", "批发明细表", "批发总表", "进货明细表", "进货总表", "转仓单", "盘点记录表"};

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// 文件的单据表直接复制进主库的一个副本
double plainCopy(const QString& qv, const QString& mainCopy)
{
    sqlite3* db = nullptr;
    sqlite3_open(mainCopy.toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    const std::string attach = "ATTACH DATABASE '" + qv.toStdString() + "' AS f";
    sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* table : kDocumentTables) {
        const std::string sql = QStringLiteral("INSERT INTO main.[%1] SELECT * FROM f.[%1]").arg(QString::fromUtf8(table)).toStdString();
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) std::printf("  copy: %s\n", err);
        sqlite3_free(err);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double s = seconds(t);
    sqlite3_close(db);
    return s;
}

// 生成、导入一个 scale 倍大的文件；返回导入的秒数
double importAt(const QTemporaryDir& dir, int scale, int sequence, double* copySeconds)
{
    fixtures::QtsjCounts counts{.goods = 5000, .customers = 500, .suppliers = 200, .warehouses = 5, .categories = 50,
                                .tickets = 6000 * scale, .wholesale = 2000 * scale, .purchases = 1000 * scale,
                                .transfers = 500 * scale, .stocktakes = 100 * scale, .linesPerDocument = 10, .renames = 0};
    const QString qv = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), sequence));
    fixtures::write_qtsj(qv, 7, counts, sequence * 1000000);
    if (copySeconds) {
        const QString mainCopy = dir.filePath(QStringLiteral("copy.mdb"));
        QFile::remove(mainCopy);
        QFile::copy(mainDbPath(), mainCopy);
        *copySeconds = plainCopy(qv, mainCopy);
    }
    QElapsedTimer t;
    t.start();
    const int result = load_qtsj_stock(qv);
    const double s = seconds(t);
    std::printf("import x%d: %.3f s (result %d, file %s)\n", scale, s, result,
                QFile::exists(qv) ? "kept" : "deleted");
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setResponder([](const ui::Prompt& p) {
        std::printf("  message: %s\n", p.text.toUtf8().constData());
        return ui::Answer{ui::vbOK, {}};
    });
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    g_sjk_lj = dir.path();
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));

    double copy = 0;
    const double base = importAt(dir, 1, 1, &copy);
    std::printf("plain copy (ATTACH, INSERT ... SELECT): %.3f s\n", copy);
    std::printf("import/copy ratio %.2f\n", base / copy);
    // 两倍大的文件导入同样新的主库：只比文件大小带来的增长
    QFile::remove(mainDbPath());
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));
    const double twice = importAt(dir, 2, 2, nullptr);
    std::printf("double size growth %.2f\n", twice / base);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("peak memory %.0f MB\n", use.ru_maxrss / 1024.0);
    return 0;
}
