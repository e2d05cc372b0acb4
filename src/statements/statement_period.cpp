#include "statements/statement_period.h"
#include "common/dateformats.h"
#include "common/months.h"
#include <QRegularExpression>

QDate month_of(const QString& text)
{
    static const QRegularExpression ym(QStringLiteral("^\\s*(\\d{4})年(\\d{1,2})月"));
    const QRegularExpressionMatch m = ym.match(text);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    const QDate d = parse_date_text(text);
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QString month_text(const QDate& month)
{
    return QStringLiteral("%1年%2月").arg(month.year()).arg(month.month());
}

StatementPeriod statement_period(const QString& monthText, bool firstClosing)
{
    const bool closed = !get_xyjzyf().isEmpty();
    const QDate s = month_of(monthText);
    if (!s.isValid()) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
    return {s, s.addMonths(1), closed && !firstClosing};
}

dao::Params closed_days(const QDate& from, const QDate& to)
{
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
