// 图表窗口：样式表与类型号、行数输入、从报表表格取数、十一种样式都画得出来
#include "dialogs/frmtb.h"
#include "dialogs/tb_view.h"
#include "platform/grid/flexgrid.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

using namespace testsupport;

namespace {

// The result has dataRows + 2 rows: the header, the data and a total row that is added even when
// there is no data. Row 3, for example, holds 3, 客户3, 300.50 and 3. The parent owns the grid.
platform::FlexGrid* reportGrid(QWidget* parent, int dataRows)
{
    auto* g = new platform::FlexGrid(parent);
    g->setCols(4);
    g->setRows(1);
    for (int i = 1; i <= dataRows; ++i) g->addItem(QStringLiteral("%1\t客户%1\t%2.50\t%3").arg(i).arg(i * 100).arg(i));
    g->addItem("\t合计\t\t");
    return g;
}

// chart_button hands back no window here, so the chart is looked up among the top-level widgets.
// The first match wins, which means a chart left open by an earlier step would be found too; null
// means none is open.
frmtb* openedChart()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* tb = qobject_cast<frmtb*>(w)) return tb;
    return nullptr;
}

TEST(FrmTb, EntriesSelectTheirChartTypesAndThreeDBarIsABar)
{
    frmtb tb;
    EXPECT_EQ(tb.cmbtbys->count(), 11);
    EXPECT_EQ(tb.cmbtbys->currentText(), "条(二维)");
    EXPECT_EQ(tb.mh->chartType(), 1);
    EXPECT_EQ(chart_type_of("条(三维)"), 0);
    EXPECT_EQ(chart_type_of("饼图(二维)"), 14);
    tb.cmbtbys->setCurrentText("条(三维)");
    // setCurrentText does not emit textActivated, which Qt keeps for a choice made by the user, so
    // the test emits it itself to reach the handler.
    emit tb.cmbtbys->textActivated(tb.cmbtbys->currentText());
    EXPECT_EQ(tb.mh->chartType(), 0);
    // A text that is no entry in the list must leave the chart type as it was, here 0 from the
    // step before.
    tb.cmbtbys->setEditText("不是样式");
    emit tb.cmbtbys->textActivated(tb.cmbtbys->currentText());
    EXPECT_EQ(tb.mh->chartType(), 0);
}

// A result of 0 rows goes together with the error message, and that includes Cancel. A valid
// answer is capped by the data: 10 asked with 4 data rows gives 4. Text after the leading number
// is ignored, so " 7行" gives 7.
TEST(FrmTb, RowCountQuestion)
{
    struct Case { QString answer; int button; int dataRows; int rows; bool message; } cases[] = {
        {"60", ui::vbOK, 20, 0, true}, {"0", ui::vbOK, 20, 0, true},  {"", ui::vbOK, 20, 0, true},
        {"", ui::vbCancel, 20, 0, true}, {"abc", ui::vbOK, 20, 0, true}, {"10", ui::vbOK, 4, 4, false},
        {" 7行", ui::vbOK, 20, 7, false},
    };
    for (const Case& c : cases) {
        // A new script for every case keeps shown()[0] the prompt of this case and stops an
        // earlier message from satisfying the check on texts().
        UiScript ui;
        ui.answerText(c.answer, c.button);
        EXPECT_EQ(dialogs::ask_chart_rows(c.dataRows), c.rows) << c.answer.toStdString();
        EXPECT_EQ(ui.shown()[0].text, "请输入行数（1-50）：");
        EXPECT_EQ(ui.shown()[0].defaultText, "10");
        EXPECT_EQ(ui.texts().contains("行数输入有误！"), c.message) << c.answer.toStdString();
    }
}

