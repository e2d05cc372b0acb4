/*
 * Declares the drills out of the sales reports. The calling window comes first in the argument
 * lists because the staff number is read from it, and a ticket of std::nullopt queries the period
 * without a ticket number.
 */
#pragma once
// 销售报表的钻取：综合查询窗口的零售、批发单与收款页，批发单查看窗口，别的报表窗口。
// 交给它们的是客户编号与日期框的文字，不是名称；工号从 caller 复制。目标没有登记时什么也不做。
#include <QString>
#include <optional>

class QWidget;

namespace report {
class ReportWindow;
}

namespace sales {

// 综合查询的零售页：有 ticket 时只查这一张单
void query_retail(QWidget* caller, std::optional<qint64> ticket, const QString& from, const QString& to);
// 综合查询的批发单页：这个客户的单据，作废的不列
void query_wholesale(QWidget* caller, const QString& khbh, const QString& from, const QString& to);
// 综合查询的收款页：先选“客户”，再写这个客户
void query_receipts(QWidget* caller, const QString& khbh, const QString& from, const QString& to);
// 批发单查看窗口（只读）
void show_wholesale_doc(QWidget* caller, qint64 bh);
// 打开（或前置）一个报表窗口，复制工号；没有登记时为空
report::ReportWindow* open_target(QWidget* caller, const QString& name);

} // namespace sales
