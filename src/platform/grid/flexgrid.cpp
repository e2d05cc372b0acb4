/*
 * Joins a table model, a Qt table view and a header into one grid addressed by row numbers that
 * count the fixed rows. Edits go to the model, then cell widths are noted and columns widened.
 * row_, col_, rowSel_ and colSel_ hold the selection, which syncSelection pushes to the view and
 * readSelection takes back, with syncing_ keeping the two from chasing each other. While redraw is
 * off, pending work is kept in flags that setRedraw(true) settles. Key and mouse events come in
 * through eventFilter and leave as signals.
 */
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexheader.h"
#include "platform/grid/flexmodel.h"
#include "platform/window/keys.h"
#include "platform/window/twips.h"
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVarLengthArray>
#include <QVBoxLayout>

namespace platform {

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent), model_(new FlexGridModel(this)), view_(new QTableView(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_);
    // Focus given to the grid lands on the view, where eventFilter sees the keys.
    setFocusProxy(view_);

    header_ = new FlexHeader(model_, view_);
    view_->setHorizontalHeader(header_);
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setTabKeyNavigation(false);
    view_->setWordWrap(false);
    view_->setTextElideMode(Qt::ElideNone);
    // Without this attribute the view would get no input method events, as no cell editor ever
    // opens to ask for them.
    view_->setAttribute(Qt::WA_InputMethodEnabled);
    view_->setCornerButtonEnabled(false);

    // Keys and font changes reach the view itself, but mouse events go to the viewports of the
    // view and the header, so all three are filtered.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    header_->viewport()->installEventFilter(this);

    // A reset drops the view's selection and can change the columns, so the widths and the
    // selection are applied again from the grid's own state.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        header_->setVisible(model_->shownFixedRows() > 0);
        header_->updateGeometry();
        applyColumns();
        syncSelection();
    });
    connect(model_, &FlexGridModel::mergesChanged, this, &FlexGrid::scheduleSpans);
    connect(model_, &FlexGridModel::cellMergeChanged, this, &FlexGrid::updateSpansAt);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FlexGrid::readSelection);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FlexGrid::readSelection);
    // The signal also comes from resizeSection calls made here. Those run under syncing_ and must
    // not be stored, or a widened display width would replace the width that was set. A real drag
    // sets resized_, which keeps the button release from counting as a click.
    connect(header_, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (syncing_) return;
        resized_ = true;
        model_->setColWidth(c, pixelsToTwips(size));
        fitColumn(c);   // 拖不到比里面的字窄
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scrolled);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scrolled);

    applyRowHeight();
    figures_.setFont(view_->font());
    figures_.setCols(cols());
    applyColumns();
}

const GridTable& FlexGrid::table() const { return model_->table(); }

int FlexGrid::rows() const { return table().rows(); }
int FlexGrid::cols() const { return table().cols(); }
int FlexGrid::fixedRows() const { return table().fixedRows(); }
int FlexGrid::fixedCols() const { return table().fixedCols(); }

void FlexGrid::setRows(int n)
{
    // Only lost rows can take the widest figure with them; added rows leave the recorded widths
    // valid.
    if (n < rows()) figuresStale_ = true;
    model_->setRows(n);
    // With no rows left the current row becomes 0, not -1.
    const int last = std::max(rows() - 1, 0);
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    syncSelection();
}

void FlexGrid::setCols(int n)
{
    model_->setCols(n);
    figures_.setCols(cols());
    const int last = std::max(cols() - 1, 0);
    col_ = std::min(col_, last);
    colSel_ = std::min(colSel_, last);
    if (model_->redraw()) applyColumns();
    syncSelection();
}

void FlexGrid::setFixedRows(int n)
{
    // Rows that pass between header and data change which cells count as figures, so all must be
    // measured again.
    if (n != fixedRows()) figuresStale_ = true;
    model_->setFixedRows(n);
}
void FlexGrid::setFixedCols(int n) { model_->setFixedCols(n); }

QString FlexGrid::textMatrix(int r, int c) const { return table().text(r, c); }
void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    model_->setText(r, c, text);
    noteCell(r, c);
}
void FlexGrid::setCellMoney(int r, int c, dao::Money value, const QString& shown)
{
    model_->setValue(r, c, shown, value.raw());
    noteCell(r, c);
}
bool FlexGrid::hasCellMoney(int r, int c) const { return table().hasValue(r, c); }
dao::Money FlexGrid::cellMoney(int r, int c) const { return dao::Money::fromRaw(table().value(r, c)); }
QString FlexGrid::text() const { return table().text(row_, col_); }
void FlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

