#include "platform/dao/money.h"
#include <cmath>

namespace dao {

int64_t roundHalfEvenDiv(__int128 num, __int128 den)
{
    bool neg = (num < 0) != (den < 0);
    if (num < 0) num = -num;
    if (den < 0) den = -den;
    __int128 q = num / den, r = num % den;
    __int128 twice = r * 2;
    if (twice > den || (twice == den && (q & 1)))
        ++q;
    return int64_t(neg ? -q : q);
}

Money Money::fromDouble(double d)
{
    if (!std::isfinite(d) || std::fabs(d) > 9.0e14) return {};
    double scaled = d * Scale;
    double frac = std::fabs(scaled - std::trunc(scaled));
    // 接近半数时二进制误差会决定方向，改按十进制最短表示舍入
    if (frac > 0.4999 && frac < 0.5001) {
        bool ok = false;
        Money m = fromString(QString::number(d, 'g', 15), &ok);
        if (ok) return m;
    }
    return fromRaw(int64_t(std::nearbyint(scaled)));
}

Money Money::fromString(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(',');
    if (ok) *ok = false;
    if (t.isEmpty()) return {};
    bool neg = false;
    int i = 0;
    if (t[0] == '-' || t[0] == '+') { neg = t[0] == '-'; i = 1; }
    __int128 intPart = 0, frac = 0, fracDen = 1;
    bool digits = false, dot = false;
    int exp = 0;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit()) {
            digits = true;
            int d = c.digitValue();
            if (!dot) { intPart = intPart * 10 + d; if (intPart > (__int128)1 << 80) return {}; }
            else if (fracDen < (__int128)1000000000000000000LL) { frac = frac * 10 + d; fracDen *= 10; }
        } else if (c == '.' && !dot) {
            dot = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            bool eok = false;
            exp = t.mid(i + 1).toInt(&eok);
            if (!eok || exp > 30 || exp < -30) return {};
            break;
        } else {
            return {};
        }
    }
    if (!digits) return {};
    // 值 = (intPart*fracDen + frac) / fracDen * 10^exp
    __int128 num = intPart * fracDen + frac, den = fracDen;
    for (; exp > 0; --exp) num *= 10;
    for (; exp < 0; ++exp) den *= 10;
    int64_t raw = roundHalfEvenDiv(num * Scale, den);
    if (ok) *ok = true;
    return fromRaw(neg ? -raw : raw);
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(roundHalfEvenDiv(v_, unit) * unit);
}

QString Money::toString(int decimals, bool thousands) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    Money r = rounded(decimals);
    int64_t a = r.v_ < 0 ? -r.v_ : r.v_;
    int64_t whole = a / Scale, frac = a % Scale;
    QString w = QString::number(whole);
    if (thousands)
        for (int p = w.size() - 3; p > 0; p -= 3) w.insert(p, ',');
    QString s = (r.v_ < 0 ? "-" : "") + w;
    if (decimals > 0) {
        QString f = QString::number(frac).rightJustified(4, '0').left(decimals);
        s += '.' + f;
    }
    return s;
}

Money Money::operator*(double f) const
{
    // 经由十进制表示，避免 0.1 之类的二进制误差影响半数判断
    bool ok = false;
    Money m = fromString(QString::number(f, 'g', 15), &ok);
    if (ok && std::fabs(f) < 1e14)
        return fromRaw(roundHalfEvenDiv((__int128)v_ * m.v_, Scale));
    return fromDouble(toDouble() * f);
}

Money Money::operator*(Money o) const
{
    return fromRaw(roundHalfEvenDiv((__int128)v_ * o.v_, Scale));
}

Money Money::operator/(double f) const
{
    bool ok = false;
    Money m = fromString(QString::number(f, 'g', 15), &ok);
    if (ok && m.v_ != 0)
        return fromRaw(roundHalfEvenDiv((__int128)v_ * Scale, m.v_));
    return fromDouble(toDouble() / f);
}

} // namespace dao
