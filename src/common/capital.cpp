/*
 * Writes an amount in Chinese capital numerals, digit by digit from the left with a unit after
 * each. 1050.00 gives 壹仟零伍拾元整.
 */
#include "common/capital.h"

QString conv_dxje(dao::Money je)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");
    const QChar ling = u'零', yi = u'亿', wan = u'万', yuan = u'元';

    const int64_t raw = je.raw();
    const uint64_t magnitude = raw < 0 ? 0 - uint64_t(raw) : uint64_t(raw);   // 最小的负数也不溢出
    const uint64_t fen = (magnitude + 50) / 100;                             // 万分之一 → 分，半分进位
    // The units string has 15 characters, so a longer number has no unit for its first digit and
    // gives an empty text.
    if (fen > 999999999999999ULL) return {};
    const QString sign = raw < 0 && fen != 0 ? QStringLiteral("负") : QString();

    const QString s = QString::number(fen);
    const int n = int(s.size());
    QString r;
    auto dropZeros = [&] { while (r.endsWith(ling)) r.chop(1); };
    for (int i = 0; i < n; ++i) {
        const int d = s[i].digitValue();
        const QChar u = units[n - i - 1];
        if (d != 0) {
            r += digits[d];
            r += u;
            continue;
        }
        dropZeros();
        // 万 is left out straight after 亿, so 100000000 yuan reads 壹亿元整.
        if (u == yuan || u == yi || (u == wan && !r.endsWith(yi))) r += u;
        else if (!r.endsWith(yi)) r += ling;
    }
    dropZeros();
    return sign + r + QStringLiteral("整");
}