TEST(FrmTb, ChartButtonTakesTheFirstRowsOfTheReport)
{
    QWidget report;
    auto* staff = new QLabel("ADMIN", &report);
    // The chart window is expected to show this label's text in its own txtdqgh, so the object
    // name matters.
    staff->setObjectName("txtdqgh");
    dialogs::chart_button(&report, *reportGrid(&report, 0), false, "客户销售排行榜", {2}, {"销售货款"});
    EXPECT_EQ(openedChart(), nullptr);                 // 只有表头与合计

    UiScript ui;
    // With 5 data rows and the answer 3, only rows 1 to 3 are charted. values is indexed by row
    // and then by requested column, so values[2] is 300.50 and 3 from the third row.
    ui.answerText("3");
    dialogs::chart_button(&report, *reportGrid(&report, 5), true, "客户销售排行榜", {2, 3}, {"销售货款", "回收货款"});
    frmtb* tb = openedChart();
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->windowTitle(), "客户销售排行榜");
    EXPECT_EQ(tb->lbmain->text(), "客户销售排行榜");
    EXPECT_EQ(tb->txtdqgh->text(), "ADMIN");
    const dialogs::ChartData& d = tb->mh->data();
    EXPECT_EQ(d.labels, QStringList({"客户1 ", "客户2 ", "客户3 "}));
    EXPECT_EQ(d.values[2], QList<double>({300.5, 3}));
    // 每种样式都画一遍（三维的纵深自己画）
    tb->resize(800, 600);
    for (const QString& entry : chart_type_entries()) {
        tb->mh->setChartType(chart_type_of(entry));
        // grab() renders the widget into a pixmap at once, so the painting code of each type runs
        // without waiting for the window to be shown.
        const QPixmap shot = tb->mh->grab();
        EXPECT_FALSE(shot.isNull()) << entry.toStdString();
    }
    // Deleted by hand, otherwise the window would stay among the top-level widgets that
    // openedChart searches.
    delete tb;
}

} // namespace

namespace {

// 画好的图里每个数列的点都在坐标轴的范围里
void expectInsideAxes(QChart* chart, const char* what)
{
    for (QAbstractSeries* s : chart->series()) {
        QList<QPointF> points;
        // An area series is not a QXYSeries; its points sit in its upper line. Bar series match
        // neither cast, so their list stays empty and nothing is checked for them.
        if (auto* xy = qobject_cast<QXYSeries*>(s)) points = xy->points();
        if (auto* area = qobject_cast<QAreaSeries*>(s)) points = area->upperSeries()->points();
        for (QAbstractAxis* a : s->attachedAxes()) {
            for (const QPointF& p : points) {
                if (auto* v = qobject_cast<QValueAxis*>(a)) {
                    // A point is compared only with the coordinate that belongs to the axis: y for
                    // a vertical one, x for a horizontal one.
                    const qreal c = a->orientation() == Qt::Vertical ? p.y() : p.x();
                    EXPECT_TRUE(c >= v->min() && c <= v->max()) << what << " value " << c;
                } else if (auto* cat = qobject_cast<QBarCategoryAxis*>(a)) {
                    // Categories sit at whole numbers with half a unit on both sides, so 4
                    // categories span -0.5 to 3.5.
                    EXPECT_TRUE(p.x() >= -0.5 && p.x() <= cat->count() - 0.5) << what << " x " << p.x();
                }
            }
        }
    }
}

} // namespace

// 同名的行各有一组条与自己的标签；线、步骤、区域在坐标轴里；散点的刻度是真的行号
TEST(FrmTb, RepeatedLabelsKeepTheirOwnGroupsAndSeriesStayInsideTheAxes)
{
    dialogs::ChartData d;
    d.labels = {"矿泉水 ", "矿泉水 ", "可乐 ", "矿泉水 "};
    d.series = {"销售货款", "销售退货"};
    d.values = {{100, -30}, {50, -80}, {20, -5}, {70, -60}};
    EXPECT_EQ(dialogs::distinct_labels(d.labels).size(), 4);
    // removeDuplicates returns how many entries it removed, so 0 proves that all four labels
    // differ although three of them read the same.
    EXPECT_EQ(dialogs::distinct_labels(d.labels).removeDuplicates(), 0);

    dialogs::ChartView view;
    view.resize(800, 600);
    view.setData(d);
    for (int type : {1, 3, 5, 7, 9, 4, 6, 8}) {
        view.setChartType(type);
        const std::string what = "type " + std::to_string(type);
        for (QAbstractAxis* a : view.chart()->axes(Qt::Horizontal))
            if (auto* cat = qobject_cast<QBarCategoryAxis*>(a)) {
                EXPECT_EQ(cat->count(), 4) << what;
                // QBarCategoryAxis drops repeated categories, so equal labels have to be made
                // different. Taking out the zero-width space U+200B shows that the second one
                // still reads as the original text.
                EXPECT_EQ(QString(cat->at(1)).remove(QChar(0x200B)), "矿泉水 ") << what;
            }
        expectInsideAxes(view.chart(), what.c_str());
        EXPECT_FALSE(view.grab().isNull());
    }
    view.setChartType(16);
    // value(0) gives null when the chart has no horizontal axis, and the ASSERT below then ends
    // the test before x is used.
    auto* x = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    // Dynamic ticks with anchor 0 and interval 1 fall on whole numbers, whatever range the axis
    // has.
    EXPECT_EQ(x->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(x->tickInterval(), 1);
    EXPECT_EQ(x->tickAnchor(), 0);
    expectInsideAxes(view.chart(), "scatter");
}
