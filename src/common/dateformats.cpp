#include "common/dateformats.h"

namespace {
Rqgs programFormats()
{
    return {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy年MM月dd日"), QStringLiteral("HH:mm:ss")};
}
Rqgs& formats()
{
    static Rqgs f = programFormats();
    return f;
}
}

const Rqgs& rqgs() { return formats(); }

namespace {

// 程序自己的格式 yyyy-MM-dd 与 HH:mm:ss 逐位写（报表一次写几十万个日期，按格式串排要慢得多）
void put(char16_t*& at, int v, int digits)
{
    for (int i = digits - 1; i >= 0; --i, v /= 10) at[i] = char16_t(u'0' + v % 10);
    at += digits;
}

QString iso_day(const QDate& d)
{
    char16_t buf[10];
    char16_t* at = buf;
    put(at, d.year(), 4);
    *at++ = u'-';
    put(at, d.month(), 2);
    *at++ = u'-';
    put(at, d.day(), 2);
    return QString(reinterpret_cast<const QChar*>(buf), 10);
}

QString clock_time(const QTime& t)
{
    char16_t buf[8];
    char16_t* at = buf;
    put(at, t.hour(), 2);
    *at++ = u':';
    put(at, t.minute(), 2);
    *at++ = u':';
    put(at, t.second(), 2);
    return QString(reinterpret_cast<const QChar*>(buf), 8);
}

} // namespace

void set_sys_rqgs() { formats() = programFormats(); }

QString short_date_text(const QDate& d)
{
    if (d.isValid() && d.year() >= 1000 && d.year() <= 9999 && rqgs().shortDate == QLatin1String("yyyy-MM-dd"))
        return iso_day(d);
    return d.toString(rqgs().shortDate);
}
QString long_date_text(const QDate& d) { return d.toString(rqgs().longDate); }
QString time_text(const QTime& t)
{
    if (t.isValid() && rqgs().time == QLatin1String("HH:mm:ss")) return clock_time(t);
    return t.toString(rqgs().time);
}

QString general_date_text(const QDate& d, const QTime& t)
{
    const QString day = short_date_text(d);
    return !t.isValid() || t == QTime(0, 0) ? day : day + ' ' + time_text(t);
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
