/*
 * Calculates with money as 64-bit counts of ten-thousandths, using 128-bit intermediates. Doubles
 * and text become a decimal mantissa with a power of ten; the sign is split off, the magnitude is
 * rounded half to even, and signedRaw restores the sign and checks the range. Working on
 * magnitudes makes rounding the same for positive and negative amounts.
 */
#include "platform/dao/money.h"
#include "platform/dao/error.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace dao {

namespace {

using i128 = __int128;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
// 中间结果的界：超过它的被除数除以任何双精度数的有效数字（< 2^57）仍超出货币范围，乘 10 也不溢出 128 位
constexpr i128 kBig = i128(1) << 121;

[[noreturn]] void overflow(const char* why = nullptr)
{
    throw DaoError(err::Overflow, why ? QStringLiteral("溢出（%1）").arg(QString::fromUtf8(why)) : QStringLiteral("溢出"));
}

int64_t narrow(i128 v)
{
    // The lowest int64 value is refused too, which keeps this range symmetric. Sums and fromRaw
    // can still produce it, so unary minus checks for it.
    if (v > kMax || v < -kMax) overflow();
    return int64_t(v);
}

// num / den 的半数取偶舍入，num >= 0，den > 0
i128 divHalfEven(i128 num, i128 den)
{
    i128 q = num / den, r = num % den;
    // Comparing r with den - r avoids doubling r, which could overflow. 25 / 10 is a tie and stays
    // at the even 2, while 35 / 10 goes up to 4.
    if (r > den - r || (r == den - r && (q & 1))) ++q;
    return q;
}

// n × 10^k 舍入到整数（半数取偶），n >= 0；超出货币范围时 overflow
i128 scaleRound(i128 n, long k)
{
    if (n == 0) return 0;
    if (k >= 0) {
        for (; k > 0; --k) {
            n *= 10;
            // Checked after every step, which also ends the loop early: 1e100000 stops after 37
            // multiplications.
            if (n > kBig) overflow();
        }
        return n;
    }
    if (k < -38) return 0;                   // n < 10^38，结果不到 0.1
    // At most 10^38, which still fits into 128 bits.
    i128 den = 1;
    for (; k < 0; ++k) den *= 10;
    return divHalfEven(n, den);
}

// ±mant × 10^exp；mant 至多 37 位有效数字（多出的位只记“非零”，足以正确舍入）
struct Decimal {
    bool neg = false;
    i128 mant = 0;
    long exp = 0;
};

bool parseDecimal(std::string_view t, Decimal& out)
{
    Decimal d;
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) d.neg = t[i++] == '-';
    bool digits = false, dot = false, sticky = false;
    int kept = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            const int v = c - '0';
            if (kept < 36) {
                d.mant = d.mant * 10 + v;
                // Leading zeros do not use up the digit limit. "12.50" becomes 1250 with exp -2.
                if (d.mant != 0) ++kept;
                if (dot) --d.exp;
            } else {
                sticky |= v != 0;
                // A dropped digit before the point still counts as a power of ten; one after it
                // only matters for sticky.
                if (!dot) ++d.exp;
            }
        } else if (c == '.' && !dot) {
            dot = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            long e = 0;
            std::string_view rest = t.substr(i + 1);
            if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
            auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), e);
            // A huge exponent is still a number: it is capped, and the rounding later overflows or
            // gives zero.
            if (ec == std::errc::result_out_of_range) e = rest[0] == '-' ? -100000 : 100000;
            else if (ec != std::errc() || p != rest.data() + rest.size()) return false;
            d.exp += std::clamp(e, -100000L, 100000L);
            break;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    // The extra 1 lifts a value that was cut off exactly at a half just above it, so it is not
    // treated as a tie.
    if (sticky) { d.mant = d.mant * 10 + 1; --d.exp; }
    out = d;
    return true;
}

// 双精度数的最短十进制表示（能原样读回同一个数的最少位数）
Decimal decimalOf(double f)
{
    // Checked first, because to_chars writes these as words that parseDecimal rejects, which would
    // leave zero.
    if (std::isnan(f)) overflow("不是数");
    if (!std::isfinite(f)) overflow();
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    Decimal d;
    parseDecimal(std::string_view(buf, size_t(r.ptr - buf)), d);
    return d;
}

int64_t signedRaw(bool neg, i128 magnitude) { return narrow(neg ? -magnitude : magnitude); }

// Widened before negating, so the lowest int64 value has a magnitude too.
i128 magnitude(int64_t v) { return v < 0 ? -i128(v) : i128(v); }

} // namespace

Money Money::fromInt(int64_t units)
{
    int64_t r;
    if (__builtin_mul_overflow(units, Scale, &r)) overflow();
    return fromRaw(r);
}

