// 整理的路：引擎压缩得了、压缩出的库却检查不过（叶页对调、叶页被父页指了两次、行与索引不符的旧页）时删掉它去修复；
// 已查出损坏时不压缩，直接修复，坏库留着；修复报告进度；末尾缺了页的库（SQLite 打不开）也修复
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/pagefile.h"
#include "data/dbfile/pagewalk.h"
#include "fixtures/damaged_page.h"
#include "fixtures/databases.h"
#include "fixtures/table_rows.h"
#include "platform/dao/dao.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <functional>

using namespace dao;
using testsupport::UiScript;

namespace {

using fixtures::file_bytes;
using fixtures::rows_by_rowid;

// 主库的页，按页号（从 1 起）
class MainPages {
public:
    // Members are initialised in declaration order, so size_ is ready before bytes_, and the
    // temporary connection has closed before the file is read. The bytes are a copy taken now:
    // rows written later through a connection are not in them, and write() would put the older
    // image back over those rows.
    MainPages() : size_(openMain().scalar("PRAGMA page_size").toLong()), bytes_(file_bytes(mainDbPath())) {}
    // Page 1 starts at byte 0, so with 4096-byte pages page 3 is bytes 8192 to 12287. put() uses
    // the same arithmetic and changes the copy in memory; the file stays as it was until write().
    QByteArray page(qint64 no) const { return bytes_.mid((no - 1) * size_, size_); }
    void put(qint64 no, const QByteArray& page) { bytes_.replace((no - 1) * size_, size_, page); }
    // 写回文件；库头的修改计数加一，连接不用缓存里的旧页
    void write()
    {
        // The change counter is the big-endian 32-bit number at byte 24 of the SQLite header, so
        // it is converted both ways: bytes 00 00 00 FF become 00 00 01 00.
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
    // A dbstat path begins with "/" for the root and grows by one child position per level.
    // Ordering by it puts the root first and the leaves in rowid order, so neighbours in this list
    // are neighbours in the tree.
    QList<qint64> pages;
    Database db = openMain();
    Recordset rs = db.openRecordset("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? ORDER BY path", dbOpenSnapshot,
                                    {table, QString::fromLatin1(type)});
    for (; !rs.eof(); rs.moveNext()) pages << rs.field(0).toLong();
    return pages;
}

// Shared ground for the tests: a main database with two large tables, the compaction steps seen so
// far, and a program ender that records exit codes. Member order matters, because mdb takes its
// path from dbs and oldEnder holds the handler that TearDown must put back.
struct RepairFlowTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
    QList<int> ended;
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    QString mdb = dbs.mainPath();
    QList<CompactStep> steps;

    void SetUp() override
    {
        // The inserts give both trees enough leaves for a middle one to have neighbours on each
        // side. The receipts go in last, so their pages end up at the end of the file, which the
        // test with the cut file depends on.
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
        // The observer and the program ender both capture this fixture, so they are taken out
        // before it is destroyed; a later call would otherwise reach a dead object.
        set_compact_observer({});
        ui::setProgramEnder(oldEnder);
    }
    QStringList damagedFiles() const { return QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files); }
    void expectRepairedInsteadOfCompacted(const QString& table);
};

// 引擎照样压缩得了的坏：压缩出的库检查不过，修复（读得出的行都在，索引重建），坏库留着
void RepairFlowTest::expectRepairedInsteadOfCompacted(const QString& table)
{
    // Rows are read from the file after it was damaged, as the map of what a scan can still reach.
    // Keying by rowid makes the order of the scan irrelevant, so swapped leaves give the same map
    // as sound ones.
    const QHash<qint64, QString> before = rows_by_rowid(table);
    const QByteArray damaged = file_bytes(mdb);
    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost)) << why.toStdString();
    // Success alone would not tell a repair from an accepted compaction, so the Salvage step must
    // have been reported too.
    EXPECT_TRUE(steps.contains(CompactStep::Salvage));
    EXPECT_NO_THROW(check_integrity(mdb));
    EXPECT_EQ(rows_by_rowid(table), before);
    EXPECT_TRUE(lost.isEmpty()) << lost.toStdString();
    EXPECT_TRUE(script.shown().isEmpty());
    const QStringList kept = damagedFiles();
    ASSERT_EQ(kept.size(), 1);
    // The kept file must match the bytes taken before the run, which shows that neither the
    // compaction attempt nor the repair wrote to the damaged database.
    EXPECT_EQ(file_bytes(g_sjk_lj + "/" + kept[0]), damaged);
    EXPECT_FALSE(QFile::exists(g_sjk_lj + "/korvi_back_c.mdb"));
}

