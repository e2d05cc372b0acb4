/*
 * Declares an amount as a small value type around one integer. Amounts enter through the named
 * from functions, and the operators return new values; += and -= go through + and - and so share
 * their range checks.
 */
#pragma once
// 货币：带符号 64 位整数，单位为万分之一（四位小数），加减精确，换算时四舍六入五成双。
// 任何运算或换算超出范围都抛出溢出错误（err::Overflow），不会绕回；除以零抛 err::DivisionByZero。
#include <QString>
#include <cstdint>
#include <compare>

namespace dao {

class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    // Takes the count as it stands, without scaling or a range check: 12500 is 1.25.
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.v_ = tenThousandths; return m; }
    // 取最接近的万分之一（按该数的最短十进制表示，半数取偶）；不是数或超出范围：溢出错误
    static Money fromDouble(double d);
    static Money fromInt(int64_t units);
    // 解析 "1,234.5678"、"-12.3"、"1e3"；多于四位小数按半数取偶舍入；ok=false 表示不是数；
    // 是数而超出范围：溢出错误
    static Money fromString(const QString& text, bool* ok = nullptr);

    constexpr int64_t raw() const { return v_; }
    // A double holds integers exactly only up to 2^53, so larger raw values may lose their last
    // digits here.
    double toDouble() const { return double(v_) / Scale; }
    // 固定 decimals 位小数（0..4），半数取偶；thousands 为 true 时加千位分隔
    QString toString(int decimals = 2, bool thousands = false) const;
    Money rounded(int decimals) const;              // 舍入到 decimals 位小数（半数取偶）

    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // 乘除一个数：用该数的全部有效数字（最短十进制表示），结果只舍入一次到万分之一
    Money operator*(double f) const;
    Money operator/(double f) const;
    Money operator*(Money o) const;                 // 货币×货币，结果舍入到万分之一
    double ratio(Money o) const;                    // 两个金额之比；除以零：err::DivisionByZero
    // Compares the raw integers, so the order is exact; the default also supplies ==.
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return v_ == 0; }

private:
    int64_t v_ = 0;
};

} // namespace dao
