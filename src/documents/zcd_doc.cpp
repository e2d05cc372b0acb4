/*
 * Supplies the query for the lines of a warehouse transfer and turns each of its rows into grid
 * text. zcd_row depends on the aliases defined in zcd_lines_sql, so the two must change together.
 */
#include "documents/zcd_doc.h"
#include "data/units.h"
#include "documents/doc_units.h"

using dao::Money;

QString zcd_lines_sql()
{
    return QStringLiteral(
        "select z.*, s.[商品编号] as [s_bh], s.[商品名称] as [s_mc], s.[规格型号] as [s_gg], "
        "u.[商品编号] as [u_bh], u.[单位1] as [u_dw1], u.[单位2] as [u_dw2], u.[单位3] as [u_dw3], "
        "u.[单位1换算] as [u_hs1], u.[单位2换算] as [u_hs2] "
        "from [转仓单] z left join [商品信息] s on s.[商品编号]=z.[商品编号] "
        "left join [商品数量] u on u.[商品编号]=z.[商品编号] where z.[转仓单编号]=? order by z.[id]");
}

ZcdRow zcd_row(const dao::Recordset& rs, int n, int mode)
{
    // Both joins keep unmatched lines, so a missing goods or unit row shows up here as an empty
    // code and stops the reading.
    if (rs["s_bh"].isNull() || rs["u_bh"].isNull())
        throw dao::DaoError(3021, QStringLiteral("无当前记录。") + rs["商品编号"].toString());
    const Money f1 = rs["u_hs1"].toMoney(), f2 = rs["u_hs2"].toMoney();
    Money t[3], d[3];
    ZcdRow row;
    row.complete = true;
    for (int u = 0; u < 3; ++u) {
        t[u] = rs[QStringLiteral("转仓数量%1").arg(u + 1)].toMoney();
        d[u] = rs[QStringLiteral("已转数量%1").arg(u + 1)].toMoney();
        // Compared per unit before folding, so the display mode has no influence on completeness.
        row.complete = row.complete && t[u] == d[u];
    }
    const ShownQty ts = fold_sl(mode, f1, f2, t[0], t[1], t[2]);
    const ShownQty ds = fold_sl(mode, f1, f2, d[0], d[1], d[2]);
    const Money tt[3]{ts.c1, ts.c2, ts.c3}, dd[3]{ds.c1, ds.c2, ds.c3};
    row.cells = QStringList{QString::number(n), rs["s_bh"].toString(), rs["s_mc"].toString(), rs["s_gg"].toString(),
                            rs["仓库"].toString(), rs["转仓仓库"].toString()};
    for (int u = 0; u < 3; ++u) {
        row.cells << rs[QStringLiteral("u_dw%1").arg(u + 1)].toString();
        for (const Money q : {tt[u], dd[u], tt[u] - dd[u]}) {
            // The size before the append is the column of the new cell: six leading cells and the
            // unit name make 7, so the first unit fills columns 7, 8 and 9 with planned, moved and
            // remaining quantities.
            row.values.append({int(row.cells.size()), q});
            row.cells << dwsl_text(q);
        }
    }
    row.cells << rs["商品备注"].toString();
    return row;
}
