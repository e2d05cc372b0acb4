/*
 * Declares the ageing window, which also overrides print_subtitle so that paper and screen state
 * the same cut-off.
 */
#pragma once
// 应收款帐龄分析 frmyskzlfx：截止日的每个客户七段帐龄的未收金额与合计，合计行（合计列与总计着色）。
// 编号框有字时只出这一行（编号与名称照框里的字）。算不出真实的帐龄时（ageing_caveat）说明原因、不显示；
// 显示的数里有年结存带过来的余额时 lbnote 说明它（打印的副标题也带上）。
// 应付款帐龄分析 frmyfkzlfx 是同一个类，供应商一边。
#include "receivables/side.h"
#include "reportframe/report_window.h"

class frmyskzlfx : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmyskzlfx(receivables::Side side = receivables::Side::Receivable, QWidget* parent = nullptr);

    // Also the store for the note: print_subtitle reads its text and its hidden state.
    QLabel* lbnote;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override;

private:
    receivables::Side side_;
};
