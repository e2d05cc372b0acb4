/*
 * Configures the shared category picker for supplier categories through one options record: the
 * tree filler, the name lookup and a table tying three purchase-report contexts to the box
 * cmbgyslb.
 */
#include "dialogs/frmgyslb.h"
#include "common/cattree.h"
#include "data/lookups.h"

using namespace dialogs;

PickTable frmgyslb_contexts()
{
    return combo_contexts({QStringLiteral("供应商供货汇总表"), QStringLiteral("商品采购汇总表"),
                           QStringLiteral("商品采购明细表")},
                          QStringLiteral("cmbgyslb"));
}

frmgyslb::frmgyslb(QWidget* parent)
    : CategoryPicker({.name = "frmgyslb",
                      .caption = QStringLiteral("供应商类别"),
                      .fillTree = fill_tv_gyslb,
                      .lookup = get_gyslbmc,
                      .contexts = frmgyslb_contexts()},
                     parent)
{
}
