#include "common/months.h"
#include "data/db.h"
#include <QRegularExpression>

QString get_xyjzyf()
{
    const dao::Value last =
        openMain().scalar(QStringLiteral("SELECT [结帐月份] FROM [结帐月份] ORDER BY [结帐月份] DESC LIMIT 1"));
    if (last.isNull()) return {};
    static const QRegularExpression month(QStringLiteral("^\\s*(\\d{1,4})年(\\d{1,2})月"));
    const QRegularExpressionMatch m = month.match(last.toString());
    int y = m.hasMatch() ? m.captured(1).toInt() : 0;
    int mm = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (mm < 1 || mm > 12) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
    if (++mm > 12) {
        mm = 1;
        ++y;
    }
    return QStringLiteral("%1年%2月").arg(y, 4, 10, QLatin1Char('0')).arg(mm, 2, 10, QLatin1Char('0'));
}
