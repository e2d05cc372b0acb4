#include "accounting/settlement.h"
#include "common/posting.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "dialogs/proc_loader.h"
#include "platform/ui/prompt.h"

using dao::Money;

namespace {

const QString kTitle = QStringLiteral("提示");

struct KindText {
    QString table, dwField, key, paid, open, lshField, qxField, dwlx, none, over, done;
};

const KindText& text(SettleKind k)
{
    static const KindText xssk{"批发总表", "客户编号", "批发单编号", "已收款", "应收款", "客户流水号", "收款期限", "客户",
                               "当前客户无未结清的单据！",
                               "本次收款累计不应大于可用总金额，请重新分配本次收款。", "收款成功！"};
    static const KindText cgfk{"进货总表", "供应商编号", "进货单编号", "已付款", "应付款", "供应商流水号", "付款期限",
                               "供应商", "当前供应商无未结清的单据！",
                               "本次付款累计不应大于可用总金额，请重新分配本次付款。", "单据付款成功！"};
    return k == SettleKind::Xssk ? xssk : cgfk;
}

void tell(const QString& t) { ui::msgbox(t, ui::vbOKOnly, kTitle); }

// 缓存列表里编号的未分配款；不在时无值
std::optional<Money> cached_wfpk(SettleKind k, const QString& dwbh)
{
    if (k == SettleKind::Xssk) {
        const int i = g_khxx.find(&Kh::bh, dwbh);
        if (i) return Money(g_khxx.at(i).wfpk);
    } else {
        const int i = g_gysxx.find(&Gys::bh, dwbh);
        if (i) return Money(g_gysxx.at(i).wfpk);
    }
    return std::nullopt;
}

} // namespace

Money Settlement::sum(Money SettleDoc::*f) const
{
    Money t;
    for (const SettleDoc& d : docs) t += d.*f;
    return t;
}

void Settlement::toggle(size_t r)
{
    SettleDoc& d = docs.at(r);
    if (d.marked) {
        ye += d.bc;
        d = SettleDoc{d.rq, d.drlsh, d.dwlsh, d.qx, d.hj, d.yk, d.ql, d.wk, {}, false, {}, d.bh};
        return;
    }
    d.marked = true;
    d.bcql = Money();
    const Money n = ye + d.bc;
    const Money a = d.wk > n ? n : d.wk;
    ye = n - a;
    d.bc = a;
}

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

std::optional<Settlement> load_settlement(SettleKind kind, const QString& dwbh, bool all)
{
    const KindText& t = text(kind);
    Settlement s;
    s.kind = kind;
    s.dwbh = dwbh;
    const bool ok = dao::guarded(dao::Reads, [&] {
        const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [%2]=? %3 AND ifnull([状态],'')<>'作废' "
                                           "ORDER BY [日期],[%4]")
                                .arg(t.table, t.dwField, all ? QString() : QStringLiteral("AND [%1]<>0").arg(t.open),
                                     t.qxField);
        dao::Recordset rs = openMain().openRecordset(sql, dao::dbOpenSnapshot, {dwbh});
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
            s.docs.push_back(d);
        });
    });
    if (!ok) return std::nullopt;
    if (s.docs.empty()) tell(t.none);
    const auto wfpk = cached_wfpk(kind, dwbh);
    s.known = wfpk.has_value();
    s.kyzje = s.ye = wfpk.value_or(Money());
    return s;
}

bool save_settlement(const Settlement& s, const QDate& rq, const QString& jsr)
{
    const KindText& t = text(s.kind);
    if (s.docs.empty()) {
        tell(QStringLiteral("没有可保存的单据。"));
        return false;
    }
    if (s.ye < Money()) {
        tell(t.over);
        return false;
    }
    if (!rq.isValid()) {
        tell(QStringLiteral("请先输入时间。"));
        return false;
    }
    struct PostingFailed {};
    try {
        const bool ok = dao::guarded(dao::Writes, [&] {
            dao::Database db = openMain();
            const QString update = QStringLiteral(
                "UPDATE [%1] SET [%2]=round(ifnull([合计金额],0)-ifnull([%3],0)-?-ifnull([去零],0)-?,4),"
                "[%3]=round(ifnull([%3],0)+?,4),[去零]=round(ifnull([去零],0)+?,4) WHERE [%4]=?")
                                       .arg(t.table, t.open, t.paid, t.key);
            const QDateTime day(rq, QTime(0, 0));
            for (const SettleDoc& d : s.docs) {
                if (db.execute(update, {d.bc, d.bcql, d.bc, d.bcql, d.bh}) == 0)
                    throw dao::DaoError(3021, QStringLiteral("单据 %1 已不存在").arg(d.bh));
                if (!add_qljl(s.dwbh, t.dwlx, d.bcql, day, int(d.bh), jsr)) throw PostingFailed{};
            }
            const Money bc = s.sum(&SettleDoc::bc), ql = s.sum(&SettleDoc::bcql);
            if (s.kind == SettleKind::Xssk)
                add_to_totals(g_khxx, &Kh::bh, s.dwbh, {{&Kh::wfpk, -bc}, {&Kh::zqlje, ql}});
            else
                add_to_totals(g_gysxx, &Gys::bh, s.dwbh, {{&Gys::wfpk, -bc}, {&Gys::zqlje, ql}});
        });
        if (!ok) return false;
    } catch (const PostingFailed&) {
        return false;
    }
    tell(t.done);
    return true;
}
