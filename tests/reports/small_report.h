/*
 * Shapes the caller's grid to two columns and one fixed header row, then appends a tab-separated
 * item as row 1.
 */
#pragma once
// 交给打印窗口的小报表：一个表头行（客户、金额）与一个数据行
#include "platform/grid/flexgrid.h"

namespace reportstest {

inline void fillSmallReport(platform::FlexGrid& grid)
{
    grid.setCols(2);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 0, QStringLiteral("客户"));
    grid.setTextMatrix(0, 1, QStringLiteral("金额"));
    grid.addItem(QStringLiteral("杭州\t12.50"));
}

} // namespace reportstest
