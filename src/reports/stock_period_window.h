/*
 * Base for stock report windows: the protected constructor leaves creation to derived reports,
 * which get the filter controls ready placed and call filter_or_refuse before they query.
 */
#pragma once
// 商品库存汇总表与明细表共有的筛选框：商品编号（选择按钮）、商品名称、起止日期、商品类别、仓库（“所有”
// 与缓存的仓库）、数量显示；第二个按钮（明细 / 单据）在刷新与打印之间。
#include "reportframe/report_window.h"
#include "reports/stock_boxes.h"
#include "reports/stock_filters.h"
#include <optional>

namespace stock {

class PeriodWindow : public report::ReportWindow {
    Q_OBJECT
public:
    QLineEdit* txtspbh;
    QLineEdit* txtsp;
    QComboBox* cmbck;
    UnitChoice optdw;

protected:
    PeriodWindow(const QString& name, const QString& title, QWidget* parent);
    // 筛选框的值；日期不对时提示，无值
    std::optional<SummaryFilter> filter_or_refuse() const;
};

} // namespace stock
