/*
 * Sums this import's stock changes per pair of goods and warehouse and merges them, with the
 * file's stock tables, into the main database. The changes gather in run.stockChanges, move to
 * run.collectedChanges, and reach [库存变更表] and [kv仓库] during the merge. begin_kcbg must come first,
 * since import_zcd_bg and collect_kcbg dereference the optional it fills; collect_kcbg must
 * precede import_kcxx, which reads the collected sums. The file's own journal is applied by
 * import_kcdt_nostock, which empties the change table again. The heavy steps load pairs into a
 * PairTable and work on them with set-based SQL.
 */
#include "exchange/import_nostock.h"
#include "data/schema.h"
#include "exchange/import_copy.h"
#include "exchange/import_docs.h"
#include "exchange/import_pairs.h"
#include "exchange/import_sync.h"
#include "exchange/stock.h"
#include "platform/dao/batch.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace imp {

namespace {

const QString kBg = QStringLiteral("库存变更表");
const QString kKv = QStringLiteral("kv仓库");

// 临时表 t 里没有主库 table 的行的对（a 是那张表的别名）
QString noRowIn(const QString& table)
{
    // The outer query must give the temp table the alias t, because the condition refers to it by
    // that name.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM [%1] a WHERE %2)").arg(table, PairTable::samePair("t", "a"));
}

// sums 按它的次序作临时表的行，数量在 [数量1]
std::vector<PairTable::Row> rowsOf(const PairSums& sums)
{
    std::vector<PairTable::Row> rows;
    rows.reserve(sums.entries().size());
    for (const PairSums::Entry& e : sums.entries()) {
        PairTable::Row& r = rows.emplace_back();
        // The size is read after the row is appended, so the sequence runs 1, 2, 3 in the order of
        // the entries.
        r.seq = qint64(rows.size());
        r.spbh = e.spbh;
        r.ck = e.ck;
        r.c1 = e.sl;
    }
    return rows;
}

// 本次的变更按 sums 的次序写进 [库存变更表]，每对一行（数量 0 也写），skip 标出的对不写。表在本次导入开始时已清空
void writeChanges(Run& run, const PairSums& sums, const std::vector<char>& skip)
{
    // skip runs parallel to sums.entries(): skip[i] belongs to entry i, so it must have the same
    // length.
    dao::BatchWrite batch(run.main, dao::BatchWrite::Insert, kBg,
                          {QStringLiteral("商品编号"), QStringLiteral("仓库"), QStringLiteral("数量")});
    for (size_t i = 0; i < sums.entries().size(); ++i) {
        const PairSums::Entry& e = sums.entries()[i];
        if (!skip[i]) batch.add({e.spbh, e.ck, e.sl});
    }
    batch.flush();
}

const QString kNotUsed = QStringLiteral("SELECT [商品编号] FROM [商品信息] WHERE [使用]=0");

// 文件的 [kv仓库] 按 rowid 作临时表的行（序 = 文件的 rowid）；标出不用的商品，与每对（不分大小写）的第一行、最后一行
std::vector<PairTable::Row> fileStock(Run& run)
{
    // Goods numbers are upper-cased here and again at the lookup, so A1 and a1 count as the same
    // goods, as they do in PairIndex.
    QSet<QString> notUsed;
    {
        dao::Recordset rs = run.file.openRecordset(kNotUsed, dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) notUsed.insert(rs.field(0).toString().toUpper());
    }
    std::vector<PairTable::Row> rows;
    PairIndex pairs;
    // Pair numbers come out as 0, 1, 2 in order of first appearance, so push_back on a new pair
    // lands exactly at its own index. For rows A/x, B/x, a/X the pairs are 0, 1, 0 and lastOf ends
    // as {2, 1}: row 0 is a first row, row 1 is both first and last, row 2 is a last row.
    std::vector<int> lastOf;                    // 对的序号 → 最后一行
    {
        dao::Recordset rs = run.file.openRecordset(
            QStringLiteral("SELECT rowid AS [rid],* FROM [kv仓库] ORDER BY rowid"), dao::dbOpenSnapshot);
        rows.reserve(size_t(run.file.scalar(QStringLiteral("SELECT count(*) FROM [kv仓库]")).toLong()));
        for (; !rs.eof(); rs.moveNext()) {
            PairTable::Row r{.seq = rs.field(0).toLong(), .spbh = text(rs, QStringLiteral("商品编号")),
                             .ck = text(rs, QStringLiteral("仓库")), .c1 = money(rs, kKv, QStringLiteral("数量1")),
                             .c2 = money(rs, kKv, QStringLiteral("数量2")), .c3 = money(rs, kKv, QStringLiteral("数量3"))};
            r.notUsed = notUsed.contains(r.spbh.toUpper());
            const int pair = pairs.add(r.spbh, r.ck, r.first);
            if (r.first)
                lastOf.push_back(int(rows.size()));
            else
                lastOf[pair] = int(rows.size());
            rows.push_back(std::move(r));
        }
    }
    for (int i : std::as_const(lastOf)) rows[i].last = true;
    return rows;
}

// 主库 [kv仓库] 里文件没有的对删掉。要删的比留下的多时整表清空（不逐行删、逐个维护索引），
// 留下的行连同 rowid 放回：表里的行与逐行删的一样
void keepOnlyFilePairs(Run& run)
{
    const QString kept = QStringLiteral("SELECT a.rowid AS [rid] FROM %1 t JOIN [kv仓库] a ON %2")
                             .arg(PairTable::name(), PairTable::samePair("t", "a"));
    // DISTINCT is needed because a pair with several rows in the file joins the same main row
    // several times.
    const qint64 keep = run.main.scalar(QStringLiteral("SELECT count(DISTINCT [rid]) FROM (%1)").arg(kept)).toLong();
    const qint64 all = run.main.scalar(QStringLiteral("SELECT count(*) FROM [kv仓库]")).toLong();
    // all - keep is the number of rows to drop. With 100 rows and 50 kept, rows are deleted one by
    // one; with 40 kept, 60 would go and the table is rebuilt instead. If the file has no pairs,
    // keep is 0 and all main rows go.
    if (all - keep <= keep) {
        run.main.execute(QStringLiteral("DELETE FROM [kv仓库] WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE %2)")
                             .arg(PairTable::name(), PairTable::samePair("t", QStringLiteral("[kv仓库]"))));
        return;
    }
    const QString columns = bracketed(run.main.fieldNames(kKv));
    const QString held = QStringLiteral("temp.[导入_留下的仓库行]");
    run.main.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(held));
    run.main.execute(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT rowid AS [rid],%2 FROM [kv仓库] WHERE rowid IN (%3)")
                         .arg(held, columns, kept));
    run.main.execute(QStringLiteral("DELETE FROM [kv仓库]"));
    // Putting the rows back under their old rowid keeps any later reading by rowid in the same
    // order.
    run.main.execute(QStringLiteral("INSERT INTO [kv仓库] (rowid,%1) SELECT [rid],%1 FROM %2 ORDER BY [rid]").arg(columns, held));
    run.main.execute(QStringLiteral("DROP TABLE %1").arg(held));
}

