/*
 * Reads one wholesale document from the database into a PfdDoc, without touching any window. The
 * header comes first because its customer code is a parameter of the query for the lines. Each
 * line carries exact values for calculation and, beside them, ready-made cell texts for display.
 * Callers must look at found and missingGoods, since either an unknown number or a missing product
 * ends the reading early.
 */
#include "documents/pfd_doc.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "data/units.h"
#include "documents/doc_units.h"
#include "platform/numformat.h"

using dao::Money;

namespace {

QString money(const dao::Value& v, bool negate = false)
{
    const Money m = v.toMoney();
    return platform::formatNumber(negate ? -m : m, g_dj_xsd);
}

QString serial(const dao::Value& v)
{
    return v.isNull() ? QString() : djbh_text(v.toLong());
}

} // namespace

QString missing_goods_message(const QString& code)
{
    return QStringLiteral("不能找到商品：") + code + QStringLiteral(" 的信息！");
}

PfdDoc read_pfd(long pfdbh)
{
    PfdDoc doc;
    dao::Database db = openMain();
    dao::Recordset h = db.openRecordset(QStringLiteral("select * from [批发总表] where [批发单编号]=?"),
                                        dao::dbOpenSnapshot, {qint64(pfdbh)});
    // For an unknown number found keeps its initial value and no line is read.
    if (h.eof()) return doc;
    doc.found = true;
    PfdHead& d = doc.head;
    d.khbh = h["客户编号"].toString();
    d.khmc = get_khmc(d.khbh);
    d.khlsh = serial(h["客户流水号"]);
    d.drlsh = serial(h["当日流水号"]);
    // Must be set before the four amounts below, which are shown with the opposite sign on a
    // return. The lines further down keep their stored sign.
    d.th = h["退货"].toLong() == 1;
    d.hjje = money(h["合计金额"], d.th);
    d.ysk1 = money(h["已收款"], d.th);
    d.ql = money(h["去零"], d.th);
    d.ysk2 = money(h["应收款"], d.th);
    d.skqx = h["收款期限"].toString();
    d.rq = h["日期"].isNull() ? QString() : long_date_text(h["日期"].toDate());
    d.zdr = h["工号"].toString();
    d.bz = h["备注"].toString();
    d.jqbh = h["机器编号"].toString();
    d.tj = h["单据类型"].toString() == QStringLiteral("调价");
    d.ywy = get_ywymc(h["业务员"].toString());
    d.yhzh = h["银行帐户"].toString();
    d.valid = h["状态"].toString() == QStringLiteral("有效");

    // 每行：明细、商品信息、客户商品编号一次联接读出
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("select m.*, s.[商品编号] as [s_bh], s.[商品名称] as [s_mc], s.[规格型号] as [s_gg], "
                       "s.[条形码] as [s_txm], "
                       "(select k.[客户商品编号] from [kv批发单价] k where k.[商品编号]=m.[商品编号] "
                       " and k.[客户编号]=? order by k.[id] limit 1) as [khspbh] "
                       "from [批发明细表] m left join [商品信息] s on s.[商品编号]=m.[商品编号] "
                       "where m.[批发单编号]=? order by m.[id]"),
        dao::dbOpenSnapshot, {d.khbh.toUpper(), qint64(pfdbh)});
    // The subquery for the customer's own product code is limited to one record, so several price
    // entries for the same customer and product do not multiply the document's lines.
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        const QString code = rs["商品编号"].toString();
        // The left join keeps lines whose product record is gone, and a null s_bh marks them.
        // Reading stops at the first one: the lines before it stay in doc, those after it are not
        // read.
        if (rs["s_bh"].isNull()) {
            doc.missingGoods = code;
            break;
        }
        PfdLine line;
        line.id = rs["id"].toLong();
        line.f1 = rs["单位1换算"].toMoney();
        line.f2 = rs["单位2换算"].toMoney();
        const Money c1 = rs["数量1"].toMoney(), c2 = rs["数量2"].toMoney(), c3 = rs["数量3"].toMoney();
        line.q = total_sl(line.f1, line.f2, c1, c2, c3);
        // One negative unit quantity is enough to set this, even if the converted total is
        // positive.
        line.negative = c1 < Money() || c2 < Money() || c3 < Money();
        line.price = rs["单价"].toMoney();
        line.amount = rs["金额"].toMoney();
        // Folds the three quantities for the configured number of units; this affects only the
        // cell texts, while line.q comes from the stored quantities.
        const ShownQty s = fold_sl(g_dw_xsgs, line.f1, line.f2, c1, c2, c3);
        // The 20 texts stand in the order of pfcol in frmpf.h. The stock text is the exception
        // among them: it is not stored with the line but looked up for each row by product and
        // warehouse.
        line.cells = QStringList{QString::number(i),
                                 code,
                                 rs["khspbh"].toString(),
                                 rs["s_mc"].toString(),
                                 rs["s_gg"].toString(),
                                 rs["单位1"].toString(),
                                 dwsl_text(s.c1),
                                 rs["单位2"].toString(),
                                 dwsl_text(s.c2),
                                 rs["单位3"].toString(),
                                 dwsl_text(s.c3),
                                 platform::formatNumber(line.price, g_dj_xsd),
                                 platform::formatNumber(line.amount, g_dj_xsd),
                                 rs["仓库"].toString(),
                                 get_spsl(code, 2, rs["仓库"].toString()),
                                 dwsl_text(line.f1),
                                 dwsl_text(line.f2),
                                 dwsl_text(rs["单位3换算"].toMoney()),
                                 rs["商品备注"].toString(),
                                 rs["s_txm"].toString()};
        doc.lines.push_back(std::move(line));
    }
    return doc;
}
