#pragma once
// 窗口里的金额：值放在格里（FlexGrid::setCellMoney）或窗口的 Money 成员里，文字只用来显示。
//   money_text：按金额格式 g_dj_xsd 显示的文字；
//   set_money_cell：格里放值与它的文字，zeroBlank 时 0 显示为空；
//   typed_money：格内编辑框 editor 提交的金额。文字与格里显示的一样（打开编辑框没改）而格里有值时取那个值，
//     不从显示的文字读回；否则 platform::parseTyped 解析这一次。超出范围时收起编辑框、提示 kTypedOutOfRange，
//     无值：调用方不动格与合计。
#include "platform/dao/money.h"
#include <QString>
#include <optional>

class QLineEdit;
namespace platform {
class FlexGrid;
}

QString money_text(dao::Money v);
void set_money_cell(platform::FlexGrid& grid, int row, int col, dao::Money v, bool zeroBlank = false);
std::optional<dao::Money> typed_money(const platform::FlexGrid& grid, int row, int col, QLineEdit* editor);
