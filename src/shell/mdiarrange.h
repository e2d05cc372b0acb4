#pragma once
// 窗口菜单的排列：横向平铺（上下叠放，各占整宽）、纵向平铺（左右并排，各占整高）、
// 排列最小化窗口的图标（沿底边一行一行排开）。层叠用 QMdiArea 自己的。
class QMdiArea;

void tile_horizontal(QMdiArea* area);
void tile_vertical(QMdiArea* area);
void arrange_icons(QMdiArea* area);
