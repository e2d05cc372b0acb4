/*
 * Builds the WHERE text for purchase lines and adds the bound values to params along the way; an
 * empty filter field adds no condition.
 */
#include "reports/margin_purchase.h"

namespace margin {

QString purchase_where(const Period& p, const PurchaseFilter& f, dao::Params& params)
{
    QString sql = QStringLiteral(" AND h.[状态]<>'作废'") + days(QStringLiteral("h.[日期]"), p, params);
    if (!f.supplier.isEmpty()) {
        sql += QStringLiteral(" AND h.[供应商编号]=?");
        params.push_back(f.supplier);
    }
    if (!f.supplierCategory.isEmpty())
        sql += QStringLiteral(" AND h.[供应商编号] IN (SELECT [供应商编号] FROM [供应商信息] WHERE 1=1") +
               supplier_category(QStringLiteral("[类别]"), f.supplierCategory, params) + QLatin1Char(')');
    // Code, name and category share one subquery, so the same goods row must meet them together.
    // WHERE 1=1 lets the fragments, which begin with AND, follow directly.
    if (!f.code.isEmpty() || !f.name.isEmpty() || !f.category.isEmpty())
        sql += QStringLiteral(" AND l.[商品编号] IN (SELECT [商品编号] FROM [商品信息] WHERE 1=1") +
               contains(QStringLiteral("[商品编号]"), f.code, params) + contains(QStringLiteral("[商品名称]"), f.name, params) +
               goods_category(QStringLiteral("[类别]"), f.category, params) + QLatin1Char(')');
    return sql;
}

} // namespace margin
