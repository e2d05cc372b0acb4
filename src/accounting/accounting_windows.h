#pragma once
// 本层有菜单项的窗口在窗口登记里的名字：会计科目（一个窗口）、记帐凭证（每次新窗口）、
// 期初-资产负债权益（一个窗口）。
void register_accounting_windows();