TEST_F(RepairFlowTest, TwoLeavesSwappedAreRepairedInsteadOfCompacted)
{
    const QList<qint64> leaves = treePages("库存动态表", "leaf");
    ASSERT_GE(leaves.size(), 10);
    MainPages pages;
    // With at least 10 leaves both indexes are in range: 10 leaves give positions 5 and 6. Each
    // page stays well formed by itself; what breaks is the rowid order between the two.
    const qint64 a = leaves[leaves.size() / 2], b = leaves[leaves.size() / 2 + 1];
    const QByteArray first = pages.page(a);
    pages.put(a, pages.page(b));
    pages.put(b, first);
    pages.write();
    expectRepairedInsteadOfCompacted("库存动态表");
}

// 收款单当中一个叶页停在更新之前（改的值长短一样，页的布局不变）；quick_check 看不出。行上的单位编号是旧的、索引里是新的：
// 这张表逐行复制，表是记录，那一页上的行照表里的（改动之前的）留下，按编号说出请核对；变了的只是带 WHERE 的索引（期初建帐）的列：
// 不带 WHERE 的索引都与行合，表整个复制，只有那个索引照行重建
struct StaleLeafCase {
    const char* name;
    const char* before;         // 叶页留下之前（空：没有）
    const char* update;         // 叶页留下之后
    bool told;                  // 那一页上的行照表里的留下，说出请核对
};

// Both updates keep the byte length of the value: 'K12' becomes 'Q12', and the last character is
// swapped for another of the same encoded size. Cells therefore keep their sizes and the old leaf
// still fits under its parent after the update.
const StaleLeafCase kStaleLeafCases[] = {
    {"rows missing from an index", "", "UPDATE [收款单] SET [单位编号]='Q' || substr([单位编号], 2)", true},
    {"rows only a partial index disagrees with", "UPDATE [收款单] SET [单据类型]='现金银行期初建帐'",
     "UPDATE [收款单] SET [单据类型]='现金银行期初建账'", false},
};

struct RepairFlowStaleLeaves : RepairFlowTest, ::testing::WithParamInterface<StaleLeafCase> {};

// Test names may hold letters, digits and underscores, so the spaces in the case names are
// replaced. Two cases must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Leaves, RepairFlowStaleLeaves, ::testing::ValuesIn(kStaleLeafCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').toStdString();
});

