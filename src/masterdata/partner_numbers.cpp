/*
 * Turns typed text into a day count or an amount. Both readers first cut the text down with
 * leading_number_text, then check the range before they convert. An empty optional means out of
 * range, whereas text without digits reads as 0.
 */
#include "masterdata/partner_numbers.h"
#include <cmath>
#include <limits>

namespace masterdata {

QString leading_number_text(const QString& text)
{
    QString out;
    bool digits = false, dot = false;
    int i = 0;
    const int n = int(text.size());
    auto skip = [&] {
        while (i < n && (text[i].isSpace() || (digits && text[i] == u','))) ++i;
    };
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) out += text[i++];
    for (; i < n; ++i) {
        skip();
        if (i >= n) break;
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            out += c;
            digits = true;
        } else if (c == u'.' && !dot) {
            out += c;
            dot = true;
        } else {
            break;
        }
    }
    return digits ? out : QStringLiteral("0");
}

std::optional<int> box_days(const QString& text)
{
    const double v = std::nearbyint(leading_number_text(text).toDouble());   // 缺省舍入方式：半数取偶
    // Written as a negated test so that NaN is refused too. 2147483647.4 rounds down and passes;
    // 2147483647.5 rounds to 2147483648 and is refused.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return std::nullopt;
    return int(v);
}

std::optional<dao::Money> box_money(const QString& text)
{
    const QString t = leading_number_text(text);
    constexpr double kMax = 922337203685477.0;                 // 货币字段的范围
    // Checked before fromString so that an oversized number never reaches it.
    if (!(std::fabs(t.toDouble()) <= kMax)) return std::nullopt;
    bool ok = false;
    const dao::Money m = dao::Money::fromString(t, &ok);
    if (!ok) return std::nullopt;
    return m;
}

} // namespace masterdata
