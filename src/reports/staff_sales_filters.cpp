/*
 * Turns a SalesFilters into SQL fragments with bound values. Each function returns its condition
 * and appends the matching parameters to p, so callers must call them in the order in which the
 * fragments stand in the finished statement. The fragments expect fixed aliases: i for goods and h
 * for wholesale documents, while the retail columns carry none. docs_cond and goods_sql build on
 * category_cond and goods_cond.
 */
#include "reports/staff_sales_filters.h"
#include "common/json_list.h"
#include "common/subtree.h"
#include "data/lookups.h"
#include "reports/staff_report.h"

namespace staff {

namespace {

void append(dao::Params& p, const dao::Params& more) { p.insert(p.end(), more.begin(), more.end()); }

} // namespace

QString goods_cond(const SalesFilters& f, dao::Params& p)
{
    // The whole list is bound as one JSON text, so the SQL has a single placeholder whatever the
    // number of goods. Returning here leaves the other goods filters out.
    if (f.goods) {
        p.push_back(json_list(*f.goods));
        return QStringLiteral("i.[商品编号] IN (SELECT value FROM json_each(?))");
    }
    // Starting from the true value 1 lets each filter append " AND ...", and keeps the text valid
    // after WHERE when no filter is set.
    QString sql = QStringLiteral("1");
    // The comma keeps the fragment and its parameter under the same if. instr looks for the text
    // literally, so % and _ are not wildcards.
    if (!f.spbh.isEmpty()) sql += QStringLiteral(" AND instr(upper(i.[商品编号]),upper(?))>0"), p.push_back(f.spbh);
    if (!f.spmc.isEmpty()) sql += QStringLiteral(" AND instr(upper(i.[商品名称]),upper(?))>0"), p.push_back(f.spmc);
    if (!f.splb.isEmpty()) {
        const QString code = get_splbbh(f.splb);
        QStringList son;
        // A category name without a code has no children to collect, but its condition is still
        // added rather than dropped.
        if (!code.isEmpty()) get_lbbh_son(code, son, QStringLiteral("商品"));
        sql += QStringLiteral(" AND") + lbbh_filter(code, son, p, QStringLiteral("i.[类别]"));
    }
    return sql;
}

QString category_cond(const SalesFilters& f, dao::Params& p)
{
    if (f.khlb.isEmpty()) return QStringLiteral("1");
    const QString code = get_khlbbh(f.khlb);
    QStringList son;
    if (!code.isEmpty()) get_lbbh_son(code, son, QStringLiteral("客户"));
    return QStringLiteral("h.[客户编号] IN (SELECT [客户编号] FROM [客户信息] WHERE") + lbbh_filter(code, son, p) +
           QStringLiteral(")");
}

QString docs_cond(const SalesFilters& f, bool withCategory, dao::Params& p)
{
    QString sql = QStringLiteral("h.[状态]<>'作废' AND ") + days("日期", "h.");
    // The two dates are the first placeholders of this fragment, so they go in ahead of customer
    // and machine.
    append(p, days_params(f.from, f.to));
    if (!f.khbh.isEmpty()) sql += QStringLiteral(" AND h.[客户编号]=?"), p.push_back(f.khbh);
    if (!f.jqbh.isEmpty()) sql += QStringLiteral(" AND h.[机器编号]=?"), p.push_back(f.jqbh);
    // Testing khlb here avoids a needless " AND 1" and keeps the category parameters last.
    if (withCategory && !f.khlb.isEmpty()) sql += QStringLiteral(" AND ") + category_cond(f, p);
    return sql;
}

QString retail_cond(const SalesFilters& f, dao::Params& p)
{
    QString sql = days("时间");
    append(p, days_params(f.from, f.to));
    if (!f.ck.isEmpty()) sql += QStringLiteral(" AND [仓库]=?"), p.push_back(f.ck);
    if (!f.jqbh.isEmpty()) sql += QStringLiteral(" AND [机器编号]=?"), p.push_back(f.jqbh);
    return sql;
}

QString goods_sql(const SalesFilters& f, const QString& order, dao::Params& p)
{
    QString sql = QStringLiteral("SELECT i.[商品编号] FROM [商品信息] i WHERE ") + goods_cond(f, p);
    // The order is joined in as SQL text because column expressions cannot be bound as parameters.
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

} // namespace staff
