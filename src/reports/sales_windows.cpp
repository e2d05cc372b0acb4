/*
 * Supplies a registration function with an empty body; calling it does nothing.
 */
#include "reports/reports_windows.h"

void register_sales_report_windows() {}
