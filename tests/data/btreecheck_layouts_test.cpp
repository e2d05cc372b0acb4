// b 树与空闲页表的检查：SQLite 写出的各种完好的库（页大小 512 与 65536、保留字节、自动整理与它的指针映射页、
// 键溢出的索引、WITHOUT ROWID、第 1 页是内部页、许多主干页的空闲页表、部分索引、到两端的 rowid、照排序规则与 DESC
// 排的索引、UTF-16 的库的 NOCASE 索引）从不拒绝，SQLite 的检查也通过；
// 空闲页表坏了的五种（主干页号出了文件、一页列了两次、空闲页也在树里、页数与库头不符、主干链绕圈）都拒绝，
// SQLite 的检查也说坏了
#include "btreecheck_file.h"
#include "data/dbfile/dbbackup.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using btreetest::be32;
using btreetest::setBe32;

// The roots in trees are page numbers within bytes, so both must come from the same state of the
// file.
struct RawDatabase {
    QByteArray bytes;
    QList<BtreeCheck::Tree> trees;
};

// 先执行 pragmas，再保留 reserve 字节（建表之前才行），再执行 sql；返回文件的字节与根页
RawDatabase makeDatabase(const QString& path, const QStringList& pragmas, int reserve, const QStringList& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto run = [&](const QString& s) {
        char* error = nullptr;
        sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &error);
        // sqlite3_exec leaves error null on success. EXPECT lets the remaining statements run, and
        // the message names the one that failed; sqlite3_free accepts null.
        EXPECT_EQ(error, nullptr) << s.toStdString() << ": " << (error ? error : "");
        sqlite3_free(error);
    };
    // page_size and auto_vacuum settle the layout of a database that is still empty, so they have
    // to run before the first CREATE TABLE.
    for (const QString& s : pragmas) run(s);
    if (reserve > 0) sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    for (const QString& s : sql) run(s);
    sqlite3_close(db);
    // The connection is closed by now, so roots and bytes both describe the finished file.
    RawDatabase out;
    out.trees = btree_trees(path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    out.bytes = f.readAll();
    return out;
}

// n 行、每行 bytes 字节的表 t（连同 k 上的索引），再删掉前 freed 行：空出的页进空闲页表
QStringList rows(int n, int bytes, int freed)
{
    // In the new table ids run from 1 to n, so the DELETE removes one unbroken range, which
    // empties whole leaves instead of thinning out many. The zero-padded k sorts like the number,
    // so the same holds for the index. rows(20000, 60, 15000) keeps ids 15001 to 20000.
    return {"CREATE TABLE t(id INTEGER PRIMARY KEY, k TEXT, v BLOB)", "CREATE INDEX t_k ON t(k)",
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                           "INSERT INTO t(k, v) SELECT printf('k%08d', i), randomblob(%2) FROM n").arg(n).arg(bytes),
            QStringLiteral("DELETE FROM t WHERE id<=%1").arg(freed)};
}

// The header word at 36 counts all free pages, trunks as well as leaves; the word at 32 is the
// first trunk.
bool hasFreePages(const QByteArray& f) { return be32(f, 36) > 0; }

// 第 1 页的 sqlite_master 占了不止一页
QStringList manyTables()
{
    QStringList out;
    // Each schema row stores the table name twice plus the whole statement. On 512-byte pages,
    // where page 1 also gives 100 bytes to the header, 300 such rows must spread over child pages.
    for (int i = 0; i < 300; ++i)
        out << QStringLiteral("CREATE TABLE a_table_with_a_rather_long_name_%1 (first_column TEXT, second_column INTEGER)").arg(i);
    return out;
}

struct BtreeLayoutTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
};

