// b 树结构检查：表或索引坏了一页（整页、页头之后的单元指针、内部页的子页号）都查出来，SQLite 自己的检查也说坏了；
// 完好的库通过
#include "data/btreecheck.h"
#include "data/db.h"
#include "data/dbbackup.h"
#include "fixtures/databases.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct BtreeCheckTest : ::testing::Test {
    fixtures::Databases dbs;
    QList<quint32> roots;
    qint64 pageSize = 0;
    QByteArray sound;

    BtreeCheckTest()
    {
        dao::Database db = openMain();
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                   "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
        pageSize = db.scalar("PRAGMA page_size").toLong();
        dao::Recordset rs = db.openRecordset("SELECT rootpage FROM sqlite_master WHERE rootpage>0", dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) roots << quint32(rs.field(0).toLong());
        rs.close();
        db.close();
        QFile f(mainDbPath());
        f.open(QIODevice::ReadOnly);
        sound = f.readAll();
    }
    // 这棵树（表或索引的名字）里按页号排在中间的这种页（leaf、internal）
    static qint64 middlePage(const QString& name, const QString& type)
    {
        return openMain().scalar("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? ORDER BY pageno "
                                 "LIMIT 1 OFFSET (SELECT count(*)/2 FROM dbstat WHERE name=? AND pagetype=?)",
                                 {name, type, name, type}).toLong();
    }
    bool checks(const QByteArray& file) const
    {
        BtreeCheck check(pageSize, file.size() / pageSize, quint8(file[20]));
        for (qint64 n = 0; n < file.size() / pageSize; ++n) check.page(quint32(n + 1), file.constData() + n * pageSize);
        return check.sound(roots);
    }
};

TEST_F(BtreeCheckTest, ADamagedPageOfATableOrIndexIsFound)
{
    ASSERT_TRUE(checks(sound));
    const struct {
        const char* name;
        const char* tree;
        const char* type;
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
        ASSERT_GT(page, 1);
        QByteArray damaged = sound;
        const int n = c.bytes < 0 ? int(pageSize) : c.bytes;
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

} // namespace
