/*
 * Draws ChartData as bars, lines, steps, stacked areas, pies or dots, chosen by a type number.
 * Each change of data or type goes through rebuild(), which makes a new QChart and lets the add
 * functions fill it, sharing axes among the series. For types with depth they also record the bars
 * or ribbon points, and drawForeground() later paints the slanted faces over the finished chart.
 * These records point into the current chart, so they are cleared whenever it is replaced.
 */
#include "dialogs/tb_view.h"
#include <QHash>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace dialogs {

namespace {

constexpr qreal kDepth = 10;         // 纵深（像素）

// Colours repeat after five series: index 5 gets the colour of index 0 again.
QColor seriesColor(int i)
{
    static const QList<QColor> colors{QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                                      QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e)};
    return colors[i % colors.size()];
}

// 横轴：各行的标签（已有的就用它）。同名的行（如名称相同、编号不同的商品）各占一组
QBarCategoryAxis* categoryAxis(QChart* chart, const ChartData& d)
{
    for (QAbstractAxis* a : chart->axes(Qt::Horizontal))
        if (auto* x = qobject_cast<QBarCategoryAxis*>(a)) return x;
    auto* x = new QBarCategoryAxis;
    x->append(distinct_labels(d.labels));
    chart->addAxis(x, Qt::AlignBottom);
    return x;
}

// 纵轴：包住全部值、0 与 [lo, hi]（已有的就放宽它），上下各留一点
QValueAxis* valueAxis(QChart* chart, const ChartData& d, qreal lo = 0, qreal hi = 0)
{
    for (const auto& row : d.values)
        for (double v : row) {
            lo = std::min(lo, qreal(v));
            hi = std::max(hi, qreal(v));
        }
    // Values from -50 to 200 give a margin of 250 * 0.05 = 12.5 and an axis from -62.5 to 212.5.
    // Without negative values lo stays at exactly 0, so bars stand on the lower edge. If
    // everything is 0 the margin is 1, which avoids an empty range.
    const qreal margin = hi > lo ? (hi - lo) * 0.05 : 1;
    hi += margin;
    if (lo < 0) lo -= margin;
    for (QAbstractAxis* a : chart->axes(Qt::Vertical))
        if (auto* y = qobject_cast<QValueAxis*>(a)) {
            y->setRange(std::min(lo, y->min()), std::max(hi, y->max()));
            return y;
        }
    auto* y = new QValueAxis;
    y->setRange(lo, hi);
    chart->addAxis(y, Qt::AlignLeft);
    return y;
}

// Qt attaches an axis only if the series and the axis already belong to the same chart, so
// addSeries() and addAxis() must come first.
void attach(QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y)
{
    s->attachAxis(x);
    s->attachAxis(y);
}

} // namespace

// QBarCategoryAxis ignores a category it already has, which would shift the later rows against
// their labels. A repeated label therefore gets invisible zero-width spaces until it is unique: of
// three equal labels the second gets one and the third two.
QStringList distinct_labels(const QStringList& labels)
{
    QStringList out;
    QHash<QString, int> seen;
    for (const QString& l : labels) {
        QString s = l;
        while (seen.contains(s)) s += QChar(0x200B);
        seen.insert(s, 1);
        out << s;
    }
    return out;
}

ChartView::ChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    rebuild();
}

void ChartView::setData(const ChartData& data)
{
    data_ = data;
    rebuild();
}

void ChartView::setChartType(int type)
{
    type_ = type;
    rebuild();
}

void ChartView::rebuild()
{
    // These would otherwise point at series of the old chart, which is deleted below, and the next
    // paint would use them.
    depthBars_ = nullptr;
    depthColors_.clear();
    ribbons_.clear();
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    const int m = int(data_.series.size());
    const bool depth = isDepthType(type_);
    switch (type_) {
    case 0:
    case 1: addBars(chart, 0, m - 1, depth); break;
    case 3: addLines(chart, 0, false, false); break;
    case 4:
    case 5: addAreas(chart, depth); break;
    case 6:
    case 7: addLines(chart, 0, true, depth); break;
    case 8:
    case 9:
        // Series 0 becomes bars and the rest become lines. With no series the last index is -1 and
        // addBars() returns at once.
        addBars(chart, 0, std::min(0, m - 1), depth);
        addLines(chart, 1, false, depth);
        break;
    case 14: addPies(chart); break;
    case 16: addScatter(chart); break;
    default: addBars(chart, 0, m - 1, false); break;
    }
    // setChart() releases the previous chart to the caller, so it is deleted here, after the view
    // has stopped using it.
    QChart* old = this->chart();
    setChart(chart);
    delete old;
    viewport()->update();
}

