// 整理的路：引擎压缩得了、压缩出的库却检查不过（叶页对调、叶页被父页指了两次、行与索引不符的旧页）时删掉它去修复；
// 已查出损坏时不压缩，直接修复，坏库留着；修复报告进度；末尾缺了页的库（SQLite 打不开）也修复
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/pagefile.h"
#include "fixtures/damaged_page.h"
#include "fixtures/databases.h"
#include "fixtures/table_rows.h"
#include "platform/dao/dao.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QtEndian>

using namespace dao;
using testsupport::UiScript;

namespace {

using fixtures::file_bytes;
using fixtures::rows_by_rowid;

// 主库的页，按页号（从 1 起）
class MainPages {
public:
    MainPages() : size_(openMain().scalar("PRAGMA page_size").toLong()), bytes_(file_bytes(mainDbPath())) {}
    QByteArray page(qint64 no) const { return bytes_.mid((no - 1) * size_, size_); }
    void put(qint64 no, const QByteArray& page) { bytes_.replace((no - 1) * size_, size_, page); }
    // 写回文件；库头的修改计数加一，连接不用缓存里的旧页
    void write()
    {
        qToBigEndian<quint32>(qFromBigEndian<quint32>(bytes_.constData() + 24) + 1, bytes_.data() + 24);
        QFile f(mainDbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes_);
    }

private:
    qint64 size_;
    QByteArray bytes_;
};

// 表 table 的页（dbstat 的种类 leaf、internal），按从根往下的次序
QList<qint64> treePages(const QString& table, const char* type)
{
    QList<qint64> pages;
    Database db = openMain();
    Recordset rs = db.openRecordset("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? ORDER BY path", dbOpenSnapshot,
                                    {table, QString::fromLatin1(type)});
    for (; !rs.eof(); rs.moveNext()) pages << rs.field(0).toLong();
    return pages;
}

struct RepairFlowTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
    QList<int> ended;
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    QString mdb = dbs.mainPath();
    QList<CompactStep> steps;

    void SetUp() override
    {
        Database db = openMain();
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                   "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额]) "
                   "SELECT '2024-03-01 10:00:00', 'P' || (i % 500), '总仓', i % 7, 12.5 * i FROM n");
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<8000) "
                   "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额]) "
                   "SELECT i, '2024-03-15 10:00:00', 'K' || (10 + i % 50), 100.25 * i FROM n");
        set_compact_observer([this](CompactStep s) { steps << s; });
    }
    void TearDown() override
    {
        set_compact_observer({});
        ui::setProgramEnder(oldEnder);
    }
    QStringList damagedFiles() const { return QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files); }
    void expectRepairedInsteadOfCompacted(const QString& table);
};

// 引擎照样压缩得了的坏：压缩出的库检查不过，修复（读得出的行都在，索引重建），坏库留着
void RepairFlowTest::expectRepairedInsteadOfCompacted(const QString& table)
{
    const QHash<qint64, QString> before = rows_by_rowid(table);
    const QByteArray damaged = file_bytes(mdb);
    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost)) << why.toStdString();
    EXPECT_TRUE(steps.contains(CompactStep::Salvage));
    EXPECT_NO_THROW(check_integrity(mdb));
    EXPECT_EQ(rows_by_rowid(table), before);
    EXPECT_TRUE(lost.isEmpty()) << lost.toStdString();
    EXPECT_TRUE(script.shown().isEmpty());
    const QStringList kept = damagedFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(file_bytes(g_sjk_lj + "/" + kept[0]), damaged);
    EXPECT_FALSE(QFile::exists(g_sjk_lj + "/korvi_back_c.mdb"));
}

TEST_F(RepairFlowTest, TwoLeavesSwappedAreRepairedInsteadOfCompacted)
{
    const QList<qint64> leaves = treePages("库存动态表", "leaf");
    ASSERT_GE(leaves.size(), 10);
    MainPages pages;
    const qint64 a = leaves[leaves.size() / 2], b = leaves[leaves.size() / 2 + 1];
    const QByteArray first = pages.page(a);
    pages.put(a, pages.page(b));
    pages.put(b, first);
    pages.write();
    expectRepairedInsteadOfCompacted("库存动态表");
}