TEST_P(RepairFlowStaleLeaves, AreRepairedInsteadOfCompacted)
{
    const StaleLeafCase& c = GetParam();
    // This runs before the leaves are listed, because setting a longer value can split pages and
    // change which page holds which rows.
    if (*c.before) openMain().execute(c.before);
    const QList<qint64> leaves = treePages("收款单", "leaf");
    ASSERT_GE(leaves.size(), 10);
    const qint64 stale = leaves[leaves.size() / 2];
    // The leaf is copied before the update, while the full image further down is read after it.
    // Putting this page into that newer image leaves one leaf out of step with the rest of the
    // file.
    const QByteArray old = MainPages().page(stale);
    const QHash<qint64, QString> original = rows_by_rowid("收款单");
    openMain().execute(c.update);
    const QHash<qint64, QString> changed = rows_by_rowid("收款单");
    MainPages pages;
    pages.put(stale, old);
    pages.write();
    // quick_check leaves out the comparison of index contents with the table, so it passes here
    // while check_integrity throws. The two assertions confirm that the damage is of the intended
    // kind before the repair is tried.
    ASSERT_EQ(openMain().scalar("PRAGMA quick_check").toString(), "ok");
    ASSERT_THROW(check_integrity(mdb), DaoError);
    if (!c.told) return expectRepairedInsteadOfCompacted("收款单");

    // Bytes 3 and 4 of a b-tree page header hold the cell count, and a table leaf has one cell per
    // row, so this is the number of rows on the stale page.
    const qint64 onPage = qFromBigEndian<quint16>(old.constData() + 3);
    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost)) << why.toStdString();
    EXPECT_NO_THROW(check_integrity(mdb));
    const QHash<qint64, QString> now = rows_by_rowid("收款单");
    qint64 asBefore = 0;
    for (auto it = now.begin(); it != now.end(); ++it) {
        // A row equal to its updated text is passed over. Any other must equal its text before the
        // update, so a mixed or invented value fails. The number of such rows must then be exactly
        // the number on the stale page.
        if (it.value() == changed.value(it.key())) continue;
        EXPECT_EQ(original.value(it.key()), it.value()) << it.key();
        ++asBefore;
    }
    EXPECT_EQ(asBefore, onPage);
    EXPECT_EQ(now.size(), changed.size());
    EXPECT_TRUE(lost.startsWith("数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但有的改动可能已经丢失，下列表里保留的行要核对：\r"))
        << lost.toStdString();
    // The placeholder %2 stands twice in the text, and the second arg() fills both places: every
    // row on the stale page is reported as differing in content.
    EXPECT_TRUE(lost.contains(QString("    收款单：保留 %1 行；%2 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，"
                                      "请核对：其中 %2 行内容不同，收款单编号 ").arg(now.size()).arg(onPage)))
        << lost.toStdString();
}

