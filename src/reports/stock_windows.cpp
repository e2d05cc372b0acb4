#include "reports/reports_windows.h"

void register_stock_report_windows() {}
