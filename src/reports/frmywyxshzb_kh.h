#pragma once
// 业务员（客户）销售汇总表：一个业务员一段期间里对各客户的销售货款、销售退货（退货单合计金额取反）与
// 回收货款（客户的收款减付给客户的款，不论哪个业务员），末行合计。“现负责客户”只列现在由这个业务员
// 负责的客户。明细表按钮打开业务员（客户）销售明细表；收款详情与单据详情钻到综合查询。
#include "reports/staff_report.h"
#include <vector>

struct YwyKhSum {
    QString khbh;
    dao::Money xs, th, hs;   // 销售货款、销售退货（正数为退货）、回收货款
};

// 按客户编号排；allCustomers 为假时只留客户业务员（不分大小写）是 ywy 的客户
std::vector<YwyKhSum> ywy_kh_sums(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to,
                                  bool allCustomers);

class frmywyxshzb_kh : public staff::StaffReport {
    Q_OBJECT
public:
    explicit frmywyxshzb_kh(QWidget* parent = nullptr);
    QPushButton* cmdtb;
    QPushButton* cmdmxb;
    QPushButton* cmdskxq;
    QPushButton* cmddjxq;

    void cmdmxb_Click();
    void cmdskxq_Click();
    void cmddjxq_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
