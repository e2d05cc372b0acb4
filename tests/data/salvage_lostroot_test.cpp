/*
 * Salvages a main database in which two tables have lost their root page and one of them a leaf as
 * well. The rows are recorded first, then the leaf is damaged, the root numbers are read and the
 * roots are zeroed last. salvage_database writes a new file, and both its rows and its report are
 * compared with the recorded rows.
 */
#include "data/db.h"
#include "data/dbfile/salvage.h"
#include "fixtures/damaged_page.h"
#include "fixtures/damaged_tree.h"
#include "fixtures/databases.h"
#include "fixtures/table_rows.h"
#include "platform/dao/dao.h"
#include <gtest/gtest.h>
#include <QStringList>
#include <algorithm>

// 两张列数相同的表（进货总表与它的明细）的根页都写成了零，叶页都完好：叶页在没有树走到的页里找回，
// 各归完好的索引认得它的行（rowid 与键）的那张表；丢的只是索引里有、哪页上都没有的行（另写坏的一个叶页上的），
// 按索引数、按进货单编号说出
TEST(SalvageLostRoot, KeepsTheRowsOfWholeLeavesTheIndexesHold)
{
    constexpr int kOrders = 600, kLines = 5;
    fixtures::Databases dbs;
    const QString mdb = dbs.mainPath();
    {
        dao::Database db = openMain();
        dao::DBEngine().beginTrans();
        for (int i = 1; i <= kOrders; ++i) {
            db.execute("INSERT INTO [进货总表] ([进货单编号], [供应商编号], [日期], [合计金额]) VALUES (?, ?, ?, ?)",
                       {i, QString("G%1").arg(i % 30), QString("2024-03-%1").arg(1 + i % 28, 2, 10, QChar('0')), 10.5 * i});
            for (int k = 1; k <= kLines; ++k)
                db.execute("INSERT INTO [进货明细表] ([进货单编号], [商品编号], [数量1], [单价], [金额]) VALUES (?, ?, ?, ?, ?)",
                           {i, QString("P%1").arg((i * kLines + k) % 400), k, 2.5, 2.5 * k});
        }
        dao::DBEngine().commitTrans();
    }
    const QStringList tables{"进货总表", "进货明细表"};
    QHash<QString, QHash<qint64, QString>> before;
    for (const QString& t : tables) before.insert(t, fixtures::rows_by_rowid(t));
    // rowsBelow is the expected loss of 进货明细表. The roots must still stand here, since their
    // numbers are read from the schema and zeroed only afterwards.
    const qint64 leafRows = fixtures::damage_page(fixtures::DamagedPage::MiddleLeaf, "进货明细表").rowsBelow;
    ASSERT_GT(leafRows, 0);
    QList<qint64> roots;
    {
        dao::Database db = openMain();
        for (const QString& t : tables) roots << db.scalar("SELECT rootpage FROM sqlite_master WHERE name=?", {t}).toLong();
    }
    for (qint64 root : roots) fixtures::write_over_page(root, '\0');

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QHash<qint64, QString>& was = before[table];
        const QHash<qint64, QString> now = fixtures::rows_in_file(fresh, table);
        // value() gives an empty string for a rowid that was not recorded, so an invented row
        // fails here just like a changed one.
        for (auto it = now.begin(); it != now.end(); ++it) EXPECT_EQ(was.value(it.key()), it.value()) << "rowid " << it.key();
        const bool details = table == "进货明细表";
        EXPECT_EQ(was.size() - now.size(), details ? leafRows : 0);
        const auto t = std::find_if(report.tables.begin(), report.tables.end(), [&](const SalvagedTable& s) { return s.name == table; });
        ASSERT_NE(t, report.tables.end());
        EXPECT_EQ(t->kept, now.size());
        EXPECT_EQ(t->lost, was.size() - now.size());
        EXPECT_FALSE(t->estimate);
        EXPECT_EQ(t->affected + t->contradicted + t->unverified, 0);
        if (!details) continue;
        QStringList numbers;     // 丢了的行的进货单编号
        // The second piece of a row's text is the order number, padded to the seven digits the
        // report uses: 12 becomes 0000012.
        for (auto it = was.begin(); it != was.end(); ++it)
            if (!now.contains(it.key())) numbers << it.value().section('|', 1, 1).rightJustified(7, '0');
        // Five detail rows share one order number, so duplicates go first. With equal widths,
        // sorting as text gives numeric order.
        numbers.removeDuplicates();
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(t->numberColumn, "进货单编号");
        EXPECT_EQ(t->lostNumbers, numbers);
    }
}
