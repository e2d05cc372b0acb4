/*
 * Measures the texts of a printed table and decides how its columns spread over pages side by side
 * and how wide each becomes. TextMeasure numbers each distinct text and caches its widths;
 * measured_cells stores those numbers and measure_columns condenses them into one ColumnNeed per
 * column. From these layout_columns builds candidates, with fit setting widths and partition
 * choosing page breaks, and Choice compares them by estimated paper. row_lines counts the lines of
 * a row at the final widths and needs numbers issued by the same TextMeasure. Column widths are in
 * millimetres and include the padding on both sides.
 */
#include "print/tiber/prncolumns.h"
#include "platform/grid/figurewidths.h"
#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <numeric>

namespace tiber {

namespace {

constexpr int kMeasureDpi = 1200;                        // 量字用的分辨率（与高分辨率的打印机一样）
constexpr double kMmPerDot = 25.4 / kMeasureDpi;
constexpr double kFitSlack = 1e-6;                       // 毫米：量出的宽度与排好的宽度比较时的误差
constexpr double kLabelShare = 1.0 / 3;                  // 每页重复的列最多占纸宽的比例
// 排法按次序试（重复的列多的、横向页数少的在前），后试的估计用纸少过这个比例才换
constexpr double kClearlyLess = 0.02;
constexpr double kEmptyColumnMm = 2 * kCellPaddingMm + 2;
constexpr double kEvenSlackMm = 0.05;                    // 表头两种折法的宽度差不过这个时算一样匀

bool wide_char(QChar ch) { return ch.unicode() >= 0x2E80; }   // 汉字、全角符号与其他东亚文字

// [a, b) 里的字数（字母、汉字与数字，标点与空白不算）
int letters(QStringView text, int a, int b)
{
    int k = 0;
    for (int i = a; i < b; ++i) k += text.at(i).isLetterOrNumber();
    return k;
}

// 名称在 p 处（断行规则允许的地方）可不可以折行：两边各至少两个字，一个字（连同后面的“：”）不单独成行；
// 空白以外只在汉字后、两个汉字间的“/”后断（“编号/”与“商品：”），而且这个词两边各至少两个字，所以两三个字的词不断开
bool breakable(QStringView text, int p)
{
    const int n = int(text.size());
    // “商品名称” can break at 2 but not at 1 or 3, where one side would hold a single character. The
    // caller passes p between 1 and n - 1, so p - 1 is a valid index.
    if (letters(text, 0, p) < 2 || letters(text, p, n) < 2) return false;
    if (text.at(p - 1).isSpace()) return true;
    // In “编号/名称” with p = 3 the slash stands between 号 and 名 and counts; in “AB/CD” it does not.
    const bool slash = text.at(p - 1) == QLatin1Char('/') && p >= 2 && wide_char(text.at(p - 2)) && wide_char(text.at(p));
    if (!slash && !wide_char(text.at(p - 1))) return false;
    int a = p, b = p;
    while (a > 0 && !text.at(a - 1).isSpace()) --a;
    while (b < n && !text.at(b).isSpace()) ++b;
    return letters(text, a, p) >= 2 && letters(text, p, b) >= 2;
}

} // namespace

QString without_trailing_blanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

QString cell_shown(const QString& text) { return cell_shown(QStringView(text)).toString(); }

QStringView cell_shown(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    // Just one leading blank is dropped, so a text with two keeps one. The result points into text
    // and is valid only as long as that data is.
    return text.first(end).startsWith(QLatin1Char(' ')) ? text.mid(1, end - 1) : text.first(end);
}

CellKind cell_kind(QStringView text)
{
    // A figure with a blank inside, such as a date followed by a time, may fold at the blank and
    // so counts as Name; without a blank it must stay whole.
    if (platform::isFigureText(text)) return text.contains(QLatin1Char(' ')) ? CellKind::Name : CellKind::Whole;
    bool digit = false, wide = false, wideRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isSpace()) return CellKind::Name;
        digit = digit || ch.isDigit();
        const bool w = wide_char(ch);
        wideRun = wideRun || (w && i > 0 && wide_char(text.at(i - 1)));
        wide = wide || w;
    }
    if (!wide) return CellKind::Whole;                    // 编号
    // “3箱5瓶” has digits and no two wide characters in a row, so it stays whole; “A4复印纸” has such a
    // run and is a Name.
    return digit && !wideRun ? CellKind::Whole : CellKind::Name;
}

