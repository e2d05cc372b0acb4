/*
 * Runs a three-column line grid edited through one floating text box, and a linked pair of code
 * and name boxes for a business partner. In the grid, open remembers the cell under the editor,
 * commit writes the text back by column and moves on, and setAmount keeps the total in step. In
 * the partner boxes, the checked option decides which cached list, check and selection window
 * apply, while typed remembers which box the user meant. build has to run before the other partner
 * methods, because it creates the controls and typed.
 */
#include "accounting/moneylines.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "common/combo.h"
#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/leaving.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using dao::Money;

namespace {

// lJe doubles as the right edge: open refuses cells beyond it, and commit passes it to
// grid_next_cell as the last column.
enum LineCol { lAccount, lZy, lJe };

} // namespace

void set_text_plain(QComboBox* box, const QString& text)
{
    // Setting the edit text alone would leave the previously selected index in place, so the
    // selection is dropped first.
    box->setCurrentIndex(-1);
    // The flag is global, so it is lowered again straight after this one assignment.
    g_zdbq_tg = true;
    box->setEditText(text);
    g_zdbq_tg = false;
}

void MoneyLines::init(const QString& firstHeader)
{
    msf->clear();
    msf->setRows(50);
    msf->setCols(3);
    msf->setFixedRows(1);
    msf->setFixedCols(0);
    const QStringList titles{firstHeader, QStringLiteral("摘要"), QStringLiteral("金额")};
    const int widths[] = {5000, 3500, 1500};
    for (int c = 0; c < 3; ++c) {
        msf->setTextMatrix(0, c, titles[c]);
        msf->setColWidth(c, widths[c]);
        msf->setColAlignment(c, c == lJe ? 6 : 0);     // 右上、左上
    }
    msf->setRow(1);
    msf->setCol(0);
}

void MoneyLines::open(int keyCode)
{
    // Row 0 is the header and takes no editor.
    if (msf->row() < 1) return;
    if (msf->col() > lJe) {
        tt->clear();
        tt->hide();
        return;
    }
    // The cell is remembered only once the editor is really open; commit writes to it even if the
    // grid has moved elsewhere meanwhile.
    if (!open_cell_editor(msf, tt, keyCode)) return;
    editRow = msf->row();
    editCol = msf->col();
}

Money MoneyLines::amount(int row) const { return msf->cellMoney(row, lJe); }

void MoneyLines::setAmount(int row, Money v)
{
    // The cell is written before the total, because sum() reads the amounts back from the grid:
    // with rows of 100 and 50, changing the second to 80 shows 180.
    set_money_cell(*msf, row, lJe, v, true);
    total->setText(money_text(sum()));
}

Money MoneyLines::sum() const
{
    Money t;
    for (int r = 1; r < msf->rows(); ++r) t += amount(r);
    return t;
}

void MoneyLines::commit(int keyCode, const std::function<void(const QString& typed)>& pick)
{
    using namespace platform;
    if (keyCode != vbKeyReturn && keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != 0) return;
    // A hidden editor holds nothing to write, so a second commit after the first one ends here.
    if (tt->isHidden()) return;
    // The current cell may differ from the edited one; the next position is counted from here, not
    // from editRow and editCol.
    const int startRow = msf->row(), startCol = msf->col();
    const Alive alive(msf);     // 提示或选择窗口开着时窗口可能被关掉
    msf->setRow(editRow);
    msf->setCol(editCol);
    switch (editCol) {
    case lZy:
        msf->setTextMatrix(editRow, lZy, tt->text());
        break;
    case lJe: {
        const auto je = msf->textMatrix(editRow, lAccount).isEmpty() ? std::optional(Money())
                                                                      : typed_money(*msf, editRow, lJe, tt);
        // Tested before anything else is touched, since msf, tt and total may have gone with the
        // window.
        if (!alive) return;
        if (!je) return msf->setFocus();        // 不收：留在这一格
        setAmount(editRow, *je);
        break;
    }
    default:        // 帐户或类别：只能从选择窗口来
        if (keyCode == vbKeyReturn) {
            pick(tt->text());
            if (!alive) return;
            msf->setRow(editRow);
            // The box takes back what the cell now holds, so typed text alone never becomes an
            // account. If the cell is still empty the amount turns 0, but the summary stays.
            tt->setText(msf->textMatrix(editRow, lAccount));
            if (tt->text().isEmpty()) setAmount(editRow, Money());
        } else if (tt->text().isEmpty()) {
            // Without Enter, non-empty text is dropped and the cell keeps its account; only an
            // emptied box clears the row.
            msf->setTextMatrix(editRow, lAccount, QString());
            msf->setTextMatrix(editRow, lZy, QString());
            setAmount(editRow, Money());
        }
    }
    // The returned point carries the column in x and the row in y.
    const QPoint to = grid_next_cell(startRow, startCol, keyCode, msf->rows() - 1, lJe);
    tt->hide();
    msf->setRow(to.y());
    msf->setCol(to.x());
    msf->setFocus();
}

