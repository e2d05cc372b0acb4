/*
 * Adds the unit, factor and stock columns of [商品数量] to a query and reads them back into
 * GoodsUnits. The select list and the reader share one fixed column order, so goods_units() only
 * needs the position of the first column. The text helpers then format quantities from the values
 * read.
 */
#include "query/goods_units.h"
#include "data/units.h"

namespace query {

namespace {

const char* const kFields[] = {"单位1", "单位2", "单位3", "单位1换算", "单位2换算", "单位3换算",
                               "数量1", "数量2", "数量3", "最低库存1"};

// Offsets into kFields; both lists must keep the same order.
enum { kUnit1, kUnit2, kUnit3, kFactor1, kFactor2, kFactor3, kCount1, kCount2, kCount3, kMinimum, kFieldCount };

} // namespace

QString goods_units_columns()
{
    QString s = QStringLiteral("q.[商品编号] AS [q_商品编号]");
    for (const char* f : kFields) s += QStringLiteral(", q.[%1] AS [q_%1]").arg(QString::fromUtf8(f));
    return s;
}

QString goods_units_join(const QString& codeField)
{
    return QStringLiteral(" LEFT JOIN [商品数量] q ON q.[商品编号]=") + codeField;
}

GoodsUnits goods_units(const dao::Recordset& rs)
{
    return goods_units(rs, rs.fieldIndex(QStringLiteral("q_商品编号")));
}

GoodsUnits goods_units(const dao::Recordset& rs, int first)
{
    // The code column sits at first and the fields follow it. With first = 12, 数量2 (kCount2 = 7)
    // is read from column 20.
    const auto money = [&](int k) { return rs.field(first + 1 + k).toMoney(); };
    GoodsUnits g;
    // The LEFT JOIN leaves the joined code Null when no row matches, which tells a missing row
    // from one with empty fields.
    g.present = !rs.field(first).isNull();
    for (int u = 0; u < 3; ++u) g.units[u] = rs.field(first + 1 + kUnit1 + u).toString();
    g.f1 = money(kFactor1);
    g.f2 = money(kFactor2);
    g.f3 = money(kFactor3);
    g.c1 = money(kCount1);
    g.c2 = money(kCount2);
    g.c3 = money(kCount3);
    g.minimum = money(kMinimum);
    return g;
}

QString GoodsUnits::packing() const
{
    const dao::Money factors[3] = {f1, f2, f3};
    return present ? spbz_text(units, factors) : QString();
}

const QString& PackingTexts::of(const GoodsUnits& g)
{
    // Compares just what packing() uses, so differing stock counts do not force a rebuild. The
    // returned reference refers to text that the next call may replace.
    if (g.present != present_ || g.f1 != f1_ || g.f2 != f2_ || g.f3 != f3_ || g.units != units_) {
        present_ = g.present;
        units_ = g.units;
        f1_ = g.f1, f2_ = g.f2, f3_ = g.f3;
        text_ = g.packing();
    }
    return text_;
}

QString GoodsUnits::split(dao::Money unit1Total) const
{
    dao::Money a1, a2, a3;
    conv_dwsl(unit1Total, f1, f2, f3, a1, a2, a3);
    return make_dwsl(units, a1, a2, a3);
}

QString GoodsUnits::smallest(dao::Money unit1Total) const
{
    return unit1Total.isZero() ? QString() : dwsl_text(unit1Total) + units[0];
}

} // namespace query
