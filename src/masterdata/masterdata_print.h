#pragma once
// 列表窗口（银行帐户、仓库、货架号）的“打印、导出为文件”：表格交给表格打印窗口（全部宽于 15 缇的列）、
// 主标题，模态显示。
#include <QString>

namespace platform {
class FlexGrid;
}

namespace masterdata {

void print_grid(platform::FlexGrid* grid, const QString& title);

} // namespace masterdata
