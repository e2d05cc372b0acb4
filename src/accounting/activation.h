#pragma once
// 窗口每次成为活动窗口时做一件事：顶层窗口（模态显示的选科目窗口）看
// 它自己的激活，在主窗口 MDI 区里的看它的子窗口框被激活。
// 程序的提示（消息框、输入框、名称窗口等，不论谁问的）还开着时不做：提示框开关、换到别的程序再回来、最小化再还原、
// 别的子窗口来去都会再激活它（再送显示事件），那时做的事（重建、保存、重新载入、再弹提示）会落在问着的那一行下面。
// 这样欠下的等提示都回答完、回到事件循环时做一次（窗口还开着时）。模态显示的窗口只看它上面的提示。
#include <QWidget>
#include <functional>

void on_activation(QWidget* window, std::function<void()> fn);

// 只在主窗口 MDI 区里换到这个子窗口时做一件事：提示框关掉、或从别的程序回来，主窗口重新激活时，活动的子窗口
// 还是它，不做
void on_child_switch(QWidget* window, std::function<void()> fn);
