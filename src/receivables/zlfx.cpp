#include "receivables/zlfx.h"
#include "common/months.h"
#include "common/opening_doc.h"
#include "common/year_end.h"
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

QString ageing_refusal(dao::Database& db, Side side, const QDate& cutoff, const QString& partner)
{
    if (QString why = year_end_refusal(db, cutoff); !why.isEmpty()) return why;
    const QString month = last_year_end_month(db);
    if (month.isEmpty()) return {};
    const QDate next = closed_month_start(month).addMonths(1), day = next.addDays(-1), whole = day.addDays(kAgeLow.back());
    if (cutoff >= whole) return {};
    const SideText& t = side_text(side);
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT DISTINCT [%1] FROM [%2] WHERE [日期]<? AND [%3]=0 AND [当日流水号]=0 AND [备注]=? AND [状态]='有效' AND [%4]<>0")
            .arg(t.partnerField, t.head, t.serial, t.due),
        dao::dbOpenSnapshot, {QDateTime(next, QTime(0, 0)), kOpeningRemark});
    bool carried = false;
    for (; !rs.eof() && !carried; rs.moveNext()) carried = partner.isEmpty() || rs.field(0).toString().toUpper() == partner.toUpper();
    if (!carried) return {};
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    return QStringLiteral("年结存（%1）把每个%2在 %3 及以前的单据的%4余额合成了一张日期为 %3 的期初单据，删除了原来的单据。"
                          "期初单据里还没结清的%4是哪些日子的单据留下的已无从知道，帐龄算不出来，不显示。"
                          "截止日期从 %5 起（这些%4都在“%6天以上”一段里），或期初单据都结清以后，帐龄分析不受影响。"
                          "\r\r删除的单据在年结存前做的备份里：\r%7")
        .arg(month, t.kind, day.toString(fmt), t.due, whole.toString(fmt), QString::number(kAgeLow.back()), year_end_backup_text(month));
}

} // namespace receivables
