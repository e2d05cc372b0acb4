#include "reports/stock_filters.h"
#include "data/units.h"
#include "reports/margin_sql.h"

namespace stock {

QString goods_where(const GoodsFilter& f, dao::Params& params)
{
    return margin::contains(QStringLiteral("g.[商品编号]"), f.code, params) +
           margin::contains(QStringLiteral("g.[商品名称]"), f.name, params) +
           margin::contains(QStringLiteral("g.[条形码]"), f.barcode, params) +
           margin::contains(QStringLiteral("g.[规格型号]"), f.spec, params) +
           margin::goods_category(QStringLiteral("g.[类别]"), f.category, params);
}

QString goods_select()
{
    return QStringLiteral("SELECT g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],g.[条形码],g.[最后进货时间],") +
           query::goods_units_columns();
}

QString goods_from() { return QStringLiteral(" FROM [商品信息] g") + query::goods_units_join(QStringLiteral("g.[商品编号]")); }

Goods goods_of(const dao::Recordset& rs)
{
    return {rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString(),
            rs.field(4).toString(), rs.field(5),            query::goods_units(rs)};
}

QString qty_text(const query::GoodsUnits& u, dao::Money q, bool multi)
{
    return multi ? u.split(q) : dwsl_text(q) + u.units[0];
}

} // namespace stock
