/*
 * Reads a partner's documents, spreads the unallocated balance over them in memory, and posts the
 * result in one transaction. load_settlement fills a Settlement, the member functions change it
 * without touching the database, and save_settlement writes the finished object. Throughout, ye
 * equals kyzje minus the sum of bc. Other computers may change the tables while the user works, so
 * saving checks partner, balance and documents again before it commits. Names of tables and fields
 * and the message texts come from one KindText per SettleKind, which lets receipts and payments
 * share the code.
 */
#include "accounting/settlement.h"
#include "accounting/doc_checks.h"
#include "common/months.h"
#include "common/posting.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "dialogs/proc_loader.h"

using dao::Money;

namespace {

// Filled by position in text(): a new or moved field has to be changed in both lists there, and
// since they are all strings the compiler won't notice a swap.
struct KindText {
    QString table, dwField, key, paid, open, lshField, qxField, dwlx, dwTable, none, over, stale, done;
};

const KindText& text(SettleKind k)
{
    static const KindText xssk{"批发总表", "客户编号", "批发单编号", "已收款", "应收款", "客户流水号", "收款期限", "客户",
                               "客户信息", "当前客户无未结清的单据！",
                               "本次收款累计不应大于可用总金额，请重新分配本次收款。",
                               "单据已在别处收款、修改或作废，已重新读取，请重新分配本次收款。", "收款成功！"};
    static const KindText cgfk{"进货总表", "供应商编号", "进货单编号", "已付款", "应付款", "供应商流水号", "付款期限",
                               "供应商", "供应商信息", "当前供应商无未结清的单据！",
                               "本次付款累计不应大于可用总金额，请重新分配本次付款。",
                               "单据已在别处付款、修改或作废，已重新读取，请重新分配本次付款。", "单据付款成功！"};
    return k == SettleKind::Xssk ? xssk : cgfk;
}

// 表里往来单位的未分配款（编号不分大小写，取第一行）；没有这个往来单位时无值
std::optional<Money> stored_wfpk(dao::Database& db, const KindText& t, const QString& dwbh)
{
    // The ifnull turns a stored Null into 0, so a null result is left to mean that no row matched.
    // load_settlement relies on that difference for known.
    const dao::Value v = db.scalar(
        QStringLiteral("SELECT ifnull([未分配款],0) FROM [%1] WHERE [%2]=? ORDER BY rowid LIMIT 1").arg(t.dwTable, t.dwField),
        {dwbh});
    if (v.isNull()) return std::nullopt;
    return v.toMoney();
}

// 键入的名称已不是编号框显示的那一行的（别处改了名）；保存时说没有保存
QString moved_text(const KindText& t, bool saving = false)
{
    return QStringLiteral("输入的%1已在别处改动，%2请重新核对。").arg(t.dwlx, saving ? QStringLiteral("没有保存，") : QString());
}

// 框里已是别的往来单位：表格里的单据是读取时那一个的
QString reread_text(const KindText& t, const Settlement& s)
{
    return QStringLiteral("表格里是%1“%2”的单据，不是框里的%1，请重新读取单据！").arg(t.dwlx, s.dwmc);
}

} // namespace

Money Settlement::sum(Money SettleDoc::*f) const
{
    Money t;
    for (const SettleDoc& d : docs) t += d.*f;
    return t;
}

// Unmarking returns bc to the balance and clears the rounding-off too; marking takes as much of
// the open amount as the balance covers.
void Settlement::toggle(size_t r)
{
    SettleDoc& d = docs.at(r);
    if (d.marked) {
        ye += d.bc;
        d.bc = d.bcql = Money();
        d.marked = false;
        return;
    }
    d.marked = true;
    d.bcql = Money();
    // An unmarked row may already hold an amount typed through setBc, so that is put back first.
    // With ye 50, bc 30 and wk 60, n is 80, the row gets 60 and ye ends at 20.
    const Money n = ye + d.bc;
    const Money a = d.wk > n ? n : d.wk;
    ye = n - a;
    d.bc = a;
}

