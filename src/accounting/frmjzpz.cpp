/*
 * Runs the voucher entry window: a header, a grid of lines and one floating editor that writes its
 * text into the grid when a key, a click or a lost focus commits it. The grid itself holds the
 * data; voucher() reads it back for totals, for the unsaved check and for saving. Accounts come
 * from a modal picker that answers through three hidden labels. A voucher loaded from the database
 * passes through show_voucher, whichever mode it was opened in. The enabled state of cmdok doubles
 * as the flag that the window may be edited.
 */
#include "accounting/frmjzpz.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "accounting/frmkjkmlb.h"
#include "accounting/kjkm_match.h"
#include "common/combo.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yg.h"
#include "data/lookups.h"
#include "dialogs/frmdate.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tag.h"
#include "print/frmprn.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using dao::Money;
using platform::addControl;

namespace {

// The order is relied on: columns up to cDf can be reached by the cursor, cMx is skipped when
// moving, and the two after cDf are hidden data.
enum PzCol { cZy, cZz, cMx, cJf, cDf, cDwlx, cDwbh, cCols };

// Gives the text for the detail column. With no partner type the code argument is already the
// detail account name and is returned as it is. For the three known types the name is looked up by
// code, and for another type the text already in the cell is kept.
QString partner_name(const QString& dwlx, const QString& code, const QString& keep)
{
    if (dwlx.isEmpty()) return code;
    if (dwlx == QStringLiteral("供应商")) return get_gysmc(code);
    if (dwlx == QStringLiteral("客户")) return get_khmc(code);
    if (dwlx == QStringLiteral("往来单位")) return get_wldwmc(code);
    return keep;
}

} // namespace

// Leaves the movement to grid_next_cell with cDf as the last column and then steps over cMx, which
// the picker fills. Return in cZz would land on cMx, so the cursor goes on to cJf in the same row.
QPoint jzpz_next_cell(int row, int col, int keyCode, int lastRow)
{
    QPoint to = grid_next_cell(row, col, keyCode, lastRow, cDf);
    if (to.x() == cMx) to.setX(cJf);
    return to;
}

frmjzpz::frmjzpz(QWidget* parent) : ChildWindow(QStringLiteral("frmjzpz"), parent)
{
    setWindowTitle(QStringLiteral("记帐凭证"));
    resize(platform::twipsToPixels(11400), platform::twipsToPixels(8000));

    const DocButtons bar = add_doc_buttons(this, QStringLiteral("记帐凭证"), QStringLiteral("&C关 闭"));
    cmdok = bar.cmdok;
    cmdprn = bar.cmdprn;
    cmdcancel = bar.cmdcancel;
    lbmain = bar.lbmain;
    lbhc = addControl<QLabel>(this, "lbhc", 7500, 150, 1200, 375);
    lbhc->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));

    add_caption(this, QStringLiteral("单据号："), 120, 600);
    txtdjh = add_box(this, "txtdjh", 1200, 600, 2400);
    add_caption(this, QStringLiteral("经办人："), 3800, 600);
    cmbjbr = addControl<QComboBox>(this, "cmbjbr", 4700, 600, 2000, 330);
    cmbjbr->setEditable(true);
    bind_cmb_auto(cmbjbr);
    add_caption(this, QStringLiteral("系统单据号："), 7000, 600);
    txtstdjbh = add_box(this, "txtstdjbh", 8500, 600, 2400);
    add_caption(this, QStringLiteral("日  期："), 120, 1000);
    txtsj1 = add_box(this, "txtsj1", 1200, 1000, 2100);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 3300, 1000, 300, 330);
    imgsj1->setText(QStringLiteral("…"));
    add_caption(this, QStringLiteral("借方合计金额："), 7000, 1000);
    txtjfhjje = add_box(this, "txtjfhjje", 8500, 1000, 2400);
    add_caption(this, QStringLiteral("备注说明："), 120, 1400);
    txtbz = add_box(this, "txtbz", 1200, 1400, 5500);
    add_caption(this, QStringLiteral("贷方合计金额："), 7000, 1400);
    txtdfhjje = add_box(this, "txtdfhjje", 8500, 1400, 2400);
    // The number and both totals are worked out by the window, so they can be read but not typed
    // into.
    for (QLineEdit* b : {txtstdjbh, txtjfhjje, txtdfhjje}) {
        b->setReadOnly(true);
        b->setStyleSheet(QStringLiteral("background:#ffffe0"));
    }
    txtjfhjje->setAlignment(Qt::AlignRight);
    txtdfhjje->setAlignment(Qt::AlignRight);

    const EditGrid grid = add_edit_grid(this, 120, 1850, 11000, 5700, [this](int key) { msf_KeyDown(key); },
                                        [this](int key) { tt_KeyDown(key); });
    msf = grid.msf;
    tt = grid.tt;
    // The picker finds these labels by object name, so the names must stay l1, l2 and l3. They are
    // never shown and only carry its answer.
    for (const char* name : {"l1", "l2", "l3"}) {
        auto* l = addControl<QLabel>(this, name, 0, 0, 10, 10);
        l->hide();
        (name[1] == '1' ? l1 : name[1] == '2' ? l2 : l3) = l;
    }

    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(imgsj1, &QToolButton::clicked, this, [this] { imgsj1_Click(); });

    jzpz_init();
    msf_init();
}

