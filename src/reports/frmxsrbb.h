#pragma once
// 销售日报表：一天的批发单一张一行，按客户分组、每组小计；再是这天的零售单一张一行作一组；最后合计。
#include "reports/sales_report.h"

class frmxsrbb : public sales::SalesReport {
    Q_OBJECT
public:
    frmxsrbb();
    QPushButton* cmddj;
    void cmddj_Click();      // 这一行的批发单或零售单

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override;
};
