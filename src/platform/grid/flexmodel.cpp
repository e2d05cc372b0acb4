/*
 * Wraps the grid table as a Qt model and turns each change to it into the matching signal. Setters
 * change the table first and then report a cell, a row range or a new shape, while row insertion
 * and removal wrap the change in Qt's begin and end calls. The view is told the published counts,
 * not the table's own, and publish copies them over only at moments when Qt expects the shape to
 * change. With redraw off, changes just set dirty flags, which setRedraw(true) settles in one go.
 */
#include "platform/grid/flexmodel.h"
#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

Qt::Alignment alignmentOf(int code, const QString& text)
{
    switch (code) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

} // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    publish();
}

// Outside the constructor this must run between a begin and end pair, because rowCount and
// columnCount answer from these copies.
void FlexGridModel::publish()
{
    shownRows_ = t_.rows();
    shownCols_ = t_.cols();
    shownFixed_ = t_.fixedRows();
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // 10 shown rows with 2 fixed give 8 model rows. A valid parent is a cell, and cells have no
    // children.
    return parent.isValid() ? 0 : std::max(0, shownRows_ - shownFixed_);
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCols_;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int r = gridRow(index.row()), c = index.column();
    switch (role) {
    case Qt::DisplayRole: return t_.text(r, c);
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(t_.colAlignment(c), t_.text(r, c)));
    case Qt::BackgroundRole: {
        QColor back = t_.cellBackColor(r, c);
        if (back.isValid()) return back;
        // Cells in fixed columns fall back to the button colour, but a colour set on the cell
        // itself wins.
        if (c < t_.fixedCols()) return QGuiApplication::palette().button().color();
        return {};
    }
    case Qt::ForegroundRole: {
        QColor fore = t_.cellForeColor(r, c);
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    default: return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    QStringList lines;
    for (int r = 0; r < shownFixed_; ++r) lines << t_.text(r, section);
    return lines.join('\n');
}

void FlexGridModel::setRedraw(bool on)
{
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) return;
    // A reset makes the view read everything again, so pending data changes need no signal of
    // their own.
    if (shapeDirty_) {
        beginResetModel();
        publish();
        endResetModel();
    } else if (dataDirty_) {
        if (shownCols_ > 0) {
            if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, shownCols_ - 1));
            emit headerDataChanged(Qt::Horizontal, 0, shownCols_ - 1);
        }
    }
    if (shapeDirty_ || dataDirty_) emit mergesChanged();
    shapeDirty_ = dataDirty_ = false;
}

void FlexGridModel::cellChanged(int r, int c)
{
    if (!redraw_) {
        dataDirty_ = true;
        return;
    }
    // Fixed rows live in the header, so they need the header signal. With 2 fixed rows, grid row 5
    // is reported as model row 3.
    if (r < shownFixed_) emit headerDataChanged(Qt::Horizontal, c, c);
    else emit dataChanged(index(r - shownFixed_, c), index(r - shownFixed_, c));
    if (t_.mergeCells() && r >= shownFixed_) emit cellMergeChanged(r, c);
}

void FlexGridModel::rangeChanged(int r1, int r2)
{
    if (!redraw_) {
        dataDirty_ = true;
        return;
    }
    if (shownCols_ == 0) return;
    if (r1 < shownFixed_) emit headerDataChanged(Qt::Horizontal, 0, shownCols_ - 1);
    // Clips the range to the data rows and shifts it to model rows. With 10 rows and 2 fixed, 0..9
    // becomes 0..7, while 0..1 becomes 0..-1 and sends no dataChanged.
    r1 = std::max(r1, shownFixed_) - shownFixed_;
    r2 = std::min(r2, shownRows_ - 1) - shownFixed_;
    if (r1 <= r2) emit dataChanged(index(r1, 0), index(r2, shownCols_ - 1));
    if (t_.mergeCells()) emit mergesChanged();
}

// Callers have already changed the table, yet the view still sees the old counts until publish
// runs inside the reset.
void FlexGridModel::resetShape()
{
    if (!redraw_) {
        shapeDirty_ = true;
        return;
    }
    beginResetModel();
    publish();
    endResetModel();
    emit mergesChanged();
}

void FlexGridModel::setText(int r, int c, const QString& s)
{
    t_.setText(r, c, s);
    // The bounds are tested again here so that a call outside the table sends no signal.
    if (r >= 0 && r < t_.rows() && c >= 0 && c < t_.cols()) cellChanged(r, c);
}

void FlexGridModel::setValue(int r, int c, const QString& shown, qint64 raw)
{
    t_.setValue(r, c, shown, raw);
    if (r >= 0 && r < t_.rows() && c >= 0 && c < t_.cols()) cellChanged(r, c);
}

