// 客户销售汇总表与毛利汇总表：每个客户一行、零售行与合计；筛选；类别文字不是类别时提示；
// 集合查询的数与逐个客户的合计函数一样；排序与图表读值。
#include "dialogs/tb_data.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmkhxshzb.h"
#include "reports/frmkhxsmlhz.h"
#include "reports/frmkhxsmxb.h"
#include "reports/sales_sums.h"
#include "platform/window/registry.h"
#include "sales_fixture.h"
#include "statements/period_sums.h"
#include "support/finddrill_recorder.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <functional>

namespace {

using salestest::Sales;
using testsupport::gridRows;

// Takes the common base class, so the summary, margin and detail windows can share it. It just
// fills the boxes; the caller still has to refresh.
void period(report::ReportWindow& w, const QString& from, const QString& to)
{
    w.txtsj1->setText(from);
    w.txtsj2->setText(to);
}

TEST_F(Sales, SummaryFiltersGiveCustomerRowsRetailRowAndTotal)
{
    // The retail row shows 50.00 as received, without taking off the return of 10.00, so the total
    // is 100 + 78 + 50 = 228.00, where the detail report has 218.00. A customer code or a category
    // removes the retail row, but a machine without retail in the period keeps it with zeros.
    struct Case {
        const char* name;
        QString code, category, machine;
        QList<QStringList> rows;
    } cases[] = {
        {"no filter",
         {},
         {},
         {},
         {{"K01", "甲", "500.00", "100.00", "100.00", "0.00"},
          {"K02", "乙", "80.00", "0.00", "78.00", "2.00"},
          {"零售", "零售", "50.00", "10.00", "50.00", ""},
          {" 合 计 :", "", "630.00", "110.00", "228.00", "2.00"}}},
        {"customer code: no retail row",
         "K02",
         {},
         {},
         {{"K02", "乙", "80.00", "0.00", "78.00", "2.00"}, {" 合 计 :", "", "80.00", "0.00", "78.00", "2.00"}}},
        {"category with its sub-categories",
         {},
         "批发",
         {},
         {{"K01", "甲", "500.00", "100.00", "100.00", "0.00"},
          {"K02", "乙", "80.00", "0.00", "78.00", "2.00"},
          {" 合 计 :", "", "580.00", "100.00", "178.00", "2.00"}}},
        {"machine: retail of that machine only",
         {},
         {},
         "02",
         {{"K02", "乙", "80.00", "0.00", "78.00", "2.00"},
          {"零售", "零售", "0.00", "0.00", "0.00", ""},
          {" 合 计 :", "", "80.00", "0.00", "78.00", "2.00"}}},
    };
    frmkhxshzb w;
    // The end date is written in another form on purpose: both spellings must give the same March.
    period(w, "2024年03月01日", "2024-3-31");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.cmbbh->setEditText(c.code);
        w.cmblb->setEditText(c.category);
        w.txtjqbh_report->setText(c.machine);
        w.cmdref_Click();
        EXPECT_EQ(gridRows(*w.msf, 1), c.rows);
    }
    // The total row of this window has the subtotal colour, not the total colour used by the
    // detail report.
    EXPECT_EQ(w.msf->cellBackColor(w.msf->rows() - 1, 0), report::kSubtotalColour);
}