// The old bc counts as available again: with ye 20 and bc 60, entering 70 leaves 10 and is taken,
// while 90 would leave -10 and changes nothing.
bool Settlement::setBc(size_t r, Money v)
{
    SettleDoc& d = docs.at(r);
    const Money rest = ye + d.bc - v;
    if (rest < Money()) return false;
    ye = rest;
    d.bc = v;
    return true;
}

void Settlement::setBcql(size_t r, Money v) { docs.at(r).bcql = v; }

// Starting from unmarked rows with ye 100 and open amounts 60, 70 and 20, the first row gets 60,
// the second 40, and the third is not reached.
void Settlement::autoAllocate()
{
    for (size_t r = 0; r < docs.size() && ye > Money(); ++r) toggle(r);
}

void Settlement::cancel()
{
    for (SettleDoc& d : docs) {
        d.bc = d.bcql = Money();
        d.marked = false;
    }
    ye = kyzje;
}

std::optional<Settlement> load_settlement(SettleKind kind, const lists::TypedPartner& typed, bool all)
{
    const KindText& t = text(kind);
    Settlement s;
    s.kind = kind;
    s.typed = typed;
    std::optional<Money> wfpk;
    bool unknown = false, moved = false;
    const bool ok = dao::guarded(dao::Reads, [&] {
        s.dwbh = s.dwmc = QString();        // 锁冲突重试时从头读
        s.docs.clear();
        if (!typed.text.isEmpty()) {
            const std::optional<lists::PartnerRow> row = confirm_dw(t.dwlx, typed);
            // row is tested before movedFrom reads it. Either failure leaves docs empty and wfpk
            // unset, which later gives known as false and zero amounts.
            if ((unknown = !row) || (moved = typed.movedFrom(*row))) return;
            s.dwbh = row->code;
            s.dwmc = row->name;
            if (typed.box == lists::TypedBox::Name) s.typed.shown = row->code;     // 窗口随后显示它
        }
        dao::Database db = openMain();
        wfpk = stored_wfpk(db, t, s.dwbh);
        const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [%2]=? %3 AND ifnull([状态],'')<>'作废' "
                                           "ORDER BY [日期],[%4]")
                                .arg(t.table, t.dwField, all ? QString() : QStringLiteral("AND [%1]<>0").arg(t.open),
                                     t.qxField);
        dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, {s.dwbh});
        dialogs::proc_rows(rs, {}, [&](int) {
            SettleDoc d;
            d.rq = rs["日期"].toString();
            d.drlsh = rs["当日流水号"].toLong();
            d.dwlsh = rs[t.lshField].toLong();
            d.qx = rs[t.qxField].toString();
            d.hj = rs["合计金额"].toMoney();
            d.yk = rs[t.paid].toMoney();
            d.ql = rs["去零"].toMoney();
            d.wk = rs[t.open].toMoney();
            d.bh = rs[t.key].toLong();
            d.zt = rs["状态"].toString();
            s.docs.push_back(d);
        });
    });
    // Messages wait until the read is over, so a retry can't show one twice.
    if (!ok) return std::nullopt;
    if (unknown) doc_tell(lists::notOnFileText(t.dwlx, typed.text));
    else if (moved) doc_tell(moved_text(t));
    else if (s.docs.empty()) doc_tell(t.none);
    s.known = wfpk.has_value();
    s.kyzje = s.ye = wfpk.value_or(Money());
    return s;
}

