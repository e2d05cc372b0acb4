#pragma once
// 业务员（商品）销售明细表：一个业务员一段期间里 [业务员商品记录] 的每条记录，按商品分组（商品编号、
// 时间的顺序），四对数量与金额照存的写，商品一行小计（数量是单位1 总数的文字，不是各行文字相加），
// 末行总计四个金额。单据按钮打开记录的来源：批发单、进货单只读打开，零售记录钻到综合查询的零售页。
// 记录一次读完再加行，读完之后别的电脑删掉的记录不影响这一次的报表。
#include "reports/staff_goods.h"
#include "reports/staff_report.h"
#include <QDate>
#include <QTime>
#include <array>
#include <deque>

struct YwySpRecord {
    QString spbh;
    std::array<dao::Money, 4> qty, amount;   // 销售、销售退货、进货、进货退货
    QString kind;                            // 业务类型
    QDate day;                               // 时间：日期与时刻
    QTime clock;
    qint64 djbh = 0;
};

// 逐条加在后面、不搬动已读的记录（几万条）
std::deque<YwySpRecord> ywy_sp_records(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to);

class frmywyspmxb : public staff::StaffReport {
    Q_OBJECT
public:
    explicit frmywyspmxb(QWidget* parent = nullptr);
    QPushButton* cmddj;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
