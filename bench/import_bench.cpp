// 导入一个大的前台数据文件要多久，两种导入（前台管库存、后台管库存）各量一遍：与用 SQLite 直接复制
// 同样几张单据表（ATTACH 后一个事务里 INSERT … SELECT）比较，再把两倍、四倍大的文件导入新的主库，
// 看增长是否线性。作参照，同样的复制也一行行地做（逐个维护索引）并列出它的增长：按商品编号的索引越大，
// 每插一行找位置越慢，SQLite 自己也是如此。文件的各项数量（商品、单位、单据）一起放大，仓库固定 5 个。
// 别的程序同时占着机器时墙钟时间不稳：比值与增长按本进程的 CPU 时间（用户 + 系统）算；各个倍数轮流量几遍
// （忙闲的变化摊到每个倍数上，缺省五遍），各取 CPU 时间的中位数；墙钟时间一并列出。直接复制用与导入
// 同样的页缓存。导入进去的也可以是已有大店一年数据的主库（shop_year::whole_year，参数 shop）：每次导入前复制一份，
// 直接复制进的是同一个库的副本；参数 shopday 时副本里先导入（不计时）同样主数据的前一天的文件，像一家店天天导入那样，
// 主库里的商品、客户已是文件里的；参数 closed 时导入进去的是空的新库，文件的月份都已结帐（每张单据记进 [更改导入日期]）。
#include "data/db.h"
#include "data/newdb.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/import_run.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/qtsj_generator.h"
#include "shop_year.h"
#include "statement_plans.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

// The tables that plainCopy copies, in this order; they are the documents of a file, without its
// master data.
const char* kDocumentTables[] = {"零售记录", "批发明细表", "批发总表", "进货明细表", "进货总表", "转仓单", "盘点记录表"};

struct Cost {
    double wall = 0, cpu = 0;
};

// User and system time of this process together. Imports and copies run in the process itself, so
// no child time is needed.
double cpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// 量 f 用的墙钟与 CPU 时间
template <class F> Cost measure(F f)
{
    QElapsedTimer t;
    t.start();
    // Read after the wall timer starts and once more after f returns; the difference leaves out
    // whatever the process used before.
    const double cpu = cpuSeconds();
    f();
    return {t.nsecsElapsed() / 1e9, cpuSeconds() - cpu};
}

// 导入进去的主库：空的新库，或（shopBase 不空时）已有大店一年数据的库的副本
QString shopBase;
// Used by newMain only when shopBase is empty, since a copied shop database returns before the
// month is written.
bool closedMonths = false;   // 新库结帐到 2024 年 12 月：文件的单据都落在已结帐的月份里

// 复制进已有数据的主库的列：不带自动编号 [id]（由主库接着编，与导入一样）。空主库照原样整表复制（SELECT *，
// SQLite 整页搬运）
QString shopColumns(sqlite3* db, const QString& table)
{
    // Builds the bracketed column list that plainCopy uses on both the INSERT and the SELECT side,
    // so the columns match by name whatever their order in the file.
    QStringList columns;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA main.table_info([%1])").arg(table).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Column 1 of table_info is the column's name.
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        if (name != QLatin1String("id")) columns << '[' + name + ']';
    }
    sqlite3_finalize(st);
    return columns.join(',');
}

