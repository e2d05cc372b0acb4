/*
 * Compares the month tables present in a database with the list of closed months, and throws one
 * error naming both the tables of months not closed and the gaps in closed months.
 */
#include "data/schema.h"
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <iterator>

namespace schema {

void checkMonthTables(dao::Database& db)
{
    QSet<QString> closed;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [结帐月份] FROM [结帐月份]"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) closed.insert(rs.field(0).toString().trimmed());
    rs.close();

    QStringList stray;
    QMap<QString, QSet<int>> kindsOf;      // 结过帐的月份 → 库里有的种类
    for (const QString& table : db.tableNames()) {
        const std::optional<MonthTableName> m = monthTableName(table);
        // Names that don't fit the month table pattern are ignored here.
        if (!m) continue;
        if (closed.contains(m->month)) kindsOf[m->month].insert(m->kind);
        else stray << table;
    }
    // A closed month has an entry in kindsOf only if at least one of its tables exists, so a month
    // with none passes. With 结存 alone, the other three kinds are reported.
    QStringList missing;
    for (auto it = kindsOf.cbegin(); it != kindsOf.cend(); ++it)
        for (int k = 0; k < int(std::size(kMonthTables)); ++k)
            if (!it->contains(k)) missing << QString::fromUtf8(kMonthTables[k].kind) + '(' + it.key() + ')';
    if (stray.isEmpty() && missing.isEmpty()) return;
    // Sorting makes the message independent of the order in which tableNames lists them.
    stray.sort();
    QStringList parts;
    if (!stray.isEmpty()) parts << QStringLiteral("里有没有结帐的月份的表（%1）").arg(stray.join(QStringLiteral("、")));
    if (!missing.isEmpty()) parts << QStringLiteral("结过帐的月份缺了月表（%1）").arg(missing.join(QStringLiteral("、")));
    throw dao::DaoError(dao::err::Unrecognised, QStringLiteral("数据库 '%1' %2，不能使用。")
                                                    .arg(QFileInfo(db.path()).fileName(), parts.join(QStringLiteral("，"))));
}

} // namespace schema
