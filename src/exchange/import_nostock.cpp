#include "exchange/import_nostock.h"
#include "data/schema.h"
#include "exchange/import_copy.h"
#include "exchange/import_docs.h"
#include "exchange/stock.h"
#include <QHash>
#include <QSet>

namespace imp {

namespace {

const QString kBg = QStringLiteral("库存变更表");
const QString kKv = QStringLiteral("kv仓库");
const QString kPairWhere = QStringLiteral("[商品编号]=? AND [仓库]=?");     // 两列都不分大小写

QString pairKey(const QString& spbh, const QString& ck) { return spbh.toUpper() + QChar(0x1f) + ck.toUpper(); }

// 主库 table 里这对商品、仓库的 field 加上 sl；没有这一行时按 insertSql 新加（数量 0 也加）
void addToPair(Run& run, const QString& table, const QString& field, const PairSums::Entry& e)
{
    const int changed = run.main.execute(
        QStringLiteral("UPDATE [%1] SET [%2]=coalesce([%2],0)+? WHERE %3").arg(table, field, kPairWhere),
        {e.sl, e.spbh, e.ck});
    if (changed == 0)
        run.main.execute(QStringLiteral("INSERT INTO [%1] ([商品编号],[仓库],[%2]) VALUES (?,?,?)").arg(table, field),
                         {e.spbh, e.ck, e.sl});
}

void addChanges(Run& run, const PairSums& sums)
{
    for (const PairSums::Entry& e : sums.entries()) addToPair(run, kBg, QStringLiteral("数量"), e);
}

struct Stock {
    int64_t rowid;
    QString spbh, ck;
    Money c1, c2, c3;
};

std::vector<Stock> fileStock(Run& run)
{
    std::vector<Stock> out;
    dao::Recordset rs = run.file.openRecordset(
        QStringLiteral("SELECT rowid AS [rid],* FROM [kv仓库] ORDER BY rowid"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field(0).toLong(), text(rs, QStringLiteral("商品编号")), text(rs, QStringLiteral("仓库")),
                       money(rs, kKv, QStringLiteral("数量1")), money(rs, kKv, QStringLiteral("数量2")),
                       money(rs, kKv, QStringLiteral("数量3"))});
    return out;
}

bool mainHas(Run& run, const Stock& s)
{
    return run.main.scalar(QStringLiteral("SELECT count(*) FROM [kv仓库] WHERE ") + kPairWhere, {s.spbh, s.ck}).toLong() > 0;
}

void insertStock(Run& run, const Stock& s)
{
    run.main.execute(QStringLiteral("INSERT INTO [kv仓库] ([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES (?,?,?,?,?)"),
                     {s.spbh, s.ck, s.c1, s.c2, s.c3});
}

const QString kNotUsed = QStringLiteral("SELECT [商品编号] FROM [商品信息] WHERE [使用]=0");

// 四遍：a 文件里已没有的对删掉；b 不用的商品取文件的数；c 主库没有的对取文件的数、丢掉本次的变更；
// d 本次的变更加到 数量1 上
void mergeStock(Run& run)
{
    const std::vector<Stock> file = fileStock(run);
    QSet<QString> notUsed;
    {
        dao::Recordset rs = run.file.openRecordset(kNotUsed, dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) notUsed.insert(rs.field(0).toString().toUpper());
    }
    QSet<QString> filePairs;
    for (const Stock& s : file) filePairs.insert(pairKey(s.spbh, s.ck));

    std::vector<int64_t> gone;                                                  // a
    {
        dao::Recordset rs = run.main.openRecordset(QStringLiteral("SELECT rowid,[商品编号],[仓库] FROM [kv仓库]"),
                                                   dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            if (!filePairs.contains(pairKey(rs.field(1).toString(), rs.field(2).toString())))
                gone.push_back(rs.field(0).toLong());
    }
    for (int64_t rowid : gone)
        run.main.execute(QStringLiteral("DELETE FROM [kv仓库] WHERE rowid=?"), {static_cast<long long>(rowid)});

    std::vector<int64_t> taken;                                                 // 文件里取走的行
    for (const Stock& s : file) {
        if (notUsed.contains(s.spbh.toUpper())) {                               // b
            const int changed = run.main.execute(
                QStringLiteral("UPDATE [kv仓库] SET [数量1]=?,[数量2]=?,[数量3]=? WHERE ") + kPairWhere,
                {s.c1, s.c2, s.c3, s.spbh, s.ck});
            if (changed == 0) insertStock(run, s);
        }
    }
    run.file.execute(QStringLiteral("DELETE FROM [kv仓库] WHERE [商品编号] IN (%1)").arg(kNotUsed));
    for (const Stock& s : file) {                                               // c
        if (notUsed.contains(s.spbh.toUpper()) || mainHas(run, s)) continue;
        insertStock(run, s);
        run.main.execute(QStringLiteral("DELETE FROM [库存变更表] WHERE ") + kPairWhere, {s.spbh, s.ck});
        taken.push_back(s.rowid);
    }
    for (int64_t rowid : taken)
        run.file.execute(QStringLiteral("DELETE FROM [kv仓库] WHERE rowid=?"), {static_cast<long long>(rowid)});

    // d：变更表里每对只有一行（addChanges 按对合并），有仓库行的加上，没有的按变更表的写法新建
    run.main.execute(QStringLiteral("UPDATE [kv仓库] SET [数量1]=coalesce([数量1],0)+b.[数量] FROM [库存变更表] b "
                                    "WHERE b.[商品编号]=[kv仓库].[商品编号] AND b.[仓库]=[kv仓库].[仓库]"));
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

void import_zcd_bg(Run& run)
{
    const QString table = QStringLiteral("转仓单");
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
    addChanges(run, sums);
    import_zcd(run);
}

void collect_kcbg(Run& run)
{
    addChanges(run, *run.stockChanges);
    run.stockChanges.reset();
}

void import_kcxx(Run& run)
{
    replaceTable(run, QStringLiteral("商品数量"), QStringLiteral("商品数量"));
    mergeStock(run);
    rebuild_spsl();
    replaceTable(run, QStringLiteral("商品信息"), QStringLiteral("商品信息"));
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
    PairSums pairs;
    {
        dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [库存动态表] ORDER BY rowid"),
                                                   dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            pairs.add(text(rs, QStringLiteral("商品编号")), text(rs, QStringLiteral("仓库")),
                      money(rs, table, QStringLiteral("数量")));
    }
    for (const PairSums::Entry& e : pairs.entries()) {
        const int goods = run.main.execute(
            QStringLiteral("UPDATE [商品数量] SET [数量1]=coalesce([数量1],0)+? WHERE [商品编号]=?"), {e.sl, e.spbh});
        if (goods > 0)
            addToPair(run, kKv, QStringLiteral("数量1"), e);
        else
            run.main.execute(QStringLiteral("UPDATE [kv仓库] SET [数量1]=coalesce([数量1],0)+? WHERE ") + kPairWhere,
                             {e.sl, e.spbh, e.ck});
    }
    copyJournal(run);
}

} // namespace imp