TEST_F(Sales, DrillDownsHandTheQueryTabTheCustomerNameDatesAndStaff)
{
    using Boxes = QList<std::pair<QString, QString>>;
    const QString from = QStringLiteral("2024年03月01日"), to = QStringLiteral("2024年03月31日");
    frmkhxshzb hz;
    frmkhxsmxb mx;
    // The casts give the braced list one element type; pointers to two different window classes
    // would not deduce.
    for (report::ReportWindow* w : {static_cast<report::ReportWindow*>(&hz), static_cast<report::ReportWindow*>(&mx)}) {
        period(*w, from, to);
        // E7 differs from the fixture's staff number E1, so finding E7 in the call proves that it
        // came from this box.
        w->txtdqgh->setText(QStringLiteral("E7"));
        w->cmdref_Click();
    }
    // Rows refer to the unfiltered March grids: in the summary 1 is K01, 2 is K02, 3 retail and 4
    // the total; in the detail 7 is ticket 16. The boxes are compared as an ordered list, so the
    // order in which they are handed over is part of the check.
    struct Case {
        const char* name;
        report::ReportWindow* w;
        int row;
        std::function<void()> press;
        int tab;
        Boxes boxes;
    } cases[] = {
        {"receipts of K01: the kind first, then the name and the code", &hz, 1, [&] { hz.cmdskxq_Click(); }, 10,
         {{"optskd_kh", "1"}, {"cmbskddw", "甲"}, {"txtskddwbh", "K01"}, {"txtskdsj1", from}, {"txtskdsj2", to}}},
        {"documents of K02 without void ones", &hz, 2, [&] { hz.cmddjxq_Click(); }, 5,
         {{"cmbpfdkh", "乙"}, {"txtpfdkhbh", "K02"}, {"txtpfdsj1", from}, {"txtpfdsj2", to}, {"chkpfdzfdj", "0"}}},
        {"retail row: every ticket of the period", &hz, 3, [&] { hz.cmddjxq_Click(); }, 1,
         {{"txtlsjrdjbh", ""}, {"txtlsjrsj1", from}, {"txtlsjrsj2", to}}},
        {"ticket 16 of the detail", &mx, 7, [&] { mx.cmddj_Click(); }, 1,
         {{"txtlsjrdjbh", "16"}, {"txtlsjrsj1", from}, {"txtlsjrsj2", to}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so that the count of one call and calls()[0] concern
        // this button press alone.
        testsupport::FindDrillRecorder query;
        c.w->msf->setRow(c.row);
        c.press();
        // Asserted, not merely expected, because the lines below read the first call.
        ASSERT_EQ(query.calls().size(), 1u);
        EXPECT_EQ(query.calls()[0].tab, c.tab);
        EXPECT_EQ(query.calls()[0].boxes, c.boxes);
        EXPECT_EQ(query.calls()[0].staff, "E7");
    }
    // 合计行与零售行的收款：不钻取
    testsupport::FindDrillRecorder query;
    // The same retail row 3 did open tickets through the documents button above; through the
    // receipts button it must do nothing.
    for (int row : {3, 4}) {
        hz.msf->setRow(row);
        hz.cmdskxq_Click();
    }
    EXPECT_TRUE(query.calls().empty());
}

TEST_F(Sales, CategoryTextThatIsNoCategorySaysSoInBothSummaries)
{
    frmkhxshzb a;
    frmkhxsmlhz b;
    // The period is valid, so the category text is the one thing that can be refused. Both windows
    // must answer with the same message and an empty grid.
    for (report::ReportWindow* w : {static_cast<report::ReportWindow*>(&a), static_cast<report::ReportWindow*>(&b)}) {
        period(*w, "2024年03月01日", "2024年03月31日");
        w->cmblb->setEditText("没有这一类");
        w->cmdref_Click();
        EXPECT_EQ(ui.lastText(), "输入的客户类别有误，请查对！");
        EXPECT_EQ(w->msf->rows(), 1);
    }
}

TEST_F(Sales, CustomerSumsAgreeWithThePerCustomerStatements)
{
    dao::Database db = openMain();
    SumReader s(db);
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    // Two rows are expected, as K03 has no document in March. The net amounts are 500 - 100 = 400
    // for K01 and 80 for K02, and they must equal what the statement functions compute for one
    // customer at a time.
    const auto rows = sales::customer_sums(db, {from, to, {}, {}, {}});
    const auto rounding = sales::customer_rounding(db, from, to);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& c : rows) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(c.sales - c.returns, calc_kh_xsje(s, c.code, from, to, false));
        // The rounding result is looked up by code_key of the code, not by the raw code. K01's 5
        // comes from the rounding records.
        EXPECT_EQ(rounding.value(sales::code_key(c.code)), calc_qlje(s, c.code, QStringLiteral("客户"), from, to));
    }
    const auto retail = sales::retail_sums(db, {from, to, {}, {}, {}});
    // The last argument selects what is summed: 1 gives the amount, 50 - 10 = 40, and -1 the cost,
    // 30 - 6 = 24.
    EXPECT_EQ(retail.sales - retail.returns, calc_ls_je(s, from, to, 1));
    EXPECT_EQ(retail.salesCost - retail.returnsCost, calc_ls_je(s, from, to, -1));
}

