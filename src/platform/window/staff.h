#pragma once
// 当前工号：主窗口 frmmain 的标签 txtdqgh 的文字。登录后主窗口写它；
// 低层（权限检查、打印的操作员）从这里读，不必认识主窗口。
#include <QString>

class QLabel;

namespace platform {

QString mainStaffNumber();
void setMainStaffNumber(const QString& number);
// 主窗口把自己的 txtdqgh 交给这里，以后读写的都是这个标签的文字（标签没了就用存下的值）
void bindMainStaffLabel(QLabel* label);
// 子窗口右上角的工号标签 txtdqgh：黑体大字，浅黄的字放在深色的底子上（同主窗口工具栏上的），在哪种底色的窗口上都看得清
void styleStaffLabel(QLabel* label);

} // namespace platform
