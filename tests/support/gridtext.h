#pragma once
// 表格里的文字：一行的几格、一列的各行
#include "platform/grid/flexgrid.h"
#include <QStringList>

// 第 r 行从 from 列起的 n 格（n 为 -1 时到最后）
QStringList cells(const platform::FlexGrid* g, int r, int from = 0, int n = -1);
// 第 c 列从 from 行起的各行（缺省为表头以下）
QStringList column(const platform::FlexGrid* g, int c, int from = 1);
