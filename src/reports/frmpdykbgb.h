/*
 * Declares the count query and the window that shows it. stock_counts takes a CountFilter and
 * returns one GoodsCount per goods, whose totals the window compares to find gains and losses.
 */
#pragma once
// 盘点盈亏报告表 frmpdykbgb：期间里（两头整天）、仓库里盘点过的每个商品一行：盘点前与盘点的数量（各行的
// 三个计数之和）、盘盈或盘亏的数量（两者之差）与金额（成本价之和的绝对值），最后合计盘盈与盘亏的金额。
// 没有 [商品数量] 行的商品单位为空、换算为 0，照常列出。
#include "reportframe/report_window.h"
#include "reports/stock_boxes.h"
#include "reports/stock_filters.h"
#include <vector>

namespace stock {

struct GoodsCount {
    Goods goods;
    // Index 0 to 2 stands for units 1 to 3. They stay unconverted so that the multi-unit display
    // can show them directly.
    dao::Money before[3], counted[3];   // 三个计数之和
    dao::Money amount;                  // 成本价之和
    dao::Money beforeTotal() const;     // 折成单位1
    dao::Money countedTotal() const;
};

struct CountFilter {
    GoodsFilter goods;
    QString warehouse;                  // 空为全部仓库
    QDate from, to;
};

std::vector<GoodsCount> stock_counts(dao::Database& db, const CountFilter& f);

} // namespace stock

class frmpdykbgb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmpdykbgb(QWidget* parent = nullptr);
    QLineEdit* txtspbh;
    QLineEdit* txtspmc;
    QComboBox* cmbck;
    stock::UnitChoice optdw;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