// 一段文字量过的结果（点，量字的分辨率）。x 与 breaks 只有名称（或放不下的整段）才量。
struct TextMeasure::Entry {
    QString text;
    CellKind kind = CellKind::Name;
    bool code = false;
    bool stamp = false;
    double width = -1;
    double twoLines = -1;
    std::vector<double> x;          // 每个位置（0 到长度）的横坐标
    std::vector<int> breaks;        // 可断的位置（不含两头）
    std::vector<int> graphemes;     // 字的边界（不含两头）：一段放不下时在这里断
    int evenEnd = -1, evenNext = -1; // 表头折两行最匀时第一行的末尾与第二行的开头（twoLineWidth 定下）

    // [a, b) 去掉末尾空白后的宽度
    double span(int a, int b) const
    {
        while (b > a && text.at(b - 1).isSpace()) --b;
        // Reads x, so locate must have run for this entry.
        return x[size_t(b)] - x[size_t(a)];
    }
};

TextMeasure::TextMeasure(const QFont& font, TextRole role) : font_(font), role_(role)
{
    // Nothing is painted on this image. It carries the resolution, 47244 dots per metre, to the
    // font metrics and text layouts, so widths do not depend on the screen.
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32);
    const int dpm = qRound(kMeasureDpi / 0.0254);
    image->setDotsPerMeterX(dpm);
    image->setDotsPerMeterY(dpm);
    device_ = std::move(image);
    metrics_ = std::make_unique<QFontMetricsF>(font_, device_.get());
}

TextMeasure::~TextMeasure() = default;

int TextMeasure::id(QStringView view)
{
    if (view.isEmpty()) return kNoText;
    // Equal texts share one entry, so a value repeated over many rows is measured once.
    if (const auto it = ids_.find(view); it != ids_.end()) return it->second;
    Entry e;
    e.text = view.toString();
    const QString& text = e.text;
    e.kind = cell_kind(text);
    // A whole text needs just its advance here; lines calls locate later if it has to split one.
    if (e.kind == CellKind::Whole) {
        e.code = is_code(text);
        e.width = metrics_->horizontalAdvance(text);
    } else {
        e.stamp = platform::isFigureText(text);
        locate(e);
        e.width = e.span(0, int(text.size()));
    }
    const int n = int(entries_.size());
    // The map takes the text before the move below empties the entry; n is the index that entry is
    // about to get.
    ids_.emplace(e.text, n);
    entries_.push_back(std::move(e));
    return n;
}

TextMeasure::Entry& TextMeasure::entry(int id) { return entries_[size_t(id)]; }

CellKind TextMeasure::kind(int id) const { return entries_[size_t(id)].kind; }
bool TextMeasure::code(int id) const { return entries_[size_t(id)].code; }
bool TextMeasure::stamp(int id) const { return entries_[size_t(id)].stamp; }

void TextMeasure::locate(Entry& e)
{
    if (!e.x.empty()) return;
    const QString& text = e.text;
    const int n = int(text.size());
    QTextLayout layout(text, font_, device_.get());
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One practically endless line puts each cursor position on a single axis, so the width of a
    // part is a subtraction.
    if (line.isValid()) line.setLineWidth(1e9);
    layout.endLayout();
    e.x.resize(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) e.x[size_t(i)] = line.isValid() ? line.cursorToX(i) : 0;
    // Positions are kept from running backwards, so span cannot give a negative width.
    for (int i = 1; i <= n; ++i) e.x[size_t(i)] = std::max(e.x[size_t(i)], e.x[size_t(i) - 1]);
    if (platform::isFigureText(text)) {           // 日期与时间这类：只在空白后断
        for (int p = 1; p < n; ++p)
            if (text.at(p - 1).isSpace() && !text.at(p).isSpace()) e.breaks.push_back(p);
    } else {
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        // toNextBoundary gives -1 past the end, which stops the loop. A heading takes each line
        // boundary and leaves the choice to twoLineWidth; other texts take those that breakable
        // allows.
        for (qsizetype p = lines.toNextBoundary(); p > 0 && p < n; p = lines.toNextBoundary())
            if (role_ == TextRole::Heading || breakable(text, int(p))) e.breaks.push_back(int(p));
    }
    QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = chars.toNextBoundary(); p > 0 && p < n; p = chars.toNextBoundary()) e.graphemes.push_back(int(p));
}

double TextMeasure::width(int id) const { return id == kNoText ? 0 : entries_[size_t(id)].width * kMmPerDot; }

