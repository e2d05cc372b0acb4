#include "platform/dao/value.h"
#include "platform/dao/error.h"
#include <cmath>

namespace dao {

QString Value::dateText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime Value::parseDate(const QString& text)
{
    QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

Value::Value(const QDateTime& dt)
{
    if (dt.isValid()) v_ = dateText(dt);
}

Value::Value(const QDate& d)
{
    if (d.isValid()) v_ = dateText(QDateTime(d, QTime(0, 0)));
}

QString Value::toString() const
{
    switch (v_.index()) {
    case 1: return QString::number(std::get<int64_t>(v_));
    case 2: return QString::number(std::get<double>(v_), 'g', 15);
    case 3: return std::get<QString>(v_);
    case 4: return QString::fromUtf8(std::get<QByteArray>(v_));
    default: return {};
    }
}

namespace {

// 取整（半数取偶）；不是数或超出 64 位时是溢出错误，不会变成最小的负数
int64_t roundToLong(double d)
{
    const double r = std::nearbyint(d);
    if (!(r >= -0x1p63 && r < 0x1p63)) throw DaoError(err::Overflow, QStringLiteral("溢出"));
    return int64_t(r);
}

} // namespace

int64_t Value::toLong() const
{
    switch (v_.index()) {
    case 1: return std::get<int64_t>(v_);
    case 2: return roundToLong(std::get<double>(v_));
    case 3: { bool ok = false; double d = std::get<QString>(v_).trimmed().toDouble(&ok);
              return ok ? roundToLong(d) : 0; }
    default: return 0;
    }
}

double Value::toDouble() const
{
    switch (v_.index()) {
    case 1: return double(std::get<int64_t>(v_));
    case 2: return std::get<double>(v_);
    case 3: { bool ok = false; double d = std::get<QString>(v_).trimmed().toDouble(&ok); return ok ? d : 0; }
    default: return 0;
    }
}

Money Value::toMoney() const
{
    switch (v_.index()) {
    case 1: return Money::fromInt(std::get<int64_t>(v_));
    case 2: return Money::fromDouble(std::get<double>(v_));
    case 3: { bool ok = false; Money m = Money::fromString(std::get<QString>(v_), &ok); return ok ? m : Money(); }
    default: return {};
    }
}

QDateTime Value::toDateTime() const
{
    if (v_.index() == 3) return parseDate(std::get<QString>(v_));
    return {};
}

QByteArray Value::toBlob() const
{
    if (v_.index() == 4) return std::get<QByteArray>(v_);
    if (v_.index() == 3) return std::get<QString>(v_).toUtf8();
    return {};
}

QVariant Value::toVariant() const
{
    switch (v_.index()) {
    case 1: return QVariant::fromValue<qlonglong>(std::get<int64_t>(v_));
    case 2: return std::get<double>(v_);
    case 3: return std::get<QString>(v_);
    case 4: return std::get<QByteArray>(v_);
    default: return {};
    }
}

} // namespace dao
