/*
 * Builds the SQL for a goods price list and turns its result into tab-separated grid lines. A
 * PriceKind supplies the price table, the partner column and the name lookup, so purchase and sale
 * prices run through the same code. The condition made from the filter goes into both the count
 * query and the list query. list_prices runs the list query and groups its records by goods code,
 * which works only because that query sorts by goods before partner.
 */
#include "masterdata/price_table.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "platform/numformat.h"

namespace masterdata {

const PriceKind& purchase_prices()
{
    static const PriceKind k{"kv进货单价", "供应商编号", get_gysmc};
    return k;
}

const PriceKind& sale_prices()
{
    static const PriceKind k{"kv批发单价", "客户编号", get_khmc};
    return k;
}

std::optional<dialogs::PickQuery> price_goods_where(const GoodsFilter& f) { return goods_where(f, QStringLiteral("g.")); }

dialogs::PickQuery price_goods_count_query(const dialogs::PickQuery& where)
{
    // where.sql is joined on with no blank added, here and in price_list_query, so it has to bring
    // its own separators at both ends.
    return {QStringLiteral("select count(*) from [商品信息] g where") + where.sql, where.params};
}

dialogs::PickQuery price_list_query(const PriceKind& kind, const dialogs::PickQuery& where)
{
    const QString table = QString::fromUtf8(kind.table), partner = QString::fromUtf8(kind.partnerField);
    // 平均价：这个商品全部价格的平均
    return {QStringLiteral("select g.[商品编号] as [编号],g.[商品名称] as [名称],q.[商品编号] as [数量编号],"
                           "p.[") + partner + QStringLiteral("] as [伙伴],p.[单价] as [单价],"
                           "avg(p.[单价]) over (partition by g.[商品编号]) as [pjj],p.[id] as [价格行],"
                           "q.[单位1],q.[单位2],q.[单位3],q.[单位1换算],q.[单位2换算],q.[单位3换算] "
                           "from [商品信息] g left join [商品数量] q on q.[商品编号]=g.[商品编号] "
                           "left join [") + table + QStringLiteral("] p on p.[商品编号]=g.[商品编号] where") +
                where.sql + QStringLiteral("order by g.[类别],g.[商品编号],p.[") + partner + QStringLiteral("],p.[id]"),
            where.params};
}

QString price_product_row(const QString& code, const QString& name, const QString& packing, const QString& average)
{
    return QStringList{QStringLiteral("商品编号/名称/箱装/平均价："), code, name, packing, average, QString()}.join('\t');
}

QStringList price_pair_rows(const QStringList& pairs)
{
    QStringList rows;
    // mid() stops at the end of the list: 7 pairs give rows of 3, 3 and 1, and an empty list gives
    // no row.
    for (qsizetype k = 0; k < pairs.size(); k += 3) rows << pairs.mid(k, 3).join('\t');
    return rows;
}

void list_prices(const PriceKind& kind, const dialogs::PickQuery& q, const std::function<bool(int i)>& step,
                 const std::function<void(const QString& line, bool productRow)>& add)
{
    dao::Database db = openMain();
    dao::Recordset rs = db.openRecordset(q.sql, dao::dbOpenSnapshot, q.params);
    // These positions follow the select list of price_list_query; a column added there before
    // [价格行] shifts them.
    enum Field { Code, Name, UnitsCode, Partner, Price, Average, PriceRow };
    QString product, name, packing, average;
    QStringList pairs;
    bool listed = false;                     // 这个商品有 [商品数量] 行
    // A product's pairs are complete only when the next code appears, so this runs at every change
    // of code and once more after the loop for the last product.
    const auto flush = [&] {
        if (!listed || pairs.isEmpty()) return;
        add(price_product_row(product, name, packing, average), true);
        for (const QString& row : price_pair_rows(pairs)) add(row, false);
    };
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.field(Code).toString();
        // The test i == 0 opens a group for the first record even when its code is empty and so
        // equals the initial product.
        if (i == 0 || code != product) {
            flush();
            // The previous product has been flushed by now, so stopping here leaves it complete.
            if (!step(++i)) return;
            product = code;
            name = rs.field(Name).toString();
            listed = !rs.field(UnitsCode).isNull();
            packing = listed ? spbz_text(rs) : QString();
            average = platform::formatNumber(rs.field(Average).toMoney(), g_dj_xsd);
            pairs.clear();
        }
        // The left joins give a goods item without prices one record with a null price id; it must
        // not become a pair.
        if (!listed || rs.field(PriceRow).isNull()) continue;
        pairs << kind.partnerName(rs.field(Partner).toString()) + '\t' +
                     platform::formatNumber(rs.field(Price).toMoney(), g_dj_xsd);
    }
    flush();
}

} // namespace masterdata