double TextMeasure::twoLineWidth(int id)
{
    if (id == kNoText) return 0;
    Entry& e = entry(id);
    if (e.twoLines >= 0) return e.twoLines * kMmPerDot;
    // The one-line width is the starting value and stands when no fold makes the text narrower;
    // evenEnd then stays -1, which lines tests.
    e.twoLines = e.width;
    if (e.kind != CellKind::Name) return e.twoLines * kMmPerDot;
    const int n = int(e.text.size());
    // 表头：每行至少两个字的折法里最匀的（一样匀时第一行短的）；没有这样的折法时才让一个字单独成行
    const bool heading = role_ == TextRole::Heading;
    // Tells whether some fold leaves two characters on both lines. “流水号” has none, so a single
    // character on a line is accepted there.
    bool pairs = false;
    if (heading)
        for (int k : e.breaks) pairs = pairs || (letters(e.text, 0, k) >= 2 && letters(e.text, k, n) >= 2);
    for (int k : e.breaks) {
        if (pairs && (letters(e.text, 0, k) < 2 || letters(e.text, k, n) < 2)) continue;
        int s = k;
        while (s < n && e.text.at(s).isSpace()) ++s;
        // With five equally wide characters, as in “客户流水号”, the fold after 2 needs a width of 3
        // characters and so does the fold after 3. The second is not narrower by more than the
        // slack, so the shorter first line stays.
        if (const double w = std::max(e.span(0, k), e.span(s, n)); w < e.twoLines - kEvenSlackMm / kMmPerDot) {
            e.twoLines = w;
            e.evenEnd = k;
            e.evenNext = s;
        }
    }
    return e.twoLines * kMmPerDot;
}

// 按宽度贪心折行：每行放到最后一个放得下的可断处；第一段就放不下时按字断
std::vector<std::pair<int, int>> TextMeasure::lines(int id, double width)
{
    if (id == kNoText) return {{0, 0}};
    Entry& e = entry(id);
    const int n = int(e.text.size());
    // Converted to dots, with the slack added so that rounding does not fold a text in a column
    // laid out at exactly its measured width.
    const double w = width / kMmPerDot + kFitSlack / kMmPerDot;
    if (e.width <= w) return {{0, n}};                   // 一行放得下
    locate(e);
    // The greedy loop below would fill the first line and could leave a single character for the
    // second, so a heading uses its even fold when that fits.
    if (role_ == TextRole::Heading && twoLineWidth(id) <= width + kFitSlack && e.evenEnd > 0)
        return {{0, e.evenEnd}, {e.evenNext, n}};
    std::vector<int> stops = e.breaks;
    stops.push_back(n);
    std::vector<std::pair<int, int>> out;
    int start = 0;
    // Six characters of 3 mm, breakable at 2, 3 and 4, with width 10: the spans are 6, 9 and 12,
    // so the first line ends at 3 and the second takes the rest.
    while (start < n) {
        int end = -1;
        for (int b : stops) {
            if (b <= start) continue;
            if (e.span(start, b) > w) break;
            end = b;
        }
        if (end < 0) {
            for (int g : e.graphemes) {
                if (g <= start) continue;
                // The first grapheme is taken even when too wide, so start moves on and the loop
                // ends at any width, zero or less included.
                if (end >= 0 && e.span(start, g) > w) break;
                end = g;
            }
            if (end < 0) end = n;
        }
        out.push_back({start, end});
        start = end;
        while (start < n && e.text.at(start).isSpace()) ++start;
    }
    return out;
}

QStringList TextMeasure::wrap(const QString& text, double width)
{
    QStringList out;
    for (const auto& [a, b] : lines(id(text), width)) out << without_trailing_blanks(text.mid(a, b - a));
    return out;
}

int TextMeasure::lineCount(int id, double width)
{
    if (id == kNoText || entries_[size_t(id)].width <= (width + kFitSlack) / kMmPerDot) return 1;
    return int(lines(id, width).size());
}

bool is_code(QStringView text)
{
    if (text.isEmpty() || cell_kind(text) != CellKind::Whole) return false;
    bool letter = false, digits = true;
    for (QChar ch : text) {
        if (wide_char(ch)) return false;
        letter = letter || (ch.unicode() < 128 && ch.isLetter());
        digits = digits && ch.isDigit();
    }
    // “A-102” is a code because of its letter and “001234” because of its leading zero and six
    // digits; “123456” is not one, as it could be a plain number.
    return letter || (digits && text.size() >= 6 && text.front() == QLatin1Char('0'));
}

RowKey row_key(QStringView head)
{
    QString h = head.toString();
    h.remove(QLatin1Char(' '));
    h.remove(QChar(0x3000));
    for (const char* end : {"单号", "单据号", "单编号", "单据编号"})
        if (h.endsWith(QString::fromUtf8(end))) return RowKey::Document;
    // “客户流水号” is left out because it numbers the customer, not the row; it falls through to None.
    if (h.endsWith(QStringLiteral("流水号")) && !h.startsWith(QStringLiteral("客户"))) return RowKey::Serial;
    if (h.endsWith(QStringLiteral("日期"))) return RowKey::Date;
    if (h == QStringLiteral("序号")) return RowKey::Ordinal;
    return RowKey::None;
}

