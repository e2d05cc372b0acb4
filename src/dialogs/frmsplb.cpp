#include "dialogs/frmsplb.h"
#include "common/cattree.h"
#include "data/lookups.h"

using namespace dialogs;

namespace {
PickTarget comboContext(const QString& context, const QString& box, const QString& window = {})
{
    return {.context = context, .window = window, .nameBox = box, .focus = box};
}
}

PickTable frmsplb_contexts()
{
    PickTable t;
    for (const char* c : {"档案查询", "商品货位表", "商品销售汇总表", "商品销售明细表", "商品采购汇总表",
                          "商品采购明细表", "商品库存汇总表", "商品库存明细表", "业务员信息", "滞销商品", "价格表",
                          "盘点盈亏报告表"})
        t << comboContext(QString::fromUtf8(c), QStringLiteral("cmblb"));
    t << comboContext(QStringLiteral("商品库存"), QStringLiteral("cmbspkclb"))
      << comboContext(QStringLiteral("客户查询"), QStringLiteral("cmbkhlb"), QStringLiteral("frmfind"))
      << comboContext(QStringLiteral("供应商查询"), QStringLiteral("cmbgyslb"), QStringLiteral("frmfind"));
    return t;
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