void ChartView::addBars(QChart* chart, int firstSeries, int lastSeries, bool depth)
{
    if (lastSeries < firstSeries) return;
    auto* bars = new QBarSeries;
    for (int k = firstSeries; k <= lastSeries; ++k) {
        auto* set = new QBarSet(data_.series[k]);
        // value(k) gives 0 for a row with too few values, so each set still has one bar per row.
        for (const auto& row : data_.values) *set << row.value(k);
        set->setColor(seriesColor(k));
        bars->append(set);
    }
    chart->addSeries(bars);
    attach(bars, categoryAxis(chart, data_), valueAxis(chart, data_));
    if (!depth) return;
    // 前面、顶面与侧面都自己画；条本身透明，图例照旧显示颜色
    depthBars_ = bars;
    const QList<QBarSet*> sets = bars->barSets();
    for (QBarSet* set : sets) {
        depthColors_ << set->color();
        set->setColor(Qt::transparent);
        set->setBorderColor(Qt::transparent);
    }
    // The markers take their colour from the sets, so they are repainted after the sets have
    // become transparent.
    const QList<QLegendMarker*> markers = chart->legend()->markers(bars);
    for (int i = 0; i < markers.size() && i < depthColors_.size(); ++i) markers[i]->setBrush(depthColors_[i]);
}

void ChartView::addLines(QChart* chart, int firstSeries, bool step, bool depth)
{
    for (int k = firstSeries; k < data_.series.size(); ++k) {
        auto* line = new QLineSeries;
        line->setName(data_.series[k]);
        for (int i = 0; i < data_.values.size(); ++i) {
            const qreal v = data_.values[i].value(k);
            // A category is centred on its index and reaches half a unit to each side. Values 3
            // and 5 give the points (-0.5, 3), (0.5, 3), (0.5, 5) and (1.5, 5), so the line runs
            // flat across each row and rises at the border between them.
            if (step) line->append(i - 0.5, v), line->append(i + 0.5, v);
            else line->append(i, v);
        }
        line->setColor(seriesColor(k));
        chart->addSeries(line);
        attach(line, categoryAxis(chart, data_), valueAxis(chart, data_));
        // The points are copied, while the series pointer is kept for mapping them to the screen
        // at each paint.
        if (depth) ribbons_ << Ribbon{line->points(), line, seriesColor(k)};
    }
}

void ChartView::addAreas(QChart* chart, bool depth)
{
    // 堆叠：每个数列的区域从前面各数列之和画到加上它之后；纵轴包住所有的和
    QList<qreal> sum(data_.values.size(), 0);
    QLineSeries* lower = nullptr;
    qreal bottom = 0, top = 0;
    for (int k = 0; k < data_.series.size(); ++k) {
        // The chart is the parent because this line is not added as a series of its own. It is
        // also the lower edge of the next area, so it must live as long as the chart.
        auto* upper = new QLineSeries(chart);
        for (int i = 0; i < data_.values.size(); ++i) {
            // With values 3 and 4 in one row, the first area ends at 3 and the second runs from 3
            // to 7. The axis needs 7, which no single value shows, hence bottom and top are passed
            // on.
            sum[i] += data_.values[i].value(k);
            upper->append(i, sum[i]);
            top = std::max(top, sum[i]);
            bottom = std::min(bottom, sum[i]);
        }
        auto* area = new QAreaSeries(upper, lower);
        area->setName(data_.series[k]);
        area->setColor(seriesColor(k));
        chart->addSeries(area);
        attach(area, categoryAxis(chart, data_), valueAxis(chart, data_, bottom, top));
        if (depth) ribbons_ << Ribbon{upper->points(), area, seriesColor(k)};
        lower = upper;
    }
}

void ChartView::addPies(QChart* chart)
{
    const int m = int(data_.series.size());
    for (int k = 0; k < m; ++k) {
        auto* pie = new QPieSeries;
        pie->setName(data_.series[k]);
        for (int i = 0; i < data_.values.size(); ++i) {
            // A slice cannot stand for a negative amount, so such values count as 0.
            QPieSlice* slice = pie->append(data_.labels.value(i), std::max(0.0, data_.values[i].value(k)));
            slice->setLabelVisible(m == 1);
        }
        // The pies share the width evenly: two pies are centred at 0.25 and 0.75 with size 0.45
        // each, which leaves a gap between them.
        pie->setHorizontalPosition((k + 0.5) / m);
        pie->setPieSize(0.9 / m);
        chart->addSeries(pie);
    }
}

