#pragma once
#include "platform/ui/prompt.h"

namespace ui {
// 程序里的回答者：真的 Qt 对话框
Answer showQtDialog(const Prompt& p);
// 窗口管理器的标题栏上除了标题文字还占的宽度（像素）：窗口图标、最小化、最大化与关闭按钮和它们的间隔
inline constexpr int kTitleBarFrameWidth = 120;
// 标题栏放得下整个标题的窗口宽度：标题按标题栏的字体（加粗）量，加上窗口管理器的按钮
int titleBarWidth(const QString& title);
// 程序里的过滤串 "说明|*.a;*.b|说明2|*.c" 换成 Qt 的 "说明 (*.a *.b);;说明2 (*.c)"
QString qtFileFilter(const QString& filter);
}