// Returns the header to a blank voucher dated today, both at construction and after a save. The
// next number is asked for each time, and the number box stays empty when none can be had.
void frmjzpz::jzpz_init()
{
    for (QLabel* l : {l1, l2, l3, lbhc}) l->clear();
    cmbjbr->clear();
    for (int i = 1; i <= g_ygxx.count(); ++i) cmbjbr->addItem(g_yg_xm(i));
    cmbjbr->setCurrentIndex(-1);
    cmbjbr->setEditText(QString());
    txtdjh->clear();
    txtbz->clear();
    txtsj1->setText(long_date_text(QDate::currentDate()));
    txtjfhjje->clear();
    txtdfhjje->clear();
    // voucher() reads this Tag as hcOf, so a value left from a saved reversal would carry over
    // into the next voucher.
    platform::setTag(lbhc, QString());
    const auto n = next_jzpz_number();
    txtstdjbh->setText(n ? djbh_text(*n) : QString());
}

// Rebuilds the grid with one heading row and 49 empty lines, then puts the cursor on the first
// line's summary.
void frmjzpz::msf_init()
{
    msf->clear();
    msf->setRows(50);
    msf->setCols(cCols);
    msf->setFixedRows(1);
    msf->setFixedCols(0);
    const QStringList titles{"摘要", "总帐科目", "明细科目", "借方", "贷方", "单位类型", "单位编号"};
    // Width 0 hides the partner type and code, which still travel with the row into voucher().
    const int widths[] = {2500, 2500, 2500, 1500, 1500, 0, 0};
    for (int c = 0; c < cCols; ++c) {
        msf->setTextMatrix(0, c, titles[c]);
        msf->setColWidth(c, widths[c]);
        msf->setColAlignment(c, c == cJf || c == cDf ? 6 : 0);     // 右上、左上
    }
    msf->setRow(1);
    msf->setCol(0);
}

// Disabling cmdok does more than block saving: msf_KeyDown, imgsj1_Click, cmdok_Click and
// hasUnsavedChanges test it, so cell editing, the calendar and the question on closing stop as
// well.
void frmjzpz::lock_all()
{
    cmbjbr->setEnabled(false);
    for (QLineEdit* b : {txtsj1, txtbz, txtdjh}) b->setReadOnly(true);
    cmdok->setEnabled(false);
}