// 四遍，每遍对所有的对一起做：a 文件里已没有的对删掉；b 不用的商品取文件的数（一对有几行时最后一行的）；
// c 主库没有的对取文件的数（第一行的）、不计本次的变更，文件里删掉取走的行；d 本次其余的变更写进 [库存变更表]，
// 加到 数量1 上
void mergeStock(Run& run)
{
    // The file is read in full before the passes, because they delete rows from the same file
    // table. The vector must also stay unchanged to the end, as pass c searches it by sequence.
    // The temp table has to exist before pass a, which joins it by name.
    const std::vector<PairTable::Row> rows = fileStock(run);
    PairTable pairs(run.main, rows);
    const QString& t = PairTable::name();
    const QString counts = QStringLiteral("[商品编号],[仓库],[数量1],[数量2],[数量3]");

    keepOnlyFilePairs(run);                                                                                // a

    // The first row of a pair decides the spelling and the place of the new row, then the update
    // below sets the counts from the last row. A pair listed with 5 and later 8 is inserted with 5
    // and ends at 8.
    run.main.execute(QStringLiteral("INSERT INTO [kv仓库] (%1) SELECT %1 FROM %2 t "                            // b
                                    "WHERE t.[不用]=1 AND t.[首]=1 AND %3 ORDER BY t.[序]")
                         .arg(counts, t, noRowIn(kKv)));
    run.main.execute(QStringLiteral("UPDATE [kv仓库] SET [数量1]=t.[数量1],[数量2]=t.[数量2],[数量3]=t.[数量3] "
                                    "FROM %1 t WHERE t.[不用]=1 AND t.[末]=1 AND %2")
                         .arg(t, PairTable::samePair("t", QStringLiteral("[kv仓库]"))));
    // These file rows are used up. Removing them now also lets the count further down compare only
    // the remaining rows with those taken.
    run.file.execute(QStringLiteral("DELETE FROM [kv仓库] WHERE [商品编号] IN (%1)").arg(kNotUsed));

    const PairSums& changes = run.collectedChanges;                                                        // c
    std::vector<char> taken(changes.entries().size(), 0);
    QStringList takenRows;
    {
        // This query has to run before the insert that follows: once the pairs are in the main
        // table, the same condition no longer finds them.
        dao::Recordset rs = run.main.openRecordset(
            QStringLiteral("SELECT t.[序] FROM %1 t WHERE t.[不用]=0 AND t.[首]=1 AND %2").arg(t, noRowIn(kKv)),
            dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint64 seq = rs.field(0).toLong();
            // The sequence is the file's rowid, so it names the row to delete. The list goes to
            // the delete as one JSON parameter however many rows there are, and an empty list
            // matches nothing.
            takenRows << QString::number(seq);
            // rows is sorted by rowid and seq was loaded from it, so the binary search lands on
            // the exact row.
            const auto r = std::lower_bound(rows.begin(), rows.end(), seq,
                                            [](const PairTable::Row& a, qint64 s) { return a.seq < s; });
            // A pair taken from the file keeps the file's count: with 10 in the file and a change
            // of -3, the main row starts at 10 and the change is skipped.
            if (const int i = changes.indexOf(r->spbh, r->ck); i >= 0) taken[i] = 1;
        }
    }
    run.main.execute(QStringLiteral("INSERT INTO [kv仓库] (%1) SELECT %1 FROM %2 t WHERE t.[不用]=0 AND t.[首]=1 "
                                    "AND %3 ORDER BY t.[序]")
                         .arg(counts, t, noRowIn(kKv)));
    // 取走的是文件里余下的全部行时整表清空（不逐行删、逐个维护索引）
    if (run.file.scalar(QStringLiteral("SELECT count(*) FROM [kv仓库]")).toLong() == takenRows.size())
        run.file.execute(QStringLiteral("DELETE FROM [kv仓库]"));
    else
        run.file.execute(QStringLiteral("DELETE FROM [kv仓库] WHERE rowid IN (SELECT value FROM json_each(?))"),
                         {'[' + takenRows.join(',') + ']'});

    // d：变更表里每对只有一行（PairSums 按对合并），有仓库行的加上，没有的按变更表的写法新建
    writeChanges(run, changes, taken);
    // A missing count is treated as 0, since NULL plus a number would stay NULL.
    run.main.execute(QStringLiteral("UPDATE [kv仓库] SET [数量1]=coalesce([数量1],0)+b.[数量] FROM [库存变更表] b "
                                    "WHERE b.[商品编号]=[kv仓库].[商品编号] AND b.[仓库]=[kv仓库].[仓库]"));
    // Must follow the update. A change of 4 for a pair with no row gives 4 here; if the row were
    // inserted first, the update would add the change again and leave 8.
    run.main.execute(QStringLiteral("INSERT INTO [kv仓库] ([商品编号],[仓库],[数量1]) SELECT [商品编号],[仓库],[数量] "
                                    "FROM [库存变更表] b WHERE NOT EXISTS (SELECT 1 FROM [kv仓库] k "
                                    "WHERE k.[商品编号]=b.[商品编号] AND k.[仓库]=b.[仓库]) ORDER BY b.rowid"));
}

