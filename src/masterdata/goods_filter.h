#pragma once
// 商品的查找条件（价格表、业务员的负责商品）：名称、条形码、编号按字面的子串查（绑定参数，
// * ? % _ 与引号都只是它们自己，字母不分大小写），类别连同下面各层（一个参数，层数与个数不限）。
#include "dialogs/picker_query.h"
#include <QString>
#include <optional>

namespace masterdata {

struct GoodsFilter {
    QString spmc{};     // 商品名称；空时仍要求名称不为 Null
    QString txm{};      // 条形码；空为不限
    QString spbh{};     // 商品编号；空为不限
    QString lb{};       // 类别名称（下拉框的文字）；空为不限，查不到的名称按空编号筛选
};

// 条件 " [商品名称] like ? escape '\' and … " 与它的参数；prefix 是字段的表别名（如 "g."）。
// 读类别树失败时已按约定提示，返回无值
std::optional<dialogs::PickQuery> goods_where(const GoodsFilter& f, const QString& prefix = QString());

} // namespace masterdata