void PartnerBoxes::build(QWidget* w, int left, int top)
{
    using platform::addControl;
    // setVisible looks the captions up by these names, so both places must change together.
    auto caption = [w](const char* name, const QString& text, int l, int t) {
        auto* c = addControl<QLabel>(w, name, l, t + 40, 1100, 300);
        c->setText(text);
    };
    caption("lbdwlx", QStringLiteral("单位类型："), left, top);
    optkh = addControl<QRadioButton>(w, "optkh", left + 1080, top, 750, 330);
    optgys = addControl<QRadioButton>(w, "optgys", left + 1830, top, 900, 330);
    optwldw = addControl<QRadioButton>(w, "optwldw", left + 2780, top, 1500, 330);
    optkh->setText(QStringLiteral("客户"));
    optgys->setText(QStringLiteral("供应商"));
    optwldw->setText(QStringLiteral("其它往来单位"));
    optkh->setChecked(true);
    for (QRadioButton* o : {optkh, optgys, optwldw}) platform::skipsLeavingChecks(o);     // 换类型时框清空重填
    auto combo = [w](const char* name, int l, int t, int width) {
        auto* c = addControl<QComboBox>(w, name, l, t, width, 330);
        c->setEditable(true);
        bind_cmb_auto(c);
        return c;
    };
    caption("lbdwbh", QStringLiteral("单位编号："), left, top + 400);
    cmbdwbh = combo("cmbdwbh", left + 1080, top + 400, 2400);
    caption("lbdwmc", QStringLiteral("单位名称："), left, top + 800);
    cmbdwmc = combo("cmbdwmc", left + 1080, top + 800, 3000);
    cmdgetdw = addControl<QToolButton>(w, "cmdgetdw", left + 4080, top + 800, 330, 330);
    cmdgetdw->setText(QStringLiteral("…"));
    // Needs both boxes to exist already. The lists are still empty at this point: the caller has
    // to run fill, as setPartner skips it for the customer kind, which is already checked.
    typed = new TypedBoxes(cmbdwbh, cmbdwmc);
}

QString PartnerBoxes::dwlx() const
{
    // The stored text of the third kind is shorter than its button label, so the label can't be
    // used in its place.
    return optkh->isChecked() ? QStringLiteral("客户") : optgys->isChecked() ? QStringLiteral("供应商") : QStringLiteral("往来单位");
}

void PartnerBoxes::fill()
{
    cmbdwmc->clear();
    cmbdwbh->clear();
    // Names and codes are added in the same order, so one index means the same partner in both
    // boxes. The cached lists count from 1: entry 1 lands at index 0.
    auto add = [this](const auto& list, auto name, auto code) {
        for (int i = 1; i <= list.count(); ++i) {
            cmbdwmc->addItem(list.at(i).*name);
            cmbdwbh->addItem(list.at(i).*code);
        }
    };
    if (optkh->isChecked()) add(g_khxx, &Kh::mc, &Kh::bh);
    else if (optgys->isChecked()) add(g_gysxx, &Gys::mc, &Gys::bh);
    else add(g_wldwxx, &Wldw::mc, &Wldw::bh);
    // Qt selects the first item added to an empty box, so the texts are blanked afterwards. The
    // option is already checked here, so setPartner doesn't call fill again.
    setPartner(dwlx(), QString(), QString());
}

