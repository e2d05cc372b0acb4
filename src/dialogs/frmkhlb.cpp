#include "dialogs/frmkhlb.h"
#include "common/cattree.h"
#include "data/lookups.h"

using namespace dialogs;

PickTable frmkhlb_contexts()
{
    PickTable t;
    for (const char* c : {"客户销售汇总表", "商品销售汇总表", "商品销售明细表"})
        t << PickTarget{.context = QString::fromUtf8(c), .nameBox = QStringLiteral("cmbkhlb"),
                        .focus = QStringLiteral("cmbkhlb")};
    return t;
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
