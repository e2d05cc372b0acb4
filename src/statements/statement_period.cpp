/*
 * Turns the text of a month box into the first day of that month and of the next. It then asks the
 * database whether stored month-end balances apply and whether the year-end close covers the
 * month. The other functions build the date pairs and the SQL condition that the sums bind
 * together.
 */
#include "statements/statement_period.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "common/year_end.h"
#include "data/db.h"

QDate month_of(const QString& text) { return parse_month_text(text); }

QString month_text(const QDate& month)
{
    return QStringLiteral("%1年%2月").arg(month.year()).arg(month.month());
}

StatementPeriod statement_period(const QString& monthText, bool firstClosing)
{
    const bool closed = !get_xyjzyf().isEmpty();
    const QDate s = month_of(monthText);
    if (!s.isValid()) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
    dao::Database db = openMain();
    const QString yearEnd = last_year_end_month(db);
    // The year-end test is strict: the month right after the last year-end month already counts as
    // open.
    StatementPeriod p{s, s.addMonths(1), closed && !firstClosing,
                      !yearEnd.isEmpty() && s < closed_month_start(yearEnd).addMonths(1), std::nullopt};
    if (p.snapshot) p.base = closing::nearest_snapshot_before(db, closing::JzTable::Jzpz, s.year(), s.month());
    return p;
}

dao::Params closed_days(const QDate& from, const QDate& to)
{
    // For 1 to 31 March this gives 1 March 0:00 and 1 April 0:00, so an entry at 23:59 on the 31st
    // is still inside.
    return {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
}

dao::Params half_open_days(const QDate& from, const QDate& to)
{
    return {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0))};
}

QString days_where(const char* field, const QDate& from)
{
    const QString f = QString::fromUtf8(field);
    return from <= kLedgerStart ? QStringLiteral("+[%1]>=? AND +[%1]<?").arg(f) : QStringLiteral("[%1]>=? AND [%1]<?").arg(f);
}
