/*
 * Declares the customer sales summary, a SalesReport whose click methods are public and can be
 * called like the buttons.
 */
#pragma once
// 客户销售汇总表：期间里每个客户一行（销售、退货、回收货款、去零），全部客户时加零售一行，最后合计。
#include "reports/sales_report.h"

class frmkhxshzb : public sales::SalesReport {
    Q_OBJECT
public:
    frmkhxshzb();
    QPushButton* cmdmxb;
    QPushButton* cmdtb;
    QPushButton* cmdskxq;
    QPushButton* cmddjxq;

    void cmdmxb_Click();     // 客户销售明细表，带上本窗口的筛选
    void cmdtb_Click();      // 客户销售排行榜
    void cmdskxq_Click();    // 这个客户的收款单
    void cmddjxq_Click();    // 这个客户的批发单（零售行：零售记录）

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