// 父页把一个叶页指了两次（它旁边的叶页没人指了）：压缩得了而检查不过，要去修复；修复做不到时原库原样
TEST_F(RepairFlowTest, LeafNamedTwiceIsNotAcceptedFromTheCompaction)
{
    const QList<qint64> interior = treePages("库存动态表", "internal");
    ASSERT_FALSE(interior.isEmpty());
    MainPages pages;
    QByteArray parent = pages.page(interior.first());
    // Type 5 is an interior table page. Its header is 12 bytes long, so the two-byte cell pointers
    // start at offset 12, and two cells are needed for one to be copied over the other.
    ASSERT_EQ(parent[0], '\x05');
    ASSERT_GE(qFromBigEndian<quint16>(parent.constData() + 3), 2);
    const quint16 cell0 = qFromBigEndian<quint16>(parent.constData() + 12), cell1 = qFromBigEndian<quint16>(parent.constData() + 14);
    // An interior cell begins with the 4-byte number of its left child. Copying it from cell 1 to
    // cell 0 names the second child twice and leaves the first without a parent; the keys stay as
    // they were.
    parent.replace(cell0, 4, parent.mid(cell1, 4));
    pages.put(interior.first(), parent);
    pages.write();
    const QByteArray damaged = file_bytes(mdb);

    QString why, lost;
    const bool repaired = make_sjzl(false, {}, SjzlFailure::Return, &why, &lost);
    EXPECT_TRUE(steps.contains(CompactStep::Salvage));
    // Either result is accepted, but the files must agree with it: success leaves a sound database
    // and one kept copy, failure leaves the original byte for byte and no kept copy.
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
    // Deleting 10001 neighbouring rows empties whole leaves, which gives the free list pages to
    // damage. The count taken afterwards is still reliable, since a scan of the table does not
    // visit free pages.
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
    // Repeats in a row are folded into one entry, so Copying, Copying, Checking, Replacing gives
    // three. Going back to an earlier phase would add a fourth entry and fail the comparison.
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

// 行多的表：读坏库的各页、复制（整表复制；坏了叶页时读索引、逐行复制、建索引）与检查查着它时进度也往前走，不停在一步上，
// 条按估计的功夫走到头；检查数的表与复制数的一样
TEST_F(RepairFlowTest, ProgressMovesWithinALargeTableAndTheCheckCountsTheTablesTheCopyCounts)
{
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200000) "
                       "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额]) "
                       "SELECT '2024-04-01 10:00:00', 'P' || (i % 900), '总仓', i % 5, 3.5 * i FROM n");
    openMain().execute("DELETE FROM [库存动态表] WHERE rowid BETWEEN 5000 AND 15000");
    // Each round begins by writing these bytes back, since the previous round has replaced the
    // database with a repaired one. The file is closed by its own block before damage_page works
    // on it.
    const QByteArray sound = file_bytes(mainDbPath());
    const std::pair<const char*, fixtures::DamagedPage> damages[] = {
        {"the free list (whole tables copied)", fixtures::DamagedPage::FreeList},
        {"a leaf of the large table (copied row by row)", fixtures::DamagedPage::MiddleLeaf},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        {
            QFile f(mainDbPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sound);
        }
        fixtures::damage_page(damage, "库存动态表");
        QList<SjzlProgress> copying, checking;
        QString why;
        ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, {true, [&](const SjzlProgress& p) {
                                  if (p.phase == SjzlProgress::Copying) copying << p;
                                  if (p.phase == SjzlProgress::Checking) checking << p;
                              }}))
            << why.toStdString();
        ASSERT_FALSE(copying.isEmpty());
        ASSERT_FALSE(checking.isEmpty());
        // The check counts one step more than the tables copied, hence the subtraction.
        EXPECT_EQ(checking.last().checks - 1, copying.last().copied.tables);
        // 同一步里报了几个不同的位置（复制：做完的表与索引数相同，做了多少不同；检查：查完的表数相同，做了多少不同）
        const auto mostPlacesInAStep = [](const QList<std::pair<int, qint64>>& places) {
            QHash<int, QSet<qint64>> inStep;
            for (const auto& [step, at] : places) inStep[step].insert(at);
            qsizetype most = 0;
            for (const QSet<qint64>& at : inStep) most = std::max(most, at.size());
            return most;
        };
        // 第一张表之前自己读坏库的各页时也常报：读过的页数与条的位置（做了的占功夫的几分之几）一直往前走
        const auto reading = [](const SjzlProgress& p) { return p.copied.reading(); };
        // The reading reports must form one unbroken run from walkFrom to walkEnd. Without any,
        // both iterators are at the end and the assertion below stops the test before either is
        // dereferenced.
        const auto walkFrom = std::find_if(copying.begin(), copying.end(), reading);
        const auto walkEnd = std::find_if(walkFrom, copying.end(), std::not_fn(reading));
        ASSERT_NE(walkEnd, copying.end());
        EXPECT_TRUE(std::none_of(walkEnd, copying.end(), reading));
        // One report is expected per kReadBeat pages, less one for the ends of the range, and at
        // least three in any case: a file of ten beats needs nine.
        EXPECT_GE(walkEnd - walkFrom, std::max<qint64>(3, walkFrom->copied.pages / pagefile::PageWalk::kReadBeat - 1));
        double at = 0;
        qint64 pagesRead = 0;
        for (auto p = walkFrom; p != walkEnd; ++p) {
            EXPECT_EQ(p->copied.tablesDone, 0);
            EXPECT_GT(p->copied.pagesRead, pagesRead);
            // The fraction is compared, not workDone by itself, so what is tested is the place of
            // the bar even if the total differs between two reports. The first report after the
            // reading must not fall behind it either.
            EXPECT_GT(double(p->copied.workDone) / double(p->copied.work), at);
            pagesRead = p->copied.pagesRead;
            at = double(p->copied.workDone) / double(p->copied.work);
        }
        EXPECT_GE(double(walkEnd->copied.workDone) / double(walkEnd->copied.work), at);
        QList<std::pair<int, qint64>> copyPlaces, checkPlaces;
        qint64 done = 0;
        for (const SjzlProgress& p : copying) {
            if (p.copied.tables == 0) continue;
            EXPECT_GE(p.copied.workDone, done);
            EXPECT_LE(p.copied.workDone, p.copied.work);
            done = p.copied.workDone;
            // The key grows when a table or an index is finished, so different workDone values
            // under one key are reports made inside a single table or index.
            copyPlaces.append({p.copied.tablesDone + p.copied.indexesDone, p.copied.workDone});
        }
        EXPECT_EQ(copying.last().copied.workDone, copying.last().copied.work);
        done = 0;
        for (const SjzlProgress& p : checking) {
            EXPECT_GE(p.checkDone, done);
            EXPECT_LE(p.checkDone, p.checkWork);
            done = p.checkDone;
            checkPlaces.append({p.checked, p.checkDone});
        }
        EXPECT_EQ(checking.last().checkDone, checking.last().checkWork);
        EXPECT_EQ(checking.last().checked, checking.last().checks);
        EXPECT_GE(mostPlacesInAStep(copyPlaces), 3);
        EXPECT_GE(mostPlacesInAStep(checkPlaces), 3);
    }
}

