/*
 * Declares the summary window, its query supplier_sums and the record between them: the query does
 * the arithmetic, signs included, and fill only adds names and writes the rows.
 */
#pragma once
// 供应商供货汇总表 frmgysghhzb：期间里有有效进货或退货单（期初单除外）的供应商，每个一行：采购货款、
// 采购退货（变号）、付出货款（付款减收到的退款）与去零金额，按供应商编号，最后合计。可按供应商与
// 供应商类别（连子类别）筛选；明细表、付款详情、单据详情三个钻取，还有图表。
#include "reportframe/report_window.h"
#include "reports/margin_sql.h"
#include <vector>

namespace margin {

struct SupplierSums {
    QString code;
    // paid is net of refunds and turns negative when more money came back than was paid out in the
    // period.
    dao::Money purchases, returns, paid, rounding;   // returns 已变号
};

std::vector<SupplierSums> supplier_sums(dao::Database& db, const Period& p, const QString& supplier,
                                        const QString& category);

} // namespace margin

class frmgysghhzb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmgysghhzb(QWidget* parent = nullptr);
    QPushButton *cmdmxb, *cmdtb, *cmdfkxq, *cmddjxq;
    void cmdmxb_Click();
    void cmdfkxq_Click();
    void cmddjxq_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;

private:
    std::optional<QString> selected_code() const;
};
