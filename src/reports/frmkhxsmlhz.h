/*
 * Declares the customer margin summary, a SalesReport that adds cost and margin columns and two
 * buttons.
 */
#pragma once
// 客户销售毛利汇总表：期间里每个客户一行（销售、退货、去零、实际销售、成本、毛利、毛利率），
// 全部客户时加零售一行，最后合计。
#include "reports/sales_report.h"

class frmkhxsmlhz : public sales::SalesReport {
    Q_OBJECT
public:
    frmkhxsmlhz();
    QPushButton* cmdmxb;
    QPushButton* cmdtb;
    void cmdmxb_Click();     // 销售按单毛利计算，带上本窗口的客户、日期与机器编号
    void cmdtb_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
