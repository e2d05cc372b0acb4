#pragma once
// 本层有菜单项的窗口在窗口登记里的名字：frmqcysyf（期初应收应付，一个窗口）。
void register_receivables_windows();
