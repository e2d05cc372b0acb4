/*
 * Declares the per-goods purchase summary, its window, and the goods helpers. GoodsPurchase
 * carries goods data and sums together, so read_goods can fill the first part while the sums come
 * from elsewhere.
 */
#pragma once
// 商品采购汇总表 frmspcghzb：期间里进货单上的每个商品一行：采购数量与金额、退货数量与金额（数量按最小
// 单位，或拆成多单位），按商品编号，最后合计两个金额。没有 [商品信息] 或 [商品数量] 行的商品资料与单位
// 为空，照常列出。明细表按钮用同样的筛选打开商品采购明细表；图表问行数。
#include "reportframe/report_window.h"
#include "reports/margin_boxes.h"
#include "reports/margin_purchase.h"
#include <vector>

class QRadioButton;

namespace margin {

struct GoodsPurchase {
    QString code, name, spec, category, packing;
    // Index 0 is the smallest unit, the one quantities are converted to.
    QStringList units;                  // 单位1..3
    // f1 converts unit 2 to unit 1 and f1 * f2 converts unit 3 to unit 1, so 10 and 5 make one
    // unit 3 equal to 50.
    dao::Money f1, f2, f3;              // 换算
    dao::Money bought, returned;        // 金额
    dao::Money boughtQty, returnedQty;  // 最小单位的数量（调价单不算）
};

std::vector<GoodsPurchase> goods_purchases(dao::Database& db, const Period& p, const PurchaseFilter& f);
// 选了 kGoodsColumns 的一行里的商品资料与单位（名称、规格、类别、三个单位与换算、箱装比率）
void read_goods(const dao::Recordset& rs, GoodsPurchase& g);
// 数量文字：multiUnit 时拆成三单位（零为空），否则最小单位的数加单位1
QString quantity_text(const GoodsPurchase& g, dao::Money qty, bool multiUnit);

} // namespace margin

class frmspcghzb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmspcghzb(QWidget* parent = nullptr);
    QPushButton *cmdmxb, *cmdtb;
    margin::GoodsBoxes goods;
    QComboBox* cmbsplb;                 // 商品类别框 cmblb
    QRadioButton* optdw[2];
    void cmdmxb_Click();
    // Collects the current box contents; the period is passed separately.
    margin::PurchaseFilter filter() const;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