// 文件的单据表直接复制进主库的一个副本。rowByRow 时加一个 WHERE：SQLite 不再整页搬运（目标表空时它按源表的
// 索引次序一页页地搬），而是一行行地写、逐个维护索引，与导入写这些表的办法相同
Cost plainCopy(const QString& qv, const QString& mainCopy, bool rowByRow)
{
    sqlite3* db = nullptr;
    sqlite3_open(mainCopy.toUtf8().constData(), &db);
    // Attaching, setting the caches and committing are within the measured time; opening and
    // closing the connection are not.
    const Cost c = measure([&] {
        const std::string attach = "ATTACH DATABASE '" + qv.toStdString() + "' AS f";
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        // Negative values are KiB, hence the factor 1024 on the megabytes. The caches are set
        // after the ATTACH, because f does not exist before it.
        const std::string caches = QStringLiteral("PRAGMA main.cache_size=-%1; PRAGMA f.cache_size=-%2")
                                       .arg(imp::kMainCacheMegabytes * 1024)
                                       .arg(imp::kFileCacheMegabytes * 1024)
                                       .toStdString();
        sqlite3_exec(db, caches.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const char* table : kDocumentTables) {
            const QString t = QString::fromUtf8(table), where = rowByRow ? QStringLiteral(" WHERE 1") : QString();
            // With an empty shopBase a table is copied whole, as in INSERT INTO main.[转仓单] SELECT
            // * FROM f.[转仓单]. With a shop, the named columns leave id out, since the file's ids
            // could clash with rows already there.
            const std::string sql =
                (shopBase.isEmpty() ? QStringLiteral("INSERT INTO main.[%1] SELECT * FROM f.[%1]%2").arg(t, where)
                                    : QStringLiteral("INSERT INTO main.[%1](%2) SELECT %2 FROM f.[%1]%3")
                                          .arg(t, shopColumns(db, t), where))
                    .toStdString();
            char* err = nullptr;
            // A failed table is reported and the loop goes on with the next, so look for this line
            // before trusting a ratio. err stays null on success, and sqlite3_free accepts null.
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) std::printf("  copy: %s\n", err);
            sqlite3_free(err);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return c;
}

// Puts a fresh main database in place before each import, so no run sees the rows of an earlier
// one. The old file is removed first because QFile::copy does not overwrite.
void newMain()
{
    QFile::remove(mainDbPath());
    if (!shopBase.isEmpty()) {
        QFile::copy(shopBase, mainDbPath());
        return;
    }
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));
    if (closedMonths)
        openMain().execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('2024年12月',0)"));
}

// 大店一年的主库（shop_year::whole_year），生成一次，每次导入前复制一份
void makeShopBase(const QTemporaryDir& dir)
{
    // shopBase is still empty at this point, so newMain creates a new database here and does not
    // try to copy one.
    newMain();
    {
        // The block lets go of the connection before the file is copied, so that the copy is taken
        // from a committed database no longer in use here.
        dao::Database db = openMain();
        // 262144 KiB, that is 256 MiB, for this connection while it generates.
        db.execute(QStringLiteral("PRAGMA cache_size=-262144"));
        dao::DBEngine().beginTrans();
        shop_year::whole_year(db);
        dao::DBEngine().commitTrans();
    }
    const QString base = dir.filePath(QStringLiteral("shop_year.mdb"));
    QFile::remove(base);
    QFile::copy(mainDbPath(), base);
    // Set last: from here on newMain copies this file instead of creating an empty database.
    shopBase = base;
    std::printf("a shop's year: %.0f MB\n", QFileInfo(shopBase).size() / 1048576.0);
}

// Ties the name used in the output and on the command line to an import function; importOnce takes
// a result of 0 as success.
struct Variant {
    const char* name;
    int (*load)(const QString&);
};

double peakMegabytes()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss / 1024.0;
}

// 几次里 CPU 时间的中位数那一次
Cost median(std::vector<Cost> runs)
{
    // Sorts by CPU time but keeps each Cost whole, so the wall time reported belongs to the same
    // run as the median CPU time.
    std::sort(runs.begin(), runs.end(), [](const Cost& a, const Cost& b) { return a.cpu < b.cpu; });
    // Five runs give index 2, the middle one; four also give index 2, the upper of the middle
    // pair. The list must not be empty, which main ensures with at least one pass.
    return runs[runs.size() / 2];
}

// 几个数里最少与最多的
std::pair<double, double> rangeOf(const std::vector<double>& xs)
{
    // Dereferences both results, so it also needs at least one value.
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    return {*lo, *hi};
}

std::vector<double> cpuOf(const std::vector<Cost>& runs)
{
    std::vector<double> out;
    for (const Cost& c : runs) out.push_back(c.cpu);
    return out;
}

bool profile = false;   // 记下每个语句的用时（statement_plans.h），列出最后一次导入里用时多的
bool dayBefore = false;  // 量的导入之前先导入（不计时）同样主数据的前一天的文件：主库里的商品、单位已是文件里的

