#pragma once
// 可编辑表格的浮动编辑框与窗口里表格的大小。
//   bind_cell_editor：编辑框上回车、上、下交给 commit（键码），双击当回车，失去焦点（仍显示时）当键码 0；
//   fit_grid：窗口改变大小时表格宽为窗口宽减两倍左边距减 150 缇，高为窗口高减表格顶边减 500 缇的绝对值。
#include <functional>

class QLineEdit;
class QWidget;

void bind_cell_editor(QLineEdit* editor, std::function<void(int keyCode)> commit);
void fit_grid(const QWidget* window, QWidget* grid);
