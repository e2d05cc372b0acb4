#include "documents/pfd_save.h"
#include "common/months.h"
#include "common/rights.h"
#include "data/db.h"
#include "data/lists_kh.h"
#include "platform/ui/prompt.h"

using dao::Money;

namespace {

// 同一商品的第几行（按 id）对应库存动态表里同一商品的第几行（按 id）
void write_journal(dao::Database& db, const PfdCorrection& c, const PfdSaveLine& l)
{
    const dao::Params key{qint64(c.pfdbh), l.code};
    int rank = 0;
    for (dao::Recordset rs = db.openRecordset(
             QStringLiteral("select [id] from [批发明细表] where [批发单编号]=? and [商品编号]=? order by [id]"),
             dao::dbOpenSnapshot, key);
         !rs.eof() && rs["id"].toLong() != l.id; rs.moveNext())
        ++rank;
    const dao::Value jid = db.scalar(QStringLiteral("select [id] from [库存动态表] where [单据编号]=? and [业务]='批发' "
                                                    "and [商品编号]=? order by [id] limit 1 offset ?"),
                                     {qint64(c.pfdbh), l.code, rank});
    if (jid.isNull()) return;
    db.execute(QStringLiteral("update [库存动态表] set [实际金额]=? where [id]=?"),
               {c.th ? l.amount : -l.amount, jid.toLong()});
}

} // namespace

PfdSaveResult save_pfd_correction(const PfdCorrection& c)
{
    if (check_qx(QStringLiteral("超级用户")) != 1) return PfdSaveResult::NoRight;
    PfdSaveResult result = PfdSaveResult::Failed;
    const Money t = c.th ? -c.hjje : c.hjje;
    const Money r = c.th ? -c.ysk2 : c.ysk2;
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        dao::Recordset h = db.openRecordset(QStringLiteral("select * from [批发总表] where [批发单编号]=?"),
                                            dao::dbOpenSnapshot, {qint64(c.pfdbh)});
        if (h.eof()) throw dao::DaoError(3021, QStringLiteral("无当前记录。"));
        const dao::Value date = h["日期"];
        const QString open = get_xyjzyf();
        if (!open.isEmpty() && date.toDate().toString(QStringLiteral("yyyy年MM月")) < open) {
            result = PfdSaveResult::ClosedMonth;
            return;
        }
        const Money oldTotal = h["合计金额"].toMoney();
        const QString khbh = h["客户编号"].toString();
        h.close();

        db.execute(QStringLiteral("update [批发总表] set [业务员]=? where [批发单编号]=?"), {c.ywybh, qint64(c.pfdbh)});
        db.execute(QStringLiteral("delete from [业务员商品记录] where [单据编号]=? and [业务类型]='批发'"),
                   {qint64(c.pfdbh)});
        if (!c.ywybh.isEmpty()) {
            const QString add = c.th
                ? QStringLiteral("insert into [业务员商品记录] ([业务员],[商品编号],[销售退货数量],[销售退货金额],"
                                 "[业务类型],[单据编号],[时间]) values (?,?,?,?,'批发',?,?)")
                : QStringLiteral("insert into [业务员商品记录] ([业务员],[商品编号],[销售数量],[销售金额],"
                                 "[业务类型],[单据编号],[时间]) values (?,?,?,?,'批发',?,?)");
            for (const PfdSaveLine& l : c.lines)
                db.execute(add, {c.ywybh, l.code, l.q, l.amount, qint64(c.pfdbh), date});
        }
        for (const PfdSaveLine& l : c.lines) {
            if (!l.edited) continue;
            db.execute(QStringLiteral("update [批发明细表] set [单价]=?, [金额]=? where [id]=? and [批发单编号]=?"),
                       {l.price, l.amount, l.id, qint64(c.pfdbh)});
            write_journal(db, c, l);
        }
        db.execute(QStringLiteral("update [客户信息] set [总金额]=ifnull([总金额],0)+? where [客户编号]=?"),
                   {t - oldTotal, khbh});
        db.execute(QStringLiteral("update [批发总表] set [合计金额]=?, [应收款]=? where [批发单编号]=?"),
                   {t, r, qint64(c.pfdbh)});
        result = PfdSaveResult::Saved;
    });
    if (!ok) return PfdSaveResult::Failed;
    if (result == PfdSaveResult::ClosedMonth) {
        ui::msgbox(kClosedMonthMessage, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
        return result;
    }
    load_khxx();
    return result;
}