// Both lists grow by one entry in each importOnce, at the same time as the list of imports, so
// equal indexes mean the same pass.
struct Copies {
    std::vector<Cost> plain, rowByRow;
};

// 生成 scale 倍大的文件，先把它直接复制进新主库的副本（两种复制各一次），再导入新主库
Cost importOnce(const QTemporaryDir& dir, const Variant& v, int scale, int& sequence, Copies& copies)
{
    // Scale 1 has 6000 + 2000 + 1000 + 500 + 100 = 9600 documents of 10 lines, about 96,000 lines;
    // scale 4 has four times as many. Warehouses, categories and lines per document stay fixed.
    fixtures::QtsjCounts counts{.goods = 5000 * scale, .customers = 500 * scale, .suppliers = 200 * scale,
                                .warehouses = 5, .categories = 50, .tickets = 6000 * scale, .wholesale = 2000 * scale,
                                .purchases = 1000 * scale, .transfers = 500 * scale, .stocktakes = 100 * scale,
                                .linesPerDocument = 10, .renames = 0};
    // The sequence rises with each file, which gives it a name of its own within the run.
    const QString qv = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), ++sequence));
    // Passing the sequence times 1,000,000 keeps the files apart: file 3 uses 3,000,000, and its
    // day before uses 3,500,000.
    fixtures::write_qtsj(qv, 7, counts, sequence * 1000000);
    newMain();
    if (dayBefore) {
        // A fixed number, 999, far above what the sequence reaches in an ordinary run, so the two
        // files do not share a name.
        const QString before = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), 999));
        fixtures::write_qtsj(before, 7, counts, sequence * 1000000 + 500000);
        // An import counts as done when it returns 0 and the file is gone; the same test follows
        // the measured import.
        if (v.load(before) != 0 || QFile::exists(before)) std::printf("%s: the day before x%d failed\n", v.name, scale);
        QFile::remove(before);
    }
    // Both copies must come before the import: each starts from a new copy of the main database as
    // the import will find it, with the day before already in it if asked for.
    for (bool rowByRow : {false, true}) {
        const QString mainCopy = dir.filePath(QStringLiteral("copy.mdb"));
        QFile::remove(mainCopy);
        QFile::copy(mainDbPath(), mainCopy);
        (rowByRow ? copies.rowByRow : copies.plain).push_back(plainCopy(qv, mainCopy, rowByRow));
        QFile::remove(mainCopy);
    }
    int result = -1;
    // Drops what was recorded so far, so the statements listed at the end belong to the last
    // measured import and not to the preparations.
    stmtplans::clear();
    const Cost c = measure([&] { result = v.load(qv); });
    if (result != 0 || QFile::exists(qv)) std::printf("%s: import x%d failed (result %d)\n", v.name, scale, result);
    // Clears away the file that a failed import leaves behind.
    QFile::remove(qv);
    return c;
}

