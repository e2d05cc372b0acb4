// 备份读回副本时的检查，以 SQLite 的 integrity_check 为准：程序的主库由 SQLite 换成各种页大小与自动整理方式
// （恢复进来的备份就会是这样），有溢出的行，有或没有空闲页，SQLite 说好的都备份得了；
// 谁也不用的页（SQLite：“never used”：空闲页表丢了、丢了一段、文件多出一页、溢出链断了）、两页换了位置、键的次序乱了，
// SQLite 说坏的都拒绝。
// 锁字节页（文件 1 GiB 处）谁也不用也是好的
#include "btreecheck_file.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "fixtures/damaged_tree.h"
#include "fixtures/databases.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace backuplayout {
namespace {

using btreetest::be32;
using btreetest::setBe32;

// 在 path 上依次执行 sql（SQLite 自己，不经引擎），返回最后一句每行第一列，以换行连起来
QString sqlite(const QString& path, const QStringList& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList out;
    // Each entry must hold one statement, since sqlite3_prepare_v2 compiles just the first one in
    // its text. One connection serves the whole list, which the settings made before VACUUM rely
    // on. Clearing out here leaves the rows of the last statement; no rows give an empty string,
    // which toLongLong() turns into 0.
    for (const QString& s : sql) {
        out.clear();
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, s.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << s.toStdString() << ": " << sqlite3_errmsg(db);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        EXPECT_EQ(rc, SQLITE_DONE) << s.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out.join('\n');
}

QString integrity(const QString& path) { return sqlite(path, {"PRAGMA integrity_check"}); }

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Layout {
    int pageSize;
    const char* vacuum;   // auto_vacuum
    bool freed;           // 删掉一些行：空闲页
};

// make() builds each layout on a copy, so the main database stays as it was;
// KeysOutOfOrderAreRefused works on the main file itself.
struct BackupLayoutTest : ::testing::Test {
    fixtures::Databases dbs;

    // 主库的一个副本换成这种布局，库存动态表 6000 行，收款单 122 行（备注长的溢出，最长 140000 字节）
    QString make(const Layout& l) const
    {
        const QString path = dbs.dirs().file(QStringLiteral("layout_%1_%2_%3.mdb").arg(l.pageSize).arg(l.vacuum).arg(l.freed));
        // QFile::copy does not overwrite, and one layout can be built repeatedly: four cases of
        // PagesNoOneUsesAreRefused share 1024, NONE and freed.
        QFile::remove(path);
        QFile::copy(mainDbPath(), path);
        // On an existing file these two settings take effect with the VACUUM that follows, so the
        // order counts. The notes of rows 1 to 120 reach 9600 characters (hex doubles 120*40
        // bytes), too short to overflow a 64 KiB page; rows 121 (140000) and 122 (100000) do
        // overflow it.
        QStringList sql{QStringLiteral("PRAGMA page_size=%1").arg(l.pageSize), QStringLiteral("PRAGMA auto_vacuum=%1").arg(l.vacuum),
                        "VACUUM",
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                        "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) "
                        "SELECT printf('2024-%02d-01 00:00:00', i%12+1),'SP'||i,'主仓',i FROM n",
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<120) "
                        "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额],[备注]) "
                        "SELECT i,'2024-01-01','KH'||(i%7),i*10,hex(randomblob(i*40)) FROM n",
                        "INSERT INTO [收款单]([收款单编号],[备注]) VALUES (121,hex(randomblob(70000))),(122,hex(randomblob(50000)))"};
        // Row 121 is odd and survives, so a 64 KiB file keeps an overflow chain, while deleting
        // 122 releases overflow space to the free list.
        if (l.freed) sql << "DELETE FROM [库存动态表] WHERE id%3<>0" << "DELETE FROM [收款单] WHERE [收款单编号]%2=0";
        sqlite(path, sql);
        return path;
    }
    QString to() const { return dbs.dirs().file("layout.bak"); }
    // 备份不取它：3049，不留下备份文件
    void expectRefused(const QString& path) const
    {
        // With an earlier backup removed, a file found at the end can only come from the refused
        // run.
        QFile::remove(to());
        try {
            backup_database(path, to());
            ADD_FAILURE() << "backed up";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::err::Damaged);
        }
        EXPECT_FALSE(QFile::exists(to()));
    }
};

