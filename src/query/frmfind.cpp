/*
 * Runs the query window: it creates the pages, keeps the default button and grid sizes up to date,
 * and arbitrates between a running fill and requests to close or drill. While run_ is set,
 * closeEvent() and drill() only ask the fill to stop and note what was wanted; end_fill() then
 * posts the noted action to the event loop.
 */
#include "query/frmfind.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/tabs.h"
#include "platform/window/twips.h"
#include "query/find_tabs.h"
#include "query/query_tab.h"
#include "reportframe/report_fill.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>

namespace query {

using platform::addControl;

frmfind::frmfind(QWidget* parent) : ChildWindow(QStringLiteral("frmfind"), parent)
{
    openMaximized = true;
    setWindowTitle(QStringLiteral("查询"));
    resize(platform::twipsToPixels(11880), platform::twipsToPixels(8595));
    lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 3000, 450);
    lbmain->setText(QStringLiteral("查 询"));
    lbmain->setFont(platform::titleFont(lbmain->font(), QStringLiteral("楷体_GB2312")));
    platform::placeAt(txtdqgh, 9800, 150, 1900, 300);
    txtdqgh->show();
    SSTab1 = addControl<QTabWidget>(this, "SSTab1", 0, 585, 11895, 6765);
    // 载入：各页建好控件；再按页的次序排表头、重设过滤框
    for (int i = 0; i < kTabCount; ++i) {
        QWidget* page = platform::addTabPage(SSTab1, tab_caption(i));
        // Null results are stored too, so an index in tabs_ equals the page number; loops over
        // tabs_ must therefore test for null.
        tabs_.push_back(make_tab(i, this));
        if (tabs_.back()) tabs_.back()->create(page);
    }
    for (auto& t : tabs_) {
        if (!t) continue;
        t->grid_init();
        t->reset();
    }
    // Connected after the pages are added, so adding them does not reach tab_changed(); the first
    // page is therefore handled by the direct call below.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { tab_changed(i); });
    tab_changed(0);
}

frmfind::~frmfind() = default;

Tab* frmfind::tab(int index) const
{
    return index >= 0 && index < int(tabs_.size()) ? tabs_[size_t(index)].get() : nullptr;
}

void frmfind::tab_changed(int index)
{
    for (auto& t : tabs_)
        if (t && t->cmdfind) t->cmdfind->setDefault(false);
    if (Tab* t = tab(index); t && t->cmdfind) t->cmdfind->setDefault(true);
}

QList<QWidget*> frmfind::fill_locks() const
{
    QList<QWidget*> locks{SSTab1->tabBar()};
    for (const auto& t : tabs_)
        if (t && t->page)
            for (QAbstractButton* b : t->page->findChildren<QAbstractButton*>()) locks << b;
    return locks;
}

void frmfind::end_fill()
{
    // A requested close wins over a waiting drill, which is discarded.
    if (closePending_) {
        closePending_ = false;
        pending_ = nullptr;
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // The exchange empties pending_ before the drill runs, so that drill can store a new request
    // of its own. The zero timer lets the caller of end_fill() return first.
    if (pending_) QTimer::singleShot(0, this, [this, next = std::exchange(pending_, nullptr)] { next(); });
}

void frmfind::drill(int tabIndex, const QStringList& boxes, const QStringList& values)
{
    if (run_) {
        // 正在填表：先叫停，填表结束后再做
        run_->stop();
        // The arguments are captured by copy because the call outlives this one. A second drill
        // during the same fill replaces the first.
        pending_ = [this, tabIndex, boxes, values] { drill(tabIndex, boxes, values); };
        return;
    }
    Tab* t = tab(tabIndex);
    if (!t) return;
    // Boxes are written in the order given, which matters where one resets another: on a ledger
    // page, switching the partner option clears the name box, so the option must come before the
    // name. A missing value counts as empty text, and unknown names are skipped.
    for (int i = 0; i < boxes.size(); ++i) {
        QWidget* box = t->page->findChild<QWidget*>(boxes[i]);
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(values.value(i));
        else if (auto* c = qobject_cast<QComboBox*>(box)) c->setCurrentText(values.value(i));
        else if (auto* k = qobject_cast<QAbstractButton*>(box); k && k->isCheckable()) k->setChecked(values.value(i) == QLatin1String("1"));
    }
    SSTab1->setTabVisible(tabIndex, true);
    SSTab1->setCurrentIndex(tabIndex);
    if (t->cmdfind) t->find();
}

void frmfind::closeEvent(QCloseEvent* e)
{
    if (run_) {
        run_->stop();
        closePending_ = true;
        e->ignore();
        return;
    }
    ChildWindow::closeEvent(e);
}

void frmfind::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    layout_grids();
}

// 选项卡随窗口；各页的表格（左边不动）伸到选项卡右边少 75 缇、下边少 45 缇
void frmfind::layout_grids()
{
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    platform::placeAt(SSTab1, 0, 585, std::max(0, w - 150), std::abs(h - 585 - 500));
    // Grids on hidden pages are sized from the current page as well, so they already fit when
    // their page is selected.
    const QWidget* page = SSTab1->currentWidget();
    if (!page) return;
    const int pw = platform::pixelsToTwips(page->width()), ph = platform::pixelsToTwips(page->height());
    for (auto& t : tabs_) {
        if (!t || !t->msf) continue;
        const int left = platform::pixelsToTwips(t->msf->x()), top = platform::pixelsToTwips(t->msf->y());
        platform::placeAt(t->msf, left, top, std::max(0, pw - left - 75), std::abs(ph - top - 45));
    }
}

void frmfind::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // Delayed to the event loop, on the first show only, so that the sizes are measured after the
    // pending show and layout work.
    QTimer::singleShot(0, this, [this] { layout_grids(); });
}

} // namespace query
