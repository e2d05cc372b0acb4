/*
 * Loads the descriptive data of many goods with one query and turns quantities into text.
 * goods_info fills one GoodsInfo per requested code; qty_text and unit1_total then work from its
 * units and factors without touching the database again.
 */
#include "reports/staff_goods.h"
#include "common/json_list.h"
#include "data/lookups.h"
#include "data/units.h"

using dao::Money;

namespace staff {

std::vector<GoodsInfo> goods_info(dao::Database& db, const QStringList& codes)
{
    // 一行带它在 codes 里的位置：按位置放，不再按编号另查一遍
    const QString sql = QStringLiteral(
        "SELECT c.n,i.[商品名称],i.[规格型号],i.[类别],q.[单位1],q.[单位2],q.[单位3],"
        "q.[单位1换算],q.[单位2换算],q.[单位3换算] FROM (SELECT key AS n,value AS [商品编号] FROM json_each(?)) c "
        "LEFT JOIN [商品信息] i ON i.[商品编号]=c.[商品编号] LEFT JOIN [商品数量] q ON q.[商品编号]=c.[商品编号]");
    // Sized once and never grown, so the pointer last stays valid while rows are filled in. A code
    // without a match keeps its slot.
    std::vector<GoodsInfo> out(size_t(codes.size()));
    std::vector<bool> seen(out.size());
    const GoodsInfo* last = nullptr;   // 上一个商品：单位与换算相同时用它的包装文字
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, {json_list(codes)});
    for (; !rs.eof(); rs.moveNext()) {
        const auto n = size_t(rs.field(0).toLong());
        // The joins can return several rows for one position; the first one wins. A negative
        // position becomes huge when cast and fails the range test.
        if (n >= out.size() || seen[n]) continue;
        seen[n] = true;
        GoodsInfo& g = out[n];
        g.name = rs.field(1).toString();
        g.spec = rs.field(2).toString();
        g.category = get_splbmc(rs.field(3).toString());
        for (int u = 0; u < 3; ++u) g.units[u] = rs.field(4 + u).toString();
        g.f1 = rs.field(7).toMoney();
        g.f2 = rs.field(8).toMoney();
        g.f3 = rs.field(9).toMoney();
        // Only the row read just before is compared, so a run of goods with equal units shares one
        // packing text.
        if (last && last->units == g.units && last->f1 == g.f1 && last->f2 == g.f2 && last->f3 == g.f3) {
            g.packing = last->packing;
        } else {
            const Money factors[3] = {g.f1, g.f2, g.f3};
            g.packing = spbz_text(g.units, factors);
        }
        last = &g;
    }
    return out;
}

QString qty_text(const GoodsInfo& g, Money total, bool multi)
{
    if (!multi) return dwsl_text(total) + g.units[0];
    Money c1, c2, c3;
    conv_dwsl(total, g.f1, g.f2, g.f3, c1, c2, c3);
    return make_dwsl(g.units, c1, c2, c3);
}

// The third factor plays no part. With f1=10 and f2=5, the counts 3, 2 and 1 give 3 + 2×10 +
// 1×10×5 = 73.
Money unit1_total(const GoodsInfo& g, Money c1, Money c2, Money c3) { return c1 + c2 * g.f1 + c3 * g.f1 * g.f2; }

} // namespace staff
