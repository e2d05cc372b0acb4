/*
 * Splits the unsettled amounts of valid documents into seven age brackets per partner, and decides
 * whether a year-end closing makes those figures unusable or in need of a note. ageing_sums groups
 * them in one SQL query built from the bracket tables and the side's field names. ageing_caveat
 * separately looks for uncleared opening documents, so both need the same side and cutoff to
 * agree.
 */
#include "receivables/zlfx.h"
#include "common/months.h"
#include "common/opening_doc.h"
#include "common/year_end.h"
#include <QTime>

namespace receivables {

// Both ends are inclusive and a bracket starts one day after the previous one ends; an age in a
// gap would get no bracket and be dropped by b IS NOT NULL.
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
    // The values follow the order of the question marks: the date for the age, midnight for the
    // filter. With cutoff 2024-03-31 a document of 2024-02-29 is 31 days old and goes to bracket
    // 1.
    dao::Recordset rs = db.openRecordset(
        sql, dao::dbOpenSnapshot, {cutoff.toString(Qt::ISODate), QDateTime(cutoff, QTime(0, 0))});
    QHash<QString, AgeSums> out;
    // Codes that differ only in letter case meet under one upper-case key, hence += here.
    for (; !rs.eof(); rs.moveNext()) out[rs.field(0).toString().toUpper()][rs.field(1).toInt()] += rs.field(2).toMoney();
    return out;
}

AgeingCaveat ageing_caveat(dao::Database& db, Side side, const QDate& cutoff, const QString& partner)
{
    if (QString why = year_end_refusal(db, cutoff); !why.isEmpty()) return {why, {}};
    const QString month = last_year_end_month(db);
    if (month.isEmpty()) return {};
    // For a closed December 2023, day is 2023-12-31 and whole is 2024-12-31, the first cutoff at
    // which a document dated day is 366 days old.
    const QDate next = closed_month_start(month).addMonths(1), day = next.addDays(-1), whole = day.addDays(kAgeLow.back());
    const SideText& t = side_text(side);
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT DISTINCT [%1] FROM [%2] WHERE [日期]<? AND [%3]=0 AND [当日流水号]=0 AND [备注]=? AND [状态]='有效' AND [%4]<>0")
            .arg(t.partnerField, t.head, t.serial, t.due),
        dao::dbOpenSnapshot, {QDateTime(next, QTime(0, 0)), kOpeningRemark});
    bool carried = false;
    // An empty partner is satisfied by the first row; otherwise codes are compared in upper case.
    for (; !rs.eof() && !carried; rs.moveNext()) carried = partner.isEmpty() || rs.field(0).toString().toUpper() == partner.toUpper();
    if (!carried) return {};
    // 期初单据带着的是余额：没有分配到单据的收（付）款已减去，帐龄只算单据没结清的数，不减它
    const QString fmt = QStringLiteral("yyyy-MM-dd"), oldest = QStringLiteral("“%1天以上”").arg(kAgeLow.back());
    const QString balance = QStringLiteral("每个%1到 %2 的%3余额，即单据没结清的%3减去没有分配到单据的%4")
                                .arg(t.kind, day.toString(fmt), t.due, by_side(side, "收款", "付款"));
    if (cutoff >= whole)
        return {{}, QStringLiteral("%1含年结存（%2）的期初单据：%3；没做年结存时这一段只算单据没结清的%4，不减没有分配的%5。")
                        .arg(oldest, month, balance, t.due, by_side(side, "收款", "付款"))};
    return {QStringLiteral("年结存（%1）删除了 %2 及以前的单据，给有余额的%3各写了一张日期为 %2 的期初单据，带着%4。"
                           "期初单据里还没结清的数是哪些日子的单据留下的已无从知道，帐龄算不出来，不显示。"
                           "截止日期从 %5 起，或期初单据都结清以后照常显示：期初单据没结清的数都算在%6一段里，"
                           "那是余额，与没做年结存时的帐龄不一定相同。\r\r删除的单据在年结存前做的备份里：\r%7")
                .arg(month, day.toString(fmt), t.kind, balance, whole.toString(fmt), oldest, year_end_backup_text(month)),
            {}};
}

} // namespace receivables
