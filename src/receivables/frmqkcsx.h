/*
 * Needs only columns and a fill; the rest of the window's behaviour comes from ReportWindow.
 */
#pragma once
// 欠款超上限客户 frmqkcsx：缓存的客户列表里欠款大于上限的客户、欠款、上限、超限金额，合计行。
// 也是登录后的提示窗口。
#include "reportframe/report_window.h"

class frmqkcsx : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmqkcsx(QWidget* parent = nullptr);

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override { return {}; }
};