Money Money::fromDouble(double d)
{
    const double scaled = d * Scale;
    // 常见的情形：离半数远，最近的整数就是答案
    if (std::fabs(scaled) < 0x1p43) {
        const double frac = std::fabs(scaled - std::trunc(scaled));
        if (frac < 0.49 || frac > 0.51) return fromRaw(int64_t(std::nearbyint(scaled)));
    }
    const Decimal dec = decimalOf(d);
    // Adding 4 turns units into ten-thousandths: 12.5 is 125 × 10^-1 and becomes 125 × 10^3 =
    // 125000.
    return fromRaw(signedRaw(dec.neg, scaleRound(dec.mant, dec.exp + 4)));
}

Money Money::fromString(const QString& text, bool* ok)
{
    if (ok) *ok = false;
    std::string t;
    for (QChar c : text.trimmed()) {
        // Commas are dropped wherever they stand, and digits of other scripts are read by their
        // value.
        if (c == ',') continue;
        if (c.isDigit()) t += char('0' + c.digitValue());
        else if (c.unicode() < 128) t += char(c.unicode());
        else return {};
    }
    Decimal d;
    if (!parseDecimal(t, d)) return {};
    const Money m = fromRaw(signedRaw(d.neg, scaleRound(d.mant, d.exp + 4)));
    if (ok) *ok = true;
    return m;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    i128 unit = 1;
    for (int i = std::max(decimals, 0); i < 4; ++i) unit *= 10;
    // With two decimals unit is 100: raw 12350 is a tie at 123 and goes to 12400, while 12450 goes
    // down to 12400.
    return fromRaw(signedRaw(v_ < 0, divHalfEven(magnitude(v_), unit) * unit));
}

QString Money::toString(int decimals, bool thousands) const
{
    decimals = std::clamp(decimals, 0, 4);
    i128 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const i128 a = divHalfEven(magnitude(v_), unit) * unit;       // 不收窄：最大值也能显示
    QString w = QString::number(qulonglong(a / Scale));
    if (thousands)
        for (qsizetype p = w.size() - 3; p > 0; p -= 3) w.insert(p, ',');
    // The sign follows the rounded value, so raw -30 with two decimals gives "0.00" without a
    // minus.
    QString s = (v_ < 0 && a != 0 ? "-" : "") + w;
    if (decimals > 0)
        s += '.' + QString::number(int(a % Scale)).rightJustified(4, '0').left(decimals);
    return s;
}

Money Money::operator-() const
{
    if (v_ == std::numeric_limits<int64_t>::min()) overflow();
    return fromRaw(-v_);
}

Money Money::operator+(Money o) const
{
    int64_t r;
    if (__builtin_add_overflow(v_, o.v_, &r)) overflow();
    return fromRaw(r);
}

Money Money::operator-(Money o) const
{
    int64_t r;
    if (__builtin_sub_overflow(v_, o.v_, &r)) overflow();
    return fromRaw(r);
}

Money Money::operator*(double f) const
{
    const Decimal d = decimalOf(f);
    const i128 product = magnitude(v_) * d.mant;                   // < 2^63 × 10^17
    return fromRaw(signedRaw((v_ < 0) != d.neg, scaleRound(product, d.exp)));
}

Money Money::operator/(double f) const
{
    const Decimal d = decimalOf(f);
    if (d.mant == 0) throw DaoError(err::DivisionByZero, QStringLiteral("除数为零"));
    // v / (mant × 10^exp)
    i128 num = magnitude(v_), den = d.mant;
    // A negative exponent enlarges the dividend and a positive one the divisor. Dividing raw 10000
    // by 0.25, which is 25 × 10^-2, gives 1000000 / 25 = 40000.
    for (long e = d.exp; e < 0 && num != 0; ++e) {
        num *= 10;
        if (num > kBig) overflow();
    }
    for (long e = d.exp; e > 0; --e) {
        den *= 10;
        if (den > kBig) return {};                // 商不到万分之一的一半
    }
    return fromRaw(signedRaw((v_ < 0) != d.neg, divHalfEven(num, den)));
}

Money Money::operator*(Money o) const
{
    // The product carries Scale twice, so one is divided out: 20000 × 15000 / 10000 = 30000, that
    // is 2 × 1.5 = 3.
    return fromRaw(signedRaw((v_ < 0) != (o.v_ < 0), divHalfEven(magnitude(v_) * magnitude(o.v_), Scale)));
}

double Money::ratio(Money o) const
{
    if (o.v_ == 0) throw DaoError(err::DivisionByZero, QStringLiteral("除数为零"));
    return double(v_) / double(o.v_);
}

} // namespace dao
