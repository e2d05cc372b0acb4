/*
 * Makes the queries for the goods and customers of a salesperson and formats their records as
 * tab-separated grid rows. The row functions read fields by name from the current record, so they
 * depend on the select * of the queries but not on column order; the caller moves the recordset
 * and supplies the running number.
 */
#include "masterdata/salesperson_loads.h"
#include "data/lookups.h"

namespace masterdata {

namespace {

QString text(const dao::Recordset& rs, const char* field) { return rs.field(QString::fromUtf8(field)).toString(); }

} // namespace

std::optional<dialogs::PickQuery> ywy_goods_query(const GoodsFilter& f, const QString& ywybh, bool onlyOwn)
{
    std::optional<dialogs::PickQuery> q = goods_where(f);
    if (!q) return std::nullopt;
    q->sql.prepend(QStringLiteral("select * from [商品信息] where"));
    if (onlyOwn) {
        // This placeholder follows those from goods_where in the text, so its value has to be
        // pushed last. The blank at the end separates it from the order by.
        q->sql += QStringLiteral("and [业务员]=? ");
        q->params.push_back(ywybh);
    }
    q->sql += QStringLiteral("order by [类别],[商品编号]");
    return q;
}

dialogs::PickQuery ywy_customer_query(const QString& ywybh, bool onlyOwn)
{
    if (!onlyOwn) return {QStringLiteral("select * from [客户信息] order by [客户编号]"), {}};
    return dialogs::equal_query(QStringLiteral("select * from [客户信息]"), QStringLiteral("客户业务员"), ywybh,
                                QStringLiteral("客户编号"));
}

QString ywy_goods_row(int i, const dao::Recordset& rs)
{
    // The order of the cells is the order of the grid columns.
    return QStringList{text(rs, "业务员"),   QString::number(i),  text(rs, "商品编号"), text(rs, "商品名称"),
                       text(rs, "规格型号"), get_splbmc(text(rs, "类别")), text(rs, "条形码")}
        .join('\t');
}

QString ywy_customer_row(int i, const dao::Recordset& rs)
{
    return QStringList{text(rs, "客户业务员"), QString::number(i), text(rs, "客户编号"), text(rs, "客户"),
                       text(rs, "客户联系人")}
        .join('\t');
}

} // namespace masterdata
