#pragma once
// 程序的图标：主窗口、子窗口框与对话框的标题栏都用它（不用 Qt 自己的图标）。
#include <QIcon>

namespace platform {

QIcon programIcon();

} // namespace platform
