/*
 * Declares a chart view that holds one data set and one type number and turns them into a Qt
 * chart. The ordinary series are built by the add functions, while the depth effect is painted on
 * top in drawForeground, which Qt calls after the scene items. The depth members carry what that
 * painting needs from one step to the other.
 */
#pragma once
// 图表控件：按图表类型把图表数据画成 Qt Charts 的图。类型号沿用原来图表控件的编号：
//   1 条（二维）  3 线  5 区域（堆叠）  7 步骤  9 组合（第一个数列为条，其余为线）
//   14 饼图（每个数列一个饼）  16 散点  0 条（三维）  8 组合（三维）  4 区域（三维）  6 步骤（三维）
// Qt Charts 没有三维图：三维类型画成同样的二维图，再加上纵深——条画出顶面与侧面，
// 线、步骤与区域的上沿画成向右上方退去的一条带子。
#include "dialogs/tb_data.h"
#include <QtCharts/QChartView>

class QAbstractSeries;
class QBarSeries;

namespace dialogs {

// 横轴的分类名：同名的标签后面加不显示的零宽空格，每行各成一组（Qt 的分类轴不收重复的名）
QStringList distinct_labels(const QStringList& labels);

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setData(const ChartData& data);
    const ChartData& data() const { return data_; }
    int chartType() const { return type_; }
    void setChartType(int type);

    // Type 8 gives true and its flat counterpart 9 gives false.
    static bool isDepthType(int type) { return type == 0 || type == 4 || type == 6 || type == 8; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void rebuild();
    void addBars(QChart* chart, int firstSeries, int lastSeries, bool depth);
    void addLines(QChart* chart, int firstSeries, bool step, bool depth);
    void addAreas(QChart* chart, bool depth);
    void addPies(QChart* chart);
    void addScatter(QChart* chart);
    void drawDepthBars(QPainter* p);
    void drawRibbons(QPainter* p);

    ChartData data_;
    int type_ = 1;
    QBarSeries* depthBars_ = nullptr;
    QList<QColor> depthColors_;
    struct Ribbon {
        QList<QPointF> points;        // 数值坐标
        // It has no default, so it must be set whenever a Ribbon is made.
        QAbstractSeries* series;      // 按它的坐标轴换算
        QColor color;
    };
    QList<Ribbon> ribbons_;
};

} // namespace dialogs