// 各个倍数轮流导入 passes 遍（机器忙闲的变化摊到每个倍数上），各取中位数
void run(const QTemporaryDir& dir, const Variant& v, int& sequence, int largest, int passes)
{
    // Results are kept by scale, each list in the order of the passes.
    std::map<int, std::vector<Cost>> imports;
    std::map<int, Copies> copies;
    for (int pass = 0; pass < passes; ++pass)
        for (int scale = 1; scale <= largest; scale *= 2)
            imports[scale].push_back(importOnce(dir, v, scale, sequence, copies[scale]));
    // Hold the medians of the scale before; they are first read at scale 2, when scale 1 has set
    // them.
    Cost prev, prevCopy;
    for (int scale = 1; scale <= largest; scale *= 2) {
        const Cost c = median(imports[scale]);
        const auto [lo, hi] = rangeOf(cpuOf(imports[scale]));
        std::printf("%s: import x%d: wall %.3f s, cpu %.3f s (median of %d, range %.3f-%.3f)\n", v.name, scale, c.wall,
                    c.cpu, passes, lo, hi);
        const Cost rowCopy = median(copies[scale].rowByRow);
        std::printf("%s: plain copy row by row (... WHERE 1) x%d: cpu %.3f s", v.name, scale, rowCopy.cpu);
        // Growth against half the size: 1.2 s after 0.5 s prints 2.40, while 2.00 would be exactly
        // linear.
        if (scale > 1) std::printf(", growth %.2f", rowCopy.cpu / prevCopy.cpu);
        std::printf("\n");
        prevCopy = rowCopy;
        // The bulk copy is compared at the smallest scale; the larger ones report growth instead.
        if (scale == 1) {
            const Cost copy = median(copies[scale].plain);
            std::printf("%s: plain copy (ATTACH, INSERT ... SELECT): wall %.3f s, cpu %.3f s (median of %d)\n", v.name,
                        copy.wall, copy.cpu, passes);
            // Dividing pass by pass pairs runs made one after the other, so a busy spell on the
            // machine weighs on both parts of a ratio.
            std::vector<double> ratios;     // 每一遍的导入比同一遍的直接复制
            for (size_t i = 0; i < imports[scale].size(); ++i)
                ratios.push_back(imports[scale][i].cpu / copies[scale].plain[i].cpu);
            const auto [rlo, rhi] = rangeOf(ratios);
            std::printf("%s: import/copy ratio %.2f (cpu; wall %.2f; each pass's ratio %.2f-%.2f)\n", v.name,
                        c.cpu / copy.cpu, c.wall / copy.wall, rlo, rhi);
        } else {
            // The median against that of half the size, so about 2 means linear; compare it with
            // the growth of the row-by-row copy printed just above.
            std::printf("%s: double size growth %.2f (x%d to x%d, cpu; wall %.2f)\n", v.name, c.cpu / prev.cpu,
                        scale / 2, scale, c.wall / prev.wall);
        }
        prev = c;
    }
    if (profile) {
        std::printf("%s: the last import's statements (x%d), the slowest first:\n", v.name, largest);
        stmtplans::print(stdout, {}, 0.05);
    }
}

} // namespace

// 参数：最大的倍数（缺省 4），只量一种导入时它的名字（stock 或 nostock，两种都量为 both），遍数（缺省 5），
// 导入进去的主库（empty 空的新库，缺省；shop 已有大店一年数据的库；shopday 同上，先导入同样主数据的前一天的文件；
// closed 空的新库，文件的月份都已结帐），
// profile 时列出最后一次导入里用时多的语句
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::atoi(argv[1]) : 4;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // At least one pass, since median and rangeOf cannot work on empty lists.
    const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    dayBefore = argc > 4 && QLatin1String(argv[4]) == QLatin1String("shopday");
    // shopday also needs the shop's year, so it switches on both flags, while shop sets this one
    // alone.
    const bool intoShop = dayBefore || (argc > 4 && QLatin1String(argv[4]) == QLatin1String("shop"));
    closedMonths = argc > 4 && QLatin1String(argv[4]) == QLatin1String("closed");
    profile = argc > 5 && QLatin1String(argv[5]) == QLatin1String("profile");
    // Done before the first database of this run is opened.
    if (profile) stmtplans::install();
    ui::setResponder([](const ui::Prompt& p) {
        // The usual success message is left out, so what does get printed is worth reading.
        if (!p.text.endsWith(QStringLiteral("数据导入成功！"))) std::printf("  message: %s\n", p.text.toUtf8().constData());
        return ui::Answer{ui::vbOK, {}};
    });
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    g_sjk_lj = dir.path();

    // Needs the folder settings above, as the base is first built at mainDbPath() and then copied.
    if (intoShop) makeShopBase(dir);
    // Shared by both kinds of import and passed by reference, so the second goes on counting where
    // the first stopped.
    int sequence = 0;
    for (const Variant& v : {Variant{"stock", &load_qtsj_stock}, Variant{"nostock", &load_qtsj_nostock}})
        if (only.isEmpty() || only == QLatin1String("both") || only == QLatin1String(v.name)) run(dir, v, sequence, largest, passes);
    // The peak of the whole process, so it also covers generating the files, the plain copies and,
    // if used, the shop's year.
    std::printf("peak memory %.0f MB\n", peakMegabytes());
    return 0;
}
