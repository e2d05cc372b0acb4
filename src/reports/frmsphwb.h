/*
 * Declares a report window and the readers that feed it with stock per goods. warehouse_pairs
 * turns the warehouse choice into a list of names, goods_places hands the goods over one at a time
 * with their quantities for that list, and goods_places_count gives the expected number for the
 * progress display.
 */
#pragma once
// 商品货位表 frmsphwb：筛出的商品（按类别、编号）在一个仓库、各仓库并排（“所有仓库”）或全部仓库合在一起
// （“仓库合计”）的库存与按成本单价的金额，可按类别小计，最后合计。“所有仓库”的合计一对取 [商品数量] 里
// 全部仓库的库存。没有 [商品数量] 行的商品数量为空、金额为 0。商品详情按钮打开当前行商品的档案。
#include "reportframe/report_window.h"
#include "reports/stock_boxes.h"
#include "reports/stock_filters.h"
#include <functional>
#include <vector>

class QCheckBox;

namespace stock {

inline const QString kAllWarehouses = QStringLiteral("所有仓库");
inline const QString kWarehouseTotal = QStringLiteral("仓库合计");

// 仓库选择的各对：仓库名，空为全部仓库合在一起
QStringList warehouse_pairs(const QString& choice);

struct GoodsPlaces {
    Goods goods;
    dao::Money cost;                    // 成本单价
    // Amounts are not kept here; they follow from cost and these quantities. The number of entries
    // depends on the pairs passed to goods_places.
    std::vector<dao::Money> qty;        // 各对的库存（单位1）
};

// 按类别、商品编号逐个交给 each（each 返回 false 时停下），不先把几十万个商品全放进内存；
// 名称为 Null 的商品不列出
void goods_places(dao::Database& db, const GoodsFilter& f, const QStringList& pairs,
                  const std::function<bool(const GoodsPlaces&)>& each);
// 会列出的商品数（进度的总数）
qsizetype goods_places_count(dao::Database& db, const GoodsFilter& f);

} // namespace stock

class frmsphwb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmsphwb(QWidget* parent = nullptr);
    QPushButton* cmdspxq;
    QLineEdit* txtspmc;
    QLineEdit* txttxm;
    QLineEdit* txtspbh;
    QLineEdit* txtggxh;
    QComboBox* cmbck;
    QCheckBox* chklbtotal;
    stock::UnitChoice optdw;

    void cmdspxq_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