// Opens the editor over the current cell for a key or a click. A locked window and the heading row
// are ignored, and a column beyond cDf only clears and hides the editor.
void frmjzpz::msf_KeyDown(int keyCode)
{
    if (!cmdok->isEnabled() || msf->row() < 1) return;
    if (msf->col() > cDf) {
        tt->clear();
        tt->hide();
        return;
    }
    if (!open_cell_editor(msf, tt, keyCode)) return;
    // The cell is remembered because the grid's own cursor may already be elsewhere when the
    // editor commits, for instance after a click on another cell.
    editRow_ = msf->row();
    editCol_ = msf->col();
}

// Sets both amounts of a row to zero once it has no account, and refreshes each total so the boxes
// agree with the grid.
void frmjzpz::remove_amounts(int row)
{
    for (int col : {cJf, cDf}) {
        set_money_cell(*msf, row, col, Money(), true);
        show_total(col);
    }
}

// Sums the column over a freshly read voucher instead of adjusting the old total, so the box
// cannot drift from the cells.
void frmjzpz::show_total(int col)
{
    const Money sum = voucher().total(col == cJf ? &JzpzLine::jf : &JzpzLine::df);
    (col == cJf ? txtjfhjje : txtdfhjje)->setText(money_text(sum));
}

// Writes the typed amount into the remembered cell and refreshes that column's total.
bool frmjzpz::commit_amount(int col)
{
    // A row without a general account cannot carry an amount: whatever was typed there becomes
    // zero. Otherwise an empty result means the text was refused, and the cell keeps its old
    // value.
    const auto v = msf->textMatrix(editRow_, cZz).isEmpty() ? std::optional(Money()) : typed_money(*msf, editRow_, col, tt);
    if (!v) return false;
    set_money_cell(*msf, editRow_, col, *v, true);
    show_total(col);
    return true;
}

// Commits the editor into the cell it was opened on and then moves the cursor. Keys other than
// Return, Up, Down and 0 are left to the editor, and a hidden editor has nothing to commit, which
// also makes a repeated call harmless.
void frmjzpz::tt_KeyDown(int keyCode)
{
    using namespace platform;
    if (keyCode != vbKeyReturn && keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != 0) return;
    if (tt->isHidden()) return;
    // Where the user is now, as opposed to where the editor was opened. If row 3 was being edited
    // and row 5 is clicked, key 0 writes to row 3 and the cursor still ends on row 5.
    const int startRow = msf->row(), startCol = msf->col();
    // The cursor goes back to the edited cell first, so a refused amount leaves the focus there
    // with the editor still open.
    msf->setRow(editRow_);
    msf->setCol(editCol_);
    switch (editCol_) {
    case cZy:
        msf->setTextMatrix(editRow_, cZy, tt->text());
        break;
    case cJf:
    case cDf:
        if (!commit_amount(editCol_)) return msf->setFocus();      // 不收：留在这一格
        break;
    default:        // 总帐科目、明细科目：回车时按打的名字或从科目窗口选，别的键不收打的字
        if (keyCode == vbKeyReturn) {
            select_kjkm();
            // An empty l1 means the picker closed without a choice. select_kjkm has then blanked
            // the account, so the amounts must go too.
            if (l1->text().isEmpty()) remove_amounts(editRow_);
        } else if (tt->text().isEmpty()) {
            msf->setTextMatrix(editRow_, cZz, QString());
            msf->setTextMatrix(editRow_, cMx, QString());
            remove_amounts(editRow_);
        }
    }
    const QPoint to = jzpz_next_cell(startRow, startCol, keyCode, msf->rows() - 1);
    tt->hide();
    msf->setRow(to.y());
    msf->setCol(to.x());
    msf->setFocus();
}

