#pragma once
// 业务员的负责商品与负责客户：语句（商品按名称、条形码、编号、类别筛选，业务员为绑定参数）与表格的行。
#include "dialogs/picker_query.h"
#include "masterdata/goods_filter.h"
#include <optional>

namespace masterdata {

// 商品：onlyOwn 时只要 [业务员] 是 ywybh 的；按类别、商品编号。读类别树失败时无值（已提示）
std::optional<dialogs::PickQuery> ywy_goods_query(const GoodsFilter& f, const QString& ywybh, bool onlyOwn);
// 客户：onlyOwn 时只要 [客户业务员] 是 ywybh 的；按客户编号
dialogs::PickQuery ywy_customer_query(const QString& ywybh, bool onlyOwn);

// 表格的一行（Tab 分隔）：业务员、序号 i、商品编号、商品名称、规格型号、类别名称、条形码
QString ywy_goods_row(int i, const dao::Recordset& rs);
// 客户业务员、序号 i、客户编号、客户、客户联系人
QString ywy_customer_row(int i, const dao::Recordset& rs);

} // namespace masterdata