// 模板而不是 std::function：报表每加一行都走这里，std::function 装不下这些引用时每行要分配一次
template <class Insert>
void FlexGridModel::insertRow(int index, const Insert& insert)
{
    // A row put among the fixed rows pushes a fixed row down into the data area, which a plain row
    // insertion cannot describe, so the model resets.
    if (!redraw_ || index < t_.fixedRows()) {
        insert();
        resetShape();
        return;
    }
    // Qt needs the begin call before the data changes and the new count in place before the end
    // call.
    beginInsertRows(QModelIndex(), index - shownFixed_, index - shownFixed_);
    insert();
    publish();
    endInsertRows();
    if (t_.mergeCells()) emit mergesChanged();
}

void FlexGridModel::addItem(const QString& tabbed, int index)
{
    // Settled here, not only in the table, because insertRow derives the model row from the index
    // before the table sees it.
    if (index < 0 || index > t_.rows()) index = t_.rows();
    insertRow(index, [&] { t_.addItem(tabbed, index); });
}

void FlexGridModel::appendRow(QStringView text, std::span<const int> ends,
                              std::span<const std::pair<int, qint64>> values)
{
    insertRow(t_.rows(), [&] { t_.appendRow(text, ends, values); });
}

void FlexGridModel::removeItem(int index)
{
    if (index < 0 || index >= t_.rows()) return;
    if (!redraw_ || index < t_.fixedRows()) {
        t_.removeItem(index);
        resetShape();
        return;
    }
    beginRemoveRows(QModelIndex(), index - shownFixed_, index - shownFixed_);
    t_.removeItem(index);
    publish();
    endRemoveRows();
    if (t_.mergeCells()) emit mergesChanged();
}

void FlexGridModel::setRows(int n)
{
    n = std::max(n, 0);
    const int old = t_.rows();
    if (n == old) return;
    // Fewer rows than the fixed count also shrinks the fixed part, so the header changes and a
    // reset is needed.
    if (!redraw_ || n < t_.fixedRows()) {
        t_.setRows(n);
        resetShape();
        return;
    }
    // With 1 fixed row, going from 5 to 8 rows inserts model rows 4..6, and going back removes the
    // same 4..6.
    if (n > old) beginInsertRows(QModelIndex(), old - shownFixed_, n - 1 - shownFixed_);
    else beginRemoveRows(QModelIndex(), n - shownFixed_, old - 1 - shownFixed_);
    t_.setRows(n);
    publish();
    if (n > old) endInsertRows();
    else endRemoveRows();
    if (t_.mergeCells()) emit mergesChanged();
}

void FlexGridModel::setCols(int n)
{
    if (std::max(n, 0) == t_.cols()) return;
    t_.setCols(n);
    resetShape();
}

void FlexGridModel::setFixedRows(int n)
{
    if (std::max(n, 0) == t_.fixedRows()) return;
    t_.setFixedRows(n);
    resetShape();
}

void FlexGridModel::setFixedCols(int n)
{
    if (std::max(n, 0) == t_.fixedCols()) return;
    t_.setFixedCols(n);
    // The table adds columns when n exceeds its column count, which changes the shape; otherwise a
    // refresh of the cells is enough.
    if (t_.cols() != shownCols_) resetShape();
    else rangeChanged(0, t_.rows() - 1);
}

void FlexGridModel::clear()
{
    t_.clear();
    rangeChanged(0, t_.rows() - 1);
}

void FlexGridModel::setColAlignment(int c, int code)
{
    t_.setColAlignment(c, code);
    rangeChanged(0, t_.rows() - 1);
}

void FlexGridModel::setCellBackColor(int r, int c, const QColor& color)
{
    t_.setCellBackColor(r, c, color);
    if (r >= 0 && r < t_.rows() && c >= 0 && c < t_.cols()) cellChanged(r, c);
}

void FlexGridModel::setCellForeColor(int r, int c, const QColor& color)
{
    t_.setCellForeColor(r, c, color);
    if (r >= 0 && r < t_.rows() && c >= 0 && c < t_.cols()) cellChanged(r, c);
}

void FlexGridModel::setMergeCells(bool on)
{
    t_.setMergeCells(on);
    rangeChanged(0, t_.rows() - 1);
    // rangeChanged reports merges only while merging is on, so switching it off depends on this
    // signal.
    emit mergesChanged();
}

void FlexGridModel::setMergeRow(int r, bool on)
{
    t_.setMergeRow(r, on);
    rangeChanged(r, r);
}

void FlexGridModel::setMergeCol(int c, bool on)
{
    t_.setMergeCol(c, on);
    rangeChanged(0, t_.rows() - 1);
}

void FlexGridModel::sort(int row1, int row2, int col1, int col2, int code)
{
    t_.sort(row1, row2, col1, col2, code);
    // The table's sort accepts its rows in either order, but rangeChanged needs the smaller one
    // first.
    rangeChanged(std::min(row1, row2), std::max(row1, row2));
}

void FlexGridModel::sortWith(int row1, int row2, const std::function<bool(int, int)>& less)
{
    t_.sortWith(row1, row2, less);
    rangeChanged(std::min(row1, row2), std::max(row1, row2));
}

} // namespace platform
