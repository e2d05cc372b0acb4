/*
 * Base for reports by period: the constructor sets up the date and machine boxes, and a derived
 * class hands its period labels and the end date to add_periods.
 */
#pragma once
// 销售月报表与年报表共用：一行一段日期（一天或一个月）的销售货款、销售退货与实际销售，
// 行的标签是这段的第一天（值）与它的文字；最后合计。
#include "reports/sales_report.h"

namespace sales {

class PeriodReport : public SalesReport {
    Q_OBJECT
protected:
    PeriodReport(const QString& name, const QString& title, const QString& label);
    report::Columns grid_columns() const override;
    // 一段一段加行：labels 各段的第一天与文字，sums 按天的合计，until 最后一段之后的第一天
    void add_periods(report::FillRun& run, const std::vector<std::pair<QDate, QString>>& labels, const QDate& until);
    // 表格当前行第 0 列的文字（是数据行时）
    std::optional<QString> selected_label() const { return selected_key(0); }
};

} // namespace sales