MeasuredCells measured_cells(int n, int rows, const std::function<QString(int, int)>& cell, TextMeasure& body)
{
    MeasuredCells out;
    out.cols = n;
    out.ids.reserve(size_t(std::max(0, rows)) * size_t(std::max(0, n)));
    // The temporary text from cell lives until the end of the statement, and id copies what it
    // keeps. The numbers are stored row after row.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < n; ++c) out.ids.push_back(body.id(cell_shown(QStringView(cell(r, c)))));
    return out;
}

std::vector<ColumnNeed> measure_columns(const QList<QStringList>& heads, const MeasuredCells& cells, TextMeasure& body,
                                        TextMeasure& head)
{
    const int n = cells.cols;
    std::vector<ColumnNeed> out(static_cast<size_t>(n));
    const double pad = 2 * kCellPaddingMm;
    for (const QStringList& h : heads)
        for (int c = 0; c < n && c < h.size(); ++c)
            if (const QString s = cell_shown(h[c]); !s.isEmpty()) {
                out[size_t(c)].head = std::max(out[size_t(c)].head, head.twoLineWidth(s) + pad);
                out[size_t(c)].headOne = std::max(out[size_t(c)].headOne, head.width(s) + pad);
                // With several heading rows the last one that yields a key wins, while the widths
                // above keep the maximum.
                if (const RowKey k = row_key(s); k != RowKey::None) out[size_t(c)].key = k;
            }
    std::vector<std::vector<int>> seen(static_cast<size_t>(n));     // 不同的文字（号），至多 kDistinctCap 个
    std::vector<std::vector<char>> documents(static_cast<size_t>(n));  // 单号的列里见过的文字（按号）
    const int rows = cells.rows();
    for (int r = 0; r < rows; ++r) {
        const std::span<const int> row = cells.row(r);
        for (int c = 0; c < n; ++c) {
            const int s = row[size_t(c)];
            // Empty cells add nothing to widths or counts, yet need.rows still includes their
            // rows.
            if (s == kNoText) continue;
            ColumnNeed& need = out[size_t(c)];
            if (need.key == RowKey::Document) {
                std::vector<char>& docs = documents[size_t(c)];
                if (docs.size() <= size_t(s)) docs.resize(size_t(s) + 1);
                // Counts the rows whose text was already seen in this column: numbers 5, 5, 7, 5
                // give 2.
                need.repeats += docs[size_t(s)];
                docs[size_t(s)] = 1;
            }
            if (std::vector<int>& set = seen[size_t(c)];
                set.size() < size_t(kDistinctCap) && std::find(set.begin(), set.end(), s) == set.end())
                set.push_back(s);
            const double one = body.width(s) + pad;
            if (body.kind(s) == CellKind::Whole) {
                need.whole = std::max(need.whole, one);
                ++need.others;
                need.codes += body.code(s);
            } else if (body.stamp(s)) {                     // 日期时间
                need.stamp = std::max(need.stamp, one);
                need.stampTwo = std::max(need.stampTwo, body.twoLineWidth(s) + pad);
                ++need.others;
                // Stamps go into spans as well, because a column too narrow for one folds that row
                // just as a name does.
                need.spans.push_back(one);
            } else {
                need.oneLine = std::max(need.oneLine, one);
                need.twoLines = std::max(need.twoLines, body.twoLineWidth(s) + pad);
                ++need.names;
                need.spans.push_back(one);
            }
        }
    }
    for (int c = 0; c < n; ++c) {
        ColumnNeed& need = out[size_t(c)];
        need.distinct = int(seen[size_t(c)].size());
        need.rows = rows;
        // Widest first: fit picks from this by position, and wrapped_share searches it with the
        // same ordering.
        std::sort(need.spans.begin(), need.spans.end(), std::greater<>());
    }
    return out;
}