// Lets the user choose an account for the edited row and copies the answer into the row. The
// picker writes to l1, l2 and l3; closing it without a choice leaves them empty, which clears the
// row's account, detail and partner.
void frmjzpz::select_kjkm()
{
    // 格里原来的字不算打的：在填好的科目格上回车是要另选
    const QString typed = tt->text();
    const bool retyped = typed != msf->textMatrix(editRow_, editCol_);
    auto* picker = new frmkjkmlb;
    // The picker closes itself after a choice, so deletion on close is switched off and it is
    // deleted below, once the modal call or the direct pick has returned.
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->GET_FRM(this);
    picker->lbfrom->setText(QStringLiteral("记帐凭证"));
    platform::setTag(msf, QString());
    // Cleared before the picker runs, so an answer from an earlier row cannot be taken for a new
    // one.
    for (QLabel* l : {l1, l2, l3}) l->clear();
    picker->txtdqgh->setText(txtdqgh->text());
    // 打了字：正好是一个科目的名字时就选它；不然科目窗口打开在最接近的科目上（都不沾时什么也不选），不开在上次选的科目上
    const KjkmMatch match = match_kjkm(picker->tv, typed);
    if (!typed.trimmed().isEmpty()) {
        picker->tv->clearSelection();
        picker->tv->setCurrentItem(match.node);
        if (match.node) picker->tv->scrollToItem(match.node);
    }
    // A newly typed exact name is picked without showing the window. The same name left unchanged
    // in the cell opens it, so that Return on a filled cell offers another choice.
    if (match.exact && retyped) picker->tv_pick();
    else ui::showModal(picker);
    delete picker;

    tt->setText(l1->text());
    msf->setRow(editRow_);
    msf->setTextMatrix(editRow_, cZz, l1->text());
    msf->setTextMatrix(editRow_, cDwlx, l3->text());
    // l2 has two meanings. With a partner type in l3 it is the partner's code and is kept here;
    // without one it is the detail account name, and the code column stays empty.
    msf->setTextMatrix(editRow_, cDwbh, l3->text().isEmpty() ? QString() : l2->text());     // 选的是那一行：认它的编号
    msf->setTextMatrix(editRow_, cMx, partner_name(l3->text(), l2->text(), msf->textMatrix(editRow_, cMx)));
    msf->setFocus();
}

// Reads the window as it stands, without checking anything. Blank rows are included, so line i of
// the result is grid row i + 1.
Jzpz frmjzpz::voucher() const
{
    Jzpz v;
    v.rq = txtsj1->text();
    v.gh = txtdqgh->text();
    v.jbr = cmbjbr->currentText();
    v.djh = txtdjh->text();
    v.stdjbh = txtstdjbh->text();
    v.bz = txtbz->text();
    v.hc = lbhc->text();
    v.hcOf = platform::tagOf(lbhc);
    for (int r = 1; r < msf->rows(); ++r)
        v.lines.push_back({msf->textMatrix(r, cZy), msf->textMatrix(r, cZz), msf->textMatrix(r, cMx),
                           msf->cellMoney(r, cJf), msf->cellMoney(r, cDf), msf->textMatrix(r, cDwlx),
                           msf->textMatrix(r, cDwbh)});
    return v;
}

// Commits the open cell, asks for confirmation, checks, saves and then clears the window for the
// next voucher. A refusal at any step before the save leaves the entries in place.
void frmjzpz::cmdok_Click()
{
    QCoreApplication::processEvents();
    if (!tt->isHidden()) tt_KeyDown(0);
    if (!cmdok->isEnabled() || msf->rows() <= 1) return;
    const platform::Alive alive(this);      // 提示开着时窗口可能被关掉：关掉的不存，也不再碰它
    if (ui::msgbox(QStringLiteral("你确认要增加单据吗？"), ui::vbYesNo, ui::kPromptTitle) != ui::vbYes || !alive) return;
    // Read only after the question has been answered, so the check and the save work on one and
    // the same copy.
    const Jzpz v = voucher();
    if (!check_jzpz(v) || !alive) return;
    if (!save_jzpz(v)) return;
    ui::msgbox(QStringLiteral("记帐凭证增加成功！"), ui::vbOKOnly, ui::kPromptTitle);
    if (!alive) return;
    jzpz_init();
    msf_init();
}

