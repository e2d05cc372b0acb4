/*
 * Edits opening balances on three similar pages, for customers, suppliers and other partners.
 * buildTab creates the controls of a page and fill loads its rows. A click or key on an amount
 * cell goes through msf_KeyDown, which places one floating editor over the grid, and t_KeyDown
 * writes the typed amount back. Saving and importing first call gridRows, which commits an open
 * editor and reads the grid. The save buttons double as the lock: once readOnly disables them,
 * cells no longer open for editing.
 */
#include "receivables/frmqcysyf.h"
#include "accounting/activation.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "accounting/opening_closed.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "dialogs/frmdate.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/tabs.h"
#include "print/frmprn.h"
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Grid column indexes, in the order of the titles given to buildTab. cJe2 exists only on the third
// page, so code must check lastEditCol before touching it.
enum Col { cXh, cMc, cBh, cJe, cJe2 };
constexpr int kF9 = 120;
}

frmqcysyf::frmqcysyf(QWidget* parent) : ChildWindow(QStringLiteral("frmqcysyf"), parent)
{
    openMaximized = true;
    using platform::addControl;
    setWindowTitle(QStringLiteral("期初应收应付"));
    resize(platform::twipsToPixels(11880), platform::twipsToPixels(8595));
    auto* lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 4000, 450);
    lbmain->setText(QStringLiteral("期初应收应付"));
    lbmain->setFont(platform::titleFont(font()));
    platform::placeAt(txtdqgh, 7000, 150, 3000, 375);
    txtdqgh->show();
    auto* label = addControl<QLabel>(this, "Label36", 90, 675, 900, 300);
    label->setText(QStringLiteral("期初日期："));
    txtsj1 = addControl<QLineEdit>(this, "txtsj1", 990, 660, 1725, 300);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 2790, 660, 345, 300);
    imgsj1->setText(QStringLiteral("…"));
    imgsj1->setFocusPolicy(Qt::NoFocus);
    cmdclose = addControl<QPushButton>(this, "cmdclose", 3375, 660, 915, 330);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    cmdclose->setAutoDefault(false);
    cmdfromgjp = addControl<QPushButton>(this, "cmdfromgjp", 9765, 660, 2085, 330);
    cmdfromgjp->setText(QStringLiteral("接收其它财务软件的应收应付"));
    cmdfromgjp->setAutoDefault(false);
    // Hidden but still connected below, so the import runs as soon as something shows or clicks
    // the button.
    cmdfromgjp->hide();
    SSTab1 = addControl<QTabWidget>(this, "SSTab1", 0, 1035, 11850, 7530);

    buildTab(kh, QStringLiteral("应收款"), "cmdkhchg", "cmdkhprn", "msfkh", "t1",
             {"序", "客户名称", "客户编号", "期初应收款"}, {800, 2800, 1200, 1200}, cJe);
    buildTab(gys, QStringLiteral("应付款"), "cmdgyschg", "cmdgysprn", "msfgys", "t2",
             {"序", "供应商名称", "供应商编号", "期初应付款"}, {800, 2800, 1200, 1200}, cJe);
    buildTab(wldw, QStringLiteral("其它往来单位"), "cmdwldwchg", "cmdwldwprn", "msfwldw", "t3",
             {"序", "其它往来单位名称", "其它往来单位编号", "期初应收款", "期初应付款"}, {800, 2800, 1200, 1200, 1200}, cJe2);
    wldw.t->setAlignment(Qt::AlignRight);
    // Plain copies of the pointers in the Tab structs, so they can be taken only after the three
    // buildTab calls.
    msfkh = kh.msf, msfgys = gys.msf, msfwldw = wldw.msf;
    t1 = kh.t, t2 = gys.t, t3 = wldw.t;
    cmdkhchg = kh.chg, cmdgyschg = gys.chg, cmdwldwchg = wldw.chg;
    cmdkhprn = kh.prn, cmdgysprn = gys.prn, cmdwldwprn = wldw.prn;
    SSTab1->setCurrentIndex(2);

    connect(imgsj1, &QToolButton::clicked, this, [this] {
        // The button itself takes no focus, so the date box is focused explicitly before the
        // calendar opens.
        txtsj1->setFocus();
        frmdate::popup(imgsj1, txtsj1);
    });
    connect(cmdclose, &QPushButton::clicked, this, [this] { cmdclose_Click(); });
    connect(cmdfromgjp, &QPushButton::clicked, this, [this] { cmdfromgjp_Click(); });
    connect(cmdkhchg, &QPushButton::clicked, this, [this] { cmdkhchg_Click(); });
    connect(cmdgyschg, &QPushButton::clicked, this, [this] { cmdgyschg_Click(); });
    connect(cmdwldwchg, &QPushButton::clicked, this, [this] { cmdwldwchg_Click(); });
    connect(cmdkhprn, &QPushButton::clicked, this, [this] { print(kh, QStringLiteral("客户期初应收款")); });
    connect(cmdgysprn, &QPushButton::clicked, this, [this] { print(gys, QStringLiteral("供应商期初应付款")); });
    connect(cmdwldwprn, &QPushButton::clicked, this, [this] { print(wldw, QStringLiteral("其它往来单位期初")); });
    on_activation(this, [this] { closingTest(); });
    // Installed on the application, so events for other windows arrive too; eventFilter has to
    // sort out its own.
    qApp->installEventFilter(this);     // 窗口先看到自己里面的每个按键

    txtsj1->setText(long_date_text(QDate::currentDate()));
    fill(kh, qc_kh_rows());
    fill(gys, qc_gys_rows());
    fill(wldw, qc_wldw_rows());
}

