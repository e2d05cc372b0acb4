#pragma once
// 货币：带符号 64 位整数，单位为万分之一（四位小数），加减精确，换算时四舍六入五成双。
#include <QString>
#include <cstdint>
#include <compare>

namespace dao {

class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.v_ = tenThousandths; return m; }
    static Money fromDouble(double d);              // 取最接近的万分之一（半数取偶）
    static constexpr Money fromInt(int64_t units) { return fromRaw(units * Scale); }
    // 解析 "1,234.5678"、"-12.3"；多于四位小数按半数取偶舍入；ok=false 表示不是数
    static Money fromString(const QString& text, bool* ok = nullptr);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return double(v_) / Scale; }
    // 固定 decimals 位小数（0..4），半数取偶；thousands 为 true 时加千位分隔
    QString toString(int decimals = 2, bool thousands = false) const;
    Money rounded(int decimals) const;              // 舍入到 decimals 位小数（半数取偶）

    constexpr Money operator-() const { return fromRaw(-v_); }
    constexpr Money operator+(Money o) const { return fromRaw(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return fromRaw(v_ - o.v_); }
    Money& operator+=(Money o) { v_ += o.v_; return *this; }
    Money& operator-=(Money o) { v_ -= o.v_; return *this; }
    Money operator*(double f) const;                // 结果舍入到万分之一
    Money operator*(Money o) const;                 // 货币×货币，结果舍入到万分之一
    Money operator/(double f) const;
    double operator/(Money o) const { return double(v_) / double(o.v_); }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return v_ == 0; }

private:
    int64_t v_ = 0;
};

// 整数除法的半数取偶舍入（分母为正）
int64_t roundHalfEvenDiv(__int128 num, __int128 den);

} // namespace dao
