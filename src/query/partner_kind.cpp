/*
 * Translates between partner names and codes by choosing the customer, supplier or other-partner
 * list. partner_names() and partner_code() choose by the option on the page, partner_name() by the
 * word stored in the record.
 */
#include "query/partner_kind.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lookups.h"

namespace query {

QStringList partner_names(PartnerKind k)
{
    QStringList out;
    auto add = [&out](const auto& list) {
        // The cached lists count from 1, so the last index is count() itself.
        for (int i = 1; i <= list.count(); ++i) out << list.at(i).mc;
    };
    if (k == PartnerKind::Customer) add(g_khxx);
    else if (k == PartnerKind::Supplier) add(g_gysxx);
    else add(g_wldwxx);
    return out;
}

QString partner_code(PartnerKind k, const QString& name)
{
    if (k == PartnerKind::Customer) return get_khbh(name);
    if (k == PartnerKind::Supplier) return get_gysbh(name);
    return get_wldwbh(name);
}

QString partner_name(const QString& dwlx, const QString& dwbh, const QString& noKind)
{
    if (dwlx.isEmpty()) return noKind;
    if (dwlx == QStringLiteral("客户")) return get_khmc(dwbh);
    if (dwlx == QStringLiteral("供应商")) return get_gysmc(dwbh);
    // The stored word is 往来单位, shorter than the option caption 其它往来单位; comparing with the caption
    // would miss these rows.
    if (dwlx == QStringLiteral("往来单位")) return get_wldwmc(dwbh);
    return dwbh;
}

} // namespace query
