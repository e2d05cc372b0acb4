#pragma once
// 列表窗口（银行帐户、仓库、货架号）的表格：表头（一行，各列左对齐，标题与宽度），
// 以及“打印、导出为文件”：表格交给表格打印窗口（全部宽于 15 缇的列）、主标题，模态显示。
#include <QString>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace masterdata {

struct GridColumn {
    const char* header;
    int width;          // 缇
};

void grid_header(platform::FlexGrid* grid, const std::vector<GridColumn>& columns);
void print_grid(platform::FlexGrid* grid, const QString& title);

} // namespace masterdata