namespace {

// 至少要的宽度：名称与日期时间折两行，表头至多两行
double lowest(const ColumnNeed& c)
{
    // lowest ≤ firm ≤ content holds because each takes the maximum with the one before; fit relies
    // on this when it shrinks in stages.
    return std::max({c.whole, c.stampTwo, c.twoLines, c.head, kEmptyColumnMm});
}
// 数、日期、日期时间与编号都排成一行
double firm(const ColumnNeed& c) { return std::max(lowest(c), c.stamp); }
// 最宽的格子排成一行：一列不比这个宽
double content(const ColumnNeed& c) { return std::max(firm(c), c.oneLine); }

// 各列按 room 成比例地让出（sign -1）或拿到（sign 1）共 amount 的宽度；返回实际的量
double share(std::vector<double>& w, const std::vector<double>& room, double amount, int sign)
{
    const double total = std::accumulate(room.begin(), room.end(), 0.0);
    if (total <= 0 || amount <= 0) return 0;
    // No column moves by more than its room. Rooms of 4, 0 and 2 with amount 3 move 2, 0 and 1.
    const double moved = std::min(amount, total);
    for (size_t k = 0; k < w.size(); ++k) w[k] += sign * room[k] * moved / total;
    return moved;
}

// 一页上 idx 这些列分 paper 宽：每列从最宽的格子排成一行起；宽了先让名称分几步折两行，
// 再让日期时间折两行。纸有多的宽度时表头排成一行，模板设计的列放宽到设计的宽度
void fit(const std::vector<ColumnNeed>& cols, const std::vector<int>& idx, double paper, std::vector<double>& widths)
{
    std::vector<double> w, room(idx.size());
    for (int i : idx) w.push_back(content(cols[size_t(i)]));
    double sum = std::accumulate(w.begin(), w.end(), 0.0);
    auto shrink = [&](const std::function<double(const ColumnNeed&)>& floor) {
        // When the floors leave too little room, sum stays above paper and the next, lower floor
        // is tried.
        for (size_t k = 0; k < idx.size(); ++k) room[k] = std::max(0.0, w[k] - floor(cols[size_t(idx[k])]));
        sum -= share(w, room, sum - paper, -1);
    };
    // 名称分几步变窄，每步约多一成名称折行：折行的名称少的列先让
    for (size_t k = 1; k < 10 && sum > paper; ++k)
        shrink([k](const ColumnNeed& c) {
            // With 20 spans, k = 1 picks index 2, so the two widest may fold; with 5 spans it
            // picks index 0 and nothing folds yet. firm keeps a date with its time on one line
            // during these steps.
            return c.spans.empty() ? firm(c) : std::max(firm(c), c.spans[k * c.spans.size() / 10]);
        });
    if (sum > paper) shrink(firm);
    if (sum > paper) shrink(lowest);
    if (sum > paper && idx.size() == 1) w[0] = paper;     // 一列独占一页还放不下：这一列只好折开
    // 纸有多的宽度、够每个表头排成一行时，表头排成一行（每页少一行字高）
    double heads = 0;
    for (size_t k = 0; k < idx.size(); ++k) heads += std::max(0.0, cols[size_t(idx[k])].headOne - w[k]);
    // All or nothing: one folded heading already makes the heading row two lines high, so widening
    // only some would save no height.
    if (heads > 0 && sum + heads <= paper + kFitSlack) {
        for (size_t k = 0; k < idx.size(); ++k) w[k] = std::max(w[k], cols[size_t(idx[k])].headOne);
        sum += heads;
    }
    if (sum < paper) {
        for (size_t k = 0; k < idx.size(); ++k) room[k] = std::max(0.0, cols[size_t(idx[k])].want - w[k]);
        share(w, room, paper - sum, 1);
    }
    for (size_t k = 0; k < idx.size(); ++k) widths[size_t(idx[k])] = w[k];
}

// seq 这些列按至少要的宽度依次装进宽 cap 的页：最少要几页
size_t fewest_pages(const std::vector<ColumnNeed>& cols, const std::vector<int>& seq, double cap)
{
    size_t pages = 0;
    // Starting full makes the first column open page 1. With cap 100 and widths 40, 50 and 30, the
    // third would reach 120 and opens page 2.
    double used = cap;
    for (int i : seq) {
        const double w = std::min(lowest(cols[size_t(i)]), cap);
        if (used + w > cap + kFitSlack) {
            ++pages;
            used = 0;
        }
        used += w;
    }
    return pages;
}

// seq 这些列按次序分成 pages 页（每页宽 cap），前 keep 列都在第一页：每页至少要的宽度放得下；各页名称排成一行
// 还差的宽度之和最小，日期时间要折行的宽度算得重得多，表头排成一行还差的宽度算得轻得多。分不成时为空
std::vector<std::vector<int>> partition(const std::vector<ColumnNeed>& cols, const std::vector<int>& seq, size_t keep,
                                        double cap, size_t pages)
{
    constexpr double kStampWeight = 1000, kHeadWeight = 0.1;
    const int m = int(seq.size());
    std::vector<double> least(size_t(m) + 1), sure(size_t(m) + 1), full(size_t(m) + 1), heads(size_t(m) + 1);
    for (int k = 0; k < m; ++k) {
        const ColumnNeed& c = cols[size_t(seq[size_t(k)])];
        // Running sums, so the total for columns i to j - 1 is one subtraction.
        least[size_t(k) + 1] = least[size_t(k)] + std::min(lowest(c), cap);
        sure[size_t(k) + 1] = sure[size_t(k)] + firm(c);
        full[size_t(k) + 1] = full[size_t(k)] + content(c);
        heads[size_t(k) + 1] = heads[size_t(k)] + std::max(content(c), c.headOne);
    }
    const double none = std::numeric_limits<double>::infinity();
    // best[p][j]：前 j 列分成 p 页的最小代价；start[p][j]：这时最后一页的第一列
    std::vector<std::vector<double>> best(pages + 1, std::vector<double>(size_t(m) + 1, none));
    std::vector<std::vector<int>> start(pages + 1, std::vector<int>(size_t(m) + 1, -1));
    best[0][0] = 0;
    for (size_t p = 1; p <= pages; ++p)
        for (int j = p == 1 ? std::max(1, int(keep)) : 1; j <= m; ++j)
            for (int i = j - 1; i >= 0; --i) {
                // i runs down, so the page only gets wider and the search can stop at the first
                // overflow. A page of one column is accepted even when that column is too wide.
                if (j - i > 1 && least[size_t(j)] - least[size_t(i)] > cap + kFitSlack) break;
                if (best[p - 1][size_t(i)] == none) continue;
                // On an empty start with cap 100, totals of full 120, sure 105 and heads 130 cost
                // 20 + 1000 × 5 + 0.1 × 30 = 5023.
                const double c = best[p - 1][size_t(i)] + std::max(0.0, full[size_t(j)] - full[size_t(i)] - cap)
                    + kStampWeight * std::max(0.0, sure[size_t(j)] - sure[size_t(i)] - cap)
                    + kHeadWeight * std::max(0.0, heads[size_t(j)] - heads[size_t(i)] - cap);
                if (c < best[p][size_t(j)]) {
                    best[p][size_t(j)] = c;
                    start[p][size_t(j)] = i;
                }
            }
    if (best[pages][size_t(m)] == none) return {};
    std::vector<std::vector<int>> out(pages);
    // Walks back from the last page: start gives its first column, which is also where the page
    // before it ends.
    for (int j = m, p = int(pages); p > 0; --p) {
        const int i = start[size_t(p)][size_t(j)];
        for (int k = i; k < j; ++k) out[size_t(p) - 1].push_back(seq[size_t(k)]);
        j = i;
    }
    return out;
}

// 0 到 n 里不在 picked（从小到大）里的列
std::vector<int> others_than(const std::vector<int>& picked, int n)
{
    std::vector<int> out;
    // binary_search needs picked in ascending order; an unsorted list would let repeated columns
    // slip in again.
    for (int i = 0; i < n; ++i)
        if (!std::binary_search(picked.begin(), picked.end(), i)) out.push_back(i);
    return out;
}

double least_width(const std::vector<ColumnNeed>& cols, const std::vector<int>& idx)
{
    double w = 0;
    for (int i : idx) w += lowest(cols[size_t(i)]);
    return w;
}

// 表头说是 key、有格子的第一列（没有时 -1）
int key_column(const std::vector<ColumnNeed>& cols, RowKey key)
{
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].key == key && cols[i].names + cols[i].others > 0) return int(i);
    return -1;
}