// 收款单当中一个叶页停在更新之前：行上的单位编号是旧的，索引里是新的（长短一样，页的布局不变）；quick_check 看不出
TEST_F(RepairFlowTest, StaleLeafWhoseRowsAreMissingFromAnIndexIsRepairedInsteadOfCompacted)
{
    const QList<qint64> leaves = treePages("收款单", "leaf");
    ASSERT_GE(leaves.size(), 10);
    const qint64 stale = leaves[leaves.size() / 2];
    const QByteArray old = MainPages().page(stale);
    openMain().execute("UPDATE [收款单] SET [单位编号]='Q' || substr([单位编号], 2)");
    MainPages pages;
    pages.put(stale, old);
    pages.write();
    ASSERT_EQ(openMain().scalar("PRAGMA quick_check").toString(), "ok");
    ASSERT_THROW(check_integrity(mdb), DaoError);
    expectRepairedInsteadOfCompacted("收款单");
}

// 父页把一个叶页指了两次（它旁边的叶页没人指了）：压缩得了而检查不过，要去修复；修复做不到时原库原样
TEST_F(RepairFlowTest, LeafNamedTwiceIsNotAcceptedFromTheCompaction)
{
    const QList<qint64> interior = treePages("库存动态表", "internal");
    ASSERT_FALSE(interior.isEmpty());
    MainPages pages;
    QByteArray parent = pages.page(interior.first());
    ASSERT_EQ(parent[0], '\x05');
    ASSERT_GE(qFromBigEndian<quint16>(parent.constData() + 3), 2);
    const quint16 cell0 = qFromBigEndian<quint16>(parent.constData() + 12), cell1 = qFromBigEndian<quint16>(parent.constData() + 14);
    parent.replace(cell0, 4, parent.mid(cell1, 4));
    pages.put(interior.first(), parent);
    pages.write();
    const QByteArray damaged = file_bytes(mdb);

    QString why, lost;
    const bool repaired = make_sjzl(false, {}, SjzlFailure::Return, &why, &lost);
    EXPECT_TRUE(steps.contains(CompactStep::Salvage));
    if (repaired) {
        EXPECT_NO_THROW(check_integrity(mdb));
        EXPECT_EQ(damagedFiles().size(), 1);
    } else {
        EXPECT_EQ(file_bytes(mdb), damaged);
        EXPECT_TRUE(damagedFiles().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(g_sjk_lj + "/korvi_back_c.mdb"));
}

// 已查出损坏：引擎压缩得了（坏的是空闲页）也不压缩，修复，坏库原样留着；进度一步一步报出来，复制的行数只增不减
TEST_F(RepairFlowTest, FoundDamageIsRepairedNotCompactedAndReportsItsProgress)
{
    openMain().execute("DELETE FROM [库存动态表] WHERE rowid BETWEEN 5000 AND 15000");
    fixtures::damage_page(fixtures::DamagedPage::FreeList);
    const QByteArray damaged = file_bytes(mdb);
    const qint64 stockRows = openMain().scalar("SELECT count(*) FROM [库存动态表]").toLong();

    QList<SjzlProgress> seen;
    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost,
                          {true, [&](const SjzlProgress& p) { seen << p; }}))
        << why.toStdString();
    EXPECT_TRUE(steps.contains(CompactStep::Salvage));
    const QStringList kept = damagedFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(file_bytes(g_sjk_lj + "/" + kept[0]), damaged);
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [库存动态表]").toLong(), stockRows);

    ASSERT_FALSE(seen.isEmpty());
    QList<SjzlProgress::Phase> phases;
    for (const SjzlProgress& p : seen)
        if (phases.isEmpty() || phases.last() != p.phase) phases << p.phase;
    EXPECT_EQ(phases, (QList<SjzlProgress::Phase>{SjzlProgress::Copying, SjzlProgress::Checking, SjzlProgress::Replacing}));
    SalvageProgress last;
    for (const SjzlProgress& p : seen) {
        if (p.phase != SjzlProgress::Copying) continue;
        EXPECT_GE(p.copied.rowsCopied, last.rowsCopied);
        EXPECT_GE(p.copied.tablesDone, last.tablesDone);
        EXPECT_LE(p.copied.tablesDone, p.copied.tables);
        last = p.copied;
    }
    EXPECT_GE(last.rowsCopied, stockRows);
    EXPECT_GT(last.tables, 40);
    EXPECT_EQ(last.tablesDone, last.tables);
}

