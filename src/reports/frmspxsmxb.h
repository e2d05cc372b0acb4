/*
 * Holds the detail report's data between query and window. lines owns the rows, goods names the
 * items to show, and order points into lines in display order, so a reader walks order and goods
 * together and leaves lines unsorted.
 */
#pragma once
// 商品销售明细表：一段期间里各商品（按编号）的每一行批发明细（先销售单后退货单，按单号）与零售记录
// （先销售后退货；选了客户编号或客户类别时没有零售），商品一行小计，末行合计。数量写成单位1 的总数
// 加单位1 的名称；调价单的行不写数量、不计入数量。单据按钮（或双击）打开批发单或零售小票。
#include "reports/staff_goods.h"
#include "reports/staff_sales_report.h"
#include <deque>
#include <vector>

struct SpxsLine {
    QString spbh;
    bool retail = false, th = false, tj = false;   // 零售记录、退货、调价单
    QDate day;                                      // 日期与时刻
    QTime clock;
    QString khbh, jqbh;
    qint64 khlsh = 0, drlsh = 0, djbh = 0;         // 零售：djbh 为小票号
    // q[k] holds 数量k+1 as stored, not yet converted to unit 1.
    dao::Money dj, je, q[3];
    int goods = -1;                                 // 商品在 SpxsDetail::goods 里的次序；不列出的 -1
};

// 商品依编号；每个商品的行：批发销售、批发退货、零售销售、零售退货。goods 是要列出的商品（有行或没有）
struct SpxsDetail {
    SpxsDetail() = default;
    SpxsDetail(SpxsDetail&&) = default;             // 搬动时行不动，order 仍指着它们；不复制
    SpxsDetail(const SpxsDetail&) = delete;
    QStringList goods;
    std::deque<SpxsLine> lines;     // 几十万行：逐行加在后面，不搬动已读的行；读的次序
    // These pointers do not own anything: they live only as long as this object, or the one it was
    // moved into, and clearing lines would leave them dangling.
    std::vector<const SpxsLine*> order;   // 要列出的行，按列出的次序（deque 加在后面不搬动行）
};
SpxsDetail spxs_lines(dao::Database& db, const staff::SalesFilters& f);

class frmspxsmxb : public staff::SalesReport {
    Q_OBJECT
public:
    explicit frmspxsmxb(QWidget* parent = nullptr);
    QPushButton* cmddj;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
