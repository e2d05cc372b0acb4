/*
 * Measures text made of digits and figure punctuation, and keeps the widest per column. setFont
 * fills two tables of character widths, one indexed by ASCII code and one by position in
 * kWideFigureChars; note adds them up and turns to the font only when the sum beats the column's
 * record.
 */
#include "platform/grid/figurewidths.h"
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool figureChar(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || ch == u',' || ch == u'.' || ch == u'-' || ch == u'+' || ch == u'%'
        || ch == u':' || ch == u'/' || ch == u' ' || ch == u'$';
}

// 数里可有的非 ASCII 字符：日期的年、月、日，货币符号 ￥ 与 ¥
constexpr std::array<char16_t, 5> kWideFigureChars{u'年', u'月', u'日', u'\uFFE5', u'\u00A5'};

// The index returned also addresses wideAdvance_, so that array must have as many entries as
// kWideFigureChars.
int wideFigureIndex(char16_t ch)
{
    const auto k = std::find(kWideFigureChars.begin(), kWideFigureChars.end(), ch);
    return k == kWideFigureChars.end() ? -1 : int(k - kWideFigureChars.begin());
}

} // namespace

bool isFigureText(QStringView text)
{
    bool digit = false;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 128 ? !figureChar(u) : wideFigureIndex(u) < 0) return false;
        digit = digit || (u >= u'0' && u <= u'9');
    }
    return digit;
}

void FigureWidths::setFont(const QFont& font)
{
    font_ = font;
    const QFontMetricsF fm(font);
    for (char16_t ch = 0; ch < 128; ++ch)
        advance_[ch] = figureChar(ch) ? std::max(float(fm.horizontalAdvance(QChar(ch))), 0.01f) : 0;
    // The 0.01 floor keeps a glyph without width apart from 0, which in advance_ marks a character
    // that is not allowed.
    for (size_t k = 0; k < kWideFigureChars.size(); ++k)
        wideAdvance_[k] = std::max(float(fm.horizontalAdvance(QChar(kWideFigureChars[k]))), 0.01f);
    // Widths taken with the old font mean nothing now, so the caller has to note the texts again.
    reset();
}

void FigureWidths::setCols(int n) { widest_.resize(size_t(std::max(n, 0)), 0); }

void FigureWidths::reset() { std::fill(widest_.begin(), widest_.end(), 0); }

bool FigureWidths::note(int c, QStringView text)
{
    // A column outside the range set by setCols is ignored.
    if (c < 0 || c >= int(widest_.size()) || text.isEmpty()) return false;
    float sum = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 128) {
            const int k = wideFigureIndex(u);
            if (k < 0) return false;
            sum += wideAdvance_[size_t(k)];
            continue;
        }
        if (advance_[u] <= 0) return false;               // 只有数里的字符有宽度
        sum += advance_[u];
    }
    int& widest = widest_[size_t(c)];
    if (sum <= float(widest)) return false;             // 同 ceil(sum) <= widest（widest 是整数），省掉每格的 ceil
    // 没有数字的（如只有空格或标点）不是数：变宽的格才看
    if (std::none_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; })) return false;
    // 变宽了：按字体排出来的宽度再量一次（字距可能让它比逐字相加宽）
    const qreal exact = QFontMetricsF(font_).horizontalAdvance(text.toString());
    // With a sum of 50.2 and an exact width of 51.4 the column records 52.
    widest = int(std::ceil(std::max(qreal(sum), exact)));
    return true;
}

int FigureWidths::widest(int c) const { return c >= 0 && c < int(widest_.size()) ? widest_[size_t(c)] : 0; }

} // namespace platform
