/*
 * Changes the salesman and unit prices of a stored wholesale document in one transaction. Control
 * runs from the rights check through the head row, the month check and the salesman to
 * reprice_line, which rewrites one line and its stock journal row and returns the change in
 * amount. The summed changes move the head totals and, for a valid document, the customer's total.
 * The salesman records come after the repricing because they copy the amounts it has just stored.
 */
#include "documents/pfd_save.h"
#include "data/lookups.h"
#include "common/months.h"
#include "common/rights.h"
#include "data/db.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "documents/doc_units.h"
#include "platform/ui/prompt.h"

using dao::Money;

namespace {

// 明细一行折成单位1 的数量（按表里存的数量与换算）
Money line_qty(const dao::Recordset& rs)
{
    return total_sl(rs["单位1换算"].toMoney(), rs["单位2换算"].toMoney(), rs["数量1"].toMoney(), rs["数量2"].toMoney(),
                    rs["数量3"].toMoney());
}

// 同一商品的第几行（按 id）对应库存动态表里同一商品的第几行（按 id）
void write_journal(dao::Database& db, long pfdbh, bool th, qint64 id, const QString& code, Money amount)
{
    const dao::Params key{qint64(pfdbh), code};
    // rank counts the rows of the same goods before this one: with ids 10, 14 and 19, id 14 gives
    // 1, and offset 1 picks the second journal row. The pairing relies on both tables having
    // received their rows in the same order.
    int rank = 0;
    for (dao::Recordset rs = db.openRecordset(
             QStringLiteral("select [id] from [批发明细表] where [批发单编号]=? and [商品编号]=? order by [id]"),
             dao::dbOpenSnapshot, key);
         !rs.eof() && rs["id"].toLong() != id; rs.moveNext())
        ++rank;
    const dao::Value jid = db.scalar(QStringLiteral("select [id] from [库存动态表] where [单据编号]=? and [业务]='批发' "
                                                    "and [商品编号]=? order by [id] limit 1 offset ?"),
                                     {qint64(pfdbh), code, rank});
    // Without a journal row at that position nothing is written here and the save goes on.
    if (jid.isNull()) return;
    // The sign depends on the direction: an amount of 30 is written as -30 for a sale and as 30
    // for a return.
    db.execute(QStringLiteral("update [库存动态表] set [实际金额]=? where [id]=?"), {th ? amount : -amount, jid.toLong()});
}

// 一行的新单价：金额 = 单价 × 表里这一行的数量；写这一行与它的库存动态，给出金额的变化
Money reprice_line(dao::Database& db, long pfdbh, bool th, const PfdPriceEdit& e)
{
    dao::Recordset rs = db.openRecordset(QStringLiteral("select * from [批发明细表] where [id]=? and [批发单编号]=?"),
                                         dao::dbOpenSnapshot, {e.id, qint64(pfdbh)});
    if (rs.eof()) throw dao::DaoError(3021, QStringLiteral("无当前记录。"));
    const Money amount = e.price * line_qty(rs);
    // Must be taken before the update below replaces the stored amount. Price 2.5 for quantity 12
    // gives 30; with 24 stored, the change is 6. If an id occurs twice in the edits, the second
    // pass starts from 30, so the changes still add up.
    const Money change = amount - rs["金额"].toMoney();
    const QString code = rs["商品编号"].toString();
    rs.close();
    db.execute(QStringLiteral("update [批发明细表] set [单价]=?, [金额]=? where [id]=?"), {e.price, amount, e.id});
    write_journal(db, pfdbh, th, e.id, code, amount);
    return change;
}

// 业务员商品记录：删掉单据的，有业务员时按表里的各行重写
void write_ywy_records(dao::Database& db, long pfdbh, const QString& ywybh, bool th, const dao::Value& date)
{
    // Deleting first keeps a second save from doubling the rows, and also clears them when the
    // document no longer has a salesman.
    db.execute(QStringLiteral("delete from [业务员商品记录] where [单据编号]=? and [业务类型]='批发'"), {qint64(pfdbh)});
    if (ywybh.isEmpty()) return;
    const QString add = th
        ? QStringLiteral("insert into [业务员商品记录] ([业务员],[商品编号],[销售退货数量],[销售退货金额],"
                         "[业务类型],[单据编号],[时间]) values (?,?,?,?,'批发',?,?)")
        : QStringLiteral("insert into [业务员商品记录] ([业务员],[商品编号],[销售数量],[销售金额],"
                         "[业务类型],[单据编号],[时间]) values (?,?,?,?,'批发',?,?)");
    for (dao::Recordset rs = db.openRecordset(QStringLiteral("select * from [批发明细表] where [批发单编号]=? order by [id]"),
                                              dao::dbOpenSnapshot, {qint64(pfdbh)});
         !rs.eof(); rs.moveNext())
        db.execute(add, {ywybh, rs["商品编号"].toString(), line_qty(rs), rs["金额"].toMoney(), qint64(pfdbh), date});
}

// 键入的业务员名称在表里已没有
struct UnknownYwy {};

} // namespace

