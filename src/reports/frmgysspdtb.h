/*
 * Declares the supplier goods report and the row type its query returns, so the query can be
 * called without opening the window.
 */
#pragma once
// 供应商商品动态表 frmgysspdtb：一个供应商有进货单价的每个商品，期间里从它的净进货（数量、金额）、
// 卖给所有人的净销售（批发与零售：数量、金额、成本）、现在的库存、毛利与毛利率（毛利 ÷ 销售金额），
// 按类别、商品编号，最后合计。采购明细按钮打开商品采购汇总表；销售明细按钮把表里的商品编号交给商品
// 销售汇总表，它只列这些商品。
#include "reportframe/report_window.h"
#include "reports/margin_sql.h"
#include <vector>

namespace margin {

// Margin and ratio are computed on demand from the stored sums, which lets one more instance serve
// as the running total.
struct SupplierGoods {
    QString code, name, spec, category, packing;
    dao::Money boughtQty, bought, soldQty, sold, stock, cost;
    dao::Money margin() const { return sold - cost; }
    // 销售金额为零时：毛利也为零 0.0%，否则 100.0%
    double ratio() const { return ratio_or(margin(), sold, margin().isZero() ? 0 : 1); }
};

// The period limits purchases and sales only; the stock is the present one whatever dates are
// given.
std::vector<SupplierGoods> supplier_goods(dao::Database& db, const Period& p, const QString& supplier);

} // namespace margin

class frmgysspdtb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmgysspdtb(QWidget* parent = nullptr);
    QPushButton *cmdcgmxb, *cmdxsmxb, *cmdclose;
    void cmdcgmxb_Click();
    void cmdxsmxb_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    bool may_refresh() override;
    bool event(QEvent* e) override;
};