TEST_F(BackupLayoutTest, EveryPageSizeAndAutoVacuumIsTaken)
{
    for (int pageSize : {512, 1024, 2048, 4096, 8192, 65536})
        for (const char* vacuum : {"NONE", "INCREMENTAL"})
            for (bool freed : {false, true}) {
                const Layout l{pageSize, vacuum, freed};
                SCOPED_TRACE(QStringLiteral("page size %1, auto_vacuum %2, %3").arg(pageSize).arg(vacuum)
                             .arg(freed ? "rows deleted" : "").toStdString());
                const QString path = make(l);
                const QByteArray bytes = bytesOf(path);
                // 文件真是这样的
                ASSERT_EQ(btreetest::pageSizeOf(bytes), pageSize);
                // Offset 52 of the SQLite header is nonzero in auto-vacuum files, and offset 36
                // counts the free pages. Had a setting not taken effect, the case would stop here
                // instead of testing another layout.
                ASSERT_EQ(be32(bytes, 52) != 0, QLatin1String(vacuum) != QLatin1String("NONE"));
                ASSERT_EQ(be32(bytes, 36) != 0, freed && QLatin1String(vacuum) != QLatin1String("FULL"));
                ASSERT_NE(sqlite(path, {"SELECT count(*) FROM dbstat WHERE name='收款单' AND pagetype='overflow'"}), "0");
                ASSERT_EQ(integrity(path), "ok");

                QFile::remove(to());
                EXPECT_TRUE(backup_database(path, to()));
                EXPECT_EQ(bytesOf(to()), bytes);
                QFile::remove(path);
            }
}