// Every case passes three gates in order: the file really has the layout it is named for, SQLite
// accepts it, and BtreeCheck accepts it. A refusal at the last gate is therefore a false alarm of
// BtreeCheck.
TEST_F(BtreeLayoutTest, ValidLayoutsAreNeverRefused)
{
    // hex() doubles the random bytes: 3000 become 6000 characters, 6005 with the prefix, more than
    // a 4096-byte page holds, so the key overflows. arg() fills the lowest-numbered marker first,
    // %1 with the table and %2 with the size, and leaves %05d for SQLite's printf.
    const QString overflowKeys = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<800) "
                                 "INSERT INTO %1 SELECT printf('%05d', i) || hex(randomblob(%2)), i FROM n";
    // In the rowid case the factor spreads 3000 rows over nearly the full 64-bit range: i=3000
    // gives 1500*6148914691236517 = 9223372036854775500, just 307 below the maximum, so the two
    // extreme ids can still be inserted. With the maximum taken, the 'late' row cannot get the
    // next higher rowid and SQLite picks an unused one at random.
    const struct {
        const char* name;
        QStringList pragmas;
        int reserve;
        QStringList sql;
        // The predicates read the SQLite header: 20 reserved bytes, 36 free pages, 52 nonzero
        // under auto_vacuum, 64 nonzero when it is incremental, 56 the text encoding. Offset 100
        // is the type byte of page 1, 5 for a table interior page. A 512-byte trunk lists at most
        // 512/4-2 = 126 leaves, so more than 500 free pages need at least four trunks.
        std::function<bool(const QByteArray&)> shows;    // 文件真是这样的
    } cases[] = {
        {"page size 512, a free list of many trunks", {"PRAGMA page_size=512"}, 0, rows(20000, 60, 15000),
         [](const QByteArray& f) { return btreetest::pageSizeOf(f) == 512 && be32(f, 36) > 500; }},
        {"page size 65536", {"PRAGMA page_size=65536"}, 0, rows(3000, 1000, 1500),
         [](const QByteArray& f) { return btreetest::pageSizeOf(f) == 65536 && hasFreePages(f); }},
        {"reserved bytes", {"PRAGMA page_size=4096"}, 40, rows(5000, 200, 2500),
         [](const QByteArray& f) { return quint8(f[20]) == 40 && hasFreePages(f); }},
        {"reserved bytes on 512-byte pages", {"PRAGMA page_size=512"}, 32, rows(5000, 50, 2500),
         [](const QByteArray& f) { return quint8(f[20]) == 32 && hasFreePages(f); }},
        {"auto_vacuum full: pointer-map pages", {"PRAGMA page_size=1024", "PRAGMA auto_vacuum=FULL"}, 0, rows(20000, 60, 10000),
         [](const QByteArray& f) { return be32(f, 52) > 0 && be32(f, 64) == 0 && f.size() / 1024 > 500; }},
        {"auto_vacuum incremental: pointer-map and free pages",
         {"PRAGMA page_size=1024", "PRAGMA auto_vacuum=INCREMENTAL"}, 0, rows(20000, 60, 15000) << "PRAGMA incremental_vacuum(100)",
         [](const QByteArray& f) { return be32(f, 52) > 0 && be32(f, 64) == 1 && hasFreePages(f); }},
        {"an index whose keys overflow", {"PRAGMA page_size=4096"}, 0,
         {"CREATE TABLE t(k TEXT, i INTEGER)", "CREATE INDEX t_k ON t(k)", overflowKeys.arg("t").arg(3000),
          "DELETE FROM t WHERE i%3=0"},
         hasFreePages},
        {"WITHOUT ROWID", {"PRAGMA page_size=1024"}, 0,
         {"CREATE TABLE w(k TEXT PRIMARY KEY, i INTEGER) WITHOUT ROWID", overflowKeys.arg("w").arg(600), "DELETE FROM w WHERE i<400"},
         hasFreePages},
        {"page 1 an interior page", {"PRAGMA page_size=512"}, 0, manyTables(),
         [](const QByteArray& f) { return quint8(f[100]) == 5; }},
        // 索引的项数与表的行数：部分索引少，表达式与 WITHOUT ROWID 的表的索引一样；rowid 到两端，有负的
        {"partial and expression indexes, rowids at both ends, WITHOUT ROWID with an index", {"PRAGMA page_size=1024"}, 0,
         {"CREATE TABLE t(id INTEGER PRIMARY KEY, k TEXT, v INTEGER)", "CREATE INDEX t_p ON t(v) WHERE v%3=0",
          "CREATE INDEX t_e ON t(lower(k))", "CREATE UNIQUE INDEX t_u ON t(k)",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
          "INSERT INTO t SELECT (i-1500)*6148914691236517, printf('K%05d', i), i FROM n",
          "INSERT INTO t VALUES (9223372036854775807, 'max', 1), (-9223372036854775808, 'min', 2)",
          "ALTER TABLE t ADD COLUMN z", "INSERT INTO t(k, v, z) VALUES ('late', 3, 'z')", "DELETE FROM t WHERE v%7=0",
          "CREATE TABLE w(k TEXT PRIMARY KEY, v) WITHOUT ROWID", "CREATE INDEX w_v ON w(v)",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) INSERT INTO w SELECT hex(randomblob(8)), i FROM n"},
         [](const QByteArray& f) { return f.size() / 1024 > 100; }},
        // 索引的键照 SQLite 的次序：NOCASE 与 BINARY 的文字大小写混着（有 NUL 的也有），DESC 的列，一列里整数、实数、
        // 文字、BLOB、NULL 都有，WITHOUT ROWID 的表的主键有 DESC 与 NOCASE 的列
        {"index keys in SQLite's order", {"PRAGMA page_size=512"}, 0,
         {"CREATE TABLE k(t TEXT COLLATE NOCASE, b TEXT, n, x)", "CREATE INDEX k_t ON k(t)", "CREATE INDEX k_tb ON k(t DESC, b)",
          "CREATE INDEX k_n ON k(n DESC, t)", "CREATE INDEX k_x ON k(x, b COLLATE NOCASE DESC)",
          "CREATE TABLE w(t TEXT COLLATE NOCASE, n, v, PRIMARY KEY(t DESC, n)) WITHOUT ROWID",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4000) INSERT INTO k SELECT "
          "CASE i%5 WHEN 0 THEN 'Ab'||(i%37) WHEN 1 THEN 'aB'||(i%37) WHEN 2 THEN '_'||(i%11) WHEN 3 THEN 'z'||char(0)||(i%7) END, "
          "CASE i%3 WHEN 0 THEN 'B'||(i%13) WHEN 1 THEN 'a'||(i%13) ELSE '[' END, "
          "CASE i%5 WHEN 0 THEN i WHEN 1 THEN i+0.5 WHEN 2 THEN -i*1e17 WHEN 3 THEN 'x'||i END, "
          "CASE i%4 WHEN 0 THEN randomblob(i%5) WHEN 1 THEN i%9 WHEN 2 THEN (i%9)*1.0 END FROM n",
          "INSERT INTO w SELECT t, n, x FROM k WHERE t IS NOT NULL AND n IS NOT NULL GROUP BY t, n"},
         [](const QByteArray& f) { return f.size() / 512 > 200; }},
        // UTF-16 的文字：NOCASE 照 SQLite 转成 UTF-8 再比，逐字节比 UTF-16 的不算数（'Ł' 的头一个字节是 0x41）
        {"UTF-16le text with a NOCASE index", {"PRAGMA encoding='UTF-16le'"}, 0,
         {"CREATE TABLE t(a TEXT)", "CREATE INDEX t_a ON t(a COLLATE NOCASE)", "INSERT INTO t VALUES ('0'), ('b'), ('Ł')"},
         [](const QByteArray& f) { return be32(f, 56) == 2; }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own file; on a reused one CREATE TABLE would meet the
        // tables of the case before.
        const QString path = file(QStringLiteral("layout%1.db").arg(++n));
        const RawDatabase db = makeDatabase(path, c.pragmas, c.reserve, c.sql);
        // Without this a case could pass while testing some other layout. ASSERT ends the whole
        // test, so later cases do not run either.
        ASSERT_TRUE(c.shows(db.bytes));
        EXPECT_NO_THROW(check_integrity(path)) << "SQLite finds it sound";
        EXPECT_TRUE(btreetest::checks(db.bytes, db.trees));
    }
}

