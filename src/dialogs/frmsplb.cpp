/*
 * Configures the shared category picker for product categories, with the selectRemembered and
 * enterChooses options switched on. Its context table is the sum of four groups, one per target
 * box.
 */
#include "dialogs/frmsplb.h"
#include "common/cattree.h"
#include "data/lookups.h"

using namespace dialogs;

PickTable frmsplb_contexts()
{
    // Only the last two groups, the customer and supplier searches, pass this window name; the
    // other two leave that argument at its default.
    const QString frmfind = QStringLiteral("frmfind");
    // find_context returns the first match, so a context repeated in a later group would not reach
    // that group's box.
    return combo_contexts({QStringLiteral("档案查询"), QStringLiteral("商品货位表"), QStringLiteral("商品销售汇总表"),
                           QStringLiteral("商品销售明细表"), QStringLiteral("商品采购汇总表"),
                           QStringLiteral("商品采购明细表"), QStringLiteral("商品库存汇总表"),
                           QStringLiteral("商品库存明细表"), QStringLiteral("业务员信息"), QStringLiteral("滞销商品"),
                           QStringLiteral("价格表"), QStringLiteral("盘点盈亏报告表")},
                          QStringLiteral("cmblb")) +
           combo_contexts({QStringLiteral("商品库存")}, QStringLiteral("cmbspkclb")) +
           combo_contexts({QStringLiteral("客户查询")}, QStringLiteral("cmbkhlb"), frmfind) +
           combo_contexts({QStringLiteral("供应商查询")}, QStringLiteral("cmbgyslb"), frmfind);
}

frmsplb::frmsplb(QWidget* parent)
    : CategoryPicker({.name = "frmsplb",
                      .caption = QStringLiteral("商品类别"),
                      .fillTree = fill_tv_splb,
                      .lookup = get_splbmc,
                      .selectRemembered = true,
                      .enterChooses = true,
                      .contexts = frmsplb_contexts()},
                     parent)
{
}
