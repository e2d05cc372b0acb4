/*
 * Fills a report with one row per period, whatever the length of the periods. add_periods fetches
 * the daily sums once for the whole range and walks them in step with the labels, so the labels
 * must be in ascending date order.
 */
#include "reports/sales_period.h"
#include "data/db.h"
#include <QLineEdit>

namespace sales {

using report::Column;
using report::Row;

PeriodReport::PeriodReport(const QString& name, const QString& title, const QString& label) : SalesReport(name, title)
{
    add_dates(1170, label, 1035);
    add_machine_box(5235, 1170);
    set_grid_top(1575);
    header_sort = false;
}

// The column order must match the cells that add_periods appends to a row.
report::Columns PeriodReport::grid_columns() const
{
    return {Column::date(QStringLiteral("日期"), 1500), Column::money(QStringLiteral("销售货款"), 2000),
            Column::money(QStringLiteral("销售退货"), 2000), Column::money(QStringLiteral("实际销售"), 2000)};
}

// labels must not be empty, since the start of the range is read from its front.
void PeriodReport::add_periods(report::FillRun& run, const std::vector<std::pair<QDate, QString>>& labels,
                               const QDate& until)
{
    dao::Database db = openMain();
    const auto days = day_sums(db, labels.front().first, until, txtjqbh_report->text());
    run.start(int(labels.size()));
    auto day = days.begin();
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!run.step(int(i) + 1)) break;
        const QDate end = i + 1 < labels.size() ? labels[i + 1].first : until;
        DaySums s;
        // day is not reset between rows, so a day is counted once: with labels 1 May and 1 June
        // and until 1 July, 31 May goes to the first row and 1 June to the second.
        for (; day != days.end() && day->first < end; ++day) {
            s.sales += day->second.sales;
            s.returns += day->second.returns;
        }
        add(Row().date(labels[i].first, labels[i].second).money(s.sales).money(s.returns).money(s.sales - s.returns));
    }
    total(QStringLiteral("合计"));
}

} // namespace sales
