/*
 * Fills the main test database with goods, warehouse stock and assembly parts through
 * parameterised inserts, so that codes and quantities need no quoting.
 */
#include "stockdocs_fixture.h"

namespace stockdocstest {

void StockDocsTest::goods(const QString& bh, double stock, bool assembled, const QString& status)
{
    exec(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[规格型号],[产品状态],[组装]) VALUES (?,?,?,?,?)"),
         {bh, QStringLiteral("名称") + bh, QStringLiteral("规格") + bh, status, assembled ? 1 : 0});
    // Both conversions are 1 and only 数量1 is filled, so stock is simply a count of 个 with nothing
    // to fold.
    exec(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位1换算],[单位2换算],[数量1],[数量2],[数量3]) "
                        "VALUES (?,'个',1,1,?,0,0)"),
         {bh, stock});
}

void StockDocsTest::warehouseStock(const QString& bh, const QString& ck, double qty)
{
    exec(QStringLiteral("INSERT INTO [kv仓库] ([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES (?,?,?,0,0)"),
         {bh, ck, qty});
}

void StockDocsTest::part(const QString& parent, const QString& child, double perUnit)
{
    exec(QStringLiteral("INSERT INTO [组装信息表] ([商品编号],[组装商品编号],[组装数量]) VALUES (?,?,?)"),
         {parent, child, perUnit});
}

} // namespace stockdocstest
