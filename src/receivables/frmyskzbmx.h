/*
 * Declares the statement window; the grid, the partner boxes and the date boxes it works with
 * belong to the ReportWindow base.
 */
#pragma once
// 应收款明细 frmyskzbmx：一个客户在期间里的期初、单据、付款与收款，各行的余额，合计行；
// “已结清单据”不勾时不列收款单、不要合计行，末尾加不计时间段的结余与收款分配后余额；
// “未结清单据”不勾时只列已结清的单据。查看单据打开所选行的批发单（只读）。表头单击不排序。
// 应付款明细 frmyfkzbmx 是同一个类，供应商一边。
#include "receivables/side.h"
#include "reportframe/report_window.h"

class QCheckBox;

class frmyskzbmx : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmyskzbmx(receivables::Side side = receivables::Side::Receivable, QWidget* parent = nullptr);

    QPushButton* cmdckdj;
    // Both start checked. Their click handlers only enable or disable the date boxes; the rows
    // change at the next fill.
    QCheckBox* chkyjqdj;         // 已结清单据
    QCheckBox* chkwjqdj;         // 未结清单据

    void cmdckdj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;

private:
    receivables::Side side_;
};
