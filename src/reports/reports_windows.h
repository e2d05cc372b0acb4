/*
 * Offers one call that registers the report windows, plus one per group.
 */
#pragma once
// 报表的窗口登记：销售报表、业务员与商品销售报表、毛利与采购报表、库存报表
void register_reports_windows();
void register_sales_report_windows();
void register_staff_report_windows();
void register_margin_report_windows();
void register_stock_report_windows();
