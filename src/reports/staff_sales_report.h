/*
 * Declares the base of the goods sales reports, which holds the filter boxes and a goods list that
 * can replace the goods conditions for one refresh.
 */
#pragma once
// 商品销售汇总表与明细表共有的筛选框（名字与位置相同）：期间、客户编号与名称、客户类别、商品类别、
// 商品编号、商品名称、仓库、机器编号，以及别的窗口交来商品清单时的标记 lbgysspdtb。
// 交来清单（take_goods_list）时标记为 "1"，下一次刷新只列清单里的商品，窗口上的 lbrestricted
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
    // 别的窗口交来一串商品编号：下一次刷新只列这些商品
    void take_goods_list(const QStringList& codes);

protected:
    SalesReport(const QString& name, const QString& title, QWidget* parent);
    QString print_subtitle() const override;
    // 刷新开始时：读筛选，接过清单标记（标记回到 "0"）
    SalesFilters take_filters();
    // 明细表按钮：把筛选框照抄到另一个销售表，清单标记按这个表格的
    void hand_filters_to(SalesReport* other) const;

private:
    // Outlives the refresh that used it, and is replaced by the next list handed over.
    QStringList handed_;            // 交来的清单
    // Set by take_filters. It describes the last refresh, while lbgysspdtb describes the coming
    // one.
    bool restricted_ = false;       // 这一次刷新按清单
};

} // namespace staff
