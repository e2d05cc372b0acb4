#pragma once
// 商品销售汇总表与明细表共有的筛选框（名字与位置相同）：期间、客户编号与名称、客户类别、商品类别、
// 商品编号、商品名称、仓库、机器编号，以及别的窗口交来商品清单时的标记 lbgysspdtb。
// lbgysspdtb 为 "1" 时下一次刷新只列清单（[临时表_已预组装数]）里的商品，窗口上的 lbrestricted
// 显示出来；刷新之后标记回到 "0"，用户再按刷新时是普通的筛选。
#include "reportframe/report_window.h"
#include "reports/staff_sales_filters.h"

namespace staff {

class SalesReport : public report::ReportWindow {
    Q_OBJECT
public:
    QComboBox* cmbkhlb;
    QComboBox* cmbsplb;        // cmblb
    QLineEdit* txtspbh;
    QLineEdit* txtsp;
    QComboBox* cmbck;
    QLabel* lbgysspdtb;
    QLabel* lbrestricted;
    bool restricted() const { return restricted_; }

protected:
    SalesReport(const QString& name, const QString& title, QWidget* parent);
    QString print_subtitle() const override;
    // 刷新开始时：读筛选，接过清单标记（标记回到 "0"）
    SalesFilters take_filters();
    // 明细表按钮：把筛选框照抄到另一个销售表，清单标记按这个表格的
    void hand_filters_to(SalesReport* other) const;

private:
    bool restricted_ = false;
};

} // namespace staff
