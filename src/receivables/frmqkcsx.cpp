/*
 * Lists customers whose debt exceeds their limit, working from the cached customer list. fill
 * turns each result into a row whose cells follow the order of grid_columns, then adds and colours
 * a total.
 */
#include "receivables/frmqkcsx.h"
#include "data/lists_kh.h"
#include "platform/grid/flexgrid.h"
#include "receivables/qkcsx.h"
#include <QColor>

using report::Column;
using report::Row;

frmqkcsx::frmqkcsx(QWidget* parent) : ReportWindow(QStringLiteral("frmqkcsx"), QStringLiteral("欠款超上限客户"), parent)
{
    hourglass_ = true;
    place_print(1035);
    set_grid_top(1125);
}

report::Columns frmqkcsx::grid_columns() const
{
    return {Column::text(QStringLiteral("客户名称"), 3000), Column::money(QStringLiteral("欠款金额"), 1800),
            Column::money(QStringLiteral("欠款上限"), 1800, false), Column::money(QStringLiteral("超限金额"), 1800)};
}

void frmqkcsx::fill(report::FillRun& run)
{
    // With no customers cached the report stays without even a total row.
    if (g_khxx.count() == 0) return;
    const std::vector<receivables::OverLimitRow> rows = receivables::over_limit_rows();
    run.start(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!run.step(int(i) + 1)) break;
        const auto& r = rows[i];
        add(Row().text(r.name).money(r.debt).money(r.limit).money(r.excess));
    }
    total();
    // Must follow total(), since the last row is the total only once it has been added.
    report::colour_row(msf, msf->rows() - 1, QColor(0xC0, 0xC0, 0xFF));
}
