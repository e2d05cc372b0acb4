/*
 * Declares the grid widget and the state that links its public row and column numbers to the Qt
 * view beneath. Callers set contents, widths, merges and selection through methods, and hear about
 * user input through signals. Selection is kept here and mirrored to the view, while texts,
 * colours, set widths and merge settings are read from the GridTable that the model holds. Large
 * fills should run between setRedraw(false) and setRedraw(true), because the second call applies
 * the column widths, selection and spans held back until then.
 */
#pragma once
// 表格控件：各列表、报表和单据的表格。方法（小写开头）：
//   rows/cols、fixedRows/fixedCols、textMatrix、addItem（Tab 分隔）、removeItem、clear、
//   colWidth（缇）、colAlignment（0-9）、row/col/rowSel/colSel、topRow、redraw、合并、sort（3-6 等）。
// 行号、列号从 0 数，固定行在最上面（画在表头里，滚动时不动）。
// 事件是 Qt 信号：clicked、doubleClicked、keyDown(键码, Shift)、keyPress(字符码)、scrolled。
// 报表填数前关掉 redraw，填完再打开：中间不发任何刷新，五十万行也很快。
// 选择的高亮（highLight）：flexHighlightNever 时视图不留自己的选择、不画选择的颜色（单击只移动当前格），
// 窗口用格子的背景色自己画选中的行，看到的就是窗口的选择。
// 格里的字不省略成“…”：列比它里面最宽的数（金额、数量、日期等，也有“2025年05月20日”）或表头的字窄时显示得更宽
// （colWidth 仍是设的宽度）；改格时逐格量，关着 redraw 时攒到打开时一次放宽；列宽 0 的列仍隐藏。
#include "platform/dao/money.h"
#include "platform/grid/gridtable.h"
#include "platform/grid/figurewidths.h"
#include <QWidget>
#include <functional>
#include <optional>

class QTableView;

namespace platform {

enum FlexHighLight { flexHighlightNever = 0, flexHighlightAlways = 1 };

class FlexGridModel;
class FlexHeader;

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);
    int fixedCols() const;
    void setFixedCols(int n);

    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    // 金额、数量格：值与显示的文字一起放（见 GridTable::setValue）；读的是值，不是文字
    void setCellMoney(int r, int c, dao::Money value, const QString& shown);
    bool hasCellMoney(int r, int c) const;
    dao::Money cellMoney(int r, int c) const;   // 没有值为 0
    QString text() const;                       // 当前格 (row, col)
    void setText(const QString& text);
    void addItem(const QString& item, int index = -1);
    // 加在最后的一行（报表一行一次分配）：各格文字首尾相接，ends 为各格的结束位置，values 为带值的格
    void appendRow(QStringView text, std::span<const int> ends, std::span<const std::pair<int, dao::Money>> values);
    void removeItem(int index);
    void clear();                               // 清文字和颜色，行列数不变

    int colWidth(int c) const;                  // 缇：设的宽度（显示时可能为放下里面的字而更宽）
    void setColWidth(int c, int twips);         // 0 隐藏该列
    int colAlignment(int c) const;
    void setColAlignment(int c, int code);
    // The same for every row; it follows the font and cannot be set per row.
    int rowHeight(int r) const;                 // 缇

    QColor cellBackColor(int r, int c) const;   // 没设过为无效颜色
    void setCellBackColor(int r, int c, const QColor& color);
    QColor cellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& color);

    // 当前格与选择：设 row 或 col 时选择缩回当前格
    int row() const { return row_; }
    void setRow(int r);
    int col() const { return col_; }
    void setCol(int c);
    int rowSel() const { return rowSel_; }
    void setRowSel(int r);
    int colSel() const { return colSel_; }
    void setColSel(int c);
    int highLight() const { return highLight_; }
    void setHighLight(int code);
    int topRow() const;
    // Takes a grid row, as topRow() returns it, with the fixed rows counted in.
    void setTopRow(int r);
    // Equals rows() when the mouse was last below the data, and mouseCol() equals cols() when it
    // was right of it, so check both before using them as indexes.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    // 上一次按下鼠标时它下面的数据行：按在数据格上时为那一格的行，按在表头、最后一行下面或最后一列右边时无值；
    // 与按下时按着的键（Shift、Ctrl）。标记行的窗口按它们标行，不按当前行（按在空处时当前行是上一次单击的行）
    std::optional<int> pressRow() const { return pressRow_; }
    Qt::KeyboardModifiers pressKeys() const { return pressKeys_; }
    QRect cellRect() const;                     // 当前格在本控件里的位置（像素），浮动编辑框用

    // 正在发 keyDown、keyPress 的按键带的字（输入法送来的字也从 keyDown 发出，键码 kKeyImeText）；
    // 只留可显示的字，回车、Delete、功能键为空；不在按键里（如单击）时为 nullopt
    const std::optional<QString>& typedText() const { return typed_; }
    static constexpr int kKeyImeText = 229;

    bool redraw() const;
    void setRedraw(bool on);

    bool mergeCells() const;
    void setMergeCells(bool on);
    bool mergeRow(int r) const;
    void setMergeRow(int r, bool on);
    bool mergeCol(int c) const;
    void setMergeCol(int c, bool on);

    // 按排序方式排 row..rowSel 行，以 col..colSel 列为键
    void sort(int code);
    // 按 less(甲行, 乙行)（排序前的行号，读 table()）稳定地排 row1..row2 行
    void sortWith(int row1, int row2, const std::function<bool(int, int)>& less);

    const GridTable& table() const;
    // Its row numbers start below the fixed rows shown in the header: with one of those, view row
    // 0 is grid row 1.
    QTableView* view() const { return view_; }

