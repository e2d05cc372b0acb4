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

QString general_date_text(const QDateTime& dt)
{
    const QString day = short_date_text(dt.date());
    return !dt.isValid() || dt.time() == QTime(0, 0) ? day : day + ' ' + time_text(dt.time());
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
