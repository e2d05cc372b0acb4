/*
 * Turns dates and times into text and back, using one process-wide set of formats. The writers
 * check whether the value and the current format suit the program's own layout and then write
 * digits straight into a buffer; otherwise Qt does the formatting. The readers try layouts in a
 * fixed order and return an invalid value when none fits.
 */
#include "common/dateformats.h"
#include <QRegularExpression>

namespace {
Rqgs programFormats()
{
    return {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy年MM月dd日"), QStringLiteral("HH:mm:ss")};
}
Rqgs& formats()
{
    // Built on first use, so the formats are valid even before set_sys_rqgs has run.
    static Rqgs f = programFormats();
    return f;
}
}

const Rqgs& rqgs() { return formats(); }

namespace {

// 程序自己的格式 yyyy-MM-dd 与 HH:mm:ss 逐位写（报表一次写几十万个日期，按格式串排要慢得多）
void put(char16_t*& at, int v, int digits)
{
    // Fills from the right, so 5 in two digits gives "05"; digits beyond the width are dropped.
    for (int i = digits - 1; i >= 0; --i, v /= 10) at[i] = char16_t(u'0' + v % 10);
    at += digits;
}

// a（firstDigits 位）、sep、b（两位）、sep、c（两位），写在 at 处
void put_three(char16_t*& at, int a, int firstDigits, int b, int c, char16_t sep)
{
    put(at, a, firstDigits);
    *at++ = sep;
    put(at, b, 2);
    *at++ = sep;
    put(at, c, 2);
}

QString three_parts(int a, int firstDigits, int b, int c, char16_t sep)
{
    // Ten characters fit a full date (4+1+2+1+2). There is no terminator, so the length comes from
    // at - buf.
    char16_t buf[10];
    char16_t* at = buf;
    put_three(at, a, firstDigits, b, c, sep);
    return QString(reinterpret_cast<const QChar*>(buf), at - buf);
}

bool program_day(const QDate& d)
{
    // put writes exactly four year digits, so a year such as 12006 must go to Qt or lose its first
    // digit.
    return d.isValid() && d.year() >= 1000 && d.year() <= 9999 && rqgs().shortDate == QLatin1String("yyyy-MM-dd");
}

bool program_clock(const QTime& t) { return t.isValid() && rqgs().time == QLatin1String("HH:mm:ss"); }

} // namespace

void set_sys_rqgs() { formats() = programFormats(); }

QString short_date_text(const QDate& d)
{
    if (program_day(d)) return three_parts(d.year(), 4, d.month(), d.day(), u'-');
    return d.toString(rqgs().shortDate);
}
QString long_date_text(const QDate& d) { return d.toString(rqgs().longDate); }
QString time_text(const QTime& t)
{
    if (program_clock(t)) return three_parts(t.hour(), 2, t.minute(), t.second(), u':');
    return t.toString(rqgs().time);
}

QString general_date_text(const QDate& d, const QTime& t)
{
    // Midnight counts as having no time, so a value at 00:00:00 shows the date alone.
    const bool clock = t.isValid() && t != QTime(0, 0);
    if (clock && program_day(d) && program_clock(t)) {
        // 程序自己的格式：日期与时刻一次写好，不另建两段再接起来
        char16_t buf[19];
        char16_t* at = buf;
        put_three(at, d.year(), 4, d.month(), d.day(), u'-');
        *at++ = u' ';
        put_three(at, t.hour(), 2, t.minute(), t.second(), u':');
        return QString(reinterpret_cast<const QChar*>(buf), at - buf);
    }
    const QString day = short_date_text(d);
    return clock ? day + ' ' + time_text(t) : day;
}

QDate parse_date_text(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& format : {rqgs().longDate, rqgs().shortDate, QStringLiteral("yyyy年M月d日"),
                                  QStringLiteral("yyyy-M-d")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid()) return d;
    }
    return {};
}

QDateTime parse_date_time_text(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    const QDate d = parse_date_text(blank < 0 ? t : t.left(blank));
    if (blank < 0 || !d.isValid()) return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    const QString clock = t.mid(blank + 1).trimmed();
    // A clock part that fits neither layout makes the whole result invalid instead of falling back
    // to midnight.
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime tm = QTime::fromString(clock, format);
        if (tm.isValid()) return QDateTime(d, tm);
    }
    return {};
}

QDate stored_date(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    // Text after the first blank is ignored, so an unreadable time does not spoil the date.
    return parse_date_text(blank < 0 ? t : t.left(blank));
}

QDate parse_month_text(const QString& text)
{
    // The pattern has no end anchor, so "2024年03月15日" also matches and gives 1 March. A match with
    // month 13 returns an invalid date without trying the other layouts.
    static const QRegularExpression ym(QStringLiteral("^\\s*(\\d{4})年(\\d{1,2})月"));
    const QRegularExpressionMatch m = ym.match(text);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    const QDate d = parse_date_text(text);
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}
