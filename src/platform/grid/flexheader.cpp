/*
 * Paints the grid's fixed rows inside a horizontal header, stacked as lines of lineHeight_ pixels.
 * The model gives the number of lines, and its table gives text, colours, alignment and merged
 * ranges. sizeHint turns the line count into a height, and lineAt maps a y position back to a
 * line. Painting goes column by column, so a block that spans columns is drawn once per column,
 * each time cut to that column's slice.
 */
#include "platform/grid/flexheader.h"
#include "platform/grid/flexmodel.h"
#include <QPainter>

namespace platform {

FlexHeader::FlexHeader(FlexGridModel* model, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), model_(model)
{
    setModel(model);
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(0);
}

void FlexHeader::setLineHeight(int px)
{
    lineHeight_ = px;
    updateGeometry();
}

int FlexHeader::lineAt(int y) const
{
    const int n = model_->shownFixedRows();
    if (n <= 0) return 0;
    // At 18 pixels and 2 lines, y = 20 gives 1 and y = 50 is held at 1; the inner max keeps a zero
    // height from dividing.
    return std::clamp(y / std::max(1, lineHeight_), 0, n - 1);
}

QSize FlexHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(model_->shownFixedRows() * lineHeight_);
    return s;
}

void FlexHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const GridTable& t = model_->table();
    const int lines = model_->shownFixedRows();
    const QPalette& pal = palette();
    auto left = [&](int c) { return sectionViewportPosition(c); };
    auto right = [&](int c) { return sectionViewportPosition(c) + sectionSize(c); };
    for (int r = 0; r < lines;) {
        const CellRange m = t.mergedRange(r, logicalIndex);
        const int top = m.row1 * lineHeight_;
        // The last line runs to the section's bottom edge, so spare pixels below it are filled
        // too.
        const int bottom = m.row2 == lines - 1 ? rect.bottom() + 1 : (m.row2 + 1) * lineHeight_;
        const QRect block(QPoint(left(m.col1), top), QPoint(right(m.col2) - 1, bottom - 1));
        const QRect slice(rect.left(), top, rect.width(), bottom - top);

        painter->save();
        // Text is laid out over the whole block; clipping leaves this column's part, and
        // neighbouring slices join up.
        painter->setClipRect(slice);
        const QColor back = t.cellBackColor(r, logicalIndex);
        painter->fillRect(slice, back.isValid() ? back : pal.button().color());
        painter->setPen(pal.mid().color());
        painter->drawLine(block.topRight(), block.bottomRight());
        painter->drawLine(block.bottomLeft(), block.bottomRight());
        const QColor fore = t.cellForeColor(r, logicalIndex);
        painter->setPen(fore.isValid() ? fore : pal.buttonText().color());
        Qt::Alignment a = Qt::AlignVCenter;
        const int code = t.colAlignment(logicalIndex);
        if (!m.single() || (code >= flexAlignCenterTop && code <= flexAlignCenterBottom)) a |= Qt::AlignHCenter;
        else if (code >= flexAlignRightTop && code <= flexAlignRightBottom) a |= Qt::AlignRight;
        else a |= Qt::AlignLeft;
        painter->drawText(block.adjusted(3, 0, -3, 0), int(a), t.text(r, logicalIndex));
        painter->restore();
        r = m.row2 + 1;
    }
}

} // namespace platform
