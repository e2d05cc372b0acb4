/*
 * Extends the shared sales report with its own columns and rows, plus a button that acts on the
 * current row's document.
 */
#pragma once
// 客户销售明细表：期间里的批发单一张一行，按客户分组、每组小计；全部客户时零售单一张一行作一组；最后合计。
#include "reports/sales_report.h"

class frmkhxsmxb : public sales::SalesReport {
    Q_OBJECT
public:
    frmkhxsmxb();
    QPushButton* cmddj;
    void cmddj_Click();      // 这一行的批发单或零售单

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
