#pragma once
// 图表的数据与汇总报表的图表按钮：报表把表格的前 n 个数据行（名称列与选定的数值列）交给新的图表窗口。
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class FlexGrid;
}

namespace dialogs {

struct ChartData {
    QStringList labels;               // 每行的标签：名称列的文字加一个空格
    QStringList series;               // 每个数列的名称，如 "销售货款"
    QList<QList<double>> values;      // values[行][数列]
};

// 问图表行数：“请输入行数（1-50）：”（标题“图表行数”，缺省 10）；不在 1..50（空、取消、不是数都算 0）
// 时提示“行数输入有误！”并给 0；多于 dataRows 时给 dataRows
int ask_chart_rows(int dataRows);

// 表格第 1..n 个数据行：第 1 列为标签，valueCols 各列的值（没有值的格读文字开头的数）
ChartData chart_data_from_grid(const platform::FlexGrid& grid, int n, const QList<int>& valueCols,
                               const QStringList& seriesNames);

// 图表按钮：表格少于三行（只有表头与合计）时不做；askRows 时问行数，否则取全部数据行（行数 − 2）；
// 打开一个新的图表窗口（标题 title，工号从 caller 复制）
void chart_button(QWidget* caller, const platform::FlexGrid& grid, bool askRows, const QString& title,
                  const QList<int>& valueCols, const QStringList& seriesNames);

} // namespace dialogs
