/*
 * Lets the user enter opening balances for the balance sheet accounts in a grid and saves them all
 * at once. Rows are loaded at construction, with the account code and level kept in hidden
 * columns. A floating editor changes one amount at a time, and only on accounts without children.
 * Each time the window is activated it tests whether closing has started; if so cmdchg is
 * disabled, which also stops editing.
 */
#include "accounting/frmqc_zcfz.h"
#include "accounting/activation.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "accounting/opening_closed.h"
#include "accounting/qc_zcfz.h"
#include "common/gridkeys.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "print/frmprn.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// zBh and zCc have width 0. The code is what gets saved with the amount, and the level tells
// whether a row has children.
enum ZcfzCol { zHh, zMc, zBh, zJe, zCc };
}

frmqc_zcfz::frmqc_zcfz(QWidget* parent) : ChildWindow(QStringLiteral("frmqc_zcfz"), parent)
{
    openMaximized = true;
    setWindowTitle(QStringLiteral("期初-资产负债权益"));
    resize(platform::twipsToPixels(9600), platform::twipsToPixels(8000));
    lbmain = platform::addControl<QLabel>(this, "lbmain", 120, 90, 4000, 450);
    lbmain->setText(QStringLiteral("期初-资产负债权益"));
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 6000, 90, 3000, 450);
    txtdqgh->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    txtdqgh->show();
    auto button = [this](const char* name, const QString& text, int left, int width) {
        auto* b = platform::addControl<QPushButton>(this, name, left, 600, width, 375);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    cmdchg = button("cmdchg", QStringLiteral("确 认"), 120, 1200);
    cmdprn = button("cmdprn", QStringLiteral("打印、导出为文件"), 1380, 2000);
    cmdclose = button("cmdclose", QStringLiteral("&C关 闭"), 3440, 1200);
    msf = platform::addControl<platform::FlexGrid>(this, "msf", 120, 1035, 9200, 6400);
    t1 = platform::addControl<QLineEdit>(this, "t1", 0, 0, 1000, 300);
    t1->setFrame(false);
    t1->setStyleSheet(QStringLiteral("background:#e0e0e0;color:blue"));
    t1->hide();
    bind_cell_editor(t1, [this](int key) { t1_KeyDown(key); });

    connect(cmdchg, &QPushButton::clicked, this, [this] { cmdchg_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_KeyDown(0); });
    connect(msf, &platform::FlexGrid::keyDown, this, [this](int key, int) { msf_KeyDown(key); });
    // The editor floats over a cell and does not move with the grid, so scrolling commits and
    // hides it.
    connect(msf, &platform::FlexGrid::scrolled, this, [this] {
        if (!t1->isHidden()) t1_KeyDown(0);
    });
    on_activation(this, [this] { closingTest(); });
    kjkmlb_load();
}

// Fills the grid from the stored accounts. When they cannot be read, only the heading row is left,
// and msf_KeyDown has no row to edit.
void frmqc_zcfz::kjkmlb_load()
{
    msf->clear();
    msf->setRows(1);
    msf->setCols(5);
    msf->setFixedRows(1);
    msf->setFixedCols(0);
    const QStringList titles{"行号", "科目名称", "=科目编号", "期初值", "科目层次"};
    const int widths[] = {800, 4000, 0, 2000, 0};
    for (int c = 0; c < 5; ++c) {
        msf->setTextMatrix(0, c, titles[c]);
        msf->setColWidth(c, widths[c]);
        msf->setColAlignment(c, c == zJe ? 8 : 2);     // 右下、左下
    }
    const auto rows = qc_zcfz_rows();
    if (!rows) return;
    msf->setRows(int(rows->size()) + 1);
    int r = 1;
    for (const QcZcfzRow& row : *rows) {
        msf->setTextMatrix(r, zHh, QString::number(r));
        // Indents the name by six spaces for each level below the first: level 1 gets none, level
        // 3 gets 6 * (3 - 1) = 12.
        msf->setTextMatrix(r, zMc, QString(6 * (row.cc - 1), ' ') + row.mc);
        msf->setTextMatrix(r, zBh, row.bh);
        // An account without a value keeps a blank cell, which is different from one showing zero.
        if (row.je) set_money_cell(*msf, r, zJe, *row.je);
        msf->setTextMatrix(r, zCc, QString::number(row.cc));
        ++r;
    }
}

