/*
 * Provides the base class and helpers that sales report windows are put together from. A derived
 * window adds its filter boxes, reads them through filter_or_refuse or machine_filter, queries
 * with the resulting Filter and adds rows. The machine and category boxes may be absent, which
 * counts as no condition.
 */
#pragma once
// 销售报表窗口共用的部分：客户、类别、两个日期与机器编号的筛选行，筛选读成 Filter（日期与类别不对时
// 提示），打印的副标题，表格双击按一个按钮，钻取时把本窗口的工号带过去。
#include "reportframe/report_window.h"
#include "reports/sales_sums.h"
#include <functional>

namespace sales {

inline const QString kSubtotalLabel = QStringLiteral(" 小 计 : ");
// 零售小票的行在客户编号与名称两格写的字
inline const QString kRetailLabel = QStringLiteral("零售");

// The constructor and helpers are protected, so the class serves as a base and not as a window of
// its own.
class SalesReport : public report::ReportWindow {
    Q_OBJECT
protected:
    SalesReport(const QString& name, const QString& title) : ReportWindow(name, title, nullptr) {}

    // 客户编号与名称、（category 时）类别、起始与终止日期、（machine 时）机器编号
    void add_customer_filters(const QString& context, bool category, bool machine);
    // 两个日期、类别（文字不是客户类别时提示）、客户编号与机器编号；不成时表格只留表头
    std::optional<Filter> filter_or_refuse() const;
    // 只有一个日期框的窗口：机器编号与这一段日期
    Filter machine_filter(const QDate& from, const QDate& to) const;
    // 按客户分组的批发单行（row 给一张单的行），每个客户后加小计；取消时为假
    bool add_customer_groups(report::FillRun& run, const std::vector<WholesaleDoc>& docs,
                             const std::function<report::Row(const WholesaleDoc&)>& row);
    // 表格双击按 button
    void double_click_presses(QPushButton* button);
    QString print_subtitle() const override;
    // Stands between the two dates in print_subtitle; a derived window may set its own text.
    QString subtitle_gap_ = QStringLiteral(" ");
};

// 销售货款与销售退货两格：金额放在其中一格，另一格空
report::Row& sale_or_return(report::Row& r, bool isReturn, Money amount);
// 复制 caller 的工号到 target
void copy_staff(const QWidget* caller, QWidget* target);
// 打开（或前置）一个报表窗口（caller 的钻取：单位框不过时不打开），复制 caller 的工号；没有登记时为空
report::ReportWindow* open_target(report::ReportWindow* caller, const QString& name);

} // namespace sales
