/*
 * Declares the menu and the toolbar as plain tables whose entries refer to each other by control
 * name and not by pointer.
 */
#pragma once
// 主窗口的菜单树（按显示顺序）：所在菜单、控件名、标题、打开规则与目标窗口。
// 规则：打开一次（前置）、打开一次不前置、每次新开、只显示（没有工号标签的窗口），
// 另有一些命令的做法不止打开窗口（Command，由 frmmain 按控件名处理）。
// 目标窗口由它所在的层登记（platform/window/registry.h）；没登记的窗口的菜单项不可用。
#include <vector>

enum class MenuRule { Submenu, Separator, Once, OnceNoRaise, New, ShowOnly, Command };

struct MenuItem {
    const char* menu;        // 所在菜单的控件名；nullptr 为菜单栏
    const char* name;        // 控件名
    const char* caption;
    MenuRule rule;
    const char* target;      // 打开的窗口，或命令要的窗口或过程（nullptr：不要）
    // Defaults to false, so a row gives a sixth value only when it is restricted.
    bool super = false;      // 只对有“超级用户”权限的员工显示
};

const std::vector<MenuItem>& main_menu_items();

// 工具栏的八个按钮：标题与它运行的菜单项
struct ToolButton {
    const char* caption;
    const char* command;
};
const std::vector<ToolButton>& main_toolbar_buttons();
