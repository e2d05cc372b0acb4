/*
 * Configures the shared category picker for customer categories: the tree filler, the name lookup,
 * the centreOnOwner option and a table tying three sales-report contexts to the box cmbkhlb.
 */
#include "dialogs/frmkhlb.h"
#include "common/cattree.h"
#include "data/lookups.h"

using namespace dialogs;

PickTable frmkhlb_contexts()
{
    return combo_contexts({QStringLiteral("客户销售汇总表"), QStringLiteral("商品销售汇总表"),
                           QStringLiteral("商品销售明细表")},
                          QStringLiteral("cmbkhlb"));
}

frmkhlb::frmkhlb(QWidget* parent)
    : CategoryPicker({.name = "frmkhlb",
                      .caption = QStringLiteral("客户类别"),
                      .fillTree = fill_tv_khlb,
                      .lookup = get_khlbmc,
                      .centreOnOwner = true,
                      .contexts = frmkhlb_contexts()},
                     parent)
{
}
