/*
 * Looks up one product's unit cost, using a second table when the chosen column is zero.
 */
#include "common/costprice.h"
#include "data/db.h"
#include "data/settings_htxtsz.h"

dao::Money get_sp_cbj(const QString& spbh)
{
    dao::Database db = openMain();
    // A column name cannot be bound, so it is spliced in from two fixed literals; the product
    // number stays a parameter.
    const QString field = g_cb_hs == 1 ? QStringLiteral("加权平均价") : QStringLiteral("最后进货价");
    dao::Recordset sp = db.openRecordset(QStringLiteral("SELECT [%1] FROM [商品信息] WHERE [商品编号]=?").arg(field),
                                         dao::dbOpenSnapshot, {spbh});
    if (sp.eof()) return {};
    const dao::Money cost = sp.field(0).toMoney();
    if (!cost.isZero()) return cost;
    // 没有 [商品数量] 行的商品：成本为 0
    return db.scalar(QStringLiteral("SELECT [进货价1] FROM [商品数量] WHERE [商品编号]=?"), {spbh}).toMoney();
}
