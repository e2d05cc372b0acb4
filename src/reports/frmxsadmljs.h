/*
 * Declares the record for one sales document, the query that gathers such records, and the window
 * that lists them. SalesDoc keeps the figures as stored, and its own methods turn them into row
 * figures, so the sign rules for returns sit in one place.
 */
#pragma once
// 销售按单毛利计算 frmxsadmljs：期间里每张有效的批发单（两个流水号都不为零）与（没选客户时）每张零售小票
// 一行：销售金额、销售成本（批发单连去零）、毛利与毛利率（毛利 ÷ 存的成本；成本为零时销售 100.0%、
// 退货 -100.0%），按日期排，最后合计。单据按钮：批发单只读打开，零售小票打开综合查询的零售页。
#include "reportframe/report_window.h"
#include "reports/margin_sql.h"
#include <vector>

namespace margin {

struct SalesDoc {
    bool retail = false;
    QString kind;               // 销售 / 退货
    dao::Value date;
    QString customer;           // 客户编号
    qint64 number = 0, drlsh = 0, khlsh = 0;
    dao::Money amount, cost;    // 存的数（批发单的成本连去零）
    QString machine;
    bool isReturn() const { return kind == QStringLiteral("退货"); }
    int sign() const { return isReturn() ? -1 : 1; }
    // A wholesale return stored as amount 100 and cost 60 gives 60 − 100 = −40, which equals
    // shownAmount (−100) minus shownCost (−60).
    dao::Money margin() const { return isReturn() ? cost - amount : amount - cost; }
    // 行里显示的金额与成本：批发退货变号，零售照存的
    dao::Money shownAmount() const { return retail || !isReturn() ? amount : -amount; }
    dao::Money shownCost() const { return retail || !isReturn() ? cost : -cost; }
    double ratio() const { return ratio_or(margin(), cost, sign()); }
};

// customer 不空时只有这个客户的批发单、没有零售；machine 不空时只有这台机器的
std::vector<SalesDoc> sales_docs(dao::Database& db, const Period& p, const QString& customer, const QString& machine);

} // namespace margin

class frmxsadmljs : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmxsadmljs(QWidget* parent = nullptr);
    QPushButton* cmddj;
    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
