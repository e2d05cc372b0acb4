#include "platform/numformat.h"
#include "platform/dao/error.h"
#include <QStringList>
#include <algorithm>

namespace platform {

namespace {

// 按 ";" 分节（引号与 \ 里的不算）
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

bool isPlaceholder(QChar c) { return c == '0' || c == '#'; }

// 绝对值（以万分之一计）半数进位到 decimals 位（0..4）
uint64_t roundAway(uint64_t mag, int decimals)
{
    uint64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return (mag + unit / 2) / unit * unit;
}

// 最小的负数也有绝对值
uint64_t magnitude(int64_t raw) { return raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw); }

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// 一节格式下的绝对值文字（不含符号）
QString formatSection(uint64_t mag, const QString& sec)
{
    // 拆出数字部分的首尾：第一个和最后一个占位符/小数点之间
    int first = -1, last = -1;
    bool quoted = false, percent = false;
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (c == '"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == '\\') { ++i; continue; }
        if (c == '%') percent = true;
        if (isPlaceholder(c) || c == '.') {
            if (first < 0) first = i;
            last = i;
        }
    }
    auto literal = [](const QString& s) {
        QString out;
        bool q = false;
        for (int i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == '"') { q = !q; continue; }
            if (!q && c == '\\' && i + 1 < s.size()) { out += s[++i]; continue; }
            out += c;
        }
        return out;
    };
    if (first < 0) return literal(sec);

    const QString body = sec.mid(first, last - first + 1);
    const int dot = int(body.indexOf('.'));
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
    const int minInt = int(intPart.count('0'));
    const bool thousands = intPart.contains(',');
    int maxDec = 0, minDec = 0;
    for (QChar c : decPart) {
        if (c == '0') minDec = ++maxDec;
        else if (c == '#') ++maxDec;
    }

    if (percent) mag *= 100;
    const int useDec = std::min(maxDec, 4);
    const uint64_t rounded = roundAway(mag, useDec);
    QString intDigits = QString::number(rounded / 10000);
    QString decDigits = QStringLiteral("%1").arg(rounded % 10000, 4, 10, QChar('0')).left(useDec);
    while (decDigits.size() < maxDec) decDigits += '0';
    while (decDigits.size() > minDec && decDigits.endsWith('0')) decDigits.chop(1);
    if (intDigits == QLatin1String("0") && minInt == 0) intDigits.clear();
    while (intDigits.size() < minInt) intDigits.prepend('0');
    if (thousands) intDigits = groupThousands(intDigits);

    QString number = intDigits;
    if (dot >= 0) number += '.' + decDigits;
    return literal(sec.left(first)) + number + literal(sec.mid(last + 1));
}

} // namespace

QString formatNumber(dao::Money value, const QString& pattern)
{
    const int64_t raw = value.raw();
    if (pattern.isEmpty()) {
        QString s = value.toString(4);
        while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
        return s;
    }
    const QStringList secs = sections(pattern);
    if (raw == 0 && secs.size() > 2 && !secs[2].isEmpty()) return formatSection(0, secs[2]);
    if (raw < 0 && secs.size() > 1 && !secs[1].isEmpty()) return formatSection(magnitude(raw), secs[1]);
    const QString text = formatSection(magnitude(raw), secs[0]);
    if (raw >= 0) return text;
    // 舍入成零时不带负号
    const QString zero = formatSection(0, secs[0]);
    return text == zero ? text : '-' + text;
}

QString formatNumber(double value, const QString& pattern)
{
    return formatNumber(dao::Money::fromDouble(value), pattern);
}

std::optional<dao::Money> parseTyped(const QString& text)
{
    // 取开头合乎数的写法的一段：空白、符号、数字与千位分隔、小数、指数
    const QString t = text.trimmed();
    int i = 0;
    const auto digitsAt = [&](bool commas) {
        const int from = i;
        while (i < t.size() && (t[i].isDigit() || (commas && t[i] == ',' && i > from))) ++i;
        return i > from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool any = digitsAt(true);
    if (i < t.size() && t[i] == '.') {
        ++i;
        any = digitsAt(false) || any;
    }
    if (!any) return dao::Money();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        const int mark = i++;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digitsAt(false)) i = mark;
    }
    try {
        bool ok = false;
        const dao::Money m = dao::Money::fromString(t.left(i), &ok);
        if (!ok) return dao::Money();
        const dao::Money limit = dao::Money::fromInt(kTypedLimit);
        if (m >= limit || m <= -limit) return std::nullopt;
        return m;
    } catch (const dao::DaoError&) {
        return std::nullopt;
    }
}

} // namespace platform
