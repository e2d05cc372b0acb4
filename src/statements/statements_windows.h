#pragma once
// 本层有菜单项的窗口在窗口登记里的名字：资产负债表、经营情况表（一个窗口），记帐科目明细帐（每次新窗口）。
void register_statements_windows();
