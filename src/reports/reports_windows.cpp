/*
 * Registers the report windows by calling the four group functions in turn.
 */
#include "reports/reports_windows.h"

void register_reports_windows()
{
    register_sales_report_windows();
    register_staff_report_windows();
    register_margin_report_windows();
    register_stock_report_windows();
}
