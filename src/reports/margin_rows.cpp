/*
 * Appends amount cells to a report row; the ratio comes from the caller, so what a zero base shows
 * is decided there.
 */
#include "reports/margin_rows.h"
#include "reports/margin_sql.h"

namespace margin {

report::Row& rate_cell(report::Row& row, double ratio) { return row.number(rate_value(ratio), rate_text(ratio)); }

report::Row amounts_row(report::Row row, dao::Money amount, dao::Money cost, double ratio)
{
    row.money(amount).money(cost).money(amount - cost);
    return rate_cell(row, ratio);
}

} // namespace margin
