/*
 * Declares how table text is measured and how column widths follow from it. TextMeasure turns each
 * text into an id, measured_cells() collects the ids of a table, measure_columns() reduces them to
 * one ColumnNeed per column, and layout_columns() combines these needs with the paper width into a
 * ColumnLayout. row_lines() then tells how tall a row becomes under that layout. Ids have a
 * meaning only together with the TextMeasure that issued them, so the same body object has to be
 * passed at each step.
 */
#pragma once
// 表格的列怎么排（打印程序画表格、打印窗口说要几页宽几张纸，都用这里的一个规则）：
// - 列宽从格子要的宽度来：空列只有表头的宽度（表头至多折两行），一列不比它最宽的格子宽，
//   只是纸有多的宽度、够全部表头排成一行时，表头排成一行；
// - 数、日期、编号与带单位的数量不折行；名称至多折成两行；日期时间只在放不下时才在空白处折成两行；
//   名称只在空白后、两个汉字之间与汉字间的“/”后折，两边各至少两个字：两三个字的词不断开，一个字不单独成行，
//   列至少有它最长的不断开的一段宽；
// - 比纸宽时宽度先给数、日期、日期时间与编号（排成一行），再给名称：名称分几步折成两行，
//   然后日期时间折两行；还放不下时后面的列接到后面的页上（横向分页），字号不变。每页重复说明这一行
//   是哪一行的列，至多占纸宽的三分之一：表头说是单号的列（一张单据几行时不多用纸就连同序号）；没有时日期
//   与流水号（中间的列也重复会多用纸时只它们两个）；前面的列直到第一个说明行的编号或名称（商品编号与名称、
//   客户）少用纸过 2% 时重复这些，放不下时前面不说明行的列只印在第一页。
// - 一页宽（行折成两行）与分几页宽（行少折）都排得出时，取估计用纸最少的：横向页数 × 行的平均高度。
// 宽度都是毫米；文字在固定的分辨率上量，所以与打印机无关。
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringView>
#include <QList>
#include <QPaintDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <unordered_map>
#include <memory>
#include <vector>

namespace tiber {

// 格子的左右边距（各一个，毫米）
constexpr double kCellPaddingMm = 0.8;
// 表格一行的高度（字高的倍数）：每行文字 kCellLineStep，另加 kCellRowPadding
constexpr double kCellLineStep = 1.15;
constexpr double kCellRowPadding = 0.4;

QString without_trailing_blanks(const QString& text);
// 格子里印的文字：去掉末尾的空白和打印窗口加在前面的一个空格，再前面的空格是缩进（如科目树），留着
QString cell_shown(const QString& text);
// The result points into the caller's text, which therefore has to outlive it.
QStringView cell_shown(QStringView text);     // 同上，不复制文字

// Whole：数、日期、时间、编号（没有空白、没有汉字）和带单位的数量（如 "12个"、"120g×24袋"：有数字、
// 没有空白、没有相连的两个汉字），都不折行；Name：其余的文字，在可断的地方折行
enum class CellKind { Whole, Name };
CellKind cell_kind(QStringView text);

// 文字在哪里：格子里（名称只在空白后与两个汉字之间折，两边各至少两个字），或表头里（在可断的地方都能折，
// 两行尽量一样长，一个字单独成行只在没有别的折法时）
enum class TextRole { Cell, Heading };

// 按打印的字体量文字与折行（毫米）。同一段文字只量一次：量过的留着，文字有个号（空文字为 kNoText），
// 表格按号找它的宽度，不再量也不再查文字。
constexpr int kNoText = -1;
class TextMeasure {
public:
    explicit TextMeasure(const QFont& font, TextRole role = TextRole::Cell);
    // Declared here and defined where Entry is complete: entries_ holds Entry objects, and this
    // header only forward-declares that type, so an implicit inline destructor would not compile
    // in the files that include it.
    ~TextMeasure();
    const QFont& font() const { return font_; }
    int id(QStringView text);                            // 文字的号：同一段文字同一个号
    double width(const QString& text) { return width(id(text)); }   // 排成一行的宽度
    double width(int id) const;
    // 折成至多两行要的宽度（Whole 的不折：同 width）
    double twoLineWidth(const QString& text) { return twoLineWidth(id(text)); }
    double twoLineWidth(int id);
    // 按宽度折行：在可断的地方折，Whole 放得下时不折；一段放不下时才在段里断。表头折两行时在两行最匀的地方折
    QStringList wrap(const QString& text, double width);
    int lineCount(const QString& text, double width) { return lineCount(id(text), width); }
    int lineCount(int id, double width);
    // 格子的种类（量 id 时定下）：不折行的，其中是不是编号（见 is_code）；会折行的，其中是不是日期时间
    CellKind kind(int id) const;
    bool code(int id) const;
    bool stamp(int id) const;

private:
    struct Entry;
    Entry& entry(int id);
    void locate(Entry& e);
    std::vector<std::pair<int, int>> lines(int id, double width);