// 没有单号时按表头说明一行是哪一行的列，先试的在前：日期与流水号，先连同它们中间的列，再只它们两个
std::vector<std::vector<int>> date_serial_sets(const std::vector<ColumnNeed>& cols)
{
    const int date = key_column(cols, RowKey::Date), serial = key_column(cols, RowKey::Serial);
    if (date < 0 || serial < 0) return {};
    const int a = std::min(date, serial), b = std::max(date, serial);
    std::vector<std::vector<int>> out;
    // Date in column 1 and serial in column 4 give {1, 2, 3, 4} and then {1, 4}. For neighbours
    // both sets would be the same, so one is made.
    if (b - a > 1) {
        out.emplace_back(size_t(b - a + 1));
        std::iota(out.back().begin(), out.back().end(), a);
    }
    out.push_back({a, b});
    return out;
}

// 说明这一行是谁的列：单号、编号这类的列，或名称的列，不同的文字够多（不是“销售/退货”这类几个值）
bool identifies(const ColumnNeed& c)
{
    const int cells = c.names + c.others;
    // More than half of the cells must differ, and from 20 cells on more than 10 different texts
    // are enough. Two values in 500 cells fail, as 4 ≤ 20. distinct stops at kDistinctCap, so that
    // cap has to stay above 10.
    if (cells == 0 || c.distinct * 2 <= std::min(cells, 20)) return false;
    return c.names > c.others || c.codes * 2 > cells;
}

bool code_column(const ColumnNeed& c) { return c.codes * 2 > c.names + c.others; }

