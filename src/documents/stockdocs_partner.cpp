/*
 * Builds and drives the customer/supplier controls and fills the warehouse box. The chosen radio
 * button decides which cached list fill loads and which kind settle checks against. In interactive
 * mode typed remembers which box the user last worked in; leaving that box or choosing an item in
 * it leads to settle. A stored document needs no such checks: show writes its values and lock
 * disables the controls.
 */
#include "documents/stockdocs_partner.h"
#include "common/combo.h"
#include "common/partnercheck.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lookups.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "masterdata/goods_controls.h"
#include "platform/window/controls.h"
#include "platform/window/leaving.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::addControl;

void PartnerGroup::build(QWidget* window, int left, int top, const QString& context, bool interactive)
{
    masterdata::caption(window, QStringLiteral("单位类型："), left, top + 45, 900);
    optkh = addControl<QRadioButton>(window, "optkh", left + 900, top, 870, 300);
    optkh->setText(QStringLiteral("客户&K"));
    optgys = addControl<QRadioButton>(window, "optgys", left + 1770, top, 1050, 300);
    optgys->setText(QStringLiteral("供应商&G"));
    auto* kind = new QButtonGroup(window);
    kind->addButton(optkh);
    kind->addButton(optgys);
    masterdata::caption(window, QStringLiteral("单位名称："), left + 2850, top + 45, 900);
    cmbdwmc = addControl<QComboBox>(window, "cmbdwmc", left + 3750, top, 2050, 300);
    masterdata::caption(window, QStringLiteral("单位编号："), left + 6000, top + 45, 900);
    cmbdwbh = addControl<QComboBox>(window, "cmbdwbh", left + 6900, top, 1500, 300);
    cmdgetdw = addControl<QPushButton>(window, "cmdgetdw", left + 8430, top, 330, 300);
    cmdgetdw->setText(QStringLiteral("…"));
    for (QComboBox* c : {cmbdwmc, cmbdwbh}) {
        // Enter in an editable combo box would otherwise add the typed text to the list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    // From here on everything serves typing; returning early leaves typed null, which settle takes
    // as nothing to check.
    if (!interactive) return;
    for (QComboBox* c : {cmbdwmc, cmbdwbh}) bind_cmb_auto(c);
    typed = new TypedBoxes(cmbdwbh, cmbdwmc);
    for (QComboBox* box : {cmbdwmc, cmbdwbh}) {
        // A box that was not the typed one is skipped, so passing through it doesn't start a
        // check.
        auto check = [this, box] {
            if (typed->isTyped(box)) settle();
        };
        QObject::connect(box, &QComboBox::activated, box, check);
        on_leaving_box(box, check, [] {});       // 回车按查询，查询查对
    }
    // 换类型时两个框清空重填；单击选择按钮不取焦点（不查对），选来的是那一行，认它的编号
    for (QRadioButton* o : {optkh, optgys}) platform::skipsLeavingChecks(o);
    // Reachable by Tab, but a mouse click takes no focus, so the box being edited isn't left
    // before the picker opens.
    cmdgetdw->setFocusPolicy(Qt::TabFocus);
    QObject::connect(optkh, &QRadioButton::clicked, window, [this] { fill(); });
    QObject::connect(optgys, &QRadioButton::clicked, window, [this] { fill(); });
    QObject::connect(cmdgetdw, &QPushButton::clicked, window, [this, window, context] {
        const bool picked = optkh->isChecked()    ? frmgetkh::pick(window, context)
                            : optgys->isChecked() ? frmgetgys::pick(window, context)
                                                  : false;
        // A picked row is identified by its code, so a later check must start from the code box
        // even if the name was typed before. A cancelled pick changes nothing.
        if (picked) typed->setBox(lists::TypedBox::Code);
    });
}

bool PartnerGroup::settle() const
{
    // With no kind chosen there is no list to check against, so the entry passes.
    if (!typed || (!optkh->isChecked() && !optgys->isChecked())) return true;
    return settle_partner(*typed, optkh->isChecked() ? PartnerKind::Customer : PartnerKind::Supplier);
}

void PartnerGroup::fill()
{
    for (QComboBox* c : {cmbdwmc, cmbdwbh}) {
        c->clear();
        c->setCurrentText(QString());
    }
    QStringList names, codes;
    if (optkh->isChecked()) {
        for (int i = 1; i <= g_khxx.count(); ++i) names << g_kh_mc(i), codes << g_kh_bh(i);
    } else if (optgys->isChecked()) {
        for (int i = 1; i <= g_gysxx.count(); ++i) names << g_gys_mc(i), codes << g_gys_bh(i);
    }
    // The two lists are sorted separately, so equal positions don't belong together: B/1 and A/2
    // become A, B and 1, 2. Never pair the boxes by index.
    names.sort(Qt::CaseInsensitive);
    codes.sort(Qt::CaseInsensitive);
    cmbdwmc->addItems(names);
    cmbdwbh->addItems(codes);
    // Adding items to an empty combo box selects the first one; -1 undoes that, so no partner
    // appears chosen.
    for (QComboBox* c : {cmbdwmc, cmbdwbh}) c->setCurrentIndex(-1);
}

void PartnerGroup::lock()
{
    for (QWidget* w : std::initializer_list<QWidget*>{optkh, optgys, cmbdwmc, cmbdwbh, cmdgetdw}) w->setEnabled(false);
}

void PartnerGroup::show(const QString& kind, const QString& code)
{
    const bool kh = kind == QStringLiteral("客户"), gys = kind == QStringLiteral("供应商");
    // An unknown kind leaves the controls as they are.
    if (!kh && !gys) return;
    (kh ? optkh : optgys)->setChecked(true);
    // The boxes are editable, so the code appears even when the lists were never filled. Checking
    // the radio button in code doesn't emit clicked, so fill doesn't run and wipe these texts.
    cmbdwbh->setCurrentText(code);
    cmbdwmc->setCurrentText(kh ? get_khmc(code) : get_gysmc(code));
}

void fill_warehouses(QComboBox* cmbck)
{
    cmbck->clear();
    QString pfmr;
    for (int i = 1; i <= g_ckxx.count(); ++i) {
        cmbck->addItem(g_ck_mc(i));
        if (g_ck_pfmr(i) == 1) pfmr = g_ck_mc(i);
    }
    // Drops the automatic selection of the first warehouse, which would otherwise remain when none
    // is marked as default. If A and C are both marked, C wins.
    cmbck->setCurrentIndex(-1);
    cmbck->setCurrentText(pfmr);
}
