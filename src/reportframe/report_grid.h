/*
 * Describes a report as a list of columns and its rows as texts with optional values beside them.
 * A window sets the header from Columns, appends rows cell by cell from left to right, and closes
 * groups with subtotals and the report with a total. The same Columns and RowMarks must go to the
 * sum and sort functions, as they tell what to add and which rows stay put.
 */
#pragma once
// 报表表格：列的声明（标题、宽、种类、合不合计）、一行数据的组成、表头、合计行与小计行、
// 表头单击的排序、钻取用的当前数据行。不含窗口，报表窗口与查询窗口的各页都用它。
//
// 金额、数量与日期格把值与显示的文字一起放进格里（日期的值是日序数）：排序、合计、图表读值，
// 不读格式化后的文字。合计行与小计行是“固定行”：排序只在两个固定行之间的数据行里排，
// 固定行留在原处。
#include "platform/dao/money.h"
#include "platform/numformat.h"
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace report {

// Text columns are sorted by collation and the other kinds by value. Money and Number are also
// right-aligned, and in sum rows Money uses the money format while Number shows up to four
// decimals.
enum class Kind { Text, Number, Money, Date };

struct Column {
    QString title;
    int width = 960;          // 缇；0 为隐藏的列（如编号）
    Kind kind = Kind::Text;
    bool summed = false;      // 合计行与小计行放这一列的和
    QString title2;           // 第二个表头行（有一列不空时表格有两个表头行，如“上期结存”下的“数量”“金额”）

    static Column text(const QString& t, int w) { return {t, w, Kind::Text, false, {}}; }
    static Column money(const QString& t, int w, bool summed = true) { return {t, w, Kind::Money, summed, {}}; }
    static Column number(const QString& t, int w, bool summed = false) { return {t, w, Kind::Number, summed, {}}; }
    static Column date(const QString& t, int w) { return {t, w, Kind::Date, false, {}}; }
    // Returns the column itself, so it can be chained onto a factory call inside a column list.
    Column& under(const QString& t2) { title2 = t2; return *this; }
};
using Columns = QList<Column>;

// 一行的格：文字，金额、数量与日期另带值。各格文字首尾相接放在行自己的缓冲里（一般的行不分配），
// 加进表格时一次复制
class Row {
public:
    Row& text(QStringView s);
    Row& money(dao::Money v);                       // 按 g_dj_xsd 显示
    Row& money(const std::optional<dao::Money>& v); // 无值时空格
    // The value and its text are given separately, so a quantity may be shown in units while sums
    // and sorting use the number.
    Row& number(dao::Money v, QStringView shown);
    Row& date(const QDate& d, QStringView shown);
    // Takes up a column without text or value; needed to keep the cells after it under their
    // headings.
    Row& blank();

    int size() const { return int(ends_.size()); }
    // This view and the spans below point into the row, so they hold only until it is changed or
    // destroyed.
    QStringView packed() const { return {text_.constData(), text_.size()}; }
    std::span<const int> ends() const { return {ends_.data(), size_t(ends_.size())}; }
    std::span<const std::pair<int, dao::Money>> values() const { return {values_.data(), size_t(values_.size())}; }

private:
    QVarLengthArray<QChar, 160> text_;
    QVarLengthArray<int, 24> ends_;                          // 各格文字的结束位置
    // Sparse: only cells with a value have an entry, in ascending column order because cells are
    // added left to right.
    QVarLengthArray<std::pair<int, dao::Money>, 12> values_;  // (列, 值)
};

// 固定行着色（合计色 &HFF8080，小计色 &HFFC0C0），从 firstCol 列到最后一列
void colour_row(platform::FlexGrid* grid, int row, const QColor& colour, int firstCol = 0);
extern const QColor kTotalColour;
extern const QColor kSubtotalColour;

// 金额的显示文字（g_dj_xsd）；money_shown 写在 out 里，不分配
QString money_text(dao::Money v);
QStringView money_shown(dao::Money v, platform::NumberText& out);
// 日期格的值：1899-12-30 起的日数
dao::Money date_value(const QDate& d);

// 表头：清表格，只留表头（一行；有一列有 title2 时两行）；各列的宽与标题，金额、数量列靠右，其余靠左
void set_header(platform::FlexGrid* grid, const Columns& cols);
int header_rows(const Columns& cols);
// 加在最后
void append_row(platform::FlexGrid* grid, const Row& row);

// 表格的行的种类：除表头外，合计行与小计行由这里记着
class RowMarks {
public:
    // Call it when the grid's rows are cleared, as the marks are plain row numbers.
    void reset() { fixed_.clear(); }
    void markFixed(int row);
    bool isFixed(int row) const;                 // 二分查找：固定行按行号排着
    const std::vector<int>& fixed() const { return fixed_; }

private:
    // Ascending and without duplicates; markFixed keeps it so.
    std::vector<int> fixed_;
};

// 合计行：label 在 labelCol 列，summed 的列放数据行（不含小计行）的值的和，整行着色
// （colour 无效时不着色）
void append_total(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks,
                  const QString& label = QStringLiteral("合 计"), const QColor& colour = kTotalColour,
                  int labelCol = 0);
// 小计行：上一个固定行之后的数据行的和
void append_subtotal(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label);
// 窗口自己算好的固定行（如小计行的数量要写成单位文字）：加在最后、记为固定行、从 firstCol 列起着色
void append_fixed(platform::FlexGrid* grid, RowMarks& marks, const Row& row, const QColor& colour, int firstCol = 0);

// 表头单击排序：col 起到最后一列为键，升序（descending 时降序）；文字列不分大小写，其余按值
// （没有值读文字开头的数）。只排固定行之间的数据行
void sort_by_column(platform::FlexGrid* grid, const Columns& cols, const RowMarks& marks, int col,
                    bool descending = false);

// 当前行是不是可钻取的数据行：不是表头、合计或小计行，且 keyCol 的文字不空；是时给行号
std::optional<int> data_row(const platform::FlexGrid* grid, const RowMarks& marks, int keyCol);

} // namespace report
