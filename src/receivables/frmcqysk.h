/*
 * One report window class serves both receivables and payables, told apart by the side given to
 * the constructor.
 */
#pragma once
// 超期应收款 frmcqysk：收款期限已过、应收款不为 0 的批发单，合计行；单据按钮（或双击）只读打开所选的单据。
// 超期应付款 frmcqyfk 是同一个类，进货单一边。也是登录后的提示窗口（启动时先用 alert_needed 问一下）。
#include "receivables/side.h"
#include "reportframe/report_window.h"

class frmcqysk : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmcqysk(receivables::Side side = receivables::Side::Receivable, QWidget* parent = nullptr);

    QPushButton* cmddj;
    void cmddj_Click();

    // 启动提示要不要载入与刷新这个窗口：有超期的单据时
    static bool alert_needed(receivables::Side side);

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override { return {}; }

private:
    // Set once in the constructor; the columns, the query and the document window opened all
    // follow it.
    receivables::Side side_;
};
