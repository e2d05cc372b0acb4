/*
 * Declares four layouts that act at once on the visible subwindows of an area.
 */
#pragma once
// 窗口菜单的排列：层叠（各窗口保持自己的大小，从左上角起每个错开一个标题栏）、
// 横向平铺（上下叠放，各占整宽）、纵向平铺（左右并排，各占整高）、
// 排列最小化窗口的图标（沿底边一行一行排开）。
class QMdiArea;

void cascade(QMdiArea* area);
void tile_horizontal(QMdiArea* area);
void tile_vertical(QMdiArea* area);
void arrange_icons(QMdiArea* area);
