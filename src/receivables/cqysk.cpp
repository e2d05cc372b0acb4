#include "receivables/cqysk.h"

namespace receivables {

namespace {

// 期限是 today 之前的日期：长日期换成短日期的样子，取前十个字符比较
QString overdue_where(const SideText& t)
{
    const QString day = QStringLiteral("substr(replace(replace(replace([%1],'年','-'),'月','-'),'日',''),1,10)").arg(t.term);
    return QStringLiteral(" WHERE [%2]<>0 AND [状态]<>'作废' AND %1<? AND %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'")
        .arg(day, t.due);
}

} // namespace

std::vector<OverdueRow> overdue_rows(dao::Database& db, Side side, const QDate& today)
{
    const SideText& t = side_text(side);
    const QString sql = QStringLiteral("SELECT [%1],[%2],[%3],[当日流水号],[%4],[%5],[日期],[退货] FROM [%6]")
                            .arg(t.key, t.partnerField, t.serial, t.due, t.term, t.head) +
                        overdue_where(t) + QStringLiteral(" ORDER BY [%1],[日期],[当日流水号]").arg(t.term);
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, {today.toString(Qt::ISODate)});
    std::vector<OverdueRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(0).toLong(), rs.field(1).toString(), rs.field(2).toLong(), rs.field(3).toLong(),
                        rs.field(4).toMoney(), rs.field(5).toString(), rs.field(6).toString(), rs.field(7).toLong() == 1});
    return rows;
}

bool overdue_exists(dao::Database& db, Side side, const QDate& today)
{
    const SideText& t = side_text(side);
    return db.scalar(QStringLiteral("SELECT EXISTS(SELECT 1 FROM [%1]").arg(t.head) + overdue_where(t) + QStringLiteral(")"),
                     {today.toString(Qt::ISODate)})
        .toBool();
}

} // namespace receivables
