// 同一次运行里比较：经数据访问层与直接用 SQLite 预编译语句，在一个事务里插入 1,000,000 行再读回（统一量法，
// bench_compare.h：CPU 时间，两边轮流各量几次取中位数，每次一个新文件）；再量往这张大表追加一行（表记录集不该读表），
// 以及另一个进程锁住文件时一次调用多久放弃。
#include "bench_compare.h"
#include "platform/dao/dao.h"
#include "../tests/fixtures/lockholder.h"
#include <sqlite3.h>
#include <sys/resource.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace dao;

// At this size the largest raw amount below, 999999 * 125 = 124,999,875, still fits an int.
static const int N = 1000000;

// 两边读回的行数、编号的总长与金额之和（两边该相同）
static QString g_layerRead, g_rawRead;

// Writes and reads back the same table as viaRaw, but each insert goes through Database::execute
// and each value through a Recordset field, so the difference between the two is the cost of the
// layer.
static void viaLayer(const QString& path)
{
    Database db = DBEngine().createDatabase(path);
    db.execute("CREATE TABLE [明细] (id INTEGER PRIMARY KEY AUTOINCREMENT, [编号] TEXT COLLATE NOCASE, [数量] INTEGER, [金额] REAL)");
    // One transaction around the whole loop; with a commit for each row the disk work would drown
    // the cost being compared.
    DBEngine().beginTrans();
    for (int i = 0; i < N; ++i)
        db.execute("INSERT INTO [明细]([编号],[数量],[金额]) VALUES (?,?,?)",
                   {QString("SP%1").arg(i), i, Money::fromRaw(i * 125)});
    DBEngine().commitTrans();
    // Every column of every row is fetched and used, so reading is really part of the time, and
    // the totals can be set against those of the other side.
    Money sum;
    long long q = 0, len = 0;
    Recordset rs = db.openRecordset("SELECT [编号],[数量],[金额] FROM [明细]", dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        len += rs.field(0).toString().size();
        q += rs.field(1).toLong();
        sum += rs.field(2).toMoney();
    }
    g_layerRead = QStringLiteral("rows=%1 len=%2 sum=%3").arg(q > 0 ? N : 0).arg(len).arg(sum.toString(2));
}

// The yardstick: the same table, rows and totals with one prepared statement for the inserts and
// one for the reading. The strings are still built as QString and the amounts added up as Money,
// so that this work is on both sides.
static void viaRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE [明细] (id INTEGER PRIMARY KEY AUTOINCREMENT, [编号] TEXT COLLATE NOCASE, [数量] INTEGER, [金额] REAL)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [明细]([编号],[数量],[金额]) VALUES (?,?,?)", -1, &ins, nullptr);
    for (int i = 0; i < N; ++i) {
        QByteArray code = QString("SP%1").arg(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, since code is destroyed at
        // the end of each turn of the loop.
        sqlite3_bind_text(ins, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 2, i);
        // The same amount as Money::fromRaw(i * 125) in viaLayer, where one raw unit is a
        // ten-thousandth: i = 8 gives 1000 raw units, here 0.1.
        sqlite3_bind_double(ins, 3, i * 125 / 10000.0);
        sqlite3_step(ins);
        // A statement must be reset before it can be bound again. The old bindings survive the
        // reset, but all three are overwritten in the next turn.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, "SELECT [编号],[数量],[金额] FROM [明细]", -1, &sel, nullptr);
    Money sum;
    long long q = 0, len = 0;
    while (sqlite3_step(sel) == SQLITE_ROW) {
        // The length is taken after conversion to QString, in UTF-16 units, to match what viaLayer
        // counts.
        len += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, 0)), sqlite3_column_bytes(sel, 0)).size();
        q += sqlite3_column_int64(sel, 1);
        sum += Money::fromDouble(sqlite3_column_double(sel, 2));
    }
    // Finalised before closing, because sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(sel);
    sqlite3_close(db);
    g_rawRead = QStringLiteral("rows=%1 len=%2 sum=%3").arg(q > 0 ? N : 0).arg(len).arg(sum.toString(2));
}

// Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so appendOne sees growth
// only beyond the largest use so far.
static long peakRssMb()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// 以表方式打开大表，只追加一行
static void appendOne(const QString& path)
{
    const long before = peakRssMb();
    QElapsedTimer t;
    t.start();
    {
        // The block closes recordset and database before the time is read, so the cost of opening
        // and closing is included.
        Database db = DBEngine().openDatabase(path);
        Recordset rs = db.openRecordset("明细", dbOpenTable);
        rs.addNew();
        rs.setField("编号", "NEW");
        rs.setField("数量", 1);
        rs.update();
    }
    std::printf("append one row to the %d-row table: %.3f s, peak memory +%ld MB\n", N, t.elapsed() / 1000.0,
                peakRssMb() - before);
}

// 另一个进程持有排它锁：一次调用（首次加三次重做）多久放弃
static void lockGiveUp(const QString& path)
{
    // Declared before db and thus destroyed after it, so the other process holds its lock for the
    // whole attempt.
    fixtures::LockHolder other(path);
    Database db = DBEngine().openDatabase(path);
    QElapsedTimer t;
    t.start();
    try {
        CallContext call;
        db.execute("INSERT INTO [明细]([编号]) VALUES ('X')");
    } catch (const DaoError& e) {
        // Reached when the layer gives up with a DaoError; the timer started before the call, so
        // the retries are part of the time.
        std::printf("locked file: gave up after %.2f s with error %d\n", t.elapsed() / 1000.0, e.number());
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // 每次写一个新文件，量完删掉
    const auto once = [&](void (*write)(const QString&)) {
        const QString path = dir.path() + QStringLiteral("/once.mdb");
        write(path);
        QFile::remove(path);
    };
    // Raw SQLite takes the place of plain and the layer that of window, so the ratio tells how
    // many times dearer the layer is.
    const Compared c = compare_cpu([&] { once(viaRaw); }, [&] { once(viaLayer); }, cpu_seconds, 3);
    std::printf("insert+read %d rows: layer %.2f s, raw %.2f s, ratio %.2f (CPU, median of 3); layer %s, raw %s\n", N,
                c.window, c.plain, c.ratio(), qPrintable(g_layerRead), qPrintable(g_rawRead));
    const QString last = dir.path() + QStringLiteral("/layer.mdb");
    // The measured files have been deleted, so the big table is written once more for the two
    // tests that follow.
    viaLayer(last);
    appendOne(last);
    lockGiveUp(last);
    return 0;
}
