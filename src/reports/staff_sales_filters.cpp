#include "reports/staff_sales_filters.h"
#include "common/subtree.h"
#include "data/lookups.h"
#include "reports/staff_report.h"

namespace staff {

namespace {

void append(dao::Params& p, const dao::Params& more) { p.insert(p.end(), more.begin(), more.end()); }

} // namespace

QString goods_cond(const SalesFilters& f, dao::Params& p)
{
    if (f.restricted) return QStringLiteral("i.[商品编号] IN (SELECT [商品编号] FROM [临时表_已预组装数])");
    QString sql = QStringLiteral("1");
    if (!f.spbh.isEmpty()) sql += QStringLiteral(" AND instr(upper(i.[商品编号]),upper(?))>0"), p.push_back(f.spbh);
    if (!f.spmc.isEmpty()) sql += QStringLiteral(" AND instr(upper(i.[商品名称]),upper(?))>0"), p.push_back(f.spmc);
    if (!f.splb.isEmpty()) {
        const QString code = get_splbbh(f.splb);
        QStringList son;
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
    append(p, days_params(f.from, f.to));
    if (!f.khbh.isEmpty()) sql += QStringLiteral(" AND h.[客户编号]=?"), p.push_back(f.khbh);
    if (!f.jqbh.isEmpty()) sql += QStringLiteral(" AND h.[机器编号]=?"), p.push_back(f.jqbh);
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

QString goods_list_sql(const SalesFilters& f, bool categoryInDocs, const QString& order, dao::Params& p)
{
    // 参数按问号的次序放：各段依次接上（一个表达式里的几次调用次序不定）
    QString sql = QStringLiteral("SELECT i.[商品编号] FROM [商品信息] i WHERE ");
    sql += goods_cond(f, p);
    sql += QStringLiteral(" AND (i.[商品编号] IN (SELECT d.[商品编号] FROM [批发明细表] d JOIN [批发总表] h "
                          "ON h.[批发单编号]=d.[批发单编号] WHERE ");
    sql += docs_cond(f, categoryInDocs, p);
    if (!f.ck.isEmpty()) sql += QStringLiteral(" AND d.[仓库]=?"), p.push_back(f.ck);
    sql += QStringLiteral(") OR i.[商品编号] IN (SELECT [商品编号] FROM [零售记录] WHERE ");
    sql += retail_cond(f, p);
    sql += QStringLiteral("))");
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

} // namespace staff