// 说明行的列：前面的列直到第一个说明行的列（到 first 为止），它是编号而后面是名称时连同名称（到 most 为止）
struct Identifying {
    int first = 1;
    int most = 1;
};
Identifying identifying_columns(const std::vector<ColumnNeed>& cols)
{
    const int n = int(cols.size());
    Identifying r;
    for (int i = 0; i < n; ++i)
        if (identifies(cols[size_t(i)])) {
            // With an ordinal, a code and a name column in this order, first becomes 2 and most 3.
            // If no column identifies the row, both keep 1.
            r.first = r.most = i + 1;
            if (code_column(cols[size_t(i)]) && i + 1 < n && cols[size_t(i) + 1].names > cols[size_t(i) + 1].others)
                ++r.most;
            break;
        }
    // At least one column must be left to spread over the pages; with a single column both become
    // 0.
    r.most = std::min(r.most, n - 1);
    r.first = std::min(r.first, r.most);
    return r;
}

// 每页重复的列 [from, end) 的候选：都含说明行的列，至少要的宽度合起来至多 share；列多的在前。
// 前面不在里面的列只印在第一页
std::vector<std::pair<int, int>> repeated_ranges(const std::vector<ColumnNeed>& cols, double share)
{
    const Identifying id = identifying_columns(cols);
    std::vector<std::pair<int, int>> out;
    for (int from = 0; from < id.first; ++from)
        for (int end = id.first; end <= id.most; ++end) {
            double least = 0;
            for (int i = from; i < end; ++i) least += lowest(cols[size_t(i)]);
            if (least <= share + kFitSlack) out.push_back({from, end});
        }
    // With first 2 and most 3, all narrow enough, the order is (0,3), (0,2), (1,3), (1,2); the
    // stable sort keeps the earlier start ahead at equal length.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
    if (out.empty()) out.push_back({0, lowest(cols[0]) <= share + kFitSlack && cols.size() > 1 ? 1 : 0});
    return out;
}

} // namespace

namespace {

// 这一列排成 w 宽时折行的行占几成
double wrapped_share(const ColumnNeed& c, double w)
{
    if (c.rows <= 0 || c.spans.empty()) return 0;
    // Counts the spans wider than w: 50, 40, 30 and 20 in 8 rows with w = 35 give 2, a share of
    // 0.25.
    const auto end = std::upper_bound(c.spans.begin(), c.spans.end(), w + kFitSlack, std::greater<>());
    return std::min(1.0, double(end - c.spans.begin()) / c.rows);
}

// 估计的用纸：横向页数 × 行的平均高度（一行印一行的为 1）；各列折行的行当作互不相干
double paper_used(const std::vector<ColumnNeed>& cols, const ColumnLayout& l)
{
    double single = 1;
    // Shares of 0.25 and 0.1 leave 0.75 × 0.9 = 0.675 of the rows on one line. A folded row counts
    // as two lines, even if it takes three.
    for (size_t i = 0; i < cols.size(); ++i) single *= 1 - wrapped_share(cols[i], l.widths[i]);
    const double two = 1 - single;
    return l.across() * (1 + two * kCellLineStep / (kCellLineStep + kCellRowPadding));
}

// 分成横向 pages 页：每页重复的列 labels（列号从小到大）先按 level 保宽度（至多 share），其余的列按次序在这些页里
// 分得折行最少，前 keep 个在第一页。第一页的列按原来的次序，后面的页先印重复的列
ColumnLayout across_layout(const std::vector<ColumnNeed>& cols, const std::vector<int>& labels, size_t keep, size_t pages,
                           const std::function<double(const ColumnNeed&)>& level, double paperMm, double share)
{
    ColumnLayout out;
    out.widths.assign(cols.size(), 0);
    double budget = 0;
    for (int i : labels) budget += std::max(level(cols[size_t(i)]), cols[size_t(i)].headOne);
    // The repeated columns are fitted first and once, since their width is taken off every page
    // before the others are placed.
    if (!labels.empty()) fit(cols, labels, std::min(budget, share), out.widths);
    double cap = paperMm;
    for (int i : labels) cap -= out.widths[size_t(i)];
    const std::vector<std::vector<int>> groups = partition(cols, others_than(labels, int(cols.size())), keep, cap, pages);
    out.repeated = int(labels.size());
    for (size_t k = 0; k < groups.size(); ++k) {
        const std::vector<int>& g = groups[k];
        fit(cols, g, cap, out.widths);
        std::vector<int> page = labels;
        page.insert(page.end(), g.begin(), g.end());
        // Labels {2} with groups {0, 1} and {3, 4} give the pages {0, 1, 2} and {2, 3, 4}.
        if (k == 0) std::sort(page.begin(), page.end());
        out.pages.push_back(std::move(page));
    }
    return out;
}

// 排法按次序试，留下估计用纸最少的：后试的少用纸过 kClearlyLess 才换
struct Choice {
    ColumnLayout layout;
    double use = std::numeric_limits<double>::infinity();
    void offer(const std::vector<ColumnNeed>& cols, ColumnLayout l)
    {
        // partition found no division for this number of pages, so there is nothing to compare.
        if (l.pages.empty()) return;
        const double u = paper_used(cols, l);
        // Against 2.0 a new layout must come below 1.96. The first one offered is taken, as use
        // starts at infinity.
        if (u < use * (1 - kClearlyLess)) {
            use = u;
            layout = std::move(l);
        }
    }
};

} // namespace

