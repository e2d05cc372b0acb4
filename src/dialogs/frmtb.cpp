/*
 * Hosts a chart view below a title and a style box. The chosen text goes from cmbtbys through
 * chart_type_of, which searches kEntries, and a known type number is passed to the view. Title and
 * data come from outside through set_title and set_data, and resizeEvent fits the chart to the
 * area under the header.
 */
#include "dialogs/frmtb.h"
#include "dialogs/tb_view.h"
#include "platform/window/controls.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <cstdlib>

namespace {

struct ChartEntry {
    const char* text;
    int type;
};
// The order here is the order in the box; the numbers are the view's types and follow their own
// order. The first entry selects type 1, the eighth selects type 0.
constexpr ChartEntry kEntries[] = {{"条(二维)", 1},     {"线(二维)", 3},     {"区域(二维)", 5},  {"步骤(二维)", 7},
                                   {"组合(二维)", 9},   {"饼图(二维)", 14},  {"散点图(二维)", 16}, {"条(三维)", 0},
                                   {"组合(三维)", 8},   {"区域(三维)", 4},   {"步骤(三维)", 6}};
constexpr int kChartLeft = 45;
constexpr int kChartTop = 675;

} // namespace

QStringList chart_type_entries()
{
    QStringList out;
    for (const ChartEntry& e : kEntries) out << QString::fromUtf8(e.text);
    return out;
}

int chart_type_of(const QString& entry)
{
    for (const ChartEntry& e : kEntries)
        if (entry == QString::fromUtf8(e.text)) return e.type;
    // Type 0 is valid, so "not found" has to be negative.
    return -1;
}

frmtb::frmtb(QWidget* parent) : ChildWindow(QStringLiteral("frmtb"), parent)
{
    openMaximized = true;
    setWindowTitle(QStringLiteral("图表"));
    // mh does not exist yet. Qt holds back the resize event of a window that is not shown, so
    // resizeEvent runs later.
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(8000));

    lbmain = platform::addControl<QLabel>(this, "lbmain", 180, 135, 3500, 450);
    lbmain->setFont(platform::titleFont(font(), QStringLiteral("楷体_GB2312")));
    auto* shape = platform::addControl<QFrame>(this, "Shape1", 3735, 225, 3480, 375);
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    auto* label = platform::addControl<QLabel>(this, "Label1", 3825, 360, 900, 240);
    label->setText(QStringLiteral("图表样式:"));
    cmbtbys = platform::addControl<QComboBox>(this, "cmbtbys", 4725, 270, 2445, 300);
    cmbtbys->setEditable(true);
    // The box accepts typing, but typed text is not added to the list; cmbtbys_Click ignores text
    // that is no entry.
    cmbtbys->setInsertPolicy(QComboBox::NoInsert);
    platform::placeAt(txtdqgh, 10440, 180, 1500, 450);
    txtdqgh->setFont(platform::titleFont(font(), QStringLiteral("黑体")));
    txtdqgh->setStyleSheet(QStringLiteral("color: #FFFFC0"));
    txtdqgh->show();
    mh = new dialogs::ChartView(this);
    mh->setObjectName(QStringLiteral("mh"));
    platform::placeAt(mh, kChartLeft, kChartTop, 11800, 7200);
    // textActivated fires on a user's choice, not on setCurrentText, so the preset below does not
    // call setChartType.
    connect(cmbtbys, &QComboBox::textActivated, this, [this] { cmbtbys_Click(); });

    // 载入
    cmbtbys->clear();
    cmbtbys->addItems(chart_type_entries());
    cmbtbys->setCurrentText(QStringLiteral("条(二维)"));
}

void frmtb::set_title(const QString& title)
{
    lbmain->setText(title);
    setWindowTitle(title);
}

void frmtb::set_data(const dialogs::ChartData& data) { mh->setData(data); }

void frmtb::cmbtbys_Click()
{
    const int type = chart_type_of(cmbtbys->currentText());
    if (type >= 0) mh->setChartType(type);
}

void frmtb::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    // Computed in twips: both side margins and 150 more come off, so a width of 12000 gives 11760.
    const int w = platform::pixelsToTwips(width()) - 2 * kChartLeft - 150;
    // A height of 8000 gives 6825. Below 1175 the difference is negative, and abs turns it
    // positive: 1000 gives 175.
    const int h = std::abs(platform::pixelsToTwips(height()) - kChartTop - 500);
    mh->resize(std::max(0, platform::twipsToPixels(w)), platform::twipsToPixels(h));
}
