/*
 * Turns fixed-point amounts into text by a pattern and reads typed text back into amounts. A
 * pattern is split at semicolons into sections for ordinary, negative and zero amounts, parsed
 * once and kept in a cache per thread. formatNumber() picks the section, which rounds the
 * magnitude and writes the digits straight into the caller's buffer. Amounts are whole
 * ten-thousandths, so 1.5 is 15000 and a fifth decimal never carries information.
 */
#include "platform/numformat.h"
#include "platform/dao/error.h"
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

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
        // Quotes and backslashes stay in the piece, because Section has to interpret them again:
        // 0;"a;b" splits into 0 and "a;b" with its quotes.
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
    // Adding the last piece unconditionally guarantees at least one section, which formatNumber()
    // relies on when it takes secs[0].
    out << cur;
    return out;
}

bool isPlaceholder(QChar c) { return c == '0' || c == '#'; }

// 引号去掉、\x 成 x
QString literal(QStringView s)
{
    // Inside quotes a backslash is an ordinary character, the same rule as in sections() and
    // Section; the three must agree.
    QString out;
    bool q = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '"') { q = !q; continue; }
        if (!q && c == '\\' && i + 1 < s.size()) { out += s[++i]; continue; }
        out += c;
    }
    return out;
}

// 绝对值（以万分之一计）半数进位到 decimals 位（0..4）
uint64_t roundAway(uint64_t mag, int decimals)
{
    // With 2 decimals unit is 100: 12345 becomes 12395 / 100 * 100 = 12300, while 12350 becomes
    // 12400. With 4 decimals unit is 1 and nothing changes.
    uint64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return (mag + unit / 2) / unit * unit;
}

// 最小的负数也有绝对值
uint64_t magnitude(int64_t raw) { return raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw); }

// 一节格式，拆好一次：前后的文字、整数位最少几位、千位分隔、小数位最多与最少几位、百分号
struct Section {
    bool given = false;           // 这一节写了东西
    bool figure = false;          // 有数字部分；没有时整节是 prefix
    QString prefix, suffix;
    int minInt = 0, maxDec = 0, minDec = 0;
    bool thousands = false, percent = false, dot = false;
    // Serves both as the output for zero and as the mark by which formatNumber() recognises an
    // amount that rounded to nothing.
    QString zero;                 // 0 在这一节下的文字

    explicit Section(const QString& sec) : given(!sec.isEmpty())
    {
        int first = -1, last = -1;
        bool quoted = false;
        for (int i = 0; i < sec.size(); ++i) {
            const QChar c = sec[i];
            if (c == '"') { quoted = !quoted; continue; }
            if (quoted) continue;
            if (c == '\\') { ++i; continue; }
            if (c == '%') percent = true;
            if (isPlaceholder(c) || c == '.') {
                // The number part runs from the first to the last placeholder or point outside
                // quotes. In #,##0.00 kg it is #,##0.00 and " kg" becomes the suffix.
                if (first < 0) first = i;
                last = i;
            }
        }
        if (first < 0) {
            prefix = literal(sec);
            zero = prefix;
            return;
        }
        figure = true;
        const QStringView body = QStringView(sec).mid(first, last - first + 1);
        const qsizetype at = body.indexOf(u'.');
        dot = at >= 0;
        const QStringView intPart = dot ? body.left(at) : body;
        const QStringView decPart = dot ? body.mid(at + 1) : QStringView();
        minInt = int(intPart.count(u'0'));
        thousands = intPart.contains(u',');
        for (QChar c : decPart) {
            // A 0 makes every decimal up to it compulsory: 0.0# gives at least 1 and at most 2,
            // while 0.#0 gives exactly 2.
            if (c == '0') minDec = ++maxDec;
            else if (c == '#') ++maxDec;
        }
        prefix = literal(QStringView(sec).left(first));
        suffix = literal(QStringView(sec).mid(last + 1));
        // Must come last, since format() reads all the fields set above.
        zero = format(0);
    }

