/*
 * Gathers the business totals of a period and sets them side by side in pairs. jybb_figures() runs
 * one aggregate query per entry of a table, then rearranges the results into sixteen fixed places.
 * fill() relies on those places: it walks them in four blocks of four, printing two rows, a
 * difference row and an empty row per block. The operator and machine boxes go straight into the
 * queries, where empty text means no restriction.
 */
#include "reports/frmjybb.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "platform/window/controls.h"
#include "reports/staff_report.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using dao::Money;
using namespace report;

namespace {

// 一张表一类记录的两个和（第二个可无）
struct Sum {
    const char* sql;      // SELECT 与 FROM，日期条件之前
    const char* field;    // 日期字段
    const char* kind;     // 类别条件
};

} // namespace

JybbFigures jybb_figures(dao::Database& db, const QDate& from, const QDate& to, const QString& gh, const QString& jqbh)
{
    // The order of the entries matters, since the results are picked below as got[entry][column].
    // A new query is best appended at the end, so that the existing indexes keep their meaning.
    const Sum sums[] = {
        {"SELECT sum([合计金额]),sum([已收款]) FROM [批发总表]", "日期", " AND [退货]=0 AND [状态]='有效'"},
        {"SELECT sum([合计金额]),sum([已收款]) FROM [批发总表]", "日期", " AND [退货]=1 AND [状态]='有效'"},
        {"SELECT sum([合计金额]),sum([已付款]) FROM [进货总表]", "日期", " AND [退货]=0 AND [状态]='有效'"},
        {"SELECT sum([合计金额]),sum([已付款]) FROM [进货总表]", "日期", " AND [退货]=1 AND [状态]='有效'"},
        {"SELECT sum(CASE WHEN [成本价]>0 THEN [成本价] END),sum(CASE WHEN [成本价]<0 THEN [成本价] END) "
         "FROM [盘点记录表]", "盘点时间", ""},
        {"SELECT sum(CASE WHEN [内容]='销售' THEN [入金] END),sum(CASE WHEN [内容]='退货' THEN [出金] END),"
         "sum(CASE WHEN [内容]='入金' THEN [入金] END),sum(CASE WHEN [内容]='出金' THEN [出金] END) "
         "FROM [出入金记录]", "时间", ""},
        {"SELECT sum(CASE WHEN [单据类型]='借进单' THEN [金额] END),sum(CASE WHEN [单据类型]='借进还出单' THEN [金额] END),"
         "sum(CASE WHEN [单据类型]='借出单' THEN [金额] END),sum(CASE WHEN [单据类型]='借出还回单' THEN [金额] END) "
         "FROM [借进出单]", "日期", ""},
    };
    std::vector<std::vector<Money>> got;
    for (const Sum& s : sums) {
        // The date condition comes first in the WHERE clause, so days_params() starts the
        // parameter list and operator and machine follow in the order they are added. The kind
        // conditions hold no placeholders and do not disturb that order.
        QString sql = QString::fromUtf8(s.sql) + QStringLiteral(" WHERE ") + staff::days(s.field) + QString::fromUtf8(s.kind);
        dao::Params p = staff::days_params(from, to);
        if (!gh.isEmpty()) sql += QStringLiteral(" AND [工号]=?"), p.push_back(gh);
        if (!jqbh.isEmpty()) sql += QStringLiteral(" AND [机器编号]=?"), p.push_back(jqbh);
        dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
        std::vector<Money> row;
        // Takes as many columns as the query has, two or four. At end of data it still fills the
        // row with default values, so the fixed indexes below stay in range.
        for (int i = 0; i < rs.fieldCount(); ++i) row.push_back(rs.eof() ? Money() : rs.field(i).toMoney());
        got.push_back(row);
    }
    JybbFigures f;
    // Returns and stock losses are stored negative and turned round here: a loss of -30 becomes
    // 30. Retail returns come from the paid-out column and keep their sign. Borrowing is netted:
    // 500 taken in less 200 given back gives 300.
    f.v = {got[0][0],  got[0][1],  -got[1][0], -got[1][1], got[2][0], got[2][1],
           -got[3][0], -got[3][1], got[4][0],  got[5][0],  -got[4][1], got[5][1],
           got[6][0] - got[6][1], got[5][2], got[6][2] - got[6][3], got[5][3]};
    return f;
}

frmjybb::frmjybb(QWidget* parent) : ReportWindow(QStringLiteral("frmjybb"), QStringLiteral("经营报表"), parent)
{
    remember_widths();
    cmdref->setObjectName(QStringLiteral("cmdtj"));
    cmdref->setText(QStringLiteral("统 计"));
    cmdprn->setText(QStringLiteral("打印、导出为文件"));
    cmdclose = add_button("cmdclose", QStringLiteral("&C关 闭"), 2925);
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    place_print(1005);
    add_dates(1110, QStringLiteral("起始时间："), 1100, QStringLiteral("终止时间："), 4700);
    txtsj1->setObjectName(QStringLiteral("t1"));
    txtsj2->setObjectName(QStringLiteral("t2"));
    add_label("lbgh", QStringLiteral("操作员："), 7500, 1140, 800);
    cmbgh = platform::addControl<QComboBox>(this, "cmbgh", 8300, 1110, 1500, 300);
    cmbgh->setEditable(true);
    cmbgh->setInsertPolicy(QComboBox::NoInsert);
    // The staff list is counted from 1, so the loop includes count().
    for (int i = 1; i <= g_ygxx.count(); ++i) cmbgh->addItem(g_yg_gh(i));
    // QComboBox selects the first item when items are added to an empty box. Without this reset
    // the report would open limited to the first operator instead of covering everybody.
    cmbgh->setCurrentIndex(-1);
    cmbgh->setEditText(QString());
    add_machine_box(1100, 1500);
    set_grid_top(1980);
}

Columns frmjybb::grid_columns() const
{
    return {Column::text(QStringLiteral("项目"), 2000), Column::money(QStringLiteral("金额"), 1000, false),
            Column::text(QStringLiteral("项目"), 2000), Column::money(QStringLiteral("金额"), 1000, false)};
}

QString frmjybb::print_subtitle() const
{
    return QStringLiteral("起始时间：") + txtsj1->text() + QStringLiteral("  终止时间：") + txtsj2->text();
}

void frmjybb::fill(FillRun&)
{
    const auto period = period_or_refuse();
    if (!period) return;
    dao::Database db = openMain();
    const auto v = jybb_figures(db, period->first, period->second, cmbgh->currentText(), txtjqbh_report->text()).v;
    static const char* const labels[][2] = {{"批发销售", "批发回款"}, {"批发退货", "批发退款"},
                                            {"采购进货", "采购付款"}, {"采购退货", "采购退款"},
                                            {"盘盈金额", "零售金额"}, {"盘亏金额", "零售退货"},
                                            {"借进", "入金"},         {"借出", "出金"}};
    // For block 1 and k = 1 the labels come from row 3 (purchase returns and refunds) and the
    // values from v[6] and v[7]. The difference row of that block is then v[4] - v[6] and v[5] -
    // v[7].
    for (int block = 0; block < 4; ++block) {
        const int i = block * 4;
        for (int k = 0; k < 2; ++k)
            add(Row().text(QString::fromUtf8(labels[block * 2 + k][0])).money(v[i + k * 2])
                    .text(QString::fromUtf8(labels[block * 2 + k][1])).money(v[i + k * 2 + 1]));
        add(Row().text(QStringLiteral("合计")).money(v[i] - v[i + 2]).text(QStringLiteral("合计")).money(v[i + 1] - v[i + 3]));
        add(Row().blank().blank().blank().blank());
    }
}
