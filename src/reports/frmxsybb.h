#pragma once
// 销售月报表：一个月的每天一行（销售货款、销售退货、实际销售），最后合计。
#include "reports/sales_period.h"

class frmxsybb : public sales::PeriodReport {
    Q_OBJECT
public:
    frmxsybb();
    QPushButton* cmdtb;
    QPushButton* cmdxsrbb;
    void cmdtb_Click();
    void cmdxsrbb_Click();   // 这一天的销售日报表

protected:
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override;
};