void FlexGrid::addItem(const QString& item, int index)
{
    model_->addItem(item, index);
    // rows() already counts the new row here: appending to five rows makes it six, and row 5 is
    // noted.
    noteRow(index < 0 || index >= rows() ? rows() - 1 : index);
}

void FlexGrid::appendRow(QStringView text, std::span<const int> ends,
                         std::span<const std::pair<int, dao::Money>> values)
{
    QVarLengthArray<std::pair<int, qint64>, 16> raw;
    for (const auto& [c, v] : values) raw.append({c, v.raw()});
    model_->appendRow(text, ends, raw);
    const int r = rows() - 1;
    // A row that lands among the fixed rows is header text, so it takes the general path and is
    // not measured as data.
    if (r < fixedRows()) {
        noteRow(r);
        return;
    }
    // 新的数据行的各格就是 text 按 ends 切开的各段：直接量，不再逐格回表里找（右边没给的列是空的）
    const int n = std::min(int(ends.size()), cols());
    // The loop step reads ends[c] before c advances, so each part starts where the last one ended.
    // Text "A12.50" with ends 1 and 6 gives "A" to column 0 and "12.50" to column 1.
    for (int c = 0, start = 0; c < n; start = ends[size_t(c)], ++c) {
        if (!figures_.note(c, text.mid(start, ends[size_t(c)] - start))) continue;
        if (model_->redraw()) fitColumn(c);
        else widthsPending_ = true;
    }
}

void FlexGrid::removeItem(int index)
{
    // The removed row may have held the widest figure. The flag makes the next applyColumns
    // measure again, so removing many rows costs one scan.
    figuresStale_ = true;
    model_->removeItem(index);
    setRows(rows());   // 当前行不越界
}

void FlexGrid::clear()
{
    model_->clear();
    figures_.reset();
    // No text is left to measure, so a rescan still owed is dropped.
    figuresStale_ = false;
}

int FlexGrid::colWidth(int c) const { return table().colWidth(c); }

void FlexGrid::setColWidth(int c, int twips)
{
    model_->setColWidth(c, twips);
    if (model_->redraw()) applyColumns();
    else widthsPending_ = true;
}

int FlexGrid::colAlignment(int c) const { return table().colAlignment(c); }
void FlexGrid::setColAlignment(int c, int code) { model_->setColAlignment(c, code); }
// The row number is not used, since all data rows share the default section size.
int FlexGrid::rowHeight(int) const { return pixelsToTwips(view_->verticalHeader()->defaultSectionSize()); }

QColor FlexGrid::cellBackColor(int r, int c) const { return table().cellBackColor(r, c); }
void FlexGrid::setCellBackColor(int r, int c, const QColor& color) { model_->setCellBackColor(r, c, color); }
QColor FlexGrid::cellForeColor(int r, int c) const { return table().cellForeColor(r, c); }
void FlexGrid::setCellForeColor(int r, int c, const QColor& color) { model_->setCellForeColor(r, c, color); }

void FlexGrid::setRow(int r)
{
    // A row out of range is ignored and leaves the selection as it was.
    if (!validRow(r)) return;
    row_ = rowSel_ = r;
    colSel_ = col_;
    syncSelection();
}

void FlexGrid::setCol(int c)
{
    if (!validCol(c)) return;
    col_ = colSel_ = c;
    rowSel_ = row_;
    syncSelection();
}

void FlexGrid::setRowSel(int r)
{
    if (!validRow(r)) return;
    rowSel_ = r;
    syncSelection();
}

void FlexGrid::setColSel(int c)
{
    if (!validCol(c)) return;
    colSel_ = c;
    syncSelection();
}

void FlexGrid::setHighLight(int code)
{
    // Any code other than flexHighlightNever turns the highlight on.
    highLight_ = code == flexHighlightNever ? flexHighlightNever : flexHighlightAlways;
    view_->setSelectionMode(highLight_ == flexHighlightNever ? QAbstractItemView::NoSelection
                                                             : QAbstractItemView::ContiguousSelection);
    syncSelection();
}

int FlexGrid::topRow() const
{
    const int r = view_->rowAt(0);
    // rowAt gives -1 when no data row lies at the top edge; the first row below the fixed ones is
    // reported then.
    return r < 0 ? fixedRows() : model_->gridRow(r);
}

