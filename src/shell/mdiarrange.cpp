#include "shell/mdiarrange.h"
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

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
            w->setGeometry(0, i * h, r.width(), i == n - 1 ? r.height() - i * h : h);
        } else {
            const int wd = r.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? r.width() - i * wd : wd, r.height());
        }
    }
}

} // namespace

void tile_horizontal(QMdiArea* area) { tile(area, true); }

void tile_vertical(QMdiArea* area) { tile(area, false); }

void arrange_icons(QMdiArea* area)
{
    const QRect r = area->viewport()->rect();
    int x = 0, y = r.height();
    for (QMdiSubWindow* w : windows(area, true)) {
        const QSize s = w->size();
        if (x > 0 && x + s.width() > r.width()) {
            x = 0;
            y -= s.height();
        }
        w->move(x, y - s.height());
        x += s.width();
    }
}
