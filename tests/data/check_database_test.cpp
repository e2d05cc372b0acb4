// 整个检查主库（check_database）带进度时：进度在检查中一点点走，查得出的损坏照旧查得出，进度为假时停下
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "fixtures/damaged_page.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <set>

namespace {

// The helpers are static so that the plain TEST below can use them while building a new set of
// databases for each case.
struct CheckDatabaseTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    // 库存动态表 rows 行，每页几十行：检查要读几千页
    static void fillStock(int rows)
    {
        // Quantities run from 1 to rows, which lets a test delete a known share by [数量].
        openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?) "
                           "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n",
                           {rows});
    }
    // 带进度检查 path，记下给出的每个进度
    static std::vector<int> checkRecording(const QString& path, bool& passed)
    {
        std::vector<int> seen;
        dao::Database db = dao::DBEngine().openDatabase(path, false, true, dao::Engine::defaultConnect());
        // The callback always returns true, so the check is never stopped from here. If
        // check_database throws, the exception passes to the caller, and passed keeps its old
        // value.
        passed = check_database(db, [&](int percent) {
            seen.push_back(percent);
            return true;
        });
        return seen;
    }
};

// 库头里的一个 4 字节大端数（空闲页链表的头在 32，空闲页数在 36）
quint32 headerWord(const QString& path, int offset)
{
    QFile f(path);
    // ASSERT macros work only in functions returning void, so this one has to use EXPECT.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(offset);
    return qFromBigEndian<quint32>(f.read(4).constData());
}

void setHeaderWord(const QString& path, int offset, quint32 value)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(offset);
    // Header words are big-endian on disk, whatever the byte order of the machine.
    const quint32 big = qToBigEndian(value);
    f.write(reinterpret_cast<const char*>(&big), 4);
}

TEST_F(CheckDatabaseTest, ProgressMovesThroughTheCheckAfterTheReadThrough)
{
    fillStock(100000);
    bool passed = false;
    const std::vector<int> seen = checkRecording(mainDbPath(), passed);
    ASSERT_TRUE(passed);
    ASSERT_FALSE(seen.empty());
    // Equal neighbours are allowed: a percentage may be reported twice but must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    std::set<int> during;                            // 读完（50）之后、检查完之前
    for (int p : seen)
        if (p > 50 && p < 100) during.insert(p);
    // The set counts distinct values, so repeats of one percentage do not help; 30 of the 49
    // values from 51 to 99 must appear.
    EXPECT_GE(during.size(), 30u) << "the bar stands still during SQLite's check";
    EXPECT_GE(*during.rbegin(), 90) << "the estimate of the pages the check reads is far too high";
}

TEST(CheckDatabase, DamageTheWholeFileCheckFindsIsStillFoundWithProgress)
{
    testsupport::UiScript ui;
    const struct {
        const char* name;
        std::function<void(const QString& mdb, qint64 stockRoot)> damage;
    } cases[] = {
        {"a table page in the middle", [](const QString&, qint64) { fixtures::damage_middle_leaf("库存动态表"); }},
        {"free list pointing into a table", [](const QString& mdb, qint64 root) { setHeaderWord(mdb, 32, quint32(root)); }},
        {"free pages that belong nowhere",
         [](const QString& mdb, qint64) {
             // With head and count both 0 the header agrees with itself, and the freed pages
             // belong neither to a tree nor to the list. Only a check that accounts for every page
             // of the file notices.
             setHeaderWord(mdb, 32, 0);
             setHeaderWord(mdb, 36, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Databases dbs;
        CheckDatabaseTest::fillStock(20000);
        openMain().execute("DELETE FROM [库存动态表] WHERE [数量] > 10000");   // 一半的页进空闲页链表
        const QString mdb = mainDbPath();
        // Makes sure the DELETE really freed pages, since the free-list cases depend on them.
        ASSERT_GT(headerWord(mdb, 36), 20u);
        // The root page is an argument, so it is read before the damage is done.
        c.damage(mdb, openMain().scalar("SELECT rootpage FROM sqlite_schema WHERE name='库存动态表'").toLong());
        const QString copy = dbs.dirs().file("damaged.mdb");   // 没打开过的文件：连接里没有坏之前的页
        ASSERT_TRUE(QFile::copy(mdb, copy));
        try {
            bool passed = false;
            CheckDatabaseTest::checkRecording(copy, passed);
            ADD_FAILURE() << "the damage was not found";
        } catch (const dao::DaoError& e) {
            // Another error number, such as a failure to open the copy, does not count as finding
            // the damage.
            EXPECT_EQ(e.number(), dao::err::Damaged) << e.description().toStdString();
        }
    }
}

TEST_F(CheckDatabaseTest, FalseFromTheProgressStopsTheCheckAndLeavesTheConnectionUsable)
{
    fillStock(100000);
    // 20 falls in the read-through, which ends at 50; 60 and 80 fall in SQLite's own check, so
    // both phases are stopped.
    for (int stopAt : {20, 60, 80}) {
        SCOPED_TRACE(stopAt);
        dao::Database db = openMain();
        int last = 0, calls = 0;
        EXPECT_FALSE(check_database(db, [&](int percent) {
            last = percent;
            ++calls;
            return percent < stopAt;
        }));
        // Equality also shows that progress did not jump over the stopping value.
        EXPECT_EQ(last, stopAt);                         // 没有再走下去（检查被打断）
        EXPECT_EQ(db.scalar("SELECT count(*) FROM [库存动态表]").toLong(), 100000);
        // The same connection then runs a full check to its end, so the earlier stop must not
        // carry over into later statements.
        EXPECT_TRUE(check_database(db));
    }
}

} // namespace