PfdSaveResult save_pfd_correction(const PfdCorrection& c, DocAmounts* stored)
{
    if (check_qx(QStringLiteral("超级用户")) != 1) return PfdSaveResult::NoRight;
    DocAmounts after;
    bool ok = false;
    try {
        ok = dao::guarded(dao::Writes, [&] {
            dao::Database db = openMain();
            const dao::Params key{qint64(c.pfdbh)};
            const QString head = QStringLiteral("select * from [批发总表] where [批发单编号]=?");
            dao::Recordset h = db.openRecordset(head, dao::dbOpenSnapshot, key);
            if (h.eof()) throw dao::DaoError(3021, QStringLiteral("无当前记录。"));
            const dao::Value date = h["日期"];
            require_open_month(date.toDate());
            const bool th = h["退货"].toLong() == 1;
            const bool valid = h["状态"].toString() == QStringLiteral("有效");
            const QString khbh = h["客户编号"].toString();
            h.close();

            const QString ywybh = c.ywymc.isEmpty() ? c.ywybh : confirm_ywybh(c.ywymc, c.ywybh);
            // Thrown before the first write, so an unknown name leaves the document as it was.
            if (!c.ywymc.isEmpty() && ywybh.isEmpty()) throw UnknownYwy{};
            db.execute(QStringLiteral("update [批发总表] set [业务员]=? where [批发单编号]=?"), {ywybh, qint64(c.pfdbh)});
            Money change;
            for (const PfdPriceEdit& e : c.prices) change += reprice_line(db, c.pfdbh, th, e);
            // 退货单的表头金额与行金额反号
            const Money t = th ? -change : change;
            if (!t.isZero()) {
                // Adds the difference instead of summing the lines again, so whatever else the
                // stored totals contain stays in them. An empty total counts as 0.
                db.execute(QStringLiteral("update [批发总表] set [合计金额]=round(coalesce([合计金额],0)+?,4), "
                                          "[应收款]=round(coalesce([应收款],0)+?,4) where [批发单编号]=?"),
                           {t, t, qint64(c.pfdbh)});
                if (valid) require_totals_row(add_to_totals(g_khxx, &Kh::bh, khbh, {{&Kh::zje, t}}), QStringLiteral("客户 ") + khbh);
            }
            write_ywy_records(db, c.pfdbh, ywybh, th, date);

            // Reopened because the first snapshot was read before the updates. For a return, a
            // stored -30 is reported as 30.
            h = db.openRecordset(head, dao::dbOpenSnapshot, key);
            const auto shown = [&](const char* f) { return th ? -h[f].toMoney() : h[f].toMoney(); };
            after = {shown("合计金额"), shown("已收款"), shown("去零"), shown("应收款")};
        });
    } catch (const ClosedMonthRefused&) {
        ui::msgbox(kClosedMonthMessage, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
        return PfdSaveResult::ClosedMonth;
    } catch (const UnknownYwy&) {
        ui::msgbox(QStringLiteral("输入的业务员有误，请查对！"), ui::vbOKOnly, QStringLiteral("提示"));
        return PfdSaveResult::Failed;
    }
    // stored is filled only after the transaction has succeeded; on failure the caller's amounts
    // keep their old values.
    if (!ok) return PfdSaveResult::Failed;
    if (stored) *stored = after;
    return PfdSaveResult::Saved;
}
