#pragma once
// 滞销商品 frmwxssp：最后进货、最后零售（退货也算）与最后一张有效的批发单都在 N 天以前（含第 N 天）的商品，
// 连同库存（全部仓库，多单位）、最后进货时间与离最后一次进货或销售的天数。N 取“未销售天数”框开头的数
// （向下取整，空为 0）。
#include "reportframe/report_window.h"
#include "reports/stock_filters.h"
#include <functional>

namespace stock {

struct SlowGoods {
    Goods goods;
    int days = 0;           // 离最后一次进货或销售的天数
};

// today 起往前 n 天；商品按 [商品信息] 存的次序逐个交给 each，不先把几十万个商品全放进内存。read 是已读过的
// 候选商品数（最后进货在 N 天以前的，进度用）；each 返回 false 时停下
void slow_goods(dao::Database& db, const GoodsFilter& f, const QDate& today, int n,
                const std::function<bool(const SlowGoods&, int read)>& each);
// 候选商品数（进度的总数）
qsizetype slow_goods_candidates(dao::Database& db, const GoodsFilter& f, const QDate& today, int n);
// "30天" → 30，"7.9" → 7，"-2.5" → -3，空或不是数 → 0；超出 32 位整数时抛出溢出错误
int day_threshold(const QString& text);

} // namespace stock

class frmwxssp : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmwxssp(QWidget* parent = nullptr);
    QLineEdit* txtspbh;
    QLineEdit* txtsp;
    QLineEdit* txtwxsts;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override { return {}; }
};
