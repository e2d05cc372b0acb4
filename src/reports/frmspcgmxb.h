/*
 * Declares the line-by-line purchase listing and its window. It reuses GoodsPurchase from the
 * summary, so each group carries goods data and subtotals next to its lines.
 */
#pragma once
// 商品采购明细表 frmspcgmxb：期间里进货单与退货单的每一行，按商品编号分组（先进货行、后退货行，各按单据
// 编号），每个商品后有小计（最小单位的数量与金额），最后合计两个金额。调价单的行没有数量。
// 没有 [商品信息] 或 [商品数量] 行的商品资料与单位为空，照常列出。单据按钮只读打开那一行的进货单。
#include "reportframe/report_window.h"
#include "reports/frmspcghzb.h"

namespace margin {

struct PurchaseLine {
    qint64 number = 0, gyslsh = 0, drlsh = 0;
    dao::Value date;
    // When hasQuantity is false, qty stays zero and the quantity cell is left empty, but the
    // amount still counts.
    bool isReturn = false, hasQuantity = true;
    dao::Money price, amount, qty;     // qty：最小单位
};

struct GoodsLines {
    // The sums here are added up from lines, not queried separately.
    GoodsPurchase goods;               // 资料、单位与两个金额、两个数量
    std::vector<PurchaseLine> lines;
};

std::vector<GoodsLines> goods_purchase_lines(dao::Database& db, const Period& p, const PurchaseFilter& f);

} // namespace margin

class frmspcgmxb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmspcgmxb(QWidget* parent = nullptr);
    QPushButton* cmddj;
    margin::GoodsBoxes goods;
    QComboBox* cmbsplb;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
