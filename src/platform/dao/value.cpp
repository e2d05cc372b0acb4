/*
 * Converts a database cell between its stored form and the types callers ask for. The variant
 * holds nothing, an integer, a double, text or bytes, numbered 0 to 4, and the conversions switch
 * on that number. Dates are stored as fixed-width text: dateText writes the layout that dayOf and
 * clockOf read by position, so the two sides must change together. A conversion that does not
 * apply gives zero, an empty or an invalid result, while rounding out of range throws.
 */
#include "platform/dao/value.h"
#include "platform/dao/error.h"
#include <cmath>
#include <ctime>

namespace dao {

QString Value::dateText(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (d.year() < 1 || d.year() > 9999) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // 逐位写出，与上面的格式相同（按格式串转换很慢）
    char16_t out[19];
    auto put = [&](int at, int value, int width) {
        // Fills from the right: value 5 with width 2 writes 5, then 0, giving "05".
        for (int i = at + width - 1; i >= at; --i, value /= 10) out[i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    out[4] = u'-';
    put(5, d.month(), 2);
    out[7] = u'-';
    put(8, d.day(), 2);
    out[10] = u' ';
    put(11, t.hour(), 2);
    out[13] = u':';
    put(14, t.minute(), 2);
    out[16] = u':';
    put(17, t.second(), 2);
    return QString(reinterpret_cast<const QChar*>(out), 19);
}

namespace {

// text[at..at+n) 全是数字时的值，否则 -1
int digits(QStringView text, int at, int n)
{
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        // The caller must have checked that at + n lies within the text.
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// 本地时间的 QDateTime 每建一个都要 mktime；没设 TZ 时 glibc 每次都重新 stat 并读时区文件。
// 设成同一个文件（:/etc/localtime，glibc 没设 TZ 时用的就是它），时区不变，只读一次
void localZoneOnce()
{
    // The static initialiser runs once per process, even if threads arrive together. A TZ already
    // set is left alone.
    static const bool once = [] {
        if (!qEnvironmentVariableIsSet("TZ")) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    (void)once;
}

// 去掉空白后的文字开头的 "yyyy-MM-dd"；不是时为无效日期
QDate dayOf(QStringView t)
{
    // The year is checked for -1 here because QDate accepts negative years; a month or day of -1
    // makes the date invalid by itself.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-' || digits(t, 0, 4) < 0) return {};
    return QDate(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
}

// 去掉空白后的 "yyyy-MM-dd HH:mm:ss" 的时刻；不是这个样子或时刻不对时为无效时刻
QTime clockOf(QStringView t)
{
    if (t.size() != 19 || t[10] != u' ' || t[13] != u':' || t[16] != u':') return {};
    return QTime(digits(t, 11, 2), digits(t, 14, 2), digits(t, 17, 2));
}

} // namespace

// "yyyy-MM-dd HH:mm:ss"，或只有前面的日期（时刻不对时也只取日期）。
// 逐位读：QDateTime::fromString 按格式解析，一次要慢十倍，报表一次读几万个日期
QDateTime Value::parseDate(const QString& text)
{
    localZoneOnce();
    const QStringView t = QStringView(text).trimmed();
    const QDate d = dayOf(t);
    if (!d.isValid()) return {};
    const QTime tm = clockOf(t);
    if (tm.isValid()) {
        const QDateTime dt(d, tm);
        if (dt.isValid()) return dt;
    }
    // "2024-03-05 25:00:00" ends here and gives midnight of that day.
    return QDateTime(d, QTime(0, 0));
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
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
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
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(d);
    // Negating the range test refuses NaN too, since its comparisons are false. 0x1p63 is excluded
    // because it is one above the largest int64_t.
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
              // " 12.5 " is trimmed, parsed and rounded to 12; text that is not a number gives 0.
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

QDate Value::toDate() const
{
    // Reads the date part alone without building a QDateTime, so no time zone is involved.
    if (v_.index() == 3) return dayOf(QStringView(std::get<QString>(v_)).trimmed());
    return {};
}

QTime Value::toClock() const
{
    if (v_.index() != 3) return {};
    const QStringView t = QStringView(std::get<QString>(v_)).trimmed();
    // Text without a valid date gives an invalid time; a date with a missing or wrong clock gives
    // midnight, as in parseDate.
    if (!dayOf(t).isValid()) return {};
    const QTime tm = clockOf(t);
    return tm.isValid() ? tm : QTime(0, 0);
}

QByteArray Value::toBlob() const
{
    if (v_.index() == 4) return std::get<QByteArray>(v_);
    // Text gives its UTF-8 bytes, the reverse of what toString does with bytes; numbers give an
    // empty array.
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
