/*
 * Checks a receipt or payment slip and posts its filled lines through the function pointer in
 * SkfkdKind, so both slips share one path. check_skfkd has to run first: it resolves the typed
 * partner and writes the code into the slip, and save_skfkd compares against that code inside its
 * transaction. The partner balance comes from the cached lists, not from a query.
 */
#include "accounting/skfkd.h"
#include "accounting/doc_checks.h"
#include "accounting/party_kinds.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "common/posting.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "platform/dao/convention.h"
#include <algorithm>

using dao::Money;

const SkfkdKind kSkd{QStringLiteral("收款单"), QStringLiteral("收款"), QStringLiteral("应收款"),
                     QStringLiteral("应收款："), +1, false, &add_skd};
const SkfkdKind kFkd{QStringLiteral("付款单"), QStringLiteral("付款"), QStringLiteral("应付款"),
                     QStringLiteral("应付款："), -1, true, &add_fkd};

namespace {

// 所选类型的列表里编号为 dwbh 的条目号（不分大小写），没有时 0；类型不认得时 -1
int partner_index(const QString& dwlx, const QString& dwbh)
{
    if (dwlx == kDwlxCustomer) return g_khxx.find(&Kh::bh, dwbh);
    if (dwlx == kDwlxSupplier) return g_gysxx.find(&Gys::bh, dwbh);
    if (dwlx == kDwlxOther) return g_wldwxx.find(&Wldw::bh, dwbh);
    return -1;
}

} // namespace

Money skfkd_balance(const SkfkdKind& k, const QString& dwlx, const QString& dwbh)
{
    const int i = partner_index(dwlx, dwbh);
    // Covers both misses: 0 for a code not in the list and -1 for an unknown type.
    if (i <= 0) return Money();
    Money ysk;      // 收款单的看法：对方欠我们的为正
    if (dwlx == kDwlxCustomer) {
        const Kh& e = g_khxx.at(i);
        ysk = Money(e.zje) - Money(e.zsk) - Money(e.zqlje);
    } else if (dwlx == kDwlxSupplier) {
        const Gys& e = g_gysxx.at(i);
        ysk = -(Money(e.zje) - Money(e.zfk) - Money(e.zqlje));
    } else {
        const Wldw& e = g_wldwxx.at(i);
        ysk = Money(e.sr) - Money(e.zc);
    }
    // A customer with total 1000, received 700 and rounding-off 5 gives 295 on a receipt and -295
    // on a payment.
    return k.sign > 0 ? ysk : -ysk;
}

bool check_skfkd(const SkfkdKind& k, Skfkd& d)
{
    const auto rq = doc_date(d.rq);
    if (!rq) return false;
    if (std::none_of(d.lines.begin(), d.lines.end(), [](const SkfkdLine& l) { return l.filled(); })) {
        doc_tell(QStringLiteral("增加失败") + '\r' + QStringLiteral("无%1记录，请查对！").arg(k.verb));
        return false;
    }
    if (d.typed.text.isEmpty()) {
        doc_tell(QStringLiteral("%1单位未输入，请查对！").arg(k.verb));
        return false;
    }
    if (!doc_partner(d.dwlx, d.typed, d.dwbh, d.dwmc)) return false;
    return doc_after_closed_month(*rq);
}

bool save_skfkd(const SkfkdKind& k, const Skfkd& d, lists::PartnerRow* meant)
{
    const QDateTime rq(parse_date_text(d.rq), QTime(0, 0));
    const QString bz = k.name + QStringLiteral("：");
    try {
        return dao::guarded(dao::Writes, [&] {
            require_open_month(rq.date());
            // Posting uses the code returned by this second look inside the transaction, not the
            // one stored by check_skfkd.
            const QString dwbh = doc_partner_still(d.dwlx, d.typed, d.dwbh, meant);
            for (const SkfkdLine& l : d.lines)
                if (l.filled()) posted(k.post(dwbh, d.dwlx, k.djlx, l.je, bz + l.zy, rq, l.yhzh, true, d.djh, d.jbr));
        });
    } catch (const CalleeFailed&) {
        // No message here: the step that failed has already told the user, who should see one
        // only.
        return false;
    } catch (const ClosedMonthRefused&) {
        doc_tell(kClosedMonthMessage);
        return false;
    } catch (const SaveRefused& e) {
        doc_tell(e.text);
        return false;
    }
}
