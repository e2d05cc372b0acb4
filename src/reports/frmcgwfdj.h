/*
 * Declares the window and its query; the query takes database, period and supplier as arguments,
 * so it needs no open window, and returns the PurchaseDoc records of the supplier detail report.
 */
#pragma once
// 采购未结清单据 frmcgwfdj：期间里还有应付款（不为零）的有效进货与退货单，按日期、当日流水号一行，
// 最后合计。单据按钮（与双击）只读打开隐藏列里编号的进货单；表头、合计行与空行不做。
#include "reportframe/report_window.h"
#include "reports/frmgysghmxb.h"

namespace margin {
std::vector<PurchaseDoc> unsettled_docs(dao::Database& db, const Period& p, const QString& supplier);
} // namespace margin

class frmcgwfdj : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmcgwfdj(QWidget* parent = nullptr);
    QPushButton *cmddj, *cmdclose;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