ColumnLayout layout_columns(const std::vector<ColumnNeed>& cols, double paperMm)
{
    const int n = int(cols.size());
    if (n == 0) return {};
    std::vector<int> all(static_cast<size_t>(n));
    std::iota(all.begin(), all.end(), 0);
    double least = 0, full = 0;
    for (const ColumnNeed& c : cols) {
        least += lowest(c);
        full += content(c);
    }
    Choice best;
    if (least <= paperMm + kFitSlack) {
        ColumnLayout one;
        one.widths.assign(size_t(n), 0);
        fit(cols, all, paperMm, one.widths);
        one.pages.push_back(all);
        if (full <= paperMm + kFitSlack) return one;       // 每列最宽的格子都排成一行
        // This page needs folds, so it only enters the contest as the layout the later ones must
        // beat.
        best.offer(cols, std::move(one));
    }
    // 每页重复的列 labels（前 keep 个其余的列只印在第一页）放得进三分之一时，按次序试进 into：横向的页数从最少的起
    // 多试两个；每个页数里每页重复的列试排成一行、名称折两行、日期时间也折两行
    const double share = kLabelShare * paperMm;
    auto repeat = [&](const std::vector<int>& labels, size_t keep, Choice& into) {
        if (least_width(cols, labels) > share + kFitSlack) return;
        const std::vector<int> seq = others_than(labels, n);
        // The count assumes the labels at their least width. Wider levels leave less for the other
        // columns and may find no division at this count, while the higher counts give them more
        // room.
        const size_t fewest = std::max<size_t>(1, fewest_pages(cols, seq, paperMm - least_width(cols, labels)));
        const std::function<double(const ColumnNeed&)> levels[] = {content, firm, lowest};
        // 前面不重复的列可以自占第一页：页数至多其余的列数
        for (size_t pages = fewest; pages <= fewest + 2 && pages <= seq.size(); ++pages)
            for (const auto& level : levels) into.offer(cols, across_layout(cols, labels, keep, pages, level, paperMm, share));
    };
    // 表头说明行的列：单号；一张单据几行时连同序号，不多用纸就重复两个。没有单号时日期与流水号
    if (const int doc = key_column(cols, RowKey::Document); doc >= 0) {
        // Both trials start from a copy of best, so the one-page layout competes in each and
        // neither affects the other.
        Choice alone = best;
        repeat({doc}, 0, alone);
        const int ordinal = key_column(cols, RowKey::Ordinal);
        if (ordinal >= 0 && cols[size_t(doc)].repeats > 0) {
            Choice numbered = best;
            repeat({std::min(ordinal, doc), std::max(ordinal, doc)}, 0, numbered);
            // At equal paper the pair wins, without the margin that offer asks for.
            if (numbered.use <= alone.use + kFitSlack) alone = std::move(numbered);
        }
        best = std::move(alone);
    } else {
        for (const std::vector<int>& labels : date_serial_sets(cols)) repeat(labels, 0, best);
    }
    // 前面的列直到说明行的编号或名称：比上面的少用纸过 2% 时重复这些；三分之一里放不下、或要行行折行时，也试少重复几列
    for (const auto& [from, end] : repeated_ranges(cols, share)) {
        std::vector<int> labels(size_t(end - from));
        std::iota(labels.begin(), labels.end(), from);
        repeat(labels, size_t(from), best);
    }
    // 重复的列怎样都排不下时不重复，每列总有一页
    for (size_t pages = std::max<size_t>(1, fewest_pages(cols, all, paperMm)); best.layout.pages.empty() && pages <= all.size(); ++pages)
        best.offer(cols, across_layout(cols, {}, 0, pages, lowest, paperMm, 0));
    if (best.layout.widths.empty()) best.layout.widths.assign(size_t(n), 0);
    return best.layout;
}

int row_lines(const ColumnLayout& layout, std::span<const int> ids, TextMeasure& measure)
{
    int n = 1;
    // Takes off the padding that measure_columns added, so a column at its one-line width counts
    // one line. A row of empty cells still counts one.
    for (size_t c = 0; c < layout.widths.size() && c < ids.size(); ++c)
        n = std::max(n, measure.lineCount(ids[c], layout.widths[c] - 2 * kCellPaddingMm));
    return n;
}

} // namespace tiber
