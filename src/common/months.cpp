/*
 * Derives the first open month from the last closed one and uses it to guard document dates and
 * opening balances. first_open_day queries the table on each call and caches nothing, so the
 * checks built on it see the current closing state.
 */
#include "common/months.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <QRegularExpression>

QDate closed_month_start(const QString& text)
{
    static const QRegularExpression month(QStringLiteral("^\\s*(\\d{4})年(\\d{1,2})月"));
    const QRegularExpressionMatch m = month.match(text);
    // Zero marks a failed match, so unreadable text and months such as 00 or 13 end in the same
    // error.
    const int mm = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (mm < 1 || mm > 12) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
    return QDate(m.captured(1).toInt(), mm, 1);
}

std::optional<QDate> first_open_day()
{
    const dao::Value last =
        openMain().scalar(QStringLiteral("SELECT [结帐月份] FROM [结帐月份] ORDER BY [结帐月份] DESC LIMIT 1"));
    if (last.isNull()) return std::nullopt;
    // A last closed month of 2005年12月 gives 1 January 2006.
    return closed_month_start(last.toString()).addMonths(1);
}

QString get_xyjzyf()
{
    const std::optional<QDate> first = first_open_day();
    if (!first) return {};
    return QStringLiteral("%1年%2月").arg(first->year(), 4, 10, QLatin1Char('0')).arg(first->month(), 2, 10, QLatin1Char('0'));
}

bool in_closed_month(const QDate& rq)
{
    const std::optional<QDate> first = first_open_day();
    return first && !(rq >= *first);     // 无效的日期也算（结过帐时不放行）
}

void require_open_month(const QDate& rq)
{
    if (in_closed_month(rq)) throw ClosedMonthRefused{};
}

QcSaved save_opening(const std::function<void()>& body)
{
    // A type local to this function, so the catch below cannot swallow an exception thrown by
    // body.
    struct ClosingStarted {};
    try {
        return {dao::guarded(dao::Writes, [&] {
                    if (first_open_day()) throw ClosingStarted{};
                    body();
                }),
                false};
    } catch (const ClosingStarted&) {
        ui::msgbox(kQcClosed, ui::vbOKOnly, ui::kPromptTitle);
        return {false, true};
    }
}
