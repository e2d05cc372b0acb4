#pragma once
// 库存报表共用：商品的筛选（编号、名称、条形码、规格含有，类别连同各层子类别）、商品与 [商品数量] 的联接、
// 按单位的数量文字。全部用绑定的参数；没有 [商品数量] 行或换算为 Null 的商品单位为空、换算为 0。
#include "platform/dao/dao.h"
#include "query/goods_units.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace stock {

struct GoodsFilter {
    QString code, name, category, barcode, spec;   // 空为不限；category 是类别名称
};

// 商品库存汇总表与明细表的筛选
struct SummaryFilter {
    GoodsFilter goods;
    QString warehouse;          // "所有" 或空为全部仓库
    QDate from, to;             // 闭区间，按日
};

// " AND g.[商品编号] LIKE ? ..."：商品信息的别名为 g
QString goods_where(const GoodsFilter& f, dao::Params& params);
// 选商品信息 g 的编号、名称、规格、类别、条形码、最后进货时间，再加 [商品数量] q 的各列（query::goods_units 读）
QString goods_select();
// " FROM [商品信息] g LEFT JOIN [商品数量] q ..."
QString goods_from();

struct Goods {
    QString code, name, spec, category, barcode;    // category 是类别编号
    dao::Value lastPurchase;                        // 最后进货时间
    query::GoodsUnits units;
};
Goods goods_of(const dao::Recordset& rs);           // goods_select() 的一行

// 两个商品编号按编号列的排序规则（COLLATE NOCASE）比：只有 ASCII 字母不分大小写，其余按码位，
// 与按这一列排好的查询结果的次序相同。小于、等于、大于各给负数、0、正数
int code_compare(QStringView a, QStringView b);
// 按同一规则是同一个编号（K01 与 k01）：按编号列排好的行这样分组
inline bool same_code(QStringView a, QStringView b) { return code_compare(a, b) == 0; }

// 数量文字：多单位时拆成三单位（零为空），否则总数加单位1 的名称（零为 "0"+名称）
QString qty_text(const query::GoodsUnits& u, dao::Money q, bool multi);

// 数量文字：多单位时同上，否则总数加单位1 的名称，零为空
QString place_qty_text(const query::GoodsUnits& u, dao::Money q, bool multi);

// 一行行写商品的数量文字与包装文字时用：单位与换算同上一个商品的时，包装文字与同一个数的数量文字
// 都只拼一次（一批商品多半单位相同，数也常重复）。数量文字缺省由 qty_text 写
class UnitTexts {
public:
    using QtyText = QString (*)(const query::GoodsUnits&, dao::Money, bool multi);
    explicit UnitTexts(bool multi, QtyText text = qty_text) : multi_(multi), text_(text) {}
    const QString& qty(const query::GoodsUnits& u, dao::Money q);
    const QString& packing(const query::GoodsUnits& u);

private:
    void use(const query::GoodsUnits& u);
    bool multi_;
    QtyText text_;
    std::optional<query::GoodsUnits> units_;
    std::optional<QString> packing_;
    QHash<qint64, QString> qty_;
};

// 仓库的选择："所有" 或空为不限
inline bool all_warehouses(const QString& ck) { return ck.isEmpty() || ck == QStringLiteral("所有"); }

} // namespace stock