void frmjzpz::cmdcancel_Click()
{
    QCoreApplication::processEvents();
    close();        // 有没保存的行时先问（confirmClose）
}

// Commits the open cell first, so an amount still in the editor counts. Only totals matter: a row
// holding just a summary text does not make the window ask before closing.
bool frmjzpz::hasUnsavedChanges()
{
    if (!tt->isHidden()) tt_KeyDown(0);
    const Jzpz v = voucher();
    return cmdok->isEnabled() && (v.total(&JzpzLine::jf) > Money() || v.total(&JzpzLine::df) > Money());
}

// Prints from the grid and the header boxes as they stand on screen, whether or not the voucher
// has been saved.
void frmjzpz::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    const QString gap(5, ' ');
    f.get_data(msf, PrnColumns::EveryVisible, QStringLiteral("记帐凭证(系统单据号：") + txtstdjbh->text() + ')',
               QStringLiteral("日期：") + txtsj1->text() + gap + QStringLiteral("经办人：") + cmbjbr->currentText() + gap +
                   QStringLiteral("单据号：") + txtdjh->text() + gap,
               QStringLiteral("备注：") + txtbz->text());
    ui::showModal(&f);
}

void frmjzpz::imgsj1_Click()
{
    if (!cmdok->isEnabled()) return;
    frmdate::popup(imgsj1, txtsj1);
}

// Puts a loaded voucher into the header and grid. The totals are computed from the loaded lines,
// not read back from cells that are not filled yet.
void frmjzpz::show_voucher(const Jzpz& v, JzpzLoad how)
{
    cmbjbr->setEditText(v.jbr);
    txtsj1->setText(v.rq);
    txtbz->setText(v.bz);
    lbhc->setText(v.hc);
    txtjfhjje->setText(money_text(v.total(&JzpzLine::jf)));
    txtdfhjje->setText(money_text(v.total(&JzpzLine::df)));
    txtdjh->setText(v.djh);
    // Only a viewed voucher shows its stored number. A copy or a reversal keeps the new number
    // that jzpz_init put there, since it will be saved as a separate voucher.
    if (how == JzpzLoad::View) txtstdjbh->setText(v.stdjbh);
    // A copy gets 50 spare rows for additions. Three lines give 3 + 1 + 50 = 54 rows when copied,
    // and 4 rows when viewed or reversed.
    msf->setRows(int(v.lines.size()) + 1 + (how == JzpzLoad::Copy ? 50 : 0));
    // The loop further down writes only rows that have a line, so every data row is blanked first.
    for (int r = 1; r < msf->rows(); ++r)
        for (int c = 0; c < cCols; ++c) msf->setTextMatrix(r, c, QString());
    int r = 1;
    for (const JzpzLine& l : v.lines) {
        const QString cells[] = {l.zy, l.zzkm, l.mxkm};
        for (int c = 0; c < cJf; ++c) msf->setTextMatrix(r, c, cells[c]);
        set_money_cell(*msf, r, cJf, l.jf);
        set_money_cell(*msf, r, cDf, l.df);
        msf->setTextMatrix(r, cDwlx, l.dwlx);
        msf->setTextMatrix(r, cDwbh, l.dwbh);
        ++r;
    }
}

// The three loaders differ only in the mode they pass on. When nothing can be loaded, the window
// stays as its constructor left it.
void frmjzpz::msf_load(int stdjh)
{
    if (auto v = load_jzpz(stdjh, JzpzLoad::View)) show_voucher(*v, JzpzLoad::View);
}

void frmjzpz::copy_load(int stdjh)
{
    if (auto v = load_jzpz(stdjh, JzpzLoad::Copy)) show_voucher(*v, JzpzLoad::Copy);
}

void frmjzpz::hc_load(int stdjh)
{
    if (auto v = load_jzpz(stdjh, JzpzLoad::Reverse)) show_voucher(*v, JzpzLoad::Reverse);
}

void frmjzpz::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}
