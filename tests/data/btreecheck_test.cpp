// b 树结构检查：表或索引坏了一页（整页、页头之后的单元指针、内部页的子页号）都查出来，SQLite 自己的检查也说坏了；
// 完好的库通过。备份读回副本时也走空闲页表，库头的页数照 SQLite 的规矩读
#include "btreecheck_file.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "fixtures/databases.h"
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fills the stock table with 6000 rows, enough to give it and its date index interior pages, then
// keeps the file's bytes and tree roots. Tests damage copies of sound and check them against these
// same roots.
struct BtreeCheckTest : ::testing::Test {
    fixtures::Databases dbs;
    QList<BtreeCheck::Tree> trees;
    qint64 pageSize = 0;
    QByteArray sound;

    BtreeCheckTest()
    {
        dao::Database db = openMain();
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                   "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
        pageSize = db.scalar("PRAGMA page_size").toLong();
        // Closed before the roots and bytes are taken, so that this connection has nothing left to
        // write.
        db.close();
        trees = btree_trees(mainDbPath());
        QFile f(mainDbPath());
        f.open(QIODevice::ReadOnly);
        sound = f.readAll();
    }
    // 这棵树（表或索引的名字）里按页号排在中间的这种页（leaf、internal）
    static qint64 middlePage(const QString& name, const QString& type)
    {
        // dbstat has one row per page here. OFFSET count/2 picks the middle one: of 9 matching
        // pages it skips 4 and returns the fifth. Name and type are bound twice, for the outer
        // query and for the count.
        return openMain().scalar("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? ORDER BY pageno "
                                 "LIMIT 1 OFFSET (SELECT count(*)/2 FROM dbstat WHERE name=? AND pagetype=?)",
                                 {name, type, name, type}).toLong();
    }
    bool checks(const QByteArray& file) const { return btreetest::checks(file, trees); }
};

TEST_F(BtreeCheckTest, ADamagedPageOfATableOrIndexIsFound)
{
    ASSERT_TRUE(checks(sound));
    const struct {
        const char* name;
        const char* tree;
        const char* type;
        // A bytes value of -1 means the whole page. A leaf's header takes 8 bytes, so its cell
        // pointers start at 8, and 16 bytes spoil eight of them; an interior page keeps its right
        // child in bytes 8 to 11.
        int at, bytes;                // 页里的位置与写坏的字节数
    } cases[] = {
        {"a whole table leaf", "库存动态表", "leaf", 0, -1},
        {"a whole index leaf", "库存动态表_日期", "leaf", 0, -1},
        {"a whole table interior page", "库存动态表", "internal", 0, -1},
        {"cell pointers of a table leaf", "库存动态表", "leaf", 8, 16},
        {"the right child of an index interior page", "库存动态表_日期", "internal", 8, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 page = middlePage(c.tree, c.type);
        // Page 1 starts with the 100-byte file header, so the offsets in the table would not fit
        // it.
        ASSERT_GT(page, 1);
        QByteArray damaged = sound;
        const int n = c.bytes < 0 ? int(pageSize) : c.bytes;
        // Replacing n bytes by n bytes keeps every other page in place. 0x5a is no valid page
        // type, and as a child number 0x5a5a5a5a is page 1515870810, far outside the file.
        damaged.replace((page - 1) * pageSize + c.at, n, QByteArray(n, '\x5a'));
        EXPECT_FALSE(checks(damaged));
        const QString copy = mainDbPath() + ".damaged";
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        EXPECT_THROW(check_integrity(copy), dao::DaoError) << "SQLite finds it damaged too";
    }
}

// 主库的一个副本（库存动态表的行删掉了：空闲页表有一个主干页），改过库头或主干页之后备份它
TEST_F(BtreeCheckTest, TheBackupWalksTheFreeListAndReadsTheHeaderAsSQLiteDoes)
{
    openMain().execute("DELETE FROM [库存动态表]");
    const QString to = mainDbPath() + ".bak";
    const QByteArray freed = [&] { QFile f(mainDbPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_GT(btreetest::be32(freed, 36), 10u);
    // Byte offset of the first trunk, whose page number is in the header word at 32.
    const qint64 trunk = (btreetest::be32(freed, 32) - 1) * pageSize;
    // SQLite trusts the page count at 28 only if it is nonzero and the word at 92 equals the
    // change counter at 24. The stale case sets 92 to the counter minus 1, so the wrong count of 7
    // is ignored. Offset 8 of the trunk is its first leaf entry.
    const struct {
        const char* name;
        std::function<void(QByteArray&)> change;
        bool backedUp;
    } cases[] = {
        {"as it is", [](QByteArray&) {}, true},
        // 页数为 0 时 SQLite 按文件的大小，也在“有效版本号”等于修改计数时
        {"a page count of 0", [](QByteArray& f) { btreetest::setBe32(f, 28, 0); btreetest::setBe32(f, 92, btreetest::be32(f, 24)); }, true},
        {"a stale page count", [](QByteArray& f) { btreetest::setBe32(f, 28, 7); btreetest::setBe32(f, 92, btreetest::be32(f, 24) - 1); }, true},
        {"a free page count one too many", [](QByteArray& f) { btreetest::setBe32(f, 36, btreetest::be32(f, 36) + 1); }, false},
        {"a trunk that lists itself", [&](QByteArray& f) { btreetest::setBe32(f, trunk + 8, quint32(trunk / pageSize + 1)); }, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = mainDbPath() + QStringLiteral(".copy%1").arg(++n);
        QByteArray bytes = freed;
        c.change(bytes);
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Removes the backup of the case before, so the exists() checks speak for this case alone.
        QFile::remove(to);
        if (c.backedUp) {
            EXPECT_NO_THROW(check_integrity(copy));
            EXPECT_TRUE(backup_database(copy, to));
            EXPECT_TRUE(QFile::exists(to));
        } else {
            EXPECT_THROW(check_integrity(copy), dao::DaoError);
            try {
                backup_database(copy, to);
                // Reached only if no exception came, which is the failure here.
                ADD_FAILURE() << "backed up";
            } catch (const dao::DaoError& e) {
                EXPECT_EQ(e.number(), dao::err::Damaged);
            }
            // A refused backup must leave no file that could pass for a good one.
            EXPECT_FALSE(QFile::exists(to));
        }
    }
}

} // namespace