    // 绝对值的文字（不含符号）写在 out 的末尾：先算好长度，直接写进去
    void format(uint64_t mag, NumberText& out) const
    {
        if (!figure) {
            out.append(prefix.constData(), prefix.size());
            return;
        }
        // Scaled before rounding, so that the decimals apply to the percentage: 0.125 is 1250,
        // becomes 125000 and prints as 12.5 under 0.0%.
        if (percent) mag *= 100;
        const uint64_t rounded = roundAway(mag, std::min(maxDec, 4));
        uint64_t whole = rounded / 10000;
        int intLen = 0;
        for (uint64_t v = whole; v > 0; v /= 10) ++intLen;
        // With no 0 before the point, a whole part of zero has no digits: 0.5 under #.00 prints as
        // .50.
        intLen = std::max(intLen, minInt);
        // One separator less than the number of started groups: 3 digits need 0, 4 need 1 and 7
        // need 2.
        const int commas = thousands && intLen > 0 ? (intLen - 1) / 3 : 0;
        char16_t dec[4];
        uint64_t frac = rounded % 10000;
        for (int i = 3; i >= 0; --i, frac /= 10) dec[i] = char16_t(u'0' + frac % 10);
        // Trailing zeros are dropped down to minDec: 1.5 under 0.00## starts at 4 decimals and
        // ends at 2, giving 1.50. Testing keep > 4 first avoids reading beyond dec.
        int keep = maxDec;   // 第四位以后的小数都是 0
        while (keep > minDec && (keep > 4 || dec[keep - 1] == u'0')) --keep;
        const qsizetype at = out.size();
        out.resize(at + prefix.size() + intLen + commas + (dot ? 1 + keep : 0) + suffix.size());
        // p lands just after the integer part. The digits are written backwards from there, then p
        // carries on forwards with the decimals and the suffix.
        QChar* p = std::copy(prefix.cbegin(), prefix.cend(), out.data() + at) + intLen + commas;
        // 整数位从右往左写，不够 minInt 位时补零，每三位前加千位分隔
        QChar* q = p;
        for (int i = 0; i < intLen; ++i, whole /= 10) {
            if (thousands && i > 0 && i % 3 == 0) *--q = u',';
            *--q = QChar(char16_t(u'0' + whole % 10));
        }
        // The point depends on the pattern alone, so 5 under 0.## prints as "5.".
        if (dot) {
            *p++ = u'.';
            for (int i = 0; i < keep; ++i) *p++ = QChar(i < 4 ? dec[i] : u'0');
        }
        std::copy(suffix.cbegin(), suffix.cend(), p);
    }

    QString format(uint64_t mag) const
    {
        NumberText out;
        format(mag, out);
        return QString(out.constData(), out.size());
    }
};

struct Pattern {
    std::vector<Section> secs;
    explicit Pattern(const QString& pattern)
    {
        for (const QString& s : sections(pattern)) secs.emplace_back(s);
    }
    // A section left empty counts as missing, so under 0;;x a negative amount falls back to the
    // first section.
    bool has(size_t i) const { return secs.size() > i && secs[i].given; }
};

// 用过的格式各拆一次
const Pattern& compiled(const QString& pattern)
{
    thread_local QHash<QString, std::shared_ptr<const Pattern>> cache;
    thread_local QString lastText;
    thread_local std::shared_ptr<const Pattern> last;
    if (last && lastText == pattern) return *last;
    auto it = cache.constFind(pattern);
    if (it == cache.constEnd()) {
        // last shares ownership, so the pattern used most recently survives this clearing. A
        // returned reference should still not be kept across later calls on the same thread.
        if (cache.size() > 64) cache.clear();
        it = cache.insert(pattern, std::make_shared<const Pattern>(pattern));
    }
    lastText = pattern;
    last = *it;
    return *last;
}

} // namespace

QStringView formatNumber(dao::Money value, const QString& pattern, NumberText& out)
{
    // The returned view points into out, so it is valid only until out is changed or destroyed.
    out.clear();
    const int64_t raw = value.raw();
    if (pattern.isEmpty()) {
        QString s = value.toString(4);
        while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
        out.append(s.constData(), s.size());
    } else if (const Pattern& p = compiled(pattern); raw == 0 && p.has(2)) {
        out.append(p.secs[2].zero.constData(), p.secs[2].zero.size());
    } else if (raw < 0 && p.has(1)) {
        // No minus sign is added here, as the section itself shows the sign: -1.5 under
        // 0.00;(0.00) gives (1.50).
        p.secs[1].format(magnitude(raw), out);
    } else {
        const Section& main = p.secs[0];
        // The sign goes before the prefix. For -0.004 under 0.00 the buffer holds -0.00; the part
        // after the sign equals main.zero, so the sign is removed again.
        if (raw < 0) out.append(u'-');
        main.format(magnitude(raw), out);
        // 舍入成零时不带负号
        if (raw < 0 && QStringView(out.constData() + 1, out.size() - 1) == main.zero) out.remove(0);
    }
    return QStringView(out.constData(), out.size());
}

QString formatNumber(dao::Money value, const QString& pattern)
{
    NumberText out;
    return formatNumber(value, pattern, out).toString();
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
        // Moves i past the digits and reports whether it moved. A comma is accepted only after the
        // first character, so ",5" does not count as digits.
        const int from = i;
        while (i < t.size() && (t[i].isDigit() || (commas && t[i] == ',' && i > from))) ++i;
        return i > from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool any = digitsAt(true);
    if (i < t.size() && t[i] == '.') {
        ++i;
        // digitsAt() stands first because the decimals must be consumed even when any is already
        // true.
        any = digitsAt(false) || any;
    }
    // Text without a number is zero, whereas an empty optional means an amount out of range.
    if (!any) return dao::Money();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        const int mark = i++;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        // An e without digits is not an exponent: for "12e" i goes back to 2 and only "12" is
        // read.
        if (!digitsAt(false)) i = mark;
    }
    try {
        bool ok = false;
        const dao::Money m = dao::Money::fromString(t.left(i), &ok);
        if (!ok) return dao::Money();
        const dao::Money limit = dao::Money::fromInt(kTypedLimit);
        // The limit is excluded on both sides, so exactly kTypedLimit is refused too.
        if (m >= limit || m <= -limit) return std::nullopt;
        return m;
    } catch (const dao::DaoError&) {
        return std::nullopt;
    }
}

} // namespace platform
