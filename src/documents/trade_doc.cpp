/*
 * Reads a wholesale or purchase document into plain data with one routine for both. A TradeDocKind
 * supplies the table and field names, so read_trade_doc first loads the head row, then counts the
 * lines, then walks the lines joined with their goods data. Head amounts are turned to their
 * display sign on the way, while line amounts stay as stored.
 */
#include "documents/trade_doc.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_xtxx.h"
#include "data/units.h"

using dao::Money;

// Filled by position: the order must follow the fields of TradeDocKind, and since most are
// strings, the compiler won't notice two that are swapped.
const TradeDocKind kPfdKind{"批发总表", "批发单编号", "客户编号", "客户流水号", "收款期限", "已收款", "应收款",
                            "批发明细表", "仓库", true, true};
const TradeDocKind kJhdKind{"进货总表", "进货单编号", "供应商编号", "供应商流水号", "付款期限", "已付款", "应付款",
                            "进货明细表", "分发仓库", false, false};

namespace {

Money shown(const dao::Value& v, bool negate)
{
    const Money m = v.toMoney();
    return negate ? -m : m;
}

QString serial(const dao::Value& v)
{
    // An empty number gives an empty text; without the test it would be converted like a real
    // number.
    return v.isNull() ? QString() : djbh_text(v.toLong());
}

} // namespace

QString missing_goods_message(const QString& code)
{
    return QStringLiteral("不能找到商品：") + code + QStringLiteral(" 的信息！");
}

QString missing_doc_message(long bh)
{
    return QStringLiteral("找不到单据：") + djbh_text(bh);
}

TradeDoc read_trade_doc(const TradeDocKind& k, long bh)
{
    TradeDoc doc;
    dao::Database db = openMain();
    dao::Recordset h = db.openRecordset(QStringLiteral("select * from [%1] where [%2]=?").arg(k.head, k.key),
                                        dao::dbOpenSnapshot, {qint64(bh)});
    // No head row is not an error: the caller gets found = false and an otherwise empty document.
    if (h.eof()) return doc;
    doc.found = true;
    DocHead& d = doc.head;
    d.partner = h[k.partner].toString();
    d.serial = serial(h[k.serial]);
    d.drlsh = serial(h["当日流水号"]);
    d.th = h["退货"].toLong() == 1;
    d.amounts = {shown(h["合计金额"], d.th), shown(h[k.paid], d.th), shown(h["去零"], d.th), shown(h[k.due], d.th)};
    d.term = h[k.term].toString();
    d.rq = h["日期"].isNull() ? QString() : long_date_text(h["日期"].toDate());
    d.zdr = h["工号"].toString();
    d.bz = h["备注"].toString();
    d.jqbh = h["机器编号"].toString();
    d.tj = h["单据类型"].toString() == QStringLiteral("调价");
    // The field is looked up first because not both head tables have it; otherwise ywy stays
    // empty.
    if (h.fieldIndex(QStringLiteral("业务员")) >= 0) d.ywy = h["业务员"].toString();
    d.yhzh = h["银行帐户"].toString();
    d.valid = h["状态"].toString() == QStringLiteral("有效");
    h.close();

    // Counted separately because the loop below may stop early: with 5 rows and the goods of the
    // third missing, lines holds 2 and lineRows 5, which tells the caller that the reading is
    // incomplete.
    doc.lineRows = db.scalar(QStringLiteral("select count(*) from [%1] where [%2]=?").arg(k.lines, k.key),
                             {qint64(bh)}).toInt();
    // 明细、商品信息与客户商品编号一次联接读出
    const QString khspbh = k.customerGoodsCode
        ? QStringLiteral("(select c.[客户商品编号] from [kv批发单价] c where c.[商品编号]=m.[商品编号] "
                         "and c.[客户编号]=? order by c.[id] limit 1)")
        : QStringLiteral("(select ? where 0)");
    // The subquery stands before the where clause, so the partner is the first parameter and the
    // document number the second. The variant without customer codes returns no row but still
    // contains one placeholder, so both variants accept the same parameter list.
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("select m.*, s.[商品编号] as [s_bh], s.[商品名称] as [s_mc], s.[规格型号] as [s_gg], "
                       "s.[条形码] as [s_txm], %1 as [khspbh] "
                       "from [%2] m left join [商品信息] s on s.[商品编号]=m.[商品编号] "
                       "where m.[%3]=? order by m.[id]")
            .arg(khspbh, k.lines, k.key),
        dao::dbOpenSnapshot, {d.partner.toUpper(), qint64(bh)});
    for (; !rs.eof(); rs.moveNext()) {
        DocLine l;
        l.code = rs["商品编号"].toString();
        // An empty s_bh means the join found no goods row. Lines already read stay in the result.
        if (rs["s_bh"].isNull()) {
            doc.missingGoods = l.code;
            break;
        }
        l.id = rs["id"].toLong();
        l.partnerCode = rs["khspbh"].toString();
        l.name = rs["s_mc"].toString();
        l.spec = rs["s_gg"].toString();
        l.barcode = rs["s_txm"].toString();
        l.warehouse = rs[k.warehouse].toString();
        l.remark = rs["商品备注"].toString();
        for (int u = 0; u < 3; ++u) {
            l.units[u] = rs[QStringLiteral("单位%1").arg(u + 1)].toString();
            l.f[u] = rs[QStringLiteral("单位%1换算").arg(u + 1)].toMoney();
        }
        const Money c1 = rs["数量1"].toMoney(), c2 = rs["数量2"].toMoney(), c3 = rs["数量3"].toMoney();
        l.q = total_sl(l.f[0], l.f[1], c1, c2, c3);
        // Tested on each stored count and not on the total, where a positive count could outweigh
        // a negative one.
        l.negative = c1 < Money() || c2 < Money() || c3 < Money();
        l.shown = fold_sl(g_dw_xsgs, l.f[0], l.f[1], c1, c2, c3);
        l.price = rs["单价"].toMoney();
        l.amount = rs["金额"].toMoney();
        l.stock = get_spsl(l.code, 2, k.stockOfLineWarehouse ? l.warehouse : QString());
        doc.lines.push_back(std::move(l));
    }
    return doc;
}