void clear_kcbg(Run& run)
{
    run.main.execute(QStringLiteral("DELETE FROM [库存变更表]"));
    schema::addMissingIndexes(run.main, QStringLiteral("main"), kBg);     // 旧库没有按对的索引
}

void replaceTable(Run& run, const QString& table, const QString& caption)
{
    copyTable(run, {table, caption, IdRule::AnyCaseId, QStringLiteral("DELETE FROM [%1]").arg(table)});
}

} // namespace

void begin_kcbg(Run& run)
{
    clear_kcbg(run);
    run.stockChanges.emplace();
}

// Each transfer becomes two changes: 5 moved from A to B adds -5 to A and +5 to B. begin_kcbg must
// have run.
void import_zcd_bg(Run& run)
{
    const QString table = QStringLiteral("转仓单");
    // 转仓的对排在最前，之前各节累计的接在后面，之后的照旧累计进来：写表时的次序与写法
    // 同先写转仓、再按对加上其余的变更一样
    PairSums sums;
    {
        dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [转仓单] ORDER BY rowid"),
                                                   dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString spbh = text(rs, QStringLiteral("商品编号"));
            const Money sl = money(rs, table, QStringLiteral("转仓数量小计"));
            sums.add(spbh, text(rs, QStringLiteral("仓库")), -sl);
            sums.add(spbh, text(rs, QStringLiteral("转仓仓库")), sl);
        }
    }
    // A pair already met in the transfers keeps its place and only its amount grows; the others
    // are appended in their earlier order.
    for (const PairSums::Entry& e : run.stockChanges->entries()) sums.add(e.spbh, e.ck, e.sl);
    run.stockChanges = std::move(sums);
    import_zcd(run);
}

