// 导入留下的行：把生成的前台数据文件依次导入大店一年数据的主库（shop_year::whole_year，每种数量除以 part），
// 两种导入各从同一个库开始、导入同样的几个文件（同一套编号，种子不同：第二个文件起主数据有同有异），
// 之后按表列出每张表的行数与摘要（各行按全部列排序后的内容）。两个版本的程序各跑一遍，比较输出：
// 导入留下的行应当一样。[商品信息] 的自动编号 [id] 与 sqlite_sequence 不计在内（导入不看它们）；每次建库都不同的
// 表（加盐的密码散列、记着临时路径与时间的导入文件记录）只列行数。
// 参数：part（缺省 50），文件个数（缺省 3）
#include "data/db.h"
#include "data/newdb.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/qtsj_generator.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "shop_year.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// A NULL column gives a null pointer here, which fromUtf8 turns into a null QString. The text is
// copied, so it outlives the next sqlite3_step.
QString column(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
}

// Collects column col of a query that takes no parameters. If prepare fails, st stays null, step
// does not return SQLITE_ROW and the list comes back empty.
QStringList strings(sqlite3* db, const QString& sql, int col)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) out << column(st, col);
    sqlite3_finalize(st);
    return out;
}

// 每张表：行数与按全部列排序后的内容的摘要（值连同它的存储类型）
void printDigests(const QString& path, const char* variant)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QStringList tables = strings(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' ORDER BY name"), 0);
    for (const QString& table : tables) {
        QStringList columns;
        for (const QString& c : strings(db, QStringLiteral("PRAGMA table_info([%1])").arg(table), 1))
            if (!(table == QStringLiteral("商品信息") && c == QLatin1String("id"))) columns << '[' + c + ']';
        static const QStringList perRun{QStringLiteral("_dbpassword"), QStringLiteral("员工信息"), QStringLiteral("导入文件记录")};
        // For these tables the rows are still stepped and counted but nothing is hashed, so their
        // digest is that of empty input.
        const bool counted = perRun.contains(table);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qint64 rows = 0;
        sqlite3_stmt* st = nullptr;
        const QString list = columns.join(',');
        // Sorting by the selected list itself means the storage order does not decide the sequence
        // fed to the hash.
        sqlite3_prepare_v2(db, QStringLiteral("SELECT %1 FROM [%2] ORDER BY %1").arg(list, table).toUtf8().constData(), -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            if (counted) continue;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // The type has to be read before the blob call below, since that call may convert
                // the value and the type is undefined afterwards.
                const int type = sqlite3_column_type(st, i);
                // The type prefix keeps look-alikes apart: integer 1 becomes "1:1", real 1.0
                // "2:1", text "1" "3:1", and NULL "5:" differs from empty text "3:".
                QByteArray v = QByteArray::number(type) + ':';
                // Seventeen significant digits identify a double exactly, so a difference in the
                // last bit still shows.
                if (type == SQLITE_FLOAT)
                    v += QByteArray::number(sqlite3_column_double(st, i), 'g', 17);
                else if (type != SQLITE_NULL)
                    v += QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                // The separators after each value and each row stop neighbours from running
                // together: "ab","c" and "a","bc" hash differently.
                hash.addData(v + '\x1f');
            }
            hash.addData("\x1e");
        }
        sqlite3_finalize(st);
        std::printf("%s %s %lld %s\n", variant, table.toUtf8().constData(), rows, hash.result().toHex().constData());
    }
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is constructed, so it must be set first; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max raises that to 1.
    const int part = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // Answers each prompt with OK so that no dialog stops the run. Messages other than the success
    // one go to stderr, leaving stdout to the digests.
    ui::setResponder([](const ui::Prompt& p) {
        if (!p.text.endsWith(QStringLiteral("数据导入成功！"))) std::fprintf(stderr, "message: %s\n", p.text.toUtf8().constData());
        return ui::Answer{ui::vbOK, {}};
    });
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    g_sjk_lj = dir.path();
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));
    {
        dao::Database db = openMain();
        // The year is written in one transaction and committed before the database file is copied
        // below.
        dao::DBEngine().beginTrans();
        shop_year::whole_year(db, part);
        dao::DBEngine().commitTrans();
    }
    const QString base = dir.filePath(QStringLiteral("shop_year.mdb"));
    QFile::copy(mainDbPath(), base);
    struct Variant {
        const char* name;
        int (*load)(const QString&);
    };
    // Runs on across both variants: with 3 files, stock uses 1 to 3 and nostock 4 to 6. Seed and
    // counts depend on k alone, so they repeat for each variant.
    int sequence = 0;
    for (const Variant& v : {Variant{"stock", &load_qtsj_stock}, Variant{"nostock", &load_qtsj_nostock}}) {
        QFile::remove(mainDbPath());
        QFile::copy(base, mainDbPath());
        for (int k = 0; k < files; ++k) {
            // 文件之间商品与客户有多有少：有的行留下、有的删掉、有的新建
            const int more = (k % 3 == 2 ? 20 : 0) - (k % 3 == 1 ? 20 : 0);
            // For k = 0, 1, 2 this gives 400, 380, 420 goods and 60, 50, 70 customers, then the
            // cycle repeats.
            fixtures::QtsjCounts counts{.goods = 400 + more, .customers = 60 + more / 2, .suppliers = 20, .warehouses = 3, .categories = 8,
                                        .tickets = 300, .wholesale = 80, .purchases = 40, .transfers = 20,
                                        .stocktakes = 10, .linesPerDocument = 4, .voidEvery = 9, .renames = 0};
            const QString qv = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), ++sequence));
            fixtures::write_qtsj(qv, quint32(11 + k), counts, sequence * 100000);
            // An import counts as done when the loader returns 0 and the file is gone. A failure
            // is only reported; the remaining files and the digests still run.
            if (v.load(qv) != 0 || QFile::exists(qv)) std::fprintf(stderr, "%s: file %d not imported\n", v.name, k + 1);
        }
        printDigests(mainDbPath(), v.name);
    }
    return 0;
}
