/*
 * Declares the yearly sales window, whose rows lead to the monthly report, and the function that
 * reads its year text.
 */
#pragma once
// 销售年报表：一年的十二个月各一行（销售货款、销售退货、实际销售），最后合计。
#include "reports/sales_period.h"

class frmxsnbb : public sales::PeriodReport {
    Q_OBJECT
public:
    frmxsnbb();
    QPushButton* cmdtb;
    QPushButton* cmdxsybb;
    void cmdtb_Click();
    void cmdxsybb_Click();   // 这个月的销售月报表

protected:
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override;
};

// 年度框的文字（"2024年"）所指的年的一月一日；读不成时为无效日期
QDate year_of(const QString& text);
