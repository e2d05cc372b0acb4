/*
 * Declares the stock alarm window along with the filter, row type and two queries behind it, which
 * work without the window.
 */
#pragma once
// 商品报警明细表 frmkcbjmxb：有 [商品数量] 行的商品的库存、缺少数量（差到最低库存，小单位不够时向大单位借）、
// 最低与最高库存、包装与最后进货时间；“显示库存低于最低库存量的商品”勾上时只列库存低于不为零的最低库存的
// 商品。最后进货时间的两头都算整天。开机的库存报警先用 low_stock_exists() 快速看有没有要列的商品。
#include "reportframe/report_window.h"
#include "reports/stock_boxes.h"
#include "reports/stock_filters.h"
#include <optional>
#include <vector>

class QCheckBox;

namespace stock {

// A default-made filter sets no purchase date limits and keeps only goods below their minimum.
struct LowStockFilter {
    GoodsFilter goods;
    QDate boughtFrom, boughtTo;     // 最后进货时间，无效为不限
    bool belowOnly = true;          // 只要库存低于最低库存的
};

struct GoodsAlarm {
    Goods goods;
    dao::Money maximum;             // 最高库存1
    // May come out at zero or below when belowOnly is off; the window then shows an empty cell.
    dao::Money shortage[3];         // 缺少的三个计数（借过之后）
    dao::Money shortageTotal() const;   // 折成单位1：最低库存 − 库存
};

// 按商品编号；没有 [商品数量] 行或名称为 Null 的商品不列出
std::vector<GoodsAlarm> low_stock(dao::Database& db, const LowStockFilter& f);
// 有没有库存低于不为零的最低库存的商品（开机报警的快速检查）
bool low_stock_exists();

} // namespace stock

class frmkcbjmxb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmkcbjmxb(QWidget* parent = nullptr);
    QLineEdit* txtspmc;
    QLineEdit* txttxm;
    QLineEdit* txtspbh;
    QLineEdit* txtggxh;
    // This and txtjhsj2 point at the date boxes inherited from the base window, so clearing or
    // renaming them affects txtsj1 and txtsj2 too.
    QLineEdit* txtjhsj1;
    QLineEdit* txtjhsj2;
    QCheckBox* chkqssp;
    stock::UnitChoice optdw;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override { return {}; }
};
