#include "receivables/zlfx.h"
#include <QTime>

namespace receivables {

const std::array<int, kAgeBrackets> kAgeLow{0, 31, 41, 91, 181, 271, 366};
const std::array<int, kAgeBrackets> kAgeHigh{30, 40, 90, 180, 270, 365, 100000};

QHash<QString, AgeSums> ageing_sums(dao::Database& db, Side side, const QDate& cutoff)
{
    const SideText& t = side_text(side);
    QString bracket = QStringLiteral("CASE");
    for (int k = 0; k < kAgeBrackets; ++k)
        bracket += QStringLiteral(" WHEN age BETWEEN %1 AND %2 THEN %3").arg(kAgeLow[k]).arg(kAgeHigh[k]).arg(k);
    bracket += QStringLiteral(" END");
    // 未结清的单据少，又没有索引：整表读一遍、分组时再排，不按单位编号或日期的索引逐张取单据（"+"）
    const QString sql =
        QStringLiteral("SELECT p,b,sum(je) FROM (SELECT +[%1] AS p,[%2] AS je,%3 AS b FROM (SELECT [%1],[%2],"
                       "CAST(round(julianday(?)-julianday(substr([日期],1,10))) AS INTEGER) AS age FROM [%4] "
                       "WHERE +[日期]<=? AND [状态]='有效' AND [%2]<>0)) WHERE b IS NOT NULL GROUP BY p,b")
            .arg(t.partnerField, t.due, bracket, t.head);
    dao::Recordset rs = db.openRecordset(
        sql, dao::dbOpenSnapshot, {cutoff.toString(Qt::ISODate), QDateTime(cutoff, QTime(0, 0))});
    QHash<QString, AgeSums> out;
    for (; !rs.eof(); rs.moveNext()) out[rs.field(0).toString().toUpper()][rs.field(1).toInt()] += rs.field(2).toMoney();
    return out;
}

} // namespace receivables