void FlexGrid::setTopRow(int r)
{
    // The view scrolls by item, so the scroll bar value is a view row: with two fixed rows shown,
    // row 5 becomes value 3.
    view_->verticalScrollBar()->setValue(r - model_->shownFixedRows());
}

QRect FlexGrid::cellRect() const
{
    const int fixed = model_->shownFixedRows();
    // Fixed rows are not in the view. Their rectangle comes from the header, where each row is one
    // line of lineHeight() pixels.
    if (row_ < fixed) {
        QRect r(header_->sectionViewportPosition(col_), row_ * header_->lineHeight(), header_->sectionSize(col_),
                header_->lineHeight());
        return r.translated(header_->viewport()->mapTo(this, QPoint(0, 0)));
    }
    QRect r = view_->visualRect(model_->index(row_ - fixed, col_));
    return r.translated(view_->viewport()->mapTo(this, QPoint(0, 0)));
}

bool FlexGrid::redraw() const { return model_->redraw(); }

void FlexGrid::setRedraw(bool on)
{
    // The model must be switched on first, because syncSelection would otherwise see redraw off
    // and only raise its flag again.
    model_->setRedraw(on);
    if (!on) return;
    if (widthsPending_ || figuresStale_) applyColumns();
    if (selectionPending_) syncSelection();
    if (spansPending_) applySpans();
}

bool FlexGrid::mergeCells() const { return table().mergeCells(); }
void FlexGrid::setMergeCells(bool on) { model_->setMergeCells(on); }
bool FlexGrid::mergeRow(int r) const { return table().mergeRow(r); }
void FlexGrid::setMergeRow(int r, bool on) { model_->setMergeRow(r, on); }
bool FlexGrid::mergeCol(int c) const { return table().mergeCol(c); }
void FlexGrid::setMergeCol(int c, bool on) { model_->setMergeCol(c, on); }

void FlexGrid::sort(int code)
{
    // 行与选择末行相同时排全部非固定行
    int r1 = row_, r2 = rowSel_;
    // With one fixed row and ten rows in all, row 4 and rowSel 4 sort rows 1 to 9.
    if (r1 == r2) {
        r1 = fixedRows();
        r2 = rows() - 1;
    }
    model_->sort(r1, r2, col_, colSel_, code);
}

void FlexGrid::sortWith(int row1, int row2, const std::function<bool(int, int)>& less)
{
    model_->sortWith(row1, row2, less);
}

void FlexGrid::applyRowHeight()
{
    // The header lines get the same height as the data rows.
    const int h = fontMetrics().height() + 4;
    view_->verticalHeader()->setDefaultSectionSize(h);
    view_->verticalHeader()->setMinimumSectionSize(h);
    header_->setLineHeight(h);
}

void FlexGrid::applyColumns()
{
    widthsPending_ = false;
    // The rescan has to precede the loop, because shownWidth reads the recorded figure widths.
    if (figuresStale_) rescanFigures();
    // resizeSection emits sectionResized at once; the guard stops its handler from storing the
    // shown width as the set one.
    syncing_ = true;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int w = table().colWidth(c);
        header_->setSectionHidden(c, w <= 0);
        if (w > 0) header_->resizeSection(c, shownWidth(c));
    }
    syncing_ = false;
}

// 列显示的宽度：设的列宽，比里面的字窄时放宽到放得下；设的列宽不变。
// 不到两像素的列是有意藏起来的，不放宽
int FlexGrid::shownWidth(int c) const
{
    const int set = twipsToPixels(table().colWidth(c));
    return set <= 1 ? set : std::max(set, neededWidth(c));
}

void FlexGrid::fitColumn(int c)
{
    if (c >= model_->columnCount() || table().colWidth(c) <= 0) return;
    const int w = shownWidth(c);
    // The section may also become narrower here, when the recorded need has dropped since it was
    // last sized.
    if (header_->sectionSize(c) == w) return;
    // The old value is put back instead of false, so that a call made under an outer guard does
    // not end that guard.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    header_->resizeSection(c, w);
    syncing_ = wasSyncing;
}

