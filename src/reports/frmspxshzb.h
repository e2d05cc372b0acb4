/*
 * Declares the per-goods sums and the window that displays them; spxs_sums takes its database and
 * filters as arguments, so it does not depend on the window.
 */
#pragma once
// 商品销售汇总表：一段期间里各商品的销售与退货的数量与金额，批发与零售合在一起（选了客户编号时
// 不加零售），按类别、商品编号排，末行合计。列出的商品：通过商品筛选、期间里有批发明细或零售记录的；
// 客户类别只限批发的数，不限列出哪些商品。明细表按钮把筛选交给商品销售明细表并刷新它。
#include "reports/staff_goods.h"
#include "reports/staff_sales_report.h"
#include <vector>

class QRadioButton;

struct SpxsSum {
    QString spbh;
    dao::Money xsje, thje;
    // Index k holds 数量k+1; the three are combined into one total only when fill builds the row.
    dao::Money xs[3], th[3];   // 数量1..3 之和
};

// 按类别、商品编号排
std::vector<SpxsSum> spxs_sums(dao::Database& db, const staff::SalesFilters& f);

class frmspxshzb : public staff::SalesReport {
    Q_OBJECT
public:
    explicit frmspxshzb(QWidget* parent = nullptr);
    QRadioButton* optdw[2];
    QPushButton* cmdtb;
    QPushButton* cmdmxb;
    void cmdmxb_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
