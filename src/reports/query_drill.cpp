/*
 * Translates a drill request into the page number and control values that find_drill takes. Dates
 * and the staff text pass through unchanged, and partner names are looked up from the codes.
 * Control names are plain strings, so a rename in the query window must be repeated here.
 */
#include "reports/query_drill.h"
#include "common/finddrill.h"
#include "data/lookups.h"

namespace drill {

// ticket is passed on even when empty, unlike sales::query_retail, which leaves the box out when
// it has no ticket.
void retail(const QString& ticket, const QString& from, const QString& to, const QString& staff)
{
    find_drill(1, {{QStringLiteral("txtlsjrdjbh"), ticket}, {QStringLiteral("txtlsjrsj1"), from},
                   {QStringLiteral("txtlsjrsj2"), to}},
               staff);
}

void wholesale(const QString& khbh, const QString& from, const QString& to, const QString& staff)
{
    find_drill(5, {{QStringLiteral("cmbpfdkh"), get_khmc(khbh)}, {QStringLiteral("txtpfdkhbh"), khbh},
                   {QStringLiteral("txtpfdsj1"), from},
                   {QStringLiteral("txtpfdsj2"), to}, {QStringLiteral("chkpfdzfdj"), QStringLiteral("0")}},
               staff);
}

void purchases(const QString& gysbh, const QString& from, const QString& to, const QString& staff)
{
    find_drill(7, {{QStringLiteral("cmbjhdgys"), get_gysmc(gysbh)}, {QStringLiteral("txtjhdgysbh"), gysbh},
                   {QStringLiteral("txtjhdsj1"), from}, {QStringLiteral("txtjhdsj2"), to},
                   {QStringLiteral("chkjhdzfdj"), QStringLiteral("0")}},
               staff);
}

// optskd_kh has to stay ahead of the customer entries; set after them, it would clear the name
// just written.
void receipts(const QString& khbh, const QString& from, const QString& to, const QString& staff)
{
    find_drill(10, {{QStringLiteral("optskd_kh"), QStringLiteral("1")}, {QStringLiteral("cmbskddw"), get_khmc(khbh)},
                    {QStringLiteral("txtskddwbh"), khbh}, {QStringLiteral("txtskdsj1"), from}, {QStringLiteral("txtskdsj2"), to}},
               staff);
}

void payments(const QString& gysbh, const QString& from, const QString& to, const QString& staff)
{
    find_drill(11, {{QStringLiteral("optfkd_gys"), QStringLiteral("1")}, {QStringLiteral("cmbfkddw"), get_gysmc(gysbh)},
                    {QStringLiteral("txtfkddwbh"), gysbh}, {QStringLiteral("txtfkdsj1"), from}, {QStringLiteral("txtfkdsj2"), to}},
               staff);
}

} // namespace drill
