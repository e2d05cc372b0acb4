#pragma once
// 销售未结清单据：期间里应收款不为 0、不是作废的批发单一张一行（期初单据也在），最后合计。
#include "reports/sales_report.h"

class frmxswsdj : public sales::SalesReport {
    Q_OBJECT
public:
    frmxswsdj();
    QPushButton* cmddj;
    void cmddj_Click();      // 这一行的批发单

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_title() const override { return QStringLiteral("销售未收单据"); }
};