// 末尾缺了页的主库（复制被打断，库头的页数可信）：SQLite 打不开它，启动的检查当作损坏；修复留下不在缺的页上的每一行，
// 说出丢了几行，原文件原样留着。文件末尾是最后写的一张表（删除记录，没有索引）的叶页
TEST_F(RepairFlowTest, AFileCutShortIsRepairedKeepingEveryRowNotOnTheMissingPages)
{
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                       "INSERT INTO [删除记录] ([时间1], [时间2]) SELECT printf('2024-%02d-01 %020d', i % 12 + 1, i), '2024-12-31' FROM n");
    const QByteArray sound = file_bytes(mdb);
    const qint64 pageSize = openMain().scalar("PRAGMA page_size").toLong(), pages = sound.size() / pageSize;
    // 各表的叶页上的 rowid，按页号
    QHash<qint64, QPair<QString, QList<qint64>>> leafRows;
    {
        const pagefile::PageFile file(mdb);
        Database db = openMain();
        Recordset rs = db.openRecordset("SELECT d.pageno, d.name FROM dbstat d JOIN sqlite_master m ON m.name=d.name "
                                        "WHERE m.type='table' AND d.pagetype='leaf'", dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint64 pgno = rs.field(0).toLong();
            pagefile::Page page;
            pagefile::BtreePage bp;
            ASSERT_TRUE(file.read(quint32(pgno), page) && bp.parse(page, quint32(pgno), file.usable()));
            QList<qint64> rowids;
            for (int i = 0; i < bp.cells; ++i) {
                pagefile::TableCell cell;
                ASSERT_TRUE(pagefile::tableCell(page, bp.cellAt(page, i), file.usable(), &cell));
                rowids << cell.rowid;
            }
            leafRows.insert(pgno, {rs.field(1).toString(), rowids});
        }
    }
    const QStringList tables{"删除记录", "收款单", "库存动态表"};
    QHash<QString, QHash<qint64, QString>> before;
    for (const QString& t : tables) before.insert(t, rows_by_rowid(t));
    const struct {
        const char* name;
        qint64 missing;     // 末尾缺的页
        bool partPage;      // 缺的第一页还剩一半
    } cases[] = {{"one page", 1, false}, {"twelve pages", 12, false}, {"five pages and a half", 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : damagedFiles()) QFile::remove(g_sjk_lj + "/" + f);
        QFile::remove(mdb);
        const QByteArray cut = sound.left((pages - c.missing) * pageSize + (c.partPage ? pageSize / 2 : 0));
        {
            QFile f(mdb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(cut);
        }
        QHash<QString, QHash<qint64, QString>> expected = before;
        QHash<QString, qint64> lostRows;
        for (auto it = leafRows.cbegin(); it != leafRows.cend(); ++it) {
            if (it.key() <= pages - c.missing) continue;
            ASSERT_EQ(it.value().first, "删除记录");
            for (qint64 rowid : it.value().second) expected[it.value().first].remove(rowid);
            lostRows[it.value().first] += it.value().second.size();
        }
        ASSERT_GT(lostRows.value("删除记录"), 0);
        try {
            Database db = openMain();
            check_database_usable(db);
            ADD_FAILURE() << "the start's check let it pass";
        } catch (const DaoError& e) {
            EXPECT_TRUE(isDamageError(e.number())) << e.description().toStdString();
        }

        QString why, lost;
        ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost, {true, {}})) << why.toStdString();
        EXPECT_NO_THROW(check_integrity(mdb));
        for (const QString& t : tables) EXPECT_EQ(rows_by_rowid(t), expected[t]) << t.toStdString();
        // 没有索引：按缺口与 AUTOINCREMENT 的计数估计，rowid 连着时正是丢了的行数
        EXPECT_TRUE(lost.contains(QStringLiteral("删除记录：估计丢失 %1 行").arg(lostRows.value("删除记录")))) << lost.toStdString();
        const QStringList kept = damagedFiles();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(file_bytes(g_sjk_lj + "/" + kept[0]), cut);
        EXPECT_TRUE(lost.contains(kept[0])) << lost.toStdString();
        EXPECT_FALSE(QFile::exists(g_sjk_lj + "/korvi_back_c.mdb"));
    }
}

} // namespace