// 放得下本列最宽的数与各固定行的表头文字（跨列合并的表头不算）要的宽度
int FlexGrid::neededWidth(int c) const
{
    int need = 0;
    if (const int figure = figures_.widest(c)) {
        // 视图画格子：右边留一像素画格线，文字两边各空 textMargin
        const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
        // For a figure of 50 pixels and a style margin of 2, margin is 3 and the column needs 50 +
        // 6 + 1 = 57.
        need = figure + 2 * margin + 1;
    }
    const GridTable& t = table();
    const QFontMetrics fm = header_->fontMetrics();
    for (int r = 0; r < model_->shownFixedRows(); ++r) {
        const QString s = t.text(r, c);
        // A merged header text spreads over its neighbours and must not widen this single column.
        if (s.isEmpty() || !t.mergedRange(r, c).single()) continue;
        need = std::max(need, fm.horizontalAdvance(s) + 7);   // 表头文字两边各空 3，右边一像素格线
    }
    return need;
}

// 改了一格：数的宽度逐格记下；关着 redraw 时到打开时再放宽
void FlexGrid::noteCell(int r, int c)
{
    if (!validRow(r) || !validCol(c)) return;
    // Header cells are not recorded, since neededWidth reads their text each time, so a change
    // there always leads to a refit. For data cells only a new maximum matters; a shorter text
    // leaves the column wide until the next rescan.
    const bool grew = r >= fixedRows() ? figures_.note(c, table().textView(r, c)) : true;
    if (!grew) return;
    if (model_->redraw()) fitColumn(c);
    else widthsPending_ = true;
}

void FlexGrid::noteRow(int r)
{
    if (r < fixedRows()) figuresStale_ = true;   // 插在表头里：下面的行都挪了
    for (int c = 0; c < cols(); ++c) noteCell(r, c);
}

// 删了行、改了固定行数或字体后重新量全部数据行
void FlexGrid::rescanFigures()
{
    figuresStale_ = false;
    figures_.setCols(cols());
    figures_.reset();
    const GridTable& t = table();
    for (int r = t.fixedRows(); r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c) figures_.note(c, t.textView(r, c));
}

// 把 row/col/rowSel/colSel 画到视图的选择上（不高亮时视图没有选择）；视图当前格放在 (rowSel, colSel)
void FlexGrid::syncSelection()
{
    // The four selection members are already up to date, so repeated calls while redraw is off
    // need just one push later.
    if (!model_->redraw()) {
        selectionPending_ = true;
        return;
    }
    selectionPending_ = false;
    const int fixed = model_->shownFixedRows();
    const int dataRows = model_->rowCount();
    if (dataRows == 0 || model_->columnCount() == 0) return;
    syncing_ = true;
    // Setting the current index can make the view scroll to that cell. The positions are saved
    // here and put back below, so that selecting from code does not move the visible part.
    const int v = view_->verticalScrollBar()->value(), h = view_->horizontalScrollBar()->value();
    auto* sm = view_->selectionModel();
    // Grid rows become view rows and fixed rows are cut off: with one fixed row, row 0 and rowSel
    // 3 select view rows 0 to 2.
    const int r1 = std::max(std::min(row_, rowSel_), fixed) - fixed;
    const int r2 = std::min(std::max(row_, rowSel_) - fixed, dataRows - 1);
    const int c1 = std::min(col_, colSel_), c2 = std::min(std::max(col_, colSel_), model_->columnCount() - 1);
    if (r1 <= r2 && c1 <= c2 && highLight_ != flexHighlightNever)
        sm->select(QItemSelection(model_->index(r1, c1), model_->index(r2, c2)), QItemSelectionModel::ClearAndSelect);
    else
        sm->clearSelection();
    // NoUpdate moves the current cell without touching the selection just made.
    if (rowSel_ >= fixed && rowSel_ - fixed < dataRows && colSel_ < model_->columnCount())
        sm->setCurrentIndex(model_->index(rowSel_ - fixed, colSel_), QItemSelectionModel::NoUpdate);
    view_->verticalScrollBar()->setValue(v);
    view_->horizontalScrollBar()->setValue(h);
    syncing_ = false;
}

