#pragma once
// 表格的列怎么排（打印程序画表格、打印窗口预告要几页宽，都用这里的一个规则）：
// - 列宽从打印数据给的宽度起（表格的列宽已按打印的字号缩放）；
// - 数、日期、编号与带单位的数量不折行；名称至多折成两行；
// - 比纸宽时先收回各列用不着的宽度，再让名称折成两行；还放不下时后面的列接到后面的页上
//   （横向分页，每页重复第一列；第一列是编号时连同它后面的名称），字号不变；
// - 纸有多的宽度时，给折了行的名称放宽到一行。
// 宽度都是毫米；文字在固定的分辨率上量，所以与打印机无关。
#include <QFont>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tiber {

// 格子的左右边距（各一个，毫米）
constexpr double kCellPaddingMm = 0.8;

QString without_trailing_blanks(const QString& text);
// 格子里印的文字：去掉末尾的空白和打印窗口加在前面的一个空格，再前面的空格是缩进（如科目树），留着
QString cell_shown(const QString& text);

// Whole：数、日期、时间、编号（没有空白、没有汉字）和带单位的数量（如 "12个"、"120g×24袋"：有数字、
// 没有空白、没有相连的两个汉字），都不折行；Name：其余的文字，在可断的地方折行
enum class CellKind { Whole, Name };
CellKind cell_kind(QStringView text);

// 按打印的字体量文字与折行（毫米）。同一段文字只量一次。
class TextMeasure {
public:
    explicit TextMeasure(const QFont& font);
    ~TextMeasure();
    const QFont& font() const { return font_; }
    double width(const QString& text);                   // 排成一行的宽度
    double twoLineWidth(const QString& text);            // 折成至多两行要的宽度（Whole 的不折：同 width）
    // 按宽度折行：在可断的地方折，Whole 放得下时不折；一段放不下时才在段里断
    QStringList wrap(const QString& text, double width);
    int lineCount(const QString& text, double width);

private:
    struct Entry;
    Entry& entry(const QString& text);
    void locate(Entry& e, const QString& text);
    std::vector<std::pair<int, int>> lines(const QString& text, double width);

    QFont font_;
    std::unique_ptr<QPaintDevice> device_;
    QHash<QString, std::shared_ptr<Entry>> cache_;
};

// 一列要的宽度（毫米，含边距）
struct ColumnNeed {
    double want = 0;       // 打印数据给的宽度
    double whole = 0;      // 最宽的不折行的格子
    double oneLine = 0;    // 最宽的名称（与表头）排成一行
    double twoLines = 0;   // 名称（与表头）折成至多两行要的宽度
    int names = 0;         // 名称格的个数
    int others = 0;        // 其余非空格的个数
    // 名称排成一行的宽度的十分位，从宽到窄：列窄到 wraps[k] 时约有 (k + 1) / 10 的名称折行
    std::vector<double> wraps;
};

// 量表格的列：want 每列给的宽度（毫米），heads 表头行（用 head 的字体量），rows 行 cell(r, c)（印出的文字）
std::vector<ColumnNeed> measure_columns(const std::vector<double>& want, const QList<QStringList>& heads, int rows,
                                        const std::function<QString(int, int)>& cell, TextMeasure& body,
                                        TextMeasure& head);

// 排好的列：每列的宽度与横向各页印哪些列
struct ColumnLayout {
    std::vector<double> widths;               // 毫米
    std::vector<std::vector<int>> pages;      // 横向各页的列，按次序；第二页起前面是重复的列
    int across() const { return int(pages.size()); }
};
ColumnLayout layout_columns(const std::vector<ColumnNeed>& cols, double paperMm);

// 一行格子折好后印几行（这一行在各页中最多的）
int row_lines(const ColumnLayout& layout, const std::function<QString(int)>& cell, TextMeasure& measure);

} // namespace tiber