SettleSave save_settlement(const Settlement& s, const lists::TypedPartner& boxes, const QDate& rq, const QString& jsr)
{
    const KindText& t = text(s.kind);
    if (s.docs.empty()) {
        doc_tell(QStringLiteral("没有可保存的单据。"));
        return SettleSave::Refused;
    }
    if (s.ye < Money()) {
        doc_tell(t.over);
        return SettleSave::Refused;
    }
    if (!rq.isValid()) {
        doc_tell(QStringLiteral("请先输入时间。"));
        return SettleSave::Refused;
    }
    struct PostingFailed {};
    struct UnknownPartner {};
    struct Moved {};
    struct Retyped {};
    // 框里已不是读取时键入的（换了框或改了字）：说的不是那一行时是用户换了单位；还是时是别处改了
    const bool retyped = boxes.box != s.typed.box || boxes.text.compare(s.typed.text, Qt::CaseInsensitive) != 0;
    try {
        const bool ok = dao::guarded(dao::Writes, [&] {
            dao::Database db = openMain();
            require_open_month(rq);
            // 框里的编号或名称现在说的还得是读取时的那一行
            const std::optional<lists::PartnerRow> now = confirm_dw(t.dwlx, boxes);
            if (!now || now->code.compare(s.dwbh, Qt::CaseInsensitive) != 0 || boxes.movedFrom(*now)) {
                if (retyped) throw Retyped{};
                if (!now) throw UnknownPartner{};
                throw Moved{};
            }
            const Money bc = s.sum(&SettleDoc::bc), ql = s.sum(&SettleDoc::bcql);
            // The balance read at load time may have been spent elsewhere, so it is read again
            // here. When only rounding-off is entered, bc is 0 and the balance doesn't matter.
            if (bc > Money() && stored_wfpk(db, t, s.dwbh).value_or(Money()) < bc) throw SaveRefused{t.over};
            // 表里的未收金额与状态还是读取时的样子才改
            const QString update = QStringLiteral(
                "UPDATE [%1] SET [%2]=round(ifnull([合计金额],0)-ifnull([%3],0)-?-ifnull([去零],0)-?,4),"
                "[%3]=round(ifnull([%3],0)+?,4),[去零]=round(ifnull([去零],0)+?,4) "
                "WHERE [%4]=? AND abs(ifnull([%2],0)-?)<0.00005 AND ifnull([状态],'')=?")
                                       .arg(t.table, t.open, t.paid, t.key);
            const QDateTime day(rq, QTime(0, 0));
            for (const SettleDoc& d : s.docs) {
                // The SET expressions see the row's old values: total 100, paid 30, no earlier
                // rounding-off, bc 50 and bcql 5 give open 15, paid 80 and rounding-off 5. If wk
                // or zt no longer matches, no row is changed and the throw also undoes the
                // documents updated before it.
                if (db.execute(update, {d.bc, d.bcql, d.bc, d.bcql, d.bh, d.wk, d.zt}) == 0) throw SaveRefused{t.stale};
                if (!add_qljl(s.dwbh, t.dwlx, d.bcql, day, int(d.bh), jsr)) throw PostingFailed{};
            }
            const bool found = s.kind == SettleKind::Xssk
                ? add_to_totals(g_khxx, &Kh::bh, s.dwbh, {{&Kh::wfpk, -bc}, {&Kh::zqlje, ql}})
                : add_to_totals(g_gysxx, &Gys::bh, s.dwbh, {{&Gys::wfpk, -bc}, {&Gys::zqlje, ql}});
            require_totals_row(found, t.dwlx + ' ' + s.dwbh);
        });
        if (!ok) return SettleSave::Refused;
    } catch (const PostingFailed&) {
        return SettleSave::Refused;
    } catch (const Retyped&) {
        doc_tell(reread_text(t, s));
        return SettleSave::Refused;
    } catch (const UnknownPartner&) {
        doc_tell(lists::notOnFileText(t.dwlx, boxes.text));
        return SettleSave::Refused;
    } catch (const Moved&) {
        doc_tell(moved_text(t, true));
        return SettleSave::Refused;
    } catch (const ClosedMonthRefused&) {
        doc_tell(kClosedMonthMessage);
        return SettleSave::Refused;
    } catch (const SaveRefused& e) {
        doc_tell(e.text);
        return SettleSave::Reload;
    }
    doc_tell(t.done);
    return SettleSave::Done;
}
