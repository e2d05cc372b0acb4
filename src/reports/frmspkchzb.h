/*
 * Declares a period report and the functions that feed it. each_goods_stock passes the figures to
 * a callback goods by goods, stock_summary collects the same figures in memory, and goods_count
 * tells how many goods to expect. The window's fill uses the callback form and the count.
 */
#pragma once
// 商品库存汇总表 frmspkchzb：筛出的每个商品一行，期初（上期结存）、期间的收入与发出、期末（本期结存），
// 各有数量与成本金额，最后合计。期初从开始月之前最后一张还在的月结存表起（没有时从头），加上它以后到
// 开始日前一天的库存动态；做过年结存而开始月之前已没有可用的月结存表时，从开始月及以后最早还在的一张减去
// 开始日以后到它的月末的库存动态（年结存前的库存只在这些表里）。期间按整天算到终止日（含）。所以期初加收入
// 减发出总等于期末。不看前台的当前库存 [kv仓库]。
// 明细按钮用同样的筛选打开商品库存明细表。
#include "reports/stock_period_window.h"
#include <functional>
#include <vector>

class QCheckBox;

namespace stock {

struct GoodsStock {
    Goods goods;
    dao::Money openQty, openAmt, inQty, inAmt, outQty, outAmt;   // 发出记为正数
    // Closing figures are computed on demand, so they cannot drift from the stored ones: 100 at
    // the start, 30 in and 20 out give 110.
    dao::Money closeQty() const { return openQty + inQty - outQty; }
    dao::Money closeAmt() const { return openAmt + inAmt - outAmt; }
};

// 按商品编号的次序逐个给出各商品（没有动态的也给出）；visit 给假时停下
void each_goods_stock(dao::Database& db, const SummaryFilter& f, const std::function<bool(const GoodsStock&)>& visit);
// 同上，放在一起
std::vector<GoodsStock> stock_summary(dao::Database& db, const SummaryFilter& f);
// 筛出的商品数
int goods_count(dao::Database& db, const GoodsFilter& f);

} // namespace stock

class frmspkchzb : public stock::PeriodWindow {
    Q_OBJECT
public:
    explicit frmspkchzb(QWidget* parent = nullptr);
    QPushButton* cmdmx;
    QCheckBox* chkbjd;

    void cmdmx_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    bool keeps_rows() const override;
};
