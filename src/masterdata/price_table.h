#pragma once
// 商品进/销价格表的列表：找出的商品每个一行（编号、名称、箱装、平均价，着色），下面是它的各供应商
// （或客户）的价格，按供应商（客户）编号，每行三对“名称、价格”。没有价格或没有 [商品数量] 行的商品不列。
// 一条语句读出全部商品与价格（连同平均价），按商品数进度。
#include "dialogs/picker_query.h"
#include "masterdata/goods_filter.h"
#include <QStringList>
#include <functional>
#include <optional>

namespace masterdata {

struct PriceKind {
    const char* table;                          // [kv进货单价] 或 [kv批发单价]
    const char* partnerField;                   // 供应商编号 或 客户编号
    const QString& (*partnerName)(const QString& code);
};
const PriceKind& purchase_prices();
const PriceKind& sale_prices();

inline constexpr quint32 kProductRowColor = 0x00FFC0C0;   // 商品行的底色

// 商品的条件（goods_where，字段带别名 "g."）；读类别树失败时无值（已提示）
std::optional<dialogs::PickQuery> price_goods_where(const GoodsFilter& f);
// 查找：符合条件的商品数（进度的总数）
dialogs::PickQuery price_goods_count_query(const dialogs::PickQuery& where);
// 一种价格的列表语句：每个商品的每个价格一行（没有价格的商品一行，价格为 Null），按类别、商品编号、伙伴编号
// （每行带 [商品数量] 的单位与换算，箱装文字不再逐个商品去查）
dialogs::PickQuery price_list_query(const PriceKind& kind, const dialogs::PickQuery& where);

// 商品行：“商品编号/名称/箱装/平均价：”、编号、名称、箱装、平均价、空
QString price_product_row(const QString& code, const QString& name, const QString& packing, const QString& average);
// 价格行：每行三对（名称 Tab 价格），最后一行可以只有一对或两对
QStringList price_pair_rows(const QStringList& pairs);

// 按 q（price_list_query 的语句）列出：第 i 个商品开始时调用 step(i)，返回假就停（已加的行留着）；
// 每一行交给 add(文字, 是否商品行)。数据库错误抛 DaoError
void list_prices(const PriceKind& kind, const dialogs::PickQuery& q, const std::function<bool(int i)>& step,
                 const std::function<void(const QString& line, bool productRow)>& add);

} // namespace masterdata