TEST_F(Sales, MarginSummaryRowsFollowTheWorkedExamples)
{
    // 5 月：销售 1000（成本 600）、退货 −100（成本 −60）、去零 5；零售 100 与 50（成本 60、30）、退货 20（成本 12）
    wholesale(3001, "K03", 1, 1, "2024-05-02 00:00:00", "1000", "0", "0", "1000", 0, "01", "600");
    wholesale(3002, "K03", 2, 2, "2024-05-03 00:00:00", "-100", "0", "0", "-100", 1, "01", "-60");
    exec("INSERT INTO [去零记录]([日期],[单位类型],[单位编号],[去零金额]) VALUES ('2024-05-20 00:00:00','客户','K03',5)");
    retail(40, "2024-05-04 09:00:00", "销售", "100", "60");
    retail(40, "2024-05-04 09:00:00", "销售", "50", "30");
    retail(41, "2024-05-05 09:00:00", "退货", "20", "12");
    // Columns 2 to 8 are sales, returns, rounding, net, cost, profit and profit over cost. K01 in
    // March: 500 - 100 - 5 = 395, cost 300 - 60 = 240, profit 155, and 155 / 240 = 64.6%. K02's
    // document carries a rounding of 2, yet the row shows 0.00 because no rounding record exists
    // for K02. The total row leaves the percentage empty.
    struct Case {
        const char* name;
        QString from, to;
        QList<QStringList> rows;
    } cases[] = {
        {"march: rounding from the records, not from the documents",
         "2024年03月01日",
         "2024年03月31日",
         {{"K01", "甲", "500.00", "100.00", "5.00", "395.00", "240.00", "155.00", "64.6%"},
          {"K02", "乙", "80.00", "0.00", "0.00", "80.00", "50.00", "30.00", "60.0%"},
          {"零售", "零售", "50.00", "10.00", "0.00", "40.00", "24.00", "16.00", "66.7%"},
          {" 合 计 :", "", "630.00", "110.00", "5.00", "515.00", "314.00", "201.00", ""}}},
        {"may",
         "2024年05月01日",
         "2024年05月31日",
         {{"K03", "丙", "1,000.00", "100.00", "5.00", "895.00", "540.00", "355.00", "65.7%"},
          {"零售", "零售", "150.00", "20.00", "0.00", "130.00", "78.00", "52.00", "66.7%"},
          {" 合 计 :", "", "1,150.00", "120.00", "5.00", "1,025.00", "618.00", "407.00", ""}}},
        {"nothing: zero cost gives 100.0%",
         "2024年06月01日",
         "2024年06月30日",
         {{"零售", "零售", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "100.0%"},
          {" 合 计 :", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", ""}}},
    };
    // The window is reused, so the June case also shows that the customers of May are gone.
    frmkhxsmlhz w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        period(w, c.from, c.to);
        w.cmdref_Click();
        EXPECT_EQ(gridRows(*w.msf, 1), c.rows);
    }
}

TEST_F(Sales, SortAndChartReadTheValuesNotTheGroupedText)
{
    // This amount is displayed as "1,234.50"; compared as text it would come before "50.00".
    wholesale(3003, "K03", 1, 1, "2024-03-09 00:00:00", "1234.5", "0", "0", "0", 0, "01", "0");
    frmkhxshzb w;
    period(w, "2024年03月01日", "2024年03月31日");
    w.cmdref_Click();
    // The total row stays at the bottom, although its value is not part of the comparison shown in
    // the expected order.
    report::sort_by_column(w.msf, w.columns(), w.marks(), 2);   // 销售货款：50 < 80 < 500 < 1,234.50
    EXPECT_EQ(salestest::column(*w.msf, 0), (QStringList{"零售", "K02", "K01", "K03", " 合 计 :"}));
    // The grid has six rows, so rows() - 2 is 4, which leaves out the total. K03 is the last data
    // row after the sort, and its three values must come as numbers from columns 2, 3 and 4.
    const auto chart = dialogs::chart_data_from_grid(*w.msf, w.msf->rows() - 2, {2, 3, 4}, {"a", "b", "c"});
    EXPECT_EQ(chart.labels.last(), "丙 ");
    EXPECT_EQ(chart.values.last(), (QList<double>{1234.5, 0, 0}));
}

TEST_F(Sales, SummaryDetailButtonRefreshesTheDetailWithTheSameFilters)
{
    frmkhxshzb w;
    period(w, "2024年03月01日", "2024年03月31日");
    w.cmbbh->setEditText("K01");
    w.txtjqbh_report->setText("01");
    // One press has to open the detail window, copy the filters and refresh it. 500.00 is K01's
    // March sale on machine 01; without the customer filter the retail sale of 50 would be added.
    w.cmdmxb_Click();
    auto* d = qobject_cast<frmkhxsmxb*>(platform::loadedWindow("frmkhxsmxb"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtsj1->text(), "2024年03月01日");
    EXPECT_EQ(d->cmbbh->currentText(), "K01");
    EXPECT_EQ(d->txtjqbh_report->text(), "01");
    EXPECT_EQ(d->msf->textMatrix(d->msf->rows() - 1, 5), "500.00");
    delete d;
}

} // namespace
