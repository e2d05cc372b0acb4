/*
 * Keeps the rows of a grid in compact form: one string per row carries the cell texts and the
 * 64-bit values behind them, and an optional style object carries its colours. Rows appended at
 * the end point into character blocks owned by the table, so a block must live as long as any row
 * string that uses it. Sorting, inserting and removing move a row's texts and values together, so
 * a row number held by a caller may name another row afterwards.
 */
#pragma once
// 表格控件的数据：行列文字、固定行列、列宽与对齐、单元格颜色、合并标记和排序。
// 不含窗口部件，测试与报表都可以直接用。
//
// 每行的文字放在一个 QString 里：开头是每列的结束位置（每列两个 QChar，32 位），
// 后面是各列文字首尾相接，最后是带值的格（每格五个 QChar：列号与 64 位的值）；
// 全空的行是空 QString，不占堆内存。
// 加在最后的行（appendRow）的串放在表格自己的大块内存里（QString::fromRawData），改这一行时才复制出来；
// 五十万行的报表因此只有几百次分配。clear() 放掉这些块。
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform {

// 列对齐（ColAlignment 的取值）
enum FlexAlignment {
    // Codes 0 to 8 are horizontal * 3 + vertical: for 7, 7 / 3 = 2 is right and 7 % 3 = 1 is
    // centre. 9 lies outside that scheme and needs its own case.
    flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
    flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
    flexAlignGeneral = 9,   // 文字靠左，数字靠右
};

// 排序方式（Sort 的取值）
enum FlexSort {
    flexSortNone = 0,
    // From 1 to 8, an odd code sorts ascending and the even code after it is the same comparison
    // descending.
    flexSortGenericAscending = 1, flexSortGenericDescending = 2,
    flexSortNumericAscending = 3, flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5, flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7, flexSortStringDescending = 8,
};

// 单元格合并的一块（含首尾）
struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool single() const { return row1 == row2 && col1 == col2; }
    bool operator==(const CellRange&) const = default;
};

class GridTable {
public:
    GridTable();

    int rows() const { return int(rows_.size()); }
    int cols() const { return cols_; }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);                     // 行数不够时补足
    void setFixedCols(int n);

    QString text(int r, int c) const;             // 越界给空
    QStringView textView(int r, int c) const;     // 同上，不复制；改表格后失效
    void setText(int r, int c, const QString& s); // 越界不做
    // 以 Tab 分开的一行插到 index 前（-1 为末尾）；字段少于列数时右边的列为空，多的不要
    void addItem(const QString& tabbed, int index = -1);
    // 加在最后的一行：各格文字首尾相接在 text 里，ends 为各格的结束位置（少于列数时右边的列为空，
    // 多的不要），values 为带值的格 (列, 值)。报表一行一次分配
    void appendRow(QStringView text, std::span<const int> ends, std::span<const std::pair<int, qint64>> values);
    void removeItem(int index);
    void clear();                                 // 文字与颜色清空，行列数、列宽与对齐不变

    // 列宽（缇）；-1 为缺省
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    int colAlignment(int c) const;
    void setColAlignment(int c, int code);

    // 单元格颜色；没设过是无效的 QColor
    QColor cellBackColor(int r, int c) const;
    QColor cellForeColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& color);
    void setCellForeColor(int r, int c, const QColor& color);

    // 单元格的数值（金额、数量，Money 的万分之一）：窗口把值与显示文字一起放进格里，
    // 求和、检查和保存读这个值，从不读回显示的文字。setText 改文字时值随之去掉；
    // 排序、插行删行时值跟着行走；clear 清掉。
    void setValue(int r, int c, const QString& shown, qint64 raw);
    // Tells a stored zero from a cell without a value; value() gives 0 for both.
    bool hasValue(int r, int c) const;
    qint64 value(int r, int c) const;             // 没有值为 0
    // 行 r 的每个带值的格各调一次 f(列, 值)：求一行的和时不逐列去找
    template <class F>
    void forEachValue(int r, F&& f) const
    {
        // An empty row has no column header to read, so it must leave here. While f runs, s refers
        // into rows_, so f must not add, remove or change rows.
        if (r < 0 || r >= rows() || rows_[size_t(r)].s.isNull()) return;
        const QString& s = rows_[size_t(r)].s;
        for (int at = valuesStart(s); at + kValueChars <= int(s.size()); at += kValueChars)
            f(int(s[at].unicode()), valueAt(s.constData() + at));
    }

    // 合并：总开关，再按行、按列允许；相邻且文字相同（非空）的单元格合为一块
    bool mergeCells() const { return mergeCells_; }
    void setMergeCells(bool on) { mergeCells_ = on; }
    bool mergeRow(int r) const;
    void setMergeRow(int r, bool on);
    bool mergeCol(int c) const;
    void setMergeCol(int c, bool on);
    // (r, c) 所在的合并块：同一行横向相同的优先，否则同一列纵向相同的（不跨固定行）
    CellRange mergedRange(int r, int c) const;

    // 对 row1..row2 行排序，以 col1..col2 列为键从左到右比较；次序相同的行保持原次序
    void sort(int row1, int row2, int col1, int col2, int code);
    // 对 row1..row2 行按 less(甲行, 乙行) 稳定排序；less 收到的是排序前的行号
    void sortWith(int row1, int row2, const std::function<bool(int, int)>& less);

    static constexpr int kDefaultColWidth = 960;  // 缺省列宽（缇）

private:
    struct RowStyle {
        // Opaque black is 0xFF000000 and stays distinct from the unset 0; fully transparent black
        // does not.
        std::vector<QRgb> back, fore;             // 0 为未设
    };
    struct Row {
        QString s;
        // This pointer makes a row movable but not copyable, so copying a whole table does not
        // compile.
        std::unique_ptr<RowStyle> style;
    };
    // For the texts "ab", "" and "cde" the ends within the text run 2, 2, 5: an empty cell repeats
    // the end before it.
    static int cellEnd(const QString& s, int c);
    static void setCellEnd(QString& s, int c, int end);
    // 行尾带值的格：文字之后每格五个 QChar
    static constexpr int kValueChars = 5;
    int valuesStart(const QString& s) const;      // 带值的格在行串里从哪里起
    static int findValue(const QString& s, int from, int c);   // 列 c 的值在行串里的位置；没有为 -1
    static void putValue(QChar* at, int c, qint64 raw);
    static qint64 valueAt(const QChar* at);
    void dropValue(Row& row, int c) const;
    QChar* blockSpace(int n);                     // 大块里 n 个 QChar 的地方；太长时为 nullptr
    // The header takes two QChars per column and the string does not record its column count, so
    // both counts are passed in. Going from 2 to 3 columns lengthens the header from 4 to 6
    // QChars.
    void resizeRow(Row& row, int oldCols, int newCols) const;
    QString rowText(const Row& row, int c) const;
    QStringView cellView(const Row& row, int c) const;   // 不复制
    RowStyle& styleOf(Row& row);
    bool inside(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < cols_; }

    std::vector<Row> rows_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;   // appendRow 的行串
    int blockFree_ = 0;                                  // 最后一块还剩的 QChar 数
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    std::vector<int> colWidth_;
    std::vector<int> colAlign_;
    std::vector<bool> mergeRow_, mergeCol_;
    bool mergeCells_ = false;
};

// 文字开头的数（同 Val 函数）：跳过前导空白，可带正负号、小数和指数；开头不是数时为 0
double leadingNumber(QStringView s);

} // namespace platform
