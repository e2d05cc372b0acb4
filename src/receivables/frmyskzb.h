/*
 * Report window whose columns, rows and watched clicks come from overrides that both sides share.
 */
#pragma once
// 应收款帐簿 frmyskzb：期间里每个客户的期初、本期发生、本期收回、本期去零与期末，合计行；
// 可只看一个客户、一个类别，可隐藏本期无发生额的客户；明细表按钮打开所选客户的明细。
// 应付款帐簿 frmyfkzb 是同一个类，供应商一边（标题、列名与数据见 side.h；工号标签单击显示应付款明细）。
#include "receivables/side.h"
#include "reportframe/report_window.h"

class QCheckBox;

class frmyskzb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmyskzb(receivables::Side side = receivables::Side::Receivable, QWidget* parent = nullptr);

    QPushButton* cmdmxb;
    QCheckBox* chkhide;          // chkhide_kh / chkhide_gys

    void cmdmxb_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // grid_columns and fill take no side argument, so they can learn it from this field, set at
    // construction.
    receivables::Side side_;
};
