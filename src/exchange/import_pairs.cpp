/*
 * Loads pairs of goods and warehouse into a temp table on the main connection, so that callers can
 * join them in SQL. The object's lifetime is the table's lifetime, and the name is fixed, so two
 * objects must not be alive on one connection at the same time.
 */
#include "exchange/import_pairs.h"
#include "platform/dao/batch.h"

namespace imp {

namespace {

const QString kPairs = QStringLiteral("导入_商品仓库");

} // namespace

const QString& PairTable::name()
{
    static const QString n = QStringLiteral("temp.[%1]").arg(kPairs);
    return n;
}

QString PairTable::samePair(const QString& t, const QString& a)
{
    // SQLite takes the collation of the left column, so keeping the temp table on the left makes
    // the match ignore case.
    return QStringLiteral("%1.[商品编号]=%2.[商品编号] AND %1.[仓库]=%2.[仓库]").arg(t, a);
}

PairTable::PairTable(dao::Database& main, const std::vector<Row>& rows) : db_(main)
{
    db_.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name()));
    db_.execute(QStringLiteral("CREATE TEMP TABLE %1 ([序] INTEGER PRIMARY KEY, [商品编号] TEXT COLLATE NOCASE, "
                               "[仓库] TEXT COLLATE NOCASE, [数量1] REAL, [数量2] REAL, [数量3] REAL, "
                               "[不用] INTEGER, [首] INTEGER, [末] INTEGER)").arg(name()));
    // The bare name reaches the temp table because SQLite searches temp before main.
    dao::BatchWrite batch(db_, dao::BatchWrite::Insert, kPairs,
                           {QStringLiteral("序"), QStringLiteral("商品编号"), QStringLiteral("仓库"), QStringLiteral("数量1"),
                            QStringLiteral("数量2"), QStringLiteral("数量3"), QStringLiteral("不用"), QStringLiteral("首"),
                            QStringLiteral("末")});
    for (const Row& r : rows)
        batch.add({static_cast<long long>(r.seq), r.spbh, r.ck, r.c1, r.c2, r.c3, r.notUsed, r.first, r.last});
    batch.flush();
    db_.execute(QStringLiteral("CREATE INDEX temp.[%1_对] ON [%1] ([商品编号],[仓库])").arg(kPairs));
}

PairTable::~PairTable()
{
    try {
        if (db_.isOpen()) db_.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name()));
    } catch (const dao::DaoError&) {
        // 出错的导入随后回滚，表也跟着消失
    }
}

} // namespace imp
