/*
 * Names the monthly closing tables and finds the surviving one from which a balance can be worked
 * out. Both searches pass a query over closed months to firstKept, which walks the rows in query
 * order and returns the first month whose table exists. The sort direction in the SQL therefore
 * decides which month wins.
 */
#include "common/month_tables.h"
#include "common/year_end.h"
#include "data/schema.h"
#include <QRegularExpression>

namespace closing {

QString jz_month_text(int year, int month)
{
    return QStringLiteral("%1年%2月").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

std::optional<int> jz_month_of(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})年(\\d{2})月$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int y = m.captured(1).toInt(), mm = m.captured(2).toInt();
    if (mm < 1 || mm > 12) return std::nullopt;
    // 2003 and 7 become 200307; firstKept splits it again with / 100 and % 100.
    return y * 100 + mm;
}

QString jz_table(JzTable kind, int year, int month)
{
    return QString::fromUtf8(schema::kMonthTables[int(kind)].kind) + '(' + jz_month_text(year, month) + ')';
}

void jz_back(int& year, int& month, int offset)
{
    // January 2004 with offset 2 gives month -1, which wraps to November 2003. Only values below
    // January wrap, so offset must not be negative.
    month -= offset;
    while (month <= 0) {
        month += 12;
        --year;
    }
}

namespace {

// 查出的结帐月份（按要的次序）里第一个 kind 表还在的
std::optional<SnapshotBase> firstKept(dao::Database& db, JzTable kind, const QString& sql, const dao::Params& p)
{
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    for (; !rs.eof(); rs.moveNext()) {
        const auto ym = jz_month_of(rs.field(0).toString());
        // Text that is not a well-formed month is skipped, and the search goes on.
        if (!ym) continue;
        const SnapshotBase b{*ym / 100, *ym % 100};
        if (db.tableExists(b.table(kind))) return b;
    }
    return std::nullopt;
}

} // namespace

std::optional<SnapshotBase> nearest_snapshot_before(dao::Database& db, JzTable kind, int year, int month)
{
    // Descending order makes the first table found the latest one.
    return firstKept(db, kind,
                     QStringLiteral("SELECT [结帐月份] FROM [结帐月份] WHERE [结帐月份]<? AND [结帐月份]>=? ORDER BY [结帐月份] DESC"),
                     {jz_month_text(year, month), last_year_end_month(db)});
}

std::optional<SnapshotBase> snapshot_after_year_end(dao::Database& db, JzTable kind, int year, int month)
{
    if (last_year_end_month(db).isEmpty() || nearest_snapshot_before(db, kind, year, month)) return std::nullopt;
    // Ascending order makes the first table found the earliest, keeping the span to subtract back
    // as short as possible.
    return firstKept(db, kind, QStringLiteral("SELECT [结帐月份] FROM [结帐月份] WHERE [结帐月份]>=? ORDER BY [结帐月份]"),
                     {jz_month_text(year, month)});
}

} // namespace closing
