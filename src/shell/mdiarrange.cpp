/*
 * Arranges the subwindows of an MDI area by computing their geometry from the viewport. A shared
 * filter splits the visible windows into minimized ones, which only arrange_icons moves, and the
 * others, which cascading and tiling handle.
 */
#include "shell/mdiarrange.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace {

// The list runs from the bottom window to the topmost, so raising the windows in this order keeps
// their stacking.
QList<QMdiSubWindow*> windows(QMdiArea* area, bool minimized)
{
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder))
        if (!w->isHidden() && w->isMinimized() == minimized) out << w;
    return out;
}

void tile(QMdiArea* area, bool stacked)
{
    const QList<QMdiSubWindow*> list = windows(area, false);
    if (list.isEmpty()) return;
    const QRect r = area->viewport()->rect();
    const int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = list[i];
        if (w->isMaximized()) w->showNormal();
        if (stacked) {
            const int h = r.height() / n;
            // The last strip takes what the division leaves over: a height of 100 for three
            // windows gives 33, 33 and 34.
            w->setGeometry(0, i * h, r.width(), i == n - 1 ? r.height() - i * h : h);
        } else {
            const int wd = r.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? r.width() - i * wd : wd, r.height());
        }
    }
}

} // namespace

void cascade(QMdiArea* area)
{
    const QList<QMdiSubWindow*> list = windows(area, false);
    if (list.isEmpty()) return;
    QStyleOptionTitleBar option;
    option.initFrom(list.first());
    // At least 1, since a zero step would put every window at the same point.
    const int step = std::max(1, list.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, list.first()));
    const QSize room = area->viewport()->size();
    int offset = 0;
    for (QMdiSubWindow* w : list) {
        if (w->isMaximized()) w->showNormal();
        const QSize size = w->size().boundedTo(room);
        // 放不下时从左上角重新开始
        if (offset + size.width() > room.width() || offset + size.height() > room.height()) offset = 0;
        w->setGeometry(QRect(QPoint(offset, offset), size));
        w->raise();
        offset += step;
    }
}

void tile_horizontal(QMdiArea* area) { tile(area, true); }

void tile_vertical(QMdiArea* area) { tile(area, false); }

void arrange_icons(QMdiArea* area)
{
    const QRect r = area->viewport()->rect();
    int x = 0, y = r.height();
    for (QMdiSubWindow* w : windows(area, true)) {
        const QSize s = w->size();
        // The test for x > 0 lets an icon wider than the viewport stay in an empty row instead of
        // leaving that row blank.
        if (x > 0 && x + s.width() > r.width()) {
            x = 0;
            y -= s.height();
        }
        w->move(x, y - s.height());
        x += s.width();
    }
}
