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

void set_sys_rqgs() { formats() = programFormats(); }

QString short_date_text(const QDate& d) { return d.toString(rqgs().shortDate); }
QString long_date_text(const QDate& d) { return d.toString(rqgs().longDate); }
QString time_text(const QTime& t) { return t.toString(rqgs().time); }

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
