/*
 * Finds customers over their limit with one scan, which can stop at the first hit when a yes or no
 * is enough.
 */
#include "receivables/qkcsx.h"
#include "data/lists_kh.h"

namespace receivables {

namespace {

std::vector<OverLimitRow> scan(bool firstOnly)
{
    std::vector<OverLimitRow> rows;
    for (int i = 1; i <= g_khxx.count(); ++i) {
        const dao::Money debt = g_kh_zje(i) - g_kh_zsk(i) - g_kh_zqlje(i), limit = g_kh_qksx(i);
        // Debt equal to the limit passes: 500 against 500 is skipped, 501 is listed.
        if (limit.isZero() || !(debt > limit)) continue;
        rows.push_back({g_kh_mc(i), debt, limit, debt - limit});
        if (firstOnly) break;
    }
    return rows;
}

} // namespace

std::vector<OverLimitRow> over_limit_rows() { return scan(false); }

bool any_over_limit() { return !scan(true).empty(); }

} // namespace receivables