void ChartView::addScatter(QChart* chart)
{
    // 横轴是行号：刻度只落在整数上，标出的就是真的行号
    auto* x = new QValueAxis;
    const int n = int(data_.values.size());
    x->setRange(0, n + 1);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    // This is (n + 1) / 10 rounded up, which keeps the ticks to about ten. 25 rows give 35 / 10 =
    // 3, so ticks fall on 0, 3, 6 and so on to 24; 5 rows give 1.
    x->setTickInterval(std::max(1, (n + 1 + 9) / 10));
    x->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    for (int k = 0; k < data_.series.size(); ++k) {
        auto* dots = new QScatterSeries;
        dots->setName(data_.series[k]);
        // Dots start at 1, so with a range from 0 to n + 1 the first and last keep clear of the
        // edges.
        for (int i = 0; i < data_.values.size(); ++i) dots->append(i + 1, data_.values[i].value(k));
        dots->setColor(seriesColor(k));
        chart->addSeries(dots);
        attach(dots, x, valueAxis(chart, data_));
    }
}

void ChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    if (!depthBars_ && ribbons_.isEmpty()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The foreground is painted in scene coordinates, so the plot area and the points below are
    // mapped from chart to scene.
    const QRectF plot = chart()->mapToScene(chart()->plotArea()).boundingRect();
    painter->setClipRect(plot);                  // 纵深也不画出坐标轴
    // Ribbons come first, so bars cover them where the two overlap.
    drawRibbons(painter);
    drawDepthBars(painter);
    painter->restore();
}

void ChartView::drawDepthBars(QPainter* p)
{
    if (!depthBars_) return;
    const QList<QBarSet*> sets = depthBars_->barSets();
    const int n = int(sets.size());
    if (n == 0) return;
    const qreal w = depthBars_->barWidth();
    // Scene y grows downwards, so this offset leads up and to the right.
    const QPointF back(kDepth, -kDepth);
    const int categories = sets.first()->count();
    // 从左到右画：后画的条盖住前一条的侧面
    for (int c = 0; c < categories; ++c)
        for (int k = 0; k < n; ++k) {
            const qreal v = sets[k]->at(c);
            // The sets share the bar width around the category centre. With w = 0.5 and two sets,
            // category 1 has bars starting at 0.75 and 1.0, each 0.25 wide.
            const qreal left = c - w / 2 + k * w / n;
            const QPointF a = chart()->mapToScene(chart()->mapToPosition(QPointF(left, v), depthBars_));
            const QPointF b = chart()->mapToScene(chart()->mapToPosition(QPointF(left + w / n, 0), depthBars_));
            // For a negative value the corner at 0 lies above the other one; normalized() puts
            // them in order so that topLeft() and topRight() are really at the top.
            const QRectF front = QRectF(a, b).normalized();
            const QColor color = depthColors_.value(k);
            p->setPen(color.darker(140));
            p->setBrush(color);
            p->drawRect(front);
            const QPolygonF top{front.topLeft(), front.topRight(), front.topRight() + back, front.topLeft() + back};
            p->setBrush(color.lighter(130));
            p->drawPolygon(top);
            const QPolygonF side{front.topRight(), front.bottomRight(), front.bottomRight() + back,
                                 front.topRight() + back};
            p->setBrush(color.darker(130));
            p->drawPolygon(side);
        }
}

void ChartView::drawRibbons(QPainter* p)
{
    const QPointF back(kDepth, -kDepth);
    for (const Ribbon& r : ribbons_) {
        p->setPen(r.color.darker(140));
        p->setBrush(r.color.lighter(130));
        // Each pair of neighbouring points gives one slanted face, so a series with a single row
        // has no ribbon. The upright parts of a step line get a face in the same way.
        for (int i = 0; i + 1 < r.points.size(); ++i) {
            const QPointF a = chart()->mapToScene(chart()->mapToPosition(r.points[i], r.series));
            const QPointF b = chart()->mapToScene(chart()->mapToPosition(r.points[i + 1], r.series));
            p->drawPolygon(QPolygonF{a, b, b + back, a + back});
        }
    }
}

} // namespace dialogs
