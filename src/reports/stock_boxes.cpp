/*
 * Creates the filter controls of the stock reports. Each add function places its controls on the
 * given widget and returns the pointers the window needs later; the text and warehouse boxes share
 * label for their captions. Positions refer to the box itself, and its caption extends to the
 * left.
 */
#include "reports/stock_boxes.h"
#include "data/lists_ck.h"
#include "platform/window/controls.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace stock {

using platform::addControl;

namespace {

void label(QWidget* w, const QString& text, int left, int top, int width)
{
    // The caption ends where the box begins: a box at 1000 with a caption 1000 wide starts it at
    // 0. The 15 added to top shifts it slightly down.
    auto* l = addControl<QLabel>(w, "", left - width, top + 15, width, 270);
    l->setText(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

QLineEdit* add_text_box(QWidget* w, const char* name, const QString& text, int left, int top, int width, int labelWidth)
{
    label(w, text, left, top, labelWidth);
    return addControl<QLineEdit>(w, name, left, top, width, 270);
}

// A UnitChoice that was never filled has null buttons and answers false, meaning the smallest
// unit.
bool UnitChoice::multi() const { return optdw0 && optdw0->isChecked(); }

UnitChoice add_unit_choice(QWidget* w, int left, int top)
{
    auto* frame = addControl<QGroupBox>(w, "Frame1", left, top, 2400, 660);
    UnitChoice u;
    u.optdw0 = addControl<QRadioButton>(frame, "optdw0", 120, 90, 2200, 255);
    u.optdw0->setText(QStringLiteral("数量显示（多单位）"));
    u.optdw1 = addControl<QRadioButton>(frame, "optdw1", 120, 360, 2200, 255);
    u.optdw1->setText(QStringLiteral("数量显示（最小单位）"));
    u.optdw1->setChecked(true);
    return u;
}

QComboBox* add_warehouse_box(QWidget* w, int left, int top, WarehouseList kind, const QStringList& before,
                             const QStringList& after)
{
    label(w, QStringLiteral("仓    库："), left, top, 1000);
    auto* c = addControl<QComboBox>(w, "cmbck", left, top, 1770, 300);
    QStringList names;
    for (int i = 1; i <= g_ckxx.count(); ++i) names << g_ck_mc(i);
    // Only the cached names are sorted; the entries in before and after keep their places at the
    // two ends.
    if (kind == WarehouseList::EditableSorted) names.sort(Qt::CaseInsensitive);
    // Qt makes the first item current, so an entry passed in before becomes the initial choice.
    c->addItems(before + names + after);
    if (kind != WarehouseList::Choose) {
        c->setEditable(true);
        // Without this, pressing Enter on typed text would add it to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    return c;
}

} // namespace stock