// 库的一个样子：文件的字节、各表叶页上的 rowid、溢出页上的是哪一行（表与 rowid）与每一页归哪棵树（表或索引），
// 按页号；几张表的行
struct CutLayout {
    QByteArray bytes;
    QHash<qint64, QPair<QString, QList<qint64>>> leafRows;
    QHash<qint64, QPair<QString, qint64>> overflowRow;
    QHash<qint64, QString> treeOf;
    QHash<QString, QHash<qint64, QString>> rows;
};

// The assertions here return from this function alone, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop on a layout that is half filled.
void readLayout(const QStringList& tables, CutLayout* out)
{
    out->bytes = file_bytes(mainDbPath());
    const pagefile::PageFile file(mainDbPath());
    Database db = openMain();
    // The schema table has no row about itself, so the join drops its pages, and free pages belong
    // to no tree. Looking up either in treeOf gives an empty name, which the later check of the
    // cut trees rejects.
    Recordset rs = db.openRecordset("SELECT d.pageno, d.name, m.type, d.pagetype FROM dbstat d JOIN sqlite_master m ON m.name=d.name",
                                    dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 pgno = rs.field(0).toLong();
        out->treeOf.insert(pgno, rs.field(1).toString());
        if (rs.field(2).toString() != "table" || rs.field(3).toString() != "leaf") continue;
        pagefile::Page page;
        pagefile::BtreePage bp;
        ASSERT_TRUE(file.read(quint32(pgno), page) && bp.parse(page, quint32(pgno), file.usable()));
        QList<qint64> rowids;
        for (int i = 0; i < bp.cells; ++i) {
            pagefile::TableCell cell;
            ASSERT_TRUE(pagefile::tableCell(page, bp.cellAt(page, i), file.usable(), &cell));
            rowids << cell.rowid;
            pagefile::Page overflow;
            // An overflow page starts with the 4-byte number of the next one, and zero ends the
            // chain. If a cell points to page 90 and page 90 to 91, both are recorded under that
            // cell's rowid.
            for (quint32 next = cell.overflow; next != 0 && file.read(next, overflow); next = pagefile::bigEndian(overflow.data(), 4))
                out->overflowRow.insert(next, {rs.field(1).toString(), cell.rowid});
        }
        out->leafRows.insert(pgno, {rs.field(1).toString(), rowids});
    }
    for (const QString& t : tables) out->rows.insert(t, rows_by_rowid(t));
}

// 表的索引里判断得了哪些行是表的那些（不带 WHERE）
QStringList judgingIndexes(const QString& table)
{
    QStringList names;
    Database db = openMain();
    // Indexes made for UNIQUE or PRIMARY KEY have a NULL sql. Without coalesce the NOT LIKE would
    // yield NULL and leave them out.
    Recordset rs = db.openRecordset("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND coalesce(sql, '') NOT LIKE '%WHERE%'",
                                    dbOpenSnapshot, {table});
    for (; !rs.eof(); rs.moveNext()) names << rs.field(0).toString();
    return names;
}

