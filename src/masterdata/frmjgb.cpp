/*
 * Looks up goods by the filter boxes and lists their purchase prices and sale prices in two grids
 * on separate tabs. A query first counts the matching goods, then runs the same condition once for
 * each grid, so both tabs cover the same selection. The count also drives the progress display.
 * The finding_ flag spans the whole query, prompts included, and keeps a second one from starting
 * inside it.
 */
#include "masterdata/frmjgb.h"
#include "data/db.h"
#include "dialogs/proc_loader.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/tabs.h"
#include "print/frmprn.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

using namespace masterdata;
using platform::addControl;

namespace {

constexpr int kTabLeft = 120, kTabTop = 1500;

// Three name and price pairs side by side: names fall in columns 0, 2 and 4, prices in 1, 3 and 5.
// The widths add up to 3 * 3500 = 10500 twips, which fits the 11480 wide grid.
QList<GridColumn> priceColumns(const char* partner)
{
    return {{partner, 2500}, {"价格", 1000}, {partner, 2500}, {"价格", 1000}, {partner, 2500}, {"价格", 1000}};
}

} // namespace

frmjgb::frmjgb(QWidget* parent) : ChildWindow(QStringLiteral("frmjgb"), parent)
{
    // Set before the window is first shown; the maximising seen in this class is done by
    // showEvent.
    openMaximized = true;
    buildControls();
    init_msfjh();
    init_msfpf();
    init_cxtj();
}