// Ends the gathering: the sums are moved, not copied, and stockChanges is left without a value, so
// it may not be dereferenced after this.
void collect_kcbg(Run& run)
{
    run.collectedChanges = std::move(*run.stockChanges);
    run.stockChanges.reset();
}

void import_kcxx(Run& run)
{
    syncTable(run, {QStringLiteral("商品数量"), QStringLiteral("商品数量"), kGoodsKey});
    // mergeStock looks up unused goods in the file's own [商品信息], so it runs before the section
    // that syncs that table.
    mergeStock(run);
    rebuild_spsl();
    syncTable(run, {QStringLiteral("商品信息"), QStringLiteral("商品信息"), kGoodsKey});
}

void import_zsj(Run& run)
{
    for (const QString& t : {QStringLiteral("业务员信息"), QStringLiteral("货架号信息"), QStringLiteral("仓库信息")})
        replaceTable(run, t, t);
}

void import_kcdt_nostock(Run& run)
{
    clear_kcbg(run);
    // 文件自己的库存动态：数量加到 [商品数量] 与 [kv仓库] 的 数量1 上；仓库行没有时建一行
    // （商品在 [商品数量] 里没有时不建，免得下次重建找不到换算）
    const QString table = QStringLiteral("库存动态表");
    PairSums sums;
    {
        dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [库存动态表] ORDER BY rowid"),
                                                   dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            sums.add(text(rs, QStringLiteral("商品编号")), text(rs, QStringLiteral("仓库")),
                     money(rs, table, QStringLiteral("数量")));
    }
    if (!sums.entries().empty()) {
        // The temp table is confined to this block and dropped before the journal is copied.
        PairTable pairs(run.main, rowsOf(sums));
        const QString& t = PairTable::name();
        // [商品数量] is matched by goods alone, so the warehouses are summed first: +3 in one and +2
        // in another add 5. Without the grouping, UPDATE FROM would apply just one of the matching
        // rows.
        run.main.execute(QStringLiteral("UPDATE [商品数量] SET [数量1]=coalesce([数量1],0)+s.[数量] FROM "
                                        "(SELECT [商品编号],sum([数量1]) AS [数量] FROM %1 GROUP BY [商品编号]) s "
                                        "WHERE [商品数量].[商品编号]=s.[商品编号]").arg(t));
        run.main.execute(QStringLiteral("UPDATE [kv仓库] SET [数量1]=coalesce([kv仓库].[数量1],0)+t.[数量1] FROM %1 t WHERE %2")
                             .arg(t, PairTable::samePair("t", QStringLiteral("[kv仓库]"))));
        // Runs after the update for the same reason as in mergeStock: a row created here already
        // holds its amount.
        run.main.execute(QStringLiteral("INSERT INTO [kv仓库] ([商品编号],[仓库],[数量1]) "
                                        "SELECT t.[商品编号],t.[仓库],t.[数量1] FROM %1 t WHERE %2 "
                                        "AND EXISTS (SELECT 1 FROM [商品数量] q WHERE q.[商品编号]=t.[商品编号]) "
                                        "ORDER BY t.[序]").arg(t, noRowIn(kKv)));
    }
    copyJournal(run);
}

} // namespace imp
