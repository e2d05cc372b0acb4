/*
 * Lists accounts with their opening amounts, lets the amount column be edited through one floating
 * line edit and saves all rows together. Clicks and keys reach msfyhzh_KeyDown, which opens t1
 * over a cell; t1_KeyDown then writes the typed value into that cell and moves on. Unsaved amounts
 * live only in the grid, so saving and printing both read it, and saving first asks an open editor
 * to commit. The enabled state of cmdyhzhchg doubles as the flag for whether cells may be edited.
 */
#include "accounting/frmqcxjyh.h"
#include "accounting/activation.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "accounting/opening_closed.h"
#include "accounting/qcxjyh.h"
#include "common/dateformats.h"
#include "common/gridkeys.h"
#include "dialogs/frmdate.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "print/frmprn.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Column order of the grid, which the titles and widths in msfyhzh_init must follow. yCols comes
// out as 5, the number of columns, so it has to stay last.
enum YhCol { yXh, yBh, yMc, yJe, yOld, yCols };
}

frmqcxjyh::frmqcxjyh(QWidget* parent) : ChildWindow(QStringLiteral("frmqcxjyh"), parent)
{
    openMaximized = true;
    using platform::addControl;
    setWindowTitle(QStringLiteral("期初现金、银行"));
    resize(platform::twipsToPixels(9600), platform::twipsToPixels(8000));
    auto* lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 4000, 450);
    lbmain->setText(QStringLiteral("期初现金、银行"));
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 6000, 90, 3000, 450);
    txtdqgh->show();
    auto* label = new QLabel(QStringLiteral("期初日期："), this);
    platform::placeAt(label, 120, 650, 1100, 300);
    txtsj1 = addControl<QLineEdit>(this, "txtsj1", 1250, 650, 2000, 300);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 3270, 635, 330, 330);
    imgsj1->setText(QStringLiteral("…"));
    // Without focus of its own, the date button leaves the keyboard focus where it was when
    // clicked.
    imgsj1->setFocusPolicy(Qt::NoFocus);
    auto button = [this](const char* name, const QString& text, int left, int width) {
        auto* b = addControl<QPushButton>(this, name, left, 620, width, 375);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    cmdyhzhchg = button("cmdyhzhchg", QStringLiteral("&Y保 存"), 3800, 1200);
    cmdyhzhprn = button("cmdyhzhprn", QStringLiteral("&P打印、导出为文件"), 5060, 2000);
    cmdclose = button("cmdclose", QStringLiteral("&C关 闭"), 7120, 1200);
    msfyhzh = addControl<platform::FlexGrid>(this, "msfyhzh", 120, 1100, 9200, 6400);
    t1 = addControl<QLineEdit>(this, "t1", 0, 0, 1000, 300);
    t1->setFrame(false);
    t1->hide();
    bind_cell_editor(t1, [this](int key) { t1_KeyDown(key); });

    connect(imgsj1, &QToolButton::clicked, this, [this] { frmdate::popup(imgsj1, txtsj1); });
    connect(cmdyhzhchg, &QPushButton::clicked, this, [this] { cmdyhzhchg_Click(); });
    connect(cmdyhzhprn, &QPushButton::clicked, this, [this] { cmdyhzhprn_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { cmdclose_Click(); });
    // A mouse click is passed on as key code 0, which gets through the key filter, so clicking an
    // amount opens its editor just as typing does.
    connect(msfyhzh, &platform::FlexGrid::clicked, this, [this] { msfyhzh_KeyDown(0); });
    connect(msfyhzh, &platform::FlexGrid::keyDown, this, [this](int key, int) { msfyhzh_KeyDown(key); });
    // The editor floats above the grid and belongs to one cell, so an open edit is committed
    // before the cells move away beneath it.
    connect(msfyhzh, &platform::FlexGrid::scrolled, this, [this] {
        if (!t1->isHidden()) t1_KeyDown(0);
    });
    on_activation(this, [this] { closingTest(); });
    txtsj1->setText(long_date_text(QDate::currentDate()));
    // Must run before load_yhzh_qcje, which sets only the row count and writes into the columns
    // created here.
    msfyhzh_init();
    load_yhzh_qcje();
}

void frmqcxjyh::msfyhzh_init()
{
    msfyhzh->clear();
    msfyhzh->setRows(1);
    msfyhzh->setCols(yCols);
    msfyhzh->setFixedRows(1);
    msfyhzh->setFixedCols(0);
    const QStringList titles{"序", "帐户编号", "帐户名称", "期初金额", "存放原期初金额"};
    const int widths[] = {800, 1200, 2800, 1200, 0};
    for (int c = 0; c < yCols; ++c) {
        msfyhzh->setTextMatrix(0, c, titles[c]);
        msfyhzh->setColWidth(c, widths[c]);
        msfyhzh->setColAlignment(c, 0);
    }
}

void frmqcxjyh::load_yhzh_qcje()
{
    const auto rows = load_qcxjyh();
    // Without a result the grid keeps just the title row made by msfyhzh_init.
    if (!rows) return;
    // Row 0 holds the titles, so 3 accounts need 4 rows.
    msfyhzh->setRows(int(rows->size()) + 1);
    int r = 1;
    for (const QcxjyhRow& row : *rows) {
        // Covers columns 0 to 2, which is why the loop stops before yJe (3); the amounts go
        // through set_money_cell instead of being set as text. The sequence number equals the grid
        // row.
        const QString cells[] = {QString::number(r), row.bh, row.mc};
        for (int c = 0; c < yJe; ++c) msfyhzh->setTextMatrix(r, c, cells[c]);
        set_money_cell(*msfyhzh, r, yJe, row.je);
        set_money_cell(*msfyhzh, r, yOld, row.je);
        ++r;
    }
}

void frmqcxjyh::closingTest() { lock_when_closing_started(this, cmdyhzhchg, [this] { readOnly(); }); }

// Disabling the button also ends cell editing, because msfyhzh_KeyDown returns early while it is
// disabled.
void frmqcxjyh::readOnly() { cmdyhzhchg->setEnabled(false); }

void frmqcxjyh::msfyhzh_KeyDown(int keyCode)
{
    using namespace platform;
    // The range tests rely on consecutive key codes: 37 to 40 are the arrows, which only move the
    // selection, and 16 to 18 are Shift, Ctrl and Alt, which would otherwise open the editor when
    // pressed alone. Row 0 is the title row.
    if (msfyhzh->row() < 1 || (keyCode >= vbKeyLeft && keyCode <= vbKeyDown) ||
        (keyCode >= vbKeyShift && keyCode <= vbKeyMenu) || !cmdyhzhchg->isEnabled())
        return;
    if (msfyhzh->col() != yJe) {
        t1->clear();
        t1->hide();
        return;
    }
    // The cell is remembered because the grid's current cell may already be another one by the
    // time t1_KeyDown commits.
    editRow_ = msfyhzh->row();
    editCol_ = msfyhzh->col();
    open_cell_editor(msfyhzh, t1, keyCode);
}

void frmqcxjyh::t1_KeyDown(int keyCode)
{
    using namespace platform;
    // Up, Down and Enter commit, as does 0, the code used by callers in this class; other keys are
    // left to the line edit.
    if (keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != vbKeyReturn && keyCode != 0) return;
    if (t1->isHidden()) return;
    // Starts from the grid's current cell, so a commit with code 0 leaves the selection where a
    // click has put it.
    int toRow = msfyhzh->row();
    const int toCol = msfyhzh->col();
    const auto je = typed_money(*msfyhzh, editRow_, editCol_, t1);
    if (!je) return msfyhzh->setFocus();
    set_money_cell(*msfyhzh, editRow_, editCol_, *je);
    // With 5 accounts rows() is 6: Enter in row 3 goes to row 4 and Up goes to row 2. Enter in row
    // 5 or Up in row 1 finds no neighbour and keeps the grid's current row.
    if ((keyCode == vbKeyDown || keyCode == vbKeyReturn) && editRow_ < msfyhzh->rows() - 1) toRow = editRow_ + 1;
    else if (keyCode == vbKeyUp && editRow_ > 1) toRow = editRow_ - 1;
    t1->hide();
    msfyhzh->setRow(toRow);
    msfyhzh->setCol(toCol);
    msfyhzh->setFocus();
}

void frmqcxjyh::cmdyhzhchg_Click()
{
    // Handles events that are already queued before the cells are read.
    QCoreApplication::processEvents();
    if (!t1->isHidden()) t1_KeyDown(0);
    std::vector<QcxjyhRow> rows;
    for (int r = 1; r < msfyhzh->rows(); ++r)
        rows.push_back({msfyhzh->textMatrix(r, yBh), msfyhzh->textMatrix(r, yMc), msfyhzh->cellMoney(r, yJe)});
    // Anything but a completed save leaves the window open with its amounts; readOnly is handed
    // over so that this path can lock the window in the same way as closingTest.
    if (!opening_saved(save_qcxjyh(rows, parse_date_text(txtsj1->text()), txtdqgh->text()), [this] { readOnly(); })) return;
    ui::msgbox(QStringLiteral("操作成功！"), ui::vbOKOnly, ui::kPromptTitle);
    closeUnasked();
}

void frmqcxjyh::cmdyhzhprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msfyhzh, PrnColumns::EveryVisible, QStringLiteral("现金银行期初金额"), QString(), QString());
    ui::showModal(&f);
}

void frmqcxjyh::cmdclose_Click()
{
    QCoreApplication::processEvents();
    close();
}

void frmqcxjyh::keyPressEvent(QKeyEvent* e)
{
    const int key = platform::vbKeyCode(e);
    // Goes through the button, so the keys and the mouse share cmdclose_Click.
    if (key == platform::vbKeyEscape || key == 120) cmdclose->click();
    else ChildWindow::keyPressEvent(e);
}

void frmqcxjyh::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msfyhzh);
}