void frmqc_zcfz::closingTest() { lock_when_closing_started(this, cmdchg, [this] { readOnly(); }); }

// Locks through the button alone: msf_KeyDown tests it before opening the editor, so the grid
// needs no flag of its own.
void frmqc_zcfz::readOnly() { cmdchg->setEnabled(false); }

// Opens the editor on an amount. Arrow keys only move the cursor, and Shift, Ctrl and Alt alone do
// nothing; any other column just hides the editor.
void frmqc_zcfz::msf_KeyDown(int keyCode)
{
    using namespace platform;
    if (msf->row() < 1 || (keyCode >= vbKeyLeft && keyCode <= vbKeyDown) ||
        (keyCode >= vbKeyShift && keyCode <= vbKeyMenu) || !cmdchg->isEnabled())
        return;
    if (msf->col() != zJe) {
        t1->clear();
        t1->hide();
        return;
    }
    const int r = msf->row();
    // Rows are in tree order, so a deeper level right below means children. With levels 1, 2, 2
    // the first row is refused and the other two can be edited; the last row has nothing below it
    // and is accepted.
    if (r + 1 < msf->rows() && msf->textMatrix(r + 1, zCc).toInt() > msf->textMatrix(r, zCc).toInt()) {
        msf->setFocus();        // 有下级的行不能输入
        return;
    }
    editRow_ = r;
    editCol_ = msf->col();
    open_cell_editor(msf, t1, keyCode);
}

// Commits the amount to the cell the editor was opened on, then moves: Down or Return one row
// down, Up one row up. Key 0, from a click or a scroll, leaves the cursor where the grid has it.
void frmqc_zcfz::t1_KeyDown(int keyCode)
{
    using namespace platform;
    if (keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != vbKeyReturn && keyCode != 0) return;
    if (t1->isHidden()) return;
    int toRow = msf->row(), toCol = msf->col();
    const auto je = typed_money(*msf, editRow_, editCol_, t1);
    // Refused text is not stored; the editor stays open for correction.
    if (!je) return msf->setFocus();
    set_money_cell(*msf, editRow_, editCol_, *je);
    // Row 4 goes to row 5, but the last row has no next one and row 1 no previous one, so there
    // the cursor keeps the grid's position.
    if ((keyCode == vbKeyDown || keyCode == vbKeyReturn) && editRow_ < msf->rows() - 1) {
        toRow = editRow_ + 1;
        toCol = editCol_;
    } else if (keyCode == vbKeyUp && editRow_ > 1) {
        toRow = editRow_ - 1;
        toCol = editCol_;
    }
    t1->hide();
    msf->setRow(toRow);
    msf->setCol(toCol);
    msf->setFocus();
}

// Commits the open cell, collects code and amount from every data row, and saves them in one call.
// The window closes only after a successful save.
void frmqc_zcfz::cmdchg_Click()
{
    QCoreApplication::processEvents();
    if (!t1->isHidden()) t1_KeyDown(0);
    std::vector<std::pair<QString, dao::Money>> values;
    // Parent rows and blank rows are passed on too; nothing is filtered here.
    for (int r = 1; r < msf->rows(); ++r) values.emplace_back(msf->textMatrix(r, zBh), msf->cellMoney(r, zJe));
    // Receives readOnly so that the window can be locked from here as well, not only on
    // activation.
    if (!opening_saved(save_qc_zcfz(values), [this] { readOnly(); })) return;
    ui::msgbox(QStringLiteral("期初值设置成功！"), ui::vbOKOnly, ui::kPromptTitle);
    close();
}

void frmqc_zcfz::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, QStringLiteral("期初-资产负债"), QString(), QString());
    ui::showModal(&f);
}

// Escape goes through the close button; while the cell editor has the focus, the key reaches this
// method only if the editor passes it on.
void frmqc_zcfz::keyPressEvent(QKeyEvent* e)
{
    if (platform::vbKeyCode(e) == platform::vbKeyEscape) cmdclose->click();
    else ChildWindow::keyPressEvent(e);
}

void frmqc_zcfz::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}