// 末尾缺了页的主库（复制被打断，库头的页数可信）：SQLite 打不开它，启动的检查当作损坏；修复留下不在缺的页上的每一行，
// 说出丢了几行，原文件原样留着。文件末尾是最后写的那张表的页：删除记录（没有索引）的叶页，或收款单的叶页与它的
// 索引的叶页相间，或最后改长了的一张收款单的溢出页（补上的零页不是它的内容：这一行丢了）。缺了索引的页也只丢缺了的
// 叶页上的行；丢的行按完好的索引数，索引都缺了页时按缺口估计（缺口没有上界时说不明）
TEST_F(RepairFlowTest, AFileCutShortIsRepairedKeepingEveryRowNotOnTheMissingPages)
{
    const QStringList tables{"删除记录", "收款单", "库存动态表"};
    CutLayout receiptsLast, deletionsLast, overflowLast;
    ASSERT_NO_FATAL_FAILURE(readLayout(tables, &receiptsLast));
    // The number in the text makes each row different: i = 13 gives month 13 % 12 + 1 = 2 and a
    // tail of 20 digits ending in 13. The new pages follow the receipts, so this layout ends in
    // another table.
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                       "INSERT INTO [删除记录] ([时间1], [时间2]) SELECT printf('2024-%02d-01 %020d', i % 12 + 1, i), '2024-12-31' FROM n");
    ASSERT_NO_FATAL_FAILURE(readLayout(tables, &deletionsLast));
    // 先改长（叶页分开），再长一点：新的溢出页在文件末尾，叶页不动
    for (int length : {4000, 4001})
        openMain().execute("UPDATE [收款单] SET [备注]=?, [单据类型]='应收款', [经手人]='Y17' WHERE [收款单编号]=556", {QString(length, QChar(0x5907))});
    ASSERT_NO_FATAL_FAILURE(readLayout(tables, &overflowLast));
    const qint64 pageSize = openMain().scalar("PRAGMA page_size").toLong();
    QHash<QString, QStringList> indexesOf;
    for (const QString& t : tables) indexesOf.insert(t, judgingIndexes(t));
    enum class Loss {
        None,           // 缺的只有索引的页
        ByIndex,        // 有完好的索引：丢失 N 行，说出编号
        Estimated,      // 没有完好的索引，按缺口与 AUTOINCREMENT 的计数估计（rowid 连着时正是丢了的行数）
        Unknown,        // 没有完好的索引，最后的缺口没有上界（表没有 AUTOINCREMENT）
    };
    const struct {
        const char* name;
        const CutLayout* layout;
        const char* table;      // 缺的页都是它与它的索引的
        qint64 missing;         // 末尾缺的页
        bool partPage;          // 缺的第一页还剩一半
        Loss loss;
    } cases[] = {
        {"one page", &deletionsLast, "删除记录", 1, false, Loss::Estimated},
        {"twelve pages", &deletionsLast, "删除记录", 12, false, Loss::Estimated},
        {"five pages and a half", &deletionsLast, "删除记录", 6, true, Loss::Estimated},
        {"an index leaf", &receiptsLast, "收款单", 1, false, Loss::None},
        {"a leaf and an index leaf", &receiptsLast, "收款单", 2, false, Loss::ByIndex},
        {"leaves of the table and of every index", &receiptsLast, "收款单", 12, false, Loss::Unknown},
        {"twenty pages and a half", &receiptsLast, "收款单", 21, true, Loss::Unknown},
        {"the last overflow page of a row", &overflowLast, "收款单", 1, false, Loss::ByIndex},
        {"half the last overflow page of a row", &overflowLast, "收款单", 1, true, Loss::ByIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromUtf8(c.table);
        // A page that is half there counts as missing. With 100 pages, missing = 6 and partPage
        // set, kept is 94 and the file is cut at 94.5 pages; rows on page 95 are expected to be
        // lost.
        const qint64 pages = c.layout->bytes.size() / pageSize, kept = pages - c.missing;
        // Copies kept by the previous case are removed, so the single kept file found at the end
        // belongs to this case.
        for (const QString& f : damagedFiles()) QFile::remove(g_sjk_lj + "/" + f);
        QFile::remove(mdb);
        const QByteArray cut = c.layout->bytes.left(kept * pageSize + (c.partPage ? pageSize / 2 : 0));
        {
            QFile f(mdb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(cut);
        }
        QHash<QString, QHash<qint64, QString>> expected = c.layout->rows;
        QList<qint64> lostRowids;
        QSet<QString> cutTrees;
        for (qint64 pgno = kept + 1; pgno <= pages; ++pgno) cutTrees << c.layout->treeOf.value(pgno);
        for (auto it = c.layout->leafRows.cbegin(); it != c.layout->leafRows.cend(); ++it) {
            if (it.key() <= kept) continue;
            ASSERT_EQ(it.value().first, table);
            for (qint64 rowid : it.value().second) expected[table].remove(rowid);
            lostRowids << it.value().second;
        }
        bool onlyOverflow = true;       // 缺的都是溢出页
        for (qint64 pgno = kept + 1; pgno <= pages; ++pgno) {
            const auto row = c.layout->overflowRow.find(pgno);
            onlyOverflow = onlyOverflow && row != c.layout->overflowRow.cend();
            // A long row can have its leaf and several overflow pages in the cut part. It is
            // entered once, so that the size of lostRowids is the number of rows lost.
            if (row == c.layout->overflowRow.cend() || lostRowids.contains(row->second)) continue;
            ASSERT_EQ(row->first, table);
            expected[table].remove(row->second);
            lostRowids << row->second;
        }
        // The hash gives the leaves in no fixed order. Sorting puts the smallest lost rowid first,
        // and that is the one whose number is looked for in the message.
        std::sort(lostRowids.begin(), lostRowids.end());
        // 缺的页是这样的：只有这张表与它的索引的；完好的索引有没有与用例说的相符
        const QStringList& indexes = indexesOf[table];
        for (const QString& tree : cutTrees) ASSERT_TRUE(tree == table || indexes.contains(tree)) << tree.toStdString();
        // A table with no indexes gives false here, so the deletion records fall under the cases
        // without a whole index. These assertions stop the test if the page layout no longer
        // matches what the case describes.
        const bool wholeIndex = std::any_of(indexes.begin(), indexes.end(), [&](const QString& i) { return !cutTrees.contains(i); });
        ASSERT_EQ(wholeIndex, c.loss == Loss::None || c.loss == Loss::ByIndex);
        ASSERT_EQ(lostRowids.isEmpty(), c.loss == Loss::None);
        ASSERT_EQ(std::any_of(indexes.begin(), indexes.end(), [&](const QString& i) { return cutTrees.contains(i); }),
                  !indexes.isEmpty() && !onlyOverflow);
        // Opening is inside the try as well, since the damage error may come from the connection
        // or from the check that follows.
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
        const qint64 keptRows = expected[table].size();
        switch (c.loss) {
        case Loss::None: EXPECT_TRUE(lost.isEmpty()) << lost.toStdString(); break;
        case Loss::ByIndex: {
            EXPECT_TRUE(lost.contains(QStringLiteral("%1：丢失 %2 行，保留 %3 行").arg(table).arg(lostRowids.size()).arg(keptRows)))
                << lost.toStdString();
            // The number is the first field of the row's text, padded to seven digits as the
            // message shows it: 556 is looked for as 0000556.
            const QString number = c.layout->rows[table].value(lostRowids.first()).section('|', 0, 0);
            EXPECT_TRUE(lost.contains(QStringLiteral("丢失的 收款单编号：%1").arg(number.rightJustified(7, '0')))) << lost.toStdString();
            break;
        }
        case Loss::Estimated:
            EXPECT_TRUE(lost.contains(QStringLiteral("%1：估计丢失 %2 行，保留 %3 行").arg(table).arg(lostRowids.size()).arg(keptRows)))
                << lost.toStdString();
            break;
        case Loss::Unknown:
            EXPECT_TRUE(lost.contains(QStringLiteral("%1：丢失的行数不明，保留 %2 行").arg(table).arg(keptRows))) << lost.toStdString();
            break;
        }
        const QStringList keptFiles = damagedFiles();
        ASSERT_EQ(keptFiles.size(), 1);
        EXPECT_EQ(file_bytes(g_sjk_lj + "/" + keptFiles[0]), cut);
        if (c.loss != Loss::None) {
            EXPECT_TRUE(lost.contains(keptFiles[0])) << lost.toStdString();
        }
        EXPECT_FALSE(QFile::exists(g_sjk_lj + "/korvi_back_c.mdb"));
    }
}

} // namespace
