#pragma once
// 单据窗口共用的小件：带说明文字的框、行的底色、框里金额的数值。
#include "platform/dao/money.h"
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace platform {
class FlexGrid;
}

// 说明文字在左、框在右（缇）
QLineEdit* doc_box(QWidget* w, const char* name, const QString& label, int left, int top, int width,
                   int labelWidth = 1100);
QComboBox* doc_combo(QWidget* w, const char* name, const QString& label, int left, int top, int width,
                     int labelWidth = 1100);
// 第 1 列到最后一列：red 时浅红（有负数量），否则白
void colour_doc_line(platform::FlexGrid* grid, int row, bool red);
// 显示的金额文字的数值（开头的数，千位分隔不算）
dao::Money money_of(const QString& text);
// 表格随窗口变大变小：左、上不变，右边与下边留出边距
void fit_doc_grid(QWidget* window, platform::FlexGrid* grid);