void PartnerBoxes::checkName()
{
    // A name that is only displayed for a typed code is left alone.
    if (cmbdwmc->currentText().isEmpty() || !typed->isTyped(cmbdwmc)) return;
    if (optkh->isChecked()) check_khmc(cmbdwmc, cmbdwbh);
    else if (optgys->isChecked()) check_gysmc(cmbdwmc, cmbdwbh);
    else check_wldwmc(cmbdwmc, cmbdwbh);
}

void PartnerBoxes::checkCode()
{
    if (cmbdwbh->currentText().isEmpty() || !typed->isTyped(cmbdwbh)) return;
    if (optkh->isChecked()) check_khbh(cmbdwmc, cmbdwbh);
    else if (optgys->isChecked()) check_gysbh(cmbdwmc, cmbdwbh);
    else check_wldwbh(cmbdwmc, cmbdwbh);
}

void PartnerBoxes::pick(QWidget* caller, const QString& context)
{
    const bool picked = optkh->isChecked()    ? frmgetkh::pick(caller, context)
                        : optgys->isChecked() ? frmgetgys::pick(caller, context)
                                              : frmgetwldw::pick(caller, context);
    if (picked) typed->setBox(lists::TypedBox::Code);      // 选的是那一行：认它的编号
}

lists::TypedPartner PartnerBoxes::partner() const { return typed->partner(); }

void PartnerBoxes::show(const lists::PartnerRow& row) { typed->show(row); }

void PartnerBoxes::setPartner(const QString& kind, const QString& dwbh, const QString& dwmc)
{
    // Any text other than the first two, an empty one included, selects the third option.
    QRadioButton* opt = kind == QStringLiteral("客户") ? optkh : kind == QStringLiteral("供应商") ? optgys : optwldw;
    if (!opt->isChecked()) {
        opt->setChecked(true);
        // Must come before the texts are written, since fill empties both boxes.
        fill();
    }
    set_text_plain(cmbdwbh, dwbh);
    set_text_plain(cmbdwmc, dwmc);
    typed->setBox(lists::TypedBox::Code);
}

void PartnerBoxes::setVisible(bool on)
{
    QWidget* w = optkh->parentWidget();
    // The captions aren't kept as members, so they are found by name under the options' parent.
    for (const char* name : {"lbdwlx", "lbdwbh", "lbdwmc"})
        if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name))) l->setVisible(on);
    for (QWidget* c : std::initializer_list<QWidget*>{optkh, optgys, optwldw, cmbdwmc, cmbdwbh, cmdgetdw}) c->setVisible(on);
}

void PartnerBoxes::connectChecks(const std::function<void()>& after)
{
    // The handlers copy after but hold this as a pointer, so the PartnerBoxes object must stay at
    // its address as long as the controls live.
    auto checked = [this, after](void (PartnerBoxes::*check)()) {
        return [this, after, check] {
            const platform::Alive alive(cmbdwmc);      // 查对的提示开着时窗口可能被关掉
            (this->*check)();
            if (alive) after();
        };
    };
    on_leaving_box(cmbdwmc, checked(&PartnerBoxes::checkName), after);
    on_leaving_box(cmbdwbh, checked(&PartnerBoxes::checkCode), after);
    QObject::connect(cmbdwmc, &QComboBox::activated, cmbdwmc, checked(&PartnerBoxes::checkName));
    QObject::connect(cmbdwbh, &QComboBox::activated, cmbdwbh, checked(&PartnerBoxes::checkCode));
    // clicked comes from the user and not from setChecked, which is why setPartner calls fill
    // itself.
    for (QRadioButton* o : {optkh, optgys, optwldw}) QObject::connect(o, &QRadioButton::clicked, o, [this] { fill(); });
}
