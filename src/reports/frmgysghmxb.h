/*
 * Declares the detail window and the document record filled by purchase_docs; the unsettled
 * documents report uses the same reader and record, so a change to either reaches both windows.
 */
#pragma once
// 供应商供货明细表 frmgysghmxb：期间里每张有效的进货单与退货单（期初单除外）一行，按供应商分组（编号、
// 日期、流水号），每个供应商后有小计，最后合计。单据按钮（与双击）只读打开进货单。
#include "reportframe/report_window.h"
#include "reports/margin_sql.h"
#include <vector>

namespace margin {

struct PurchaseDoc {
    qint64 number = 0, gyslsh = 0, drlsh = 0;
    QString supplier, staff, machine, state;
    // Unconverted database values: check for null before using them as dates.
    dao::Value date, due;
    dao::Money amount, paid, rounding, payable;
    qint64 returnFlag = 0;              // 退货：0 进货，1 退货
};

// 进货总表里满足 where 的单据，按 order
std::vector<PurchaseDoc> purchase_docs(dao::Database& db, const QString& where, const dao::Params& params,
                                       const QString& order);

// 供应商编号、日期、当日流水号、供应商流水号的次序
std::vector<PurchaseDoc> supplier_docs(dao::Database& db, const Period& p, const QString& supplier);

} // namespace margin

class frmgysghmxb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmgysghmxb(QWidget* parent = nullptr);
    QPushButton* cmddj;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
