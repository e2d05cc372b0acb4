/*
 * Declares the filter, the per-product result and the query of the margin summary, with the window
 * that shows them. The detail report takes the same GoodsFilter, and both windows fill it by
 * position, so its field order matters to both.
 */
#pragma once
// 销售毛利汇总表 frmxsmlhzb：期间里卖出的每个商品的销售金额（批发与零售，减去退货）、销售成本、毛利与
// 毛利率（毛利 ÷ 成本，成本为零时 100.0%），按类别、商品编号排，最后合计。可按商品编号、名称（含有）
// 与仓库筛选；明细表按钮用同样的筛选打开销售毛利明细表。
#include "reportframe/report_window.h"
#include "reports/margin_boxes.h"
#include "reports/margin_sql.h"
#include <vector>

namespace margin {

struct GoodsFilter {
    QString code, name, warehouse;      // 空为不限
};

struct GoodsMargin {
    QString code, name, spec, category;     // category 是类别编号
    // Net of returns, so either can be negative when more came back than was sold.
    dao::Money sales, cost;
    dao::Money margin() const { return sales - cost; }
};

// 有销售、成本或毛利不为零的商品（删除的不算），按类别、商品编号
std::vector<GoodsMargin> goods_margins(dao::Database& db, const Period& p, const GoodsFilter& f);

} // namespace margin

class frmxsmlhzb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmxsmlhzb(QWidget* parent = nullptr);
    QPushButton* cmdmxb;
    margin::GoodsBoxes goods;
    QComboBox* cmbck;

    void cmdmxb_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
