/*
 * Supplies the margin group's registration call, whose body is empty.
 */
#include "reports/reports_windows.h"

void register_margin_report_windows() {}
