#pragma once
// 业务员（商品）销售汇总表：一个业务员一段期间里 [业务员商品记录] 按商品的销售、销售退货、进货、
// 进货退货的数量（单位1）与金额之和，带商品名称、规格、类别与箱装比率，末行是四个金额的合计。
// 明细表按钮打开业务员（商品）销售明细表。两个“负责”选项只交给明细表，不改这里的数。
#include "reports/staff_goods.h"
#include "reports/staff_report.h"
#include <array>
#include <vector>

// 四对数量与金额：销售、销售退货、进货、进货退货
struct YwySpFigures {
    std::array<dao::Money, 4> qty, amount;
};
struct YwySpSum {
    QString spbh;
    YwySpFigures f;
};

// 按商品编号排
std::vector<YwySpSum> ywy_sp_sums(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to);
// 查 [业务员商品记录] 里这个业务员这段期间的参数
dao::Params ywy_sp_params(const QString& ywy, const QDate& from, const QDate& to);

class frmywysphzb : public staff::StaffReport {
    Q_OBJECT
public:
    explicit frmywysphzb(QWidget* parent = nullptr);
    QPushButton* cmdtb;
    QPushButton* cmdmxb;
    void cmdmxb_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
