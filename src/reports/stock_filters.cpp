/*
 * Supplies what the stock reports share: the goods condition, the goods query and the reading of
 * its rows, code comparison, and quantity texts. goods_select and goods_from form one statement
 * whose rows goods_of reads by position, with g as the goods alias throughout. UnitTexts keeps
 * finished texts for as long as the units stay the same.
 */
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

namespace {

// Six goods columns, 0 to 5, come first. Adding one to goods_select means changing this number and
// goods_of as well.
constexpr int kUnitsColumn = 6;     // goods_select 里 [商品数量] 的列从这一列起

// 比较用的一个 UTF-16 码元：大写 ASCII 字母当小写；代理对排在 U+E000..U+FFFF 之后（码位的次序）
int code_rank(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return c + (u'a' - u'A');
    // U+E000..U+FFFF moves down to 0xD800..0xF7FF, and surrogates move up to 0xF800..0xFFFF, so
    // the two ranges swap without overlapping.
    if (c >= 0xE000) return c - 0x800;
    if (c >= 0xD800) return c + 0x2000;
    return c;
}

} // namespace

QString goods_select()
{
    return QStringLiteral("SELECT g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],g.[条形码],g.[最后进货时间],") +
           query::goods_units_columns();
}

QString goods_from() { return QStringLiteral(" FROM [商品信息] g") + query::goods_units_join(QStringLiteral("g.[商品编号]")); }

Goods goods_of(const dao::Recordset& rs)
{
    return {rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString(),
            rs.field(4).toString(), rs.field(5),            query::goods_units(rs, kUnitsColumn)};
}

int code_compare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = code_rank(a[i].unicode()) - code_rank(b[i].unicode());
        if (d != 0) return d;
    }
    // With an equal beginning the shorter code comes first: K1 sorts before K10.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

QString qty_text(const query::GoodsUnits& u, dao::Money q, bool multi)
{
    return multi ? u.split(q) : dwsl_text(q) + u.units[0];
}

QString place_qty_text(const query::GoodsUnits& u, dao::Money q, bool multi)
{
    return multi ? u.split(q) : u.smallest(q);
}

void UnitTexts::use(const query::GoodsUnits& u)
{
    // Any change of units or factors makes the stored texts wrong, so all are dropped. Reaching
    // 4096 quantities also empties the store, which bounds its memory.
    if (units_ && units_->present == u.present && units_->units == u.units && units_->f1 == u.f1 && units_->f2 == u.f2 &&
        units_->f3 == u.f3 && qty_.size() < 4096)
        return;
    units_ = u;
    packing_.reset();
    qty_.clear();
}

// The reference points into the cache and may become invalid with the next call on this object;
// copy the text to keep it.
const QString& UnitTexts::qty(const query::GoodsUnits& u, dao::Money q)
{
    use(u);
    auto it = qty_.find(q.raw());
    if (it == qty_.end()) it = qty_.insert(q.raw(), text_(u, q, multi_));
    return *it;
}

const QString& UnitTexts::packing(const query::GoodsUnits& u)
{
    use(u);
    // Built on first request after a change of units, so callers that never ask for it do not pay
    // for it.
    if (!packing_) packing_ = u.packing();
    return *packing_;
}

} // namespace stock