// 用户点击或按键改了视图的选择：当前格是选择的活动端，对角是 row/col
void FlexGrid::readSelection()
{
    if (syncing_) return;
    const QModelIndex cur = view_->selectionModel()->currentIndex();
    if (!cur.isValid()) return;
    const int r = model_->gridRow(cur.row()), c = cur.column();
    const QItemSelection sel = view_->selectionModel()->selection();
    // The view's current cell is the end that moves, so row_ and col_ take the opposite corner.
    // Dragging up from view row 5 to 2 leaves the current cell at the top, and row_ comes from the
    // bottom, 5. A selection that is empty or split, or a single cell, falls back to the current
    // cell alone.
    if (sel.size() == 1 && sel.first().contains(cur) && (sel.first().height() > 1 || sel.first().width() > 1)) {
        const QItemSelectionRange& s = sel.first();
        row_ = model_->gridRow(cur.row() == s.top() ? s.bottom() : s.top());
        col_ = c == s.left() ? s.right() : s.left();
    } else {
        row_ = r;
        col_ = c;
    }
    rowSel_ = r;
    colSel_ = c;
}

void FlexGrid::scheduleSpans()
{
    // Many merge changes in a row collapse into one rebuild, run when control returns to the event
    // loop. With redraw off no timer starts and the flag waits for setRedraw.
    if (spansPending_) return;
    spansPending_ = true;
    if (!model_->redraw()) return;
    QTimer::singleShot(0, this, [this] {
        if (model_->redraw()) applySpans();
    });
}

void FlexGrid::applySpans()
{
    spansPending_ = false;
    // Everything is rebuilt from the table, so old spans must go first, also when merging has just
    // been switched off.
    view_->clearSpans();
    const GridTable& t = table();
    if (!t.mergeCells()) return;
    const int fixed = model_->shownFixedRows();
    for (int r = fixed; r < t.rows(); ++r) applyRowSpans(r);
    for (int c = 0; c < t.cols(); ++c) applyColSpans(c, fixed, t.rows() - 1);
}

// 一行里的横向合并
void FlexGrid::applyRowSpans(int r)
{
    const GridTable& t = table();
    if (!t.mergeRow(r)) return;
    const int fixed = model_->shownFixedRows();
    for (int c = 0; c < t.cols();) {
        const CellRange m = t.mergedRange(r, c);
        if (m.col2 > m.col1) view_->setSpan(r - fixed, m.col1, 1, m.col2 - m.col1 + 1);
        // A range over columns 2 to 4 continues at 5; the max makes sure the loop moves on by at
        // least one column.
        c = std::max(m.col2, c) + 1;
    }
}

// 一列里 r1..r2 行的纵向合并
void FlexGrid::applyColSpans(int c, int r1, int r2)
{
    const GridTable& t = table();
    if (!t.mergeCol(c)) return;
    const int fixed = model_->shownFixedRows();
    for (int r = r1; r <= r2;) {
        const CellRange m = t.mergedRange(r, c);
        // Only ranges one column wide are set here. Rows are view rows, hence the subtraction of
        // the fixed rows.
        if (m.row2 > m.row1 && m.col1 == m.col2) view_->setSpan(m.row1 - fixed, c, m.row2 - m.row1 + 1, 1);
        r = std::max(m.row2, r) + 1;
    }
}

// 改了一格：只去掉并重算这一行的横向合并，与这一列里同它相连的两段纵向合并
void FlexGrid::updateSpansAt(int r, int c)
{
    // A full rebuild that is already due will cover this cell as well, and with redraw off the
    // change is left to it.
    if (spansPending_ || !model_->redraw()) {
        scheduleSpans();
        return;
    }
    const GridTable& t = table();
    const int fixed = model_->shownFixedRows();
    const int v = r - fixed;
    if (t.mergeRow(r)) {
        for (int k = 0; k < t.cols();) {
            const int span = view_->columnSpan(v, k);
            // A span of 1 by 1 removes the merge. Cells that also span rows are left alone,
            // because they belong to a column merge.
            if (span > 1 && view_->rowSpan(v, k) == 1) view_->setSpan(v, k, 1, 1);
            k += std::max(span, 1);
        }
        applyRowSpans(r);
    }
    if (t.mergeCol(c)) {
        // 上下相连的同样文字（改之前的合并只可能在这一段里）
        int a = r, b = r;
        // The run above is found by comparing with the text at r - 1, not with the changed cell,
        // whose old text is gone. For rows X X, the changed cell, Y Y, a ends on the first X and b
        // on the last Y, so merges that the edit broke or joined are both inside.
        if (a > fixed) {
            a = r - 1;
            while (a > fixed && t.text(a - 1, c) == t.text(r - 1, c)) --a;
        }
        if (b < t.rows() - 1) {
            b = r + 1;
            while (b < t.rows() - 1 && t.text(b + 1, c) == t.text(r + 1, c)) ++b;
        }
        for (int k = a; k <= b;) {
            const int span = view_->rowSpan(k - fixed, c);
            // Old vertical spans are removed over the whole run before applyColSpans sets the new
            // ones, so none that is out of date remains.
            if (span > 1 && view_->columnSpan(k - fixed, c) == 1) view_->setSpan(k - fixed, c, 1, 1);
            k += std::max(span, 1);
        }
        applyColSpans(c, a, b);
    }
}