// Builds one sound file, then changes a single free-list or header word in a fresh copy for each
// case. The tree pages stay as they were, so the roots taken from the sound file still apply.
TEST_F(BtreeLayoutTest, DamagedFreeListsAreRefused)
{
    const RawDatabase sound = makeDatabase(file("free.db"), {"PRAGMA page_size=512"}, 0, rows(20000, 60, 15000));
    const qint64 pageSize = 512, pages = sound.bytes.size() / pageSize;
    QList<qint64> trunks;     // 主干页在文件里的位置，照链的次序
    // The first word of a trunk is the page number of the next one, 0 at the end of the chain.
    // Page 9 lies at (9-1)*512 = 4096.
    for (quint32 t = be32(sound.bytes, 32); t != 0; t = be32(sound.bytes, trunks.last())) trunks << (t - 1) * pageSize;
    // The cases edit trunks[1] and link the last trunk back to it; three trunks make that a loop
    // over several pages and not a page pointing at itself.
    ASSERT_GE(trunks.size(), 3);
    // The unspoiled bytes must pass first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(btreetest::checks(sound.bytes, sound.trees));

    const struct {
        const char* name;
        // In a trunk, offset 0 holds the next trunk, 4 the number of leaves, and the leaf numbers
        // start at 8. Copying the word at 8 to 12 thus lists the first leaf twice. The loop case
        // turns an offset back into a page number: 4096/512+1 = 9.
        std::function<void(QByteArray&)> spoil;
    } cases[] = {
        {"a trunk pointer out of the file", [&](QByteArray& f) { setBe32(f, trunks.last(), quint32(pages + 3)); }},
        {"a leaf listed twice", [&](QByteArray& f) { setBe32(f, trunks[1] + 12, be32(f, trunks[1] + 8)); }},
        {"a free page also in a tree", [&](QByteArray& f) { setBe32(f, trunks[1] + 8, sound.trees.first().root); }},
        {"the count differs from the header's", [&](QByteArray& f) { setBe32(f, 36, be32(f, 36) - 1); }},
        {"a trunk loop", [&](QByteArray& f) { setBe32(f, trunks.last(), quint32(trunks[1] / pageSize + 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy shares its data until spoil writes to it, so sound stays intact for the next
        // case.
        QByteArray damaged = sound.bytes;
        c.spoil(damaged);
        EXPECT_FALSE(btreetest::checks(damaged, sound.trees));
        QFile f(file("damaged.db"));
        // Truncate replaces the previous case's file, so SQLite judges exactly the bytes that
        // BtreeCheck refused.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        EXPECT_THROW(check_integrity(f.fileName()), dao::DaoError) << "SQLite finds it damaged too";
    }
}

} // namespace