signals:
    void clicked();
    void doubleClicked();
    void keyDown(int keyCode, int shift);
    void keyPress(int keyAscii);
    void scrolled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumns();
    void fitColumn(int c);
    int shownWidth(int c) const;                // 像素
    int neededWidth(int c) const;               // 像素
    void noteCell(int r, int c);
    void noteRow(int r);
    void rescanFigures();
    void emitTyped(int keyCode, int shift, int keyAscii, const QString& text);
    void applyRowHeight();
    void syncSelection();
    void readSelection();
    void scheduleSpans();
    void applySpans();
    void applyRowSpans(int r);
    void applyColSpans(int c, int r1, int r2);
    void updateSpansAt(int r, int c);
    void trackMouse(QObject* watched, const QPoint& pos);
    // Fixed rows count as valid here.
    bool validRow(int r) const { return r >= 0 && r < rows(); }
    bool validCol(int c) const { return c >= 0 && c < cols(); }

    // The model and the view are created with this widget as parent, so Qt deletes them along with
    // it.
    FlexGridModel* model_;
    QTableView* view_;
    FlexHeader* header_;
    // Covers data rows only; header texts are measured when a column's width is worked out.
    FigureWidths figures_;
    std::optional<QString> typed_;
    // row_ and col_ are the corner where the selection starts, rowSel_ and colSel_ the end that
    // moves. setRows and setCols pull them back inside the table when it shrinks.
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    // Set on each single press and kept after the release, so a clicked handler can still read it.
    std::optional<int> pressRow_;
    Qt::KeyboardModifiers pressKeys_;
    int highLight_ = flexHighlightAlways;
    // syncing_ is true while the grid itself changes the view or header, and signals raised
    // meanwhile are ignored. The two pending flags mark a selection or spans that the view does
    // not show yet.
    bool syncing_ = false, selectionPending_ = false, spansPending_ = false;
    // pressed_ pairs a release with its press; resized_ marks that a column was dragged in
    // between.
    bool pressed_ = false, resized_ = false;
    // figuresStale_ means the recorded widths may be too large or belong to other rows and need a
    // full rescan. widthsPending_ means the records are good but the columns have not been resized
    // to them.
    bool figuresStale_ = false, widthsPending_ = false;
};

} // namespace platform