    QFont font_;
    TextRole role_;
    std::unique_ptr<QPaintDevice> device_;
    std::unique_ptr<QFontMetricsF> metrics_;
    struct TextHash {
        using is_transparent = void;
        // Together with is_transparent and equal_to<>, this lets ids_ be searched with a
        // QStringView directly, without building a QString for each lookup. It relies on qHash
        // giving a QString key and a view of the same characters the same value.
        size_t operator()(QStringView s) const noexcept { return qHash(s); }
    };
    std::unordered_map<QString, int, TextHash, std::equal_to<>> ids_;
    std::vector<Entry> entries_;
};

// 按表头说明一行是哪一行的列：单号（“单据编号”“批发单编号”“进货单号”这类）、流水号（不是客户的）、日期
// 与序号
enum class RowKey { None, Document, Serial, Date, Ordinal };
RowKey row_key(QStringView head);

// 一列要的宽度（毫米，含边距）
struct ColumnNeed {
    RowKey key = RowKey::None;
    double want = 0;       // 模板设计的列宽：纸有多的宽度时放宽到它（表格打印的列没有）
    double head = 0;       // 表头折成至多两行（几个表头行取最宽的）
    double headOne = 0;    // 表头排成一行
    double whole = 0;      // 最宽的不折行的格子
    double stamp = 0;      // 最宽的日期时间（中间有空白的数）排成一行
    double stampTwo = 0;   // 日期时间在空白处折成两行
    double oneLine = 0;    // 最宽的名称排成一行
    double twoLines = 0;   // 名称折成至多两行要的宽度
    int names = 0;         // 名称格的个数
    int others = 0;        // 其余非空格的个数
    int codes = 0;         // 其中编号格的个数（见 is_code）
    int distinct = 0;      // 不同的非空格子文字的个数（数到 kDistinctCap 为止）
    int repeats = 0;       // 单号的列：单号与前面的行一样的格子数（一张单据几行）
    int rows = 0;          // 表格的行数
    // 会折行的格子（名称与日期时间）排成一行的宽度，从宽到窄：列窄到 w 时宽过 w 的这些格子折行
    std::vector<double> spans;
};
constexpr int kDistinctCap = 64;

// 编号：单号、商品编号、条码这类（不折行，有字母，或是 0 打头、至少六位的一串数字）
bool is_code(QStringView text);

// 表格各格文字的号（TextMeasure::id），一行接一行
struct MeasuredCells {
    int cols = 0;
    std::vector<int> ids;
    // Zero columns give zero rows instead of a division by zero; 12 ids in 4 columns give 3 rows.
    int rows() const { return cols > 0 ? int(ids.size()) / cols : 0; }
    // With 4 columns, row 2 covers ids 8 to 11. The offset is multiplied as size_t so that a large
    // table does not overflow int. The span does not own the ids and r is not checked, so r must
    // lie in 0 to rows() - 1.
    std::span<const int> row(int r) const { return {ids.data() + size_t(r) * size_t(cols), size_t(cols)}; }
};
// 给表格的 rows 行 n 列格子取号：cell(r, c) 是格子的文字，印出的是它的 cell_shown
MeasuredCells measured_cells(int n, int rows, const std::function<QString(int, int)>& cell, TextMeasure& body);

// 量表格的列：heads 表头行（用 head 的字体量），cells 各格（body 的号）
std::vector<ColumnNeed> measure_columns(const QList<QStringList>& heads, const MeasuredCells& cells, TextMeasure& body,
                                        TextMeasure& head);

// 排好的列：每列的宽度与横向各页印哪些列
struct ColumnLayout {
    // Indexed by the column's number in the table, not by its place on a page; the entries of
    // pages are these numbers.
    std::vector<double> widths;               // 毫米
    // 横向各页的列，按次序：每页前面是重复的列；第一页上它们前面还可以有只印一次的列
    std::vector<std::vector<int>> pages;
    int repeated = 0;                         // 横向分页时每页重复的列数
    int across() const { return int(pages.size()); }
    // 横向分页时每页都印的列（一页宽放得下时没有）
    std::span<const int> repeatedColumns() const
    {
        // The last page is used because the first one may start with columns that are printed
        // once, and then its leading entries are not the repeated ones. With fewer than two pages
        // the span is empty, which also keeps back() off an empty list. The span points into pages
        // and ends with it.
        return across() < 2 ? std::span<const int>{} : std::span<const int>(pages.back()).first(size_t(repeated));
    }
};
ColumnLayout layout_columns(const std::vector<ColumnNeed>& cols, double paperMm);

// 一行格子折好后印几行（这一行在各页中最多的）
int row_lines(const ColumnLayout& layout, std::span<const int> ids, TextMeasure& measure);

} // namespace tiber