void FlexGrid::emitTyped(int keyCode, int shift, int keyAscii, const QString& text)
{
    // Enter carries a control character, so its text is stored as empty. The optional still holds
    // a value, which tells a key without text from no key at all.
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
    typed_ = printable ? text : QString();
    const QPointer<FlexGrid> self(this);   // 处理按键时窗口可能关掉
    emit keyDown(keyCode, shift);
    // keyDown always goes first; keyPress follows only for a key that has a character code.
    if (self && keyAscii) emit keyPress(keyAscii);
    if (self) typed_.reset();
}

void FlexGrid::trackMouse(QObject* watched, const QPoint& pos)
{
    if (watched == header_->viewport()) {
        mouseRow_ = header_->lineAt(pos.y());
        // Right of the last section logicalIndexAt gives -1, which is turned into column 0.
        mouseCol_ = std::max(header_->logicalIndexAt(pos.x()), 0);
        return;
    }
    const int r = view_->rowAt(pos.y()), c = view_->columnAt(pos.x());
    // Empty space below or to the right gives rows() or cols(), one past the last index, so
    // validRow and validCol reject it.
    mouseRow_ = r < 0 ? rows() : model_->gridRow(r);
    mouseCol_ = c < 0 ? cols() : c;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            emitTyped(vbKeyCode(k), vbShiftState(k), vbKeyAscii(k), k->text());
        } else if (event->type() == QEvent::InputMethod) {
            // 输入法送来的字：当作一次带这些字的按键，视图自己不用它
            const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
            // While the user is still composing there is no committed text yet, and the view may
            // handle the event itself.
            if (commit.isEmpty()) return false;
            emitTyped(kKeyImeText, 0, 0, commit);
            return true;
        } else if (event->type() == QEvent::FontChange) {
            applyRowHeight();
            // setFont measures the characters anew and zeroes the columns. The flag then has the
            // data rows measured again, at once or when redraw comes back on.
            figures_.setFont(view_->font());
            figuresStale_ = true;
            if (model_->redraw()) applyColumns();
        }
        return false;
    }
    if (watched != view_->viewport() && watched != header_->viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = true;
        resized_ = false;
        // The filter runs before the view handles the press, so the position, keys and pressRow_
        // are set by the time the view moves its current cell and readSelection runs.
        trackMouse(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
        pressKeys_ = static_cast<QMouseEvent*>(event)->modifiers();
        pressRow_.reset();
        if (watched == view_->viewport() && validRow(mouseRow_) && validCol(mouseCol_)) pressRow_ = mouseRow_;
        break;
    case QEvent::MouseMove:
        trackMouse(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        // The second press of a double click arrives as MouseButtonDblClick and does not set
        // pressed_, so its release ends here and clicked is sent once.
        if (!pressed_ || resized_) break;
        pressed_ = false;
        // 点固定行选中整列，点固定列选中整行（表格控件的缺省选择方式）
        if (watched == header_->viewport() && validCol(mouseCol_) && rows() > fixedRows()) {
            // The active end goes to the last row and row_ stays on the first data row.
            row_ = fixedRows();
            rowSel_ = rows() - 1;
            col_ = colSel_ = mouseCol_;
            syncSelection();
        } else if (watched == view_->viewport() && mouseCol_ < fixedCols() && validRow(mouseRow_)) {
            row_ = rowSel_ = mouseRow_;
            // The selection starts after the fixed columns, or at column 0 when every column is
            // fixed.
            col_ = fixedCols() < cols() ? fixedCols() : 0;
            colSel_ = cols() - 1;
            syncSelection();
        }
        // Sent after the selection is in place, so handlers read the new row and column.
        emit clicked();
        break;
    case QEvent::MouseButtonDblClick:
        trackMouse(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
        emit doubleClicked();
        break;
    default: break;
    }
    return false;
}

} // namespace platform