// 空闲页表有几个主干页、收款单有溢出链的 1024 字节页的库，改过之后有 SQLite 说“never used”的页
TEST_F(BackupLayoutTest, PagesNoOneUsesAreRefused)
{
    const qint64 pageSize = 1024;
    // 主干页在文件里的位置，照链的次序
    const auto trunks = [&](const QByteArray& f) {
        QList<qint64> out;
        // Header offset 32 names the first trunk page, and each trunk begins with the number of
        // the next, 0 ending the chain. Pages count from 1, so page 5 starts at byte 4096. The cap
        // of 1000 ends the walk if a chain loops.
        for (quint32 t = be32(f, 32); t != 0 && out.size() < 1000; t = be32(f, out.last())) out << (t - 1) * pageSize;
        return out;
    };
    // 第一个主干页之后的链断开，库头的空闲页数改成剩下的
    const auto cutAfterFirstTrunk = [&](QByteArray& f) {
        const qint64 first = trunks(f).first();
        setBe32(f, first, 0);
        // Offset 4 of a trunk counts its leaf pages; 1 is added for the trunk itself, so 200
        // leaves give 201. List and count then agree, and the lost pages show up only as pages
        // nobody refers to.
        setBe32(f, 36, 1 + be32(f, first + 4));
    };
    const struct {
        const char* name;
        const char* vacuum;
        std::function<void(QByteArray&, const QString&)> spoil;
    } cases[] = {
        {"the header's free list emptied", "NONE", [](QByteArray& f, const QString&) { setBe32(f, 32, 0); setBe32(f, 36, 0); }},
        {"a trunk's link cut, the count fitted", "NONE", [&](QByteArray& f, const QString&) { cutAfterFirstTrunk(f); }},
        {"a trunk's link cut in an auto-vacuum file", "INCREMENTAL", [&](QByteArray& f, const QString&) { cutAfterFirstTrunk(f); }},
        {"a page appended", "NONE",
         [&](QByteArray& f, const QString&) {
             f.append(QByteArray(pageSize, '\0'));
             // The header's page count grows with the file, so both agree and the extra page
             // itself is the one fault.
             setBe32(f, 28, be32(f, 28) + 1);
         }},
        {"an overflow chain cut after its first page", "NONE",
         [&](QByteArray& f, const QString& path) {
             // dbstat numbers the pages of an overflow chain at the end of path, +000000 then
             // +000001. Swapping the last six digits in the join finds a first page whose chain
             // has a second one; otherwise cutting the link would orphan nothing.
             const qint64 page = sqlite(path, {"SELECT a.pageno FROM dbstat a JOIN dbstat b ON b.name=a.name AND "
                                               "b.path=substr(a.path,1,length(a.path)-6)||'000001' "
                                               "WHERE a.name='收款单' AND a.path LIKE '%+000000' LIMIT 1"}).toLongLong();
             ASSERT_GT(page, 1);
             // An overflow page starts with the number of the next one, so 0 ends the chain here.
             setBe32(f, (page - 1) * pageSize, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = make({int(pageSize), c.vacuum, true});
        QByteArray bytes = bytesOf(path);
        // With a single trunk there would be no link to cut.
        ASSERT_GE(trunks(bytes).size(), 2);
        ASSERT_EQ(integrity(path), "ok");
        // Taking the undamaged file first ties the refusal below to the damage.
        EXPECT_TRUE(backup_database(path, to()));

        c.spoil(bytes, path);
        write(path, bytes);
        EXPECT_TRUE(integrity(path).contains("never used")) << integrity(path).toStdString();
        expectRefused(path);
    }
}

// 两页换了位置的库（磁盘或复制把页写错了地方）：每页自己完好，只有从父页看、从库结构看才不对。SQLite 的检查说坏了，
// 备份拒绝（否则换下好的旧备份的是一个恢复时会被拒绝的备份）
TEST_F(BackupLayoutTest, PagesExchangedAreRefused)
{
    const qint64 pageSize = 4096;
    const QString path = make({int(pageSize), "NONE", false});
    // 两张各只有一页的小表，都有索引，行数不同
    sqlite(path, {"CREATE TABLE a(x TEXT)", "CREATE INDEX a_x ON a(x)", "CREATE TABLE b(x TEXT)", "CREATE INDEX b_x ON b(x)",
                  "INSERT INTO a VALUES ('a1'),('a2'),('a3')", "INSERT INTO b VALUES ('b1'),('b2'),('b3'),('b4'),('b5')"});
    const QByteArray sound = bytesOf(path);
    // Gives the page number of the nth page (from 0) in path order, or 0 when there is none, which
    // the ASSERT_GT checks below catch. They also rule out page 1, which holds the database
    // header.
    const auto page = [&](const QString& name, const char* type, int nth) {
        return sqlite(path, {QStringLiteral("SELECT pageno FROM dbstat WHERE name='%1' AND pagetype='%2' ORDER BY path LIMIT 1 OFFSET %3")
                                 .arg(name, type).arg(nth)}).toLongLong();
    };
    const QString index = sqlite(path, {"SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='库存动态表' LIMIT 1"});
    const qint64 stockLeaves = sqlite(path, {"SELECT count(*) FROM dbstat WHERE name='库存动态表' AND pagetype='leaf'"}).toLongLong();
    // Exchanging a and b leaves two well-formed tables, but a then holds five rows against three
    // entries in a_x.
    const struct {
        const char* name;
        qint64 one, other;
    } cases[] = {
        {"two leaves of one table", page("库存动态表", "leaf", 1), page("库存动态表", "leaf", int(stockLeaves) - 2)},
        {"two tables' leaves", page("库存动态表", "leaf", int(stockLeaves) / 2), page("收款单", "leaf", 1)},
        {"two one-page tables", page("a", "leaf", 0), page("b", "leaf", 0)},
        {"a table leaf and an index leaf", page("库存动态表", "leaf", 3), page(index, "leaf", 3)},
        {"a one-page table and its one-page index", page("a", "leaf", 0), page("a_x", "leaf", 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.one, 1);
        ASSERT_GT(c.other, 1);
        ASSERT_NE(c.one, c.other);
        QByteArray bytes = sound;
        const QByteArray one = bytes.mid((c.one - 1) * pageSize, pageSize);
        bytes.replace((c.one - 1) * pageSize, pageSize, bytes.mid((c.other - 1) * pageSize, pageSize));
        bytes.replace((c.other - 1) * pageSize, pageSize, one);
        write(path, bytes);
        EXPECT_THROW(check_integrity(path), dao::DaoError) << "SQLite finds it damaged too";
        expectRefused(path);
    }
    write(path, sound);
    EXPECT_TRUE(backup_database(path, to()));
}

// 键的次序乱了的库：表的叶页上两行的 rowid、一个索引的两个叶页（父页给的界不对了）、索引的叶页上两项（NOCASE 的文字、
// DESC 的列、20 列的索引）换了次序。每页自己完好，SQLite 的检查说坏了，备份拒绝：否则换下好的旧备份的是一个恢复时会被拒绝的备份。
// 次序照 SQLite 比：大小写混着的文字、DESC 的索引、前 16 列都一样的 18 列的索引，好的库照样备份
TEST_F(BackupLayoutTest, KeysOutOfOrderAreRefused)
{
    const QString path = mainDbPath();
    QStringList wide{"[商品编号]", "[日期]", "[仓库]", "[数量]", "[金额]"}, samePrefix;
    // Pads the index to 20 columns with [id]+1 to [id]+15. samePrefix holds 16 prefixes of [仓库],
    // equal in the inserted rows, so their order there is decided by [id] DESC, behind the 16th
    // column.
    for (int k = 1; wide.size() < 20; ++k) wide << QStringLiteral("[id]+%1").arg(k);
    for (int k = 1; k <= 16; ++k) samePrefix << QStringLiteral("substr([仓库],1,%1)").arg(k);
    // Mixed case matters here: i=3 gives sp3 and i=103 gives SP3, equal under NOCASE, while byte
    // order would put SP3 and Sq3 (i=53) before sp3. Comparing by bytes would thus refuse the
    // sound file.
    sqlite(path, {QStringLiteral("CREATE INDEX [库存动态表_宽] ON [库存动态表](%1)").arg(wide.join(',')),
                  QStringLiteral("CREATE INDEX [库存动态表_同前] ON [库存动态表](%1, [id] DESC)").arg(samePrefix.join(',')),
                  "CREATE INDEX [库存动态表_倒序] ON [库存动态表]([商品编号] DESC, [数量])",
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                  "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) "
                  "SELECT printf('2024-%02d-01 00:00:00', i%12+1), CASE i%3 WHEN 0 THEN 'sp' WHEN 1 THEN 'SP' ELSE 'Sq' END||(i%50),"
                  " '主仓', i%7 FROM n"});
    ASSERT_EQ(integrity(path), "ok");
    const QByteArray sound = bytesOf(path);
    EXPECT_TRUE(backup_database(path, to()));
    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"rowids of a table leaf", [] { fixtures::swap_cells("库存动态表"); }},
        {"two leaves of an index", [] { fixtures::damage_tree(fixtures::TreeFault::LeavesSwapped, "库存动态表_日期"); }},
        {"two entries of a NOCASE index leaf", [] { fixtures::swap_cells("库存动态表_商品编号_日期_仓库_数量_金额"); }},
        {"two entries of a descending index leaf", [] { fixtures::swap_cells("库存动态表_倒序"); }},
        {"two entries of an index of 20 columns", [] { fixtures::swap_cells("库存动态表_宽"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The spoil functions take no path and change the main database in place, so each case
        // first restores the sound bytes; otherwise the faults would pile up.
        write(path, sound);
        c.spoil();
        EXPECT_THROW(check_integrity(path), dao::DaoError) << "SQLite finds it damaged too";
        expectRefused(path);
    }
}

// 过了 1 GiB 的库：64 KiB 的页，第 16385 页是锁字节页。SQLite 建的库（第 1、2 页）加上空闲页表：
// 第 3 页是主干页，列出第 4 页到锁字节页之前的每一页，下一个主干页是锁字节页之后的最后一页。
// 除了这几页都是空洞（稀疏文件）；检查照备份读回副本那样按页顺序给
TEST_F(BackupLayoutTest, TheLockBytePageIsNeverUsedByDesign)
{
    // 1 GiB / 65536 is 16384, plus 1 gives 16385 as the lock-byte page; one more page follows, so
    // pages is 16386.
    const qint64 pageSize = 65536, lockPage = (qint64(1) << 30) / pageSize + 1, pages = lockPage + 1;
    const QString path = dbs.dirs().file("big.db");
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "PRAGMA page_size=65536; CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QByteArray head = bytesOf(path);
    ASSERT_EQ(head.size(), 2 * pageSize);
    setBe32(head, 28, quint32(pages));
    setBe32(head, 32, 3);
    QByteArray trunk(pageSize, '\0');
    // Page 3 links to the last page, 16386. That one is a hole of zeros, which reads as a trunk
    // with no next page and no leaves, a correct end of the chain.
    setBe32(trunk, 0, quint32(pages));
    const auto sparse = [&](bool listLockPage) {
        const quint32 last = quint32(listLockPage ? lockPage : lockPage - 1);
        setBe32(trunk, 4, last - 3);
        // Page 4 goes to offset 8, behind link and count. Up to page 16384 there are 16381
        // entries; with the lock page 16382, just what a 64 KiB trunk can hold (65536/4 - 2).
        for (quint32 n = 4; n <= last; ++n) setBe32(trunk, 8 + 4 * (n - 4), n);
        // Trunk 3, its leaves and the last trunk: 1 + 16381 + 1 = 16383 without the lock page.
        setBe32(head, 36, 1 + (last - 3) + 1);
        write(path, head + trunk);
        ASSERT_TRUE(QFile::resize(path, pages * pageSize));
    };
    // 空洞读出来是零，不从文件读（读空洞也要把 1 GiB 的零放进页缓存）
    const auto checks = [&] {
        const QByteArray zero(pageSize, '\0');
        const auto bytes = [&](qint64 n) { return n <= 2 ? head.constData() + (n - 1) * pageSize : n == 3 ? trunk.constData() : zero.constData(); };
        BtreeCheck check(pageSize, pages, 0);
        for (qint64 n = 1; n <= pages; ++n) check.page(quint32(n), bytes(n));
        // Page 2 is the root of t, the one table; the reader answers nullptr for page numbers past
        // the end.
        return check.sound({{2, true}}, [&](quint32 n) -> const char* { return n <= pages ? bytes(n) : nullptr; });
    };
    sparse(false);
    EXPECT_EQ(integrity(path), "ok");
    EXPECT_TRUE(checks());
    // 锁字节页也列在空闲页表里：SQLite 说它被用了两次
    sparse(true);
    EXPECT_NE(integrity(path), "ok");
    EXPECT_FALSE(checks());
}

} // namespace
} // namespace backuplayout