// Fills one Tab with controls and wires them to the shared handlers. The lambdas capture tab by
// reference, so it must be a member that lives as long as the window, never a temporary.
void frmqcysyf::buildTab(Tab& tab, const QString& caption, const char* chg, const char* prn, const char* msf,
                         const char* t, const QStringList& titles, const QList<int>& widths, int lastEditCol)
{
    using platform::addControl;
    QWidget* page = platform::addTabPage(SSTab1, caption);
    auto button = [page](const char* name, const QString& text, int left, int width) {
        auto* b = addControl<QPushButton>(page, name, left, 45, width, 375);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    tab.chg = button(chg, QStringLiteral("保 存"), 90, 915);
    tab.prn = button(prn, QStringLiteral("打印、导出为文件"), 1035, 1770);
    tab.msf = addControl<platform::FlexGrid>(page, msf, 45, 450, 11760, 6675);
    tab.t = addControl<QLineEdit>(page, t, 0, 0, 1000, 300);
    tab.t->setFrame(false);
    tab.t->setStyleSheet(QStringLiteral("background:rgb(224,224,224);color:blue"));
    tab.t->hide();
    tab.lastEditCol = lastEditCol;
    grid_header(tab.msf, titles, widths, QList<int>(titles.size(), 0));
    tab.msf->setFixedCols(1);

    bind_cell_editor(tab.t, [this, &tab](int key) { t_KeyDown(tab, key); });
    connect(tab.msf, &platform::FlexGrid::clicked, this, [this, &tab] { msf_Click(tab); });
    connect(tab.msf, &platform::FlexGrid::keyDown, this, [this, &tab](int key, int) { msf_KeyDown(tab, key); });
    // The editor floats above the grid and does not move with the cells, so scrolling commits the
    // typed amount and closes it. Key code 0 means commit without moving to a neighbouring row.
    connect(tab.msf, &platform::FlexGrid::scrolled, this, [this, &tab] {
        if (!tab.t->isHidden()) t_KeyDown(tab, 0);
    });
}

void frmqcysyf::fill(Tab& tab, const std::vector<QcysyfRow>& rows)
{
    platform::FlexGrid* g = tab.msf;
    // Row 0 is the header, so partner i of the list sits in grid row i + 1. gridRows and the
    // import rely on the same offset.
    g->setRows(int(rows.size()) + 1);
    g->setRedraw(false);
    int r = 1;
    for (const QcysyfRow& row : rows) {
        g->setTextMatrix(r, cXh, QString::number(r));
        g->setTextMatrix(r, cMc, row.mc);
        g->setTextMatrix(r, cBh, row.bh);
        // 载入的金额按数本身的文字显示，改过的按金额格式
        g->setCellMoney(r, cJe, row.je, platform::formatNumber(row.je, QString()));
        // The first two pages have four columns, so column 4 is written only where the page can
        // edit it.
        if (tab.lastEditCol == cJe2) g->setCellMoney(r, cJe2, row.je2, platform::formatNumber(row.je2, QString()));
        ++r;
    }
    g->setRedraw(true);
}

std::vector<QcysyfRow> frmqcysyf::gridRows(Tab& tab)
{
    // Does nothing if the editor is already hidden.
    if (!tab.t->isHidden()) t_KeyDown(tab, 0);      // 打了没提交的数先进格
    std::vector<QcysyfRow> rows;
    const platform::FlexGrid* g = tab.msf;
    for (int r = 1; r < g->rows(); ++r)
        rows.push_back({g->textMatrix(r, cMc), g->textMatrix(r, cBh), g->cellMoney(r, cJe),
                        tab.lastEditCol == cJe2 ? g->cellMoney(r, cJe2) : dao::Money()});
    return rows;
}

// The customers' button stands for all three as the sign that the lock is already in place, which
// works because readOnly disables them together.
void frmqcysyf::closingTest() { lock_when_closing_started(this, kh.chg, [this] { readOnly(); }); }

// Closes the editors without committing, so a half typed amount is dropped. Disabling chg is also
// what makes msf_KeyDown refuse to open an editor afterwards.
void frmqcysyf::readOnly()
{
    for (Tab* tab : {&kh, &gys, &wldw}) {
        tab->chg->setEnabled(false);
        tab->t->hide();
    }
}

void frmqcysyf::msf_Click(Tab& tab)
{
    platform::FlexGrid* g = tab.msf;
    // A click on a data row is treated as key code 0, which passes the key tests in msf_KeyDown
    // and opens the editor.
    if (g->mouseRow() != 0) return msf_KeyDown(tab, 0);
    // 单击表头：这一列起向右各列为键，名称、编号两列按文字，其余按数
    const int c = g->mouseCol();
    if (c < 0 || c >= g->cols() || g->rows() < 2) return;
    // The selection tells the sort what to do: its rows are the range, here all but the header,
    // and its columns from c to the last are the keys. It must therefore be set before sort is
    // called.
    g->setRow(1);
    g->setCol(c);
    g->setRowSel(g->rows() - 1);
    g->setColSel(g->cols() - 1);
    g->sort(c == cMc || c == cBh ? platform::flexSortStringNoCaseAscending : platform::flexSortNumericAscending);
}

void frmqcysyf::msf_KeyDown(Tab& tab, int keyCode)
{
    using namespace platform;
    FlexGrid* g = tab.msf;
    // Arrow keys only move the selection, and Shift, Ctrl and Alt alone should not open an editor.
    // A disabled save button makes the page read-only.
    if (g->row() < 1 || (keyCode >= vbKeyLeft && keyCode <= vbKeyDown) ||
        (keyCode >= vbKeyShift && keyCode <= vbKeyMenu) || !tab.chg->isEnabled())
        return;
    // Editable columns run from 3 to lastEditCol: just column 3 for customers and suppliers, 3 and
    // 4 for other partners.
    if (g->col() < cJe || g->col() > tab.lastEditCol) {
        tab.t->clear();
        tab.t->hide();
        return;
    }
    // Remembered because the grid's current cell may already have moved by the time the amount is
    // committed.
    tab.editRow = g->row();
    tab.editCol = g->col();
    open_cell_editor(g, tab.t, keyCode);
}

// Commits the editor into the cell it was opened on. Up, Down and Return also move the selection,
// key code 0 commits on behalf of a save, an import or a scroll, and other keys are left to the
// editor.
void frmqcysyf::t_KeyDown(Tab& tab, int keyCode)
{
    using namespace platform;
    if (keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != vbKeyReturn && keyCode != 0) return;
    if (tab.t->isHidden()) return;
    FlexGrid* g = tab.msf;
    // The default target is the current cell, not the edited one, so after a commit with code 0
    // the selection stays where the user has put it.
    int toRow = g->row();
    const int toCol = g->col();
    const auto je = typed_money(*g, tab.editRow, tab.editCol, tab.t);
    if (!je) return g->setFocus();          // 超出范围：格不动
    set_money_cell(*g, tab.editRow, tab.editCol, *je);
    // With rows() = 8 the data rows are 1 to 7. Down or Return in row 5 goes to 6, but in row 7
    // the test 7 < 7 fails and the selection stays. Up likewise stops at row 1, so the header is
    // never chosen.
    if ((keyCode == vbKeyDown || keyCode == vbKeyReturn) && tab.editRow < g->rows() - 1) toRow = tab.editRow + 1;
    else if (keyCode == vbKeyUp && tab.editRow > 1) toRow = tab.editRow - 1;
    // Hidden before the row changes: if the move scrolls the grid, the scroll handler sees a
    // closed editor and does not commit again.
    tab.t->hide();
    g->setRow(toRow);
    g->setCol(toCol);
    g->setFocus();
}

// Pending events run first, then gridRows takes the amounts, so what is saved is the grid as it
// stands after them. The two other save handlers follow the same steps.
void frmqcysyf::cmdkhchg_Click()
{
    QCoreApplication::processEvents();
    const auto rows = gridRows(kh);
    platform::WaitCursor wait;
    const QcSaved r = save_qcysk(rows, parse_date_text(txtsj1->text()), txtdqgh->text());
    // Released before saved, which may show a message box that should not appear under a wait
    // cursor.
    wait.release();
    saved(r);
}

void frmqcysyf::cmdgyschg_Click()
{
    QCoreApplication::processEvents();
    const auto rows = gridRows(gys);
    platform::WaitCursor wait;
    const QcSaved r = save_qcyfk(rows, parse_date_text(txtsj1->text()), txtdqgh->text());
    wait.release();
    saved(r);
}

void frmqcysyf::cmdwldwchg_Click()
{
    QCoreApplication::processEvents();
    const auto rows = gridRows(wldw);
    platform::WaitCursor wait;
    // Unlike the other two, this save takes neither the opening date nor the operator number.
    const QcSaved r = save_qcwldw(rows);
    wait.release();
    saved(r);
}

// 保存之后：成功时说；因为已启动结帐被拒（已说过）时只能看
void frmqcysyf::saved(const QcSaved& result)
{
    if (opening_saved(result, [this] { readOnly(); })) ui::msgbox(QStringLiteral("操作成功！"), ui::vbOKOnly, ui::kPromptTitle);
}

void frmqcysyf::print(Tab& tab, const QString& title)
{
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(tab.msf, PrnColumns::EveryVisible, title, QString(), QString());
    ui::showModal(&f);
}

void frmqcysyf::cmdclose_Click()
{
    QCoreApplication::processEvents();
    close();
}

// Works in two phases. Both pages are matched completely before the first imported amount is
// written, so an unreadable file or an overflow on the supplier page cannot leave the customer
// page half filled.
void frmqcysyf::cmdfromgjp_Click()
{
    QCoreApplication::processEvents();
    const QString path = ui::openFileDialog(QStringLiteral("选择往来单位文件 BTYPE.MDB："),
                                            QStringLiteral("往来单位文件(*.mdb)|*.mdb"));
    if (path.isEmpty()) return;
    platform::WaitCursor wait;
    // Also fixes the row order: result i belongs to grid row i + 1, so the grids must not be
    // sorted or refilled until the loop below is done.
    const auto khRows = gridRows(kh), gysRows = gridRows(gys);
    std::vector<std::optional<dao::Money>> khJe, gysJe;
    try {
        const std::vector<BtypeRow> btype = readBtype(path);
        khJe = btype_amounts(btype, khRows, false);
        gysJe = btype_amounts(btype, gysRows, true);
    } catch (const dao::DaoError& e) {
        wait.release();
        dao::showDaoError(e);               // 一格也不改
        return;
    }
    // Partners without a match keep the amount they had. The values go into the grid only; nothing
    // is stored until the user saves each page.
    for (auto [tab, found] : {std::pair{&kh, &khJe}, std::pair{&gys, &gysJe}})
        for (size_t i = 0; i < found->size(); ++i)
            if ((*found)[i]) set_money_cell(*tab->msf, int(i) + 1, cJe, *(*found)[i]);
    wait.release();
    ui::msgbox(QStringLiteral("接收数据操作成功！"), ui::vbOKOnly, ui::kPromptTitle);
}

bool frmqcysyf::eventFilter(QObject* watched, QEvent* event)
{
    // F9 与 Esc：按下时按一次关闭（松开与自动重复的不算）
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        const int key = platform::vbKeyCode(k);
        // Accepts the key only if it was sent to this window or a control inside it, so F9 or Esc
        // in a dialog on top does not close the page behind.
        if ((key == kF9 || key == platform::vbKeyEscape) && w && (w == this || isAncestorOf(w)) && w->window() == window()) {
            // Repeats from a held key are swallowed without clicking, so one press closes at most
            // one window.
            if (!k->isAutoRepeat()) cmdclose->click();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// The tab widget follows the window and the three grids follow the tab widget, including the pages
// not currently shown. Widths are clamped at 0 for very narrow windows.
void frmqcysyf::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    using platform::twipsToPixels;
    const int w = std::max(0, width() - 2 * SSTab1->x() - twipsToPixels(150));
    const int h = std::abs(height() - SSTab1->y() - twipsToPixels(500));
    SSTab1->resize(w, h);
    for (Tab* tab : {&kh, &gys, &wldw})
        tab->msf->resize(std::max(0, w - twipsToPixels(120)), std::max(0, h - twipsToPixels(905)));
}