void frmjgb::buildControls()
{
    setWindowTitle(QStringLiteral("商品进/销价格表"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run here, before the tab control and the grids exist.
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(8000));
    set_back_color(this, kProductRowColor);
    lbmain = title_label(this, QStringLiteral("商品进/销价格表"), 180, 90, 4000);
    style_staff_label(txtdqgh, 10200, 90);
    txtdqgh->show();

    filterBoxes = build_goods_filter_boxes(this, 180, 660, this, QStringLiteral("价格表"));
    chkbjd = addControl<QCheckBox>(this, "chkbjd", 3700, 1065, 2400, 270);
    chkbjd->setText(QStringLiteral("查询结果显示在表格末尾"));
    cmdfind = addControl<QPushButton>(this, "cmdfind", 6300, 1020, 1100, 375);
    cmdfind->setText(QStringLiteral("&F查 询"));
    cmdprn = addControl<QPushButton>(this, "cmdprn", 7500, 1020, 2000, 375);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));

    SSTab1 = addControl<QTabWidget>(this, "SSTab1", kTabLeft, kTabTop, 11600, 6300);
    // The purchase page is added first and so has index 0, which cmdprn_Click relies on.
    msfjh = addControl<platform::FlexGrid>(platform::addTabPage(SSTab1, QStringLiteral("进货价")), "msfjh", 60, 60,
                                           11480, 5895);
    msfpf = addControl<platform::FlexGrid>(platform::addTabPage(SSTab1, QStringLiteral("销售价")), "msfpf", 60, 60,
                                           11480, 5895);

    connect(cmdfind, &QPushButton::clicked, this, [this] { cmdfind_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    // 查询是缺省按钮：各框里按回车就查（下拉框的输入提示自己的回车处理之前）
    for (QWidget* w : std::initializer_list<QWidget*>{filterBoxes.txtspmc, filterBoxes.txttxm, filterBoxes.txtspbh,
                                                      filterBoxes.cmblb->lineEdit()})
        w->installEventFilter(this);
}

void frmjgb::init_cxtj() { filterBoxes.reset(); }

void frmjgb::init_msfjh()
{
    init_grid(msfjh, priceColumns("供应商名称"));
    // The odd columns are the prices of the three pairs, aligned right so that the figures line
    // up.
    for (int c : {1, 3, 5}) msfjh->setColAlignment(c, platform::flexAlignRightTop);
}

void frmjgb::init_msfpf()
{
    init_grid(msfpf, priceColumns("客户名称"));
    for (int c : {1, 3, 5}) msfpf->setColAlignment(c, platform::flexAlignRightTop);
}

void frmjgb::cmdfind_Click()
{
    // Prompts and the progress display can let further clicks through while a query is under way;
    // such a click is dropped here.
    if (finding_) return;
    finding_ = true;
    // Without the tick both grids are laid out afresh. With it they are left alone, and because
    // load_prices only appends, the new rows follow the earlier ones.
    if (!chkbjd->isChecked()) {
        init_msfjh();
        init_msfpf();
    }
    // An empty optional means there is no condition to search with, and the query then ends
    // without counting or loading anything.
    const std::optional<dialogs::PickQuery> where = price_goods_where(filterBoxes.filter());
    int goods = 0;
    // 沙漏只在读的时候：提示显示之前已恢复
    if (where && dao::guarded(dao::Reads, [&] {
            platform::WaitCursor wait;
            const dialogs::PickQuery q = price_goods_count_query(*where);
            goods = openMain().scalar(q.sql, q.params).toInt();
        })) {
        // Reached only when the count was read successfully, so a database error is not reported
        // as nothing found.
        if (goods == 0) {
            ui::msgbox(QStringLiteral("找不到记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        } else {
            // Both calls get the same condition and the same count; only the kind of price
            // differs.
            load_prices(msfjh, purchase_prices(), *where, goods);
            load_prices(msfpf, sale_prices(), *where, goods);
            for (platform::FlexGrid* g : {msfjh, msfpf}) {
                g->setFocus();
                // A grid with fewer than two rows has only its heading, so there is no row 1 to
                // select.
                if (g->rows() < 2) continue;
                g->setRow(1);
                g->setCol(0);
                // Stretches the selection from column 0 to the last column, so the first data row
                // is marked as a whole.
                g->setColSel(g->cols() - 1);
            }
        }
    }
    finding_ = false;
}

// Appends the prices of one kind to the grid. list_prices calls back twice over: once to report
// progress by item number, with the answer of run.step handed back to it, and once with each
// finished line.
void frmjgb::load_prices(platform::FlexGrid* grid, const PriceKind& kind, const dialogs::PickQuery& where, int goods)
{
    const dialogs::PickQuery q = price_list_query(kind, where);
    const QColor productColor = platform::vbColor(kProductRowColor);
    grid->setRedraw(false);
    {
        // The inner block ends the progress run before the grid starts painting again.
        dialogs::ProcRun run(true);
        run.start(goods);
        dao::guarded(dao::Reads, [&] {
            platform::WaitCursor wait;
            list_prices(kind, q, [&](int i) { return run.step(i); },
                        [&](const QString& line, bool productRow) {
                            grid->addItem(line);
                            if (!productRow) return;
                            // addItem puts the line at the end, so the row just added is the last
                            // one. With a heading and four lines it is row 5 - 1 = 4.
                            const int r = grid->rows() - 1;
                            for (int c = 0; c < grid->cols(); ++c) grid->setCellBackColor(r, c, productColor);
                        });
        });
    }
    grid->setRedraw(true);
}

void frmjgb::cmdprn_Click()
{
    const bool purchase = SSTab1->currentIndex() == 0;
    frmprn f;
    f.get_data(purchase ? msfjh : msfpf, PrnColumns::EveryVisible, QStringLiteral("商品进/销价格表"),
               purchase ? QStringLiteral("采购价") : QStringLiteral("销售价"), QString());
    ui::showModal(&f);
}

bool frmjgb::eventFilter(QObject* watched, QEvent* event)
{
    // The watched object is not examined, so Return starts a query from whichever widget carries
    // this filter. Returning true stops the key there, so the box does not handle it as well.
    if (event->type() == QEvent::KeyPress &&
        platform::vbKeyCode(static_cast<QKeyEvent*>(event)) == platform::vbKeyReturn) {
        cmdfind->click();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmjgb::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    // All sizes are in twips. A window 12000 by 8000 gives a tab control of 12000 - 240 - 150 =
    // 11610 by 8000 - 500 - 1500 = 6000, and grids of 11490 by 5595 inside it. The max calls keep
    // a very small window from producing negative widths.
    const int tabW = std::max(0, w - 2 * kTabLeft - 150);
    const int tabH = std::abs(h - 500 - kTabTop);
    platform::placeAt(SSTab1, kTabLeft, kTabTop, tabW, tabH);
    for (platform::FlexGrid* g : {msfjh, msfpf})
        platform::placeAt(g, 60, 60, std::max(0, tabW - 120), std::max(0, tabH - 405));
}

void frmjgb::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    if (shown_) return;
    // Set before maximising, since that can bring another show event. Later shows leave the size
    // the user has chosen.
    shown_ = true;
    // Applies only when the window sits in an MDI subwindow; otherwise the cast gives null and
    // nothing happens.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
}
