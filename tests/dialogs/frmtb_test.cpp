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

using namespace testsupport;

namespace {

platform::FlexGrid* reportGrid(QWidget* parent, int dataRows)
{
    auto* g = new platform::FlexGrid(parent);
    g->setCols(4);
    g->setRows(1);
    for (int i = 1; i <= dataRows; ++i) g->addItem(QStringLiteral("%1\t客户%1\t%2.50\t%3").arg(i).arg(i * 100).arg(i));
    g->addItem("\t合计\t\t");
    return g;
}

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
    emit tb.cmbtbys->textActivated(tb.cmbtbys->currentText());
    EXPECT_EQ(tb.mh->chartType(), 0);
    tb.cmbtbys->setEditText("不是样式");
    emit tb.cmbtbys->textActivated(tb.cmbtbys->currentText());
    EXPECT_EQ(tb.mh->chartType(), 0);
}

TEST(FrmTb, RowCountQuestion)
{
    struct Case { QString answer; int button; int dataRows; int rows; bool message; } cases[] = {
        {"60", ui::vbOK, 20, 0, true}, {"0", ui::vbOK, 20, 0, true},  {"", ui::vbOK, 20, 0, true},
        {"", ui::vbCancel, 20, 0, true}, {"abc", ui::vbOK, 20, 0, true}, {"10", ui::vbOK, 4, 4, false},
        {" 7行", ui::vbOK, 20, 7, false},
    };
    for (const Case& c : cases) {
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
    staff->setObjectName("txtdqgh");
    dialogs::chart_button(&report, *reportGrid(&report, 0), false, "客户销售排行榜", {2}, {"销售货款"});
    EXPECT_EQ(openedChart(), nullptr);                 // 只有表头与合计

    UiScript ui;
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
        const QPixmap shot = tb->mh->grab();
        EXPECT_FALSE(shot.isNull()) << entry.toStdString();
    }
    delete tb;
}

} // namespace
