/*
 * Translates a side into its table names, field names, titles and cached list, so that callers can
 * run one piece of code for customers and suppliers. Partners are addressed by list index, which
 * callers get from find_partner or by counting up to partner_count.
 */
#include "receivables/side.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lookups.h"

namespace receivables {

const SideText& side_text(Side s)
{
    // Filled by position in the field order of SideText, so a field added in the middle shifts the
    // strings after it. Being static, the objects outlive the references handed out.
    static const SideText ys{report::Partner::Customer, "客户", "批发总表", "批发单编号", "客户编号", "客户流水号",
                             "应收款", "收款期限", "批发单", "客户编号", "客户名称", "客户"};
    static const SideText yf{report::Partner::Supplier, "供应商", "进货总表", "进货单编号", "供应商编号", "供应商流水号",
                             "应付款", "付款期限", "进货单", "供应商编号", "供应商名称", "供应商"};
    return s == Side::Receivable ? ys : yf;
}

int partner_count(Side s) { return s == Side::Receivable ? g_khxx.count() : g_gysxx.count(); }

const QString& partner_code(Side s, int i) { return s == Side::Receivable ? g_kh_bh(i) : g_gys_bh(i); }

const QString& partner_name(Side s, int i) { return s == Side::Receivable ? g_kh_mc(i) : g_gys_mc(i); }

const QString& partner_category(Side s, int i) { return s == Side::Receivable ? g_kh_lb(i) : g_gys_lb(i); }

QString category_name(Side s, const QString& code)
{
    return s == Side::Receivable ? get_khlbmc(code) : get_gyslbmc(code);
}

QString name_of(Side s, const QString& code) { return s == Side::Receivable ? get_khmc(code) : get_gysmc(code); }

// A linear scan from 1. Since 0 is not a valid index, callers must test for it before using the
// result.
int find_partner(Side s, const QString& code)
{
    const QString u = code.toUpper();
    for (int i = 1; i <= partner_count(s); ++i)
        if (partner_code(s, i).toUpper() == u) return i;
    return 0;
}

PartnerTotals partner_totals(Side s, int i)
{
    if (s == Side::Receivable) return {g_kh_zje(i), g_kh_zsk(i), g_kh_zqlje(i), g_kh_wfpk(i)};
    return {g_gys_zje(i), g_gys_zfk(i), g_gys_zqlje(i), g_gys_wfpk(i)};
}

} // namespace receivables
