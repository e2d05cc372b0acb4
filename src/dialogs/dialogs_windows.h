#pragma once
// 本层有自己菜单项的窗口在窗口登记里的名字：客户、供应商、其它往来单位查询（每次新窗口；主窗口打开时
// 设 lbmain.Tag = "查询"、调 msf_init 并最大化，即浏览方式），商品、客户、供应商类别（各一个窗口）。
void register_dialogs_windows();
