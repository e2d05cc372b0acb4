/*
 * Issues document numbers from a counter row and pads numbers with leading zeros.
 */
#include "common/numbers.h"
#include <limits>

int take_djbh(dao::Database& db, const QString& field)
{
    const QString firstRow = QStringLiteral(" WHERE rowid=(SELECT min(rowid) FROM [后台编号表])");
    // 先写后读：一开始就拿到写锁，另一台电脑同时取号时等这边提交，不会取到同一个号
    const int changed = db.execute(
        QStringLiteral("UPDATE [后台编号表] SET [%1]=coalesce([%1],0)+1").arg(field) + firstRow);
    if (changed == 0) throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("无当前记录。"));
    const qint64 next = db.scalar(QStringLiteral("SELECT [%1] FROM [后台编号表]").arg(field) + firstRow).toLong();
    // The increment has already been written here, so the caller's rollback is what restores the
    // counter.
    if (next > std::numeric_limits<int>::max()) throw dao::DaoError(6, QStringLiteral("溢出。"));
    // A stored 5 becomes 6 and 5 is returned; a Null counter becomes 1 and 0 is returned.
    return int(next - 1);
}

QString djbh_text(qint64 number) { return zero_padded(number, 7); }

QString zero_padded(qint64 number, int width)
{
    constexpr int kMax = 24;
    // The buffer of 24 fits any non-negative qint64, which has at most 19 digits; other cases use
    // Qt's formatting.
    if (number < 0 || width > kMax) return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    char16_t buf[kMax];
    int at = kMax;
    do {
        buf[--at] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (kMax - at < width) buf[--at] = u'0';
    return QString(reinterpret_cast<const QChar*>(buf + at), kMax - at);
}
