#pragma once
// 业务员（客户）销售明细表：一个业务员一段期间里的有效批发单，按客户分组（客户编号的顺序），
// 每张单一行（销售单的金额在销售货款，退货单的金额取反在销售退货），每个客户一行小计，末行合计。
// 单据按钮（或双击表格）只读打开这一行的批发单。
#include "reports/staff_report.h"
#include <vector>

struct YwyKhDoc {
    QString khbh;
    qint64 khlsh = 0, drlsh = 0, pfdbh = 0;
    dao::Money je;          // 合计金额，原样
    bool th = false;        // 退货单（[退货] 不为 0）
    QDate day;              // 日期与时刻
    QTime clock;
};

// 按客户编号、日期、当日流水号、客户流水号排；allCustomers 为假时只留现由 ywy 负责的客户的单
std::vector<YwyKhDoc> ywy_kh_docs(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to,
                                  bool allCustomers);

class frmywyxsmxb_kh : public staff::StaffReport {
    Q_OBJECT
public:
    explicit frmywyxsmxb_kh(QWidget* parent = nullptr);
    QPushButton* cmddj;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
