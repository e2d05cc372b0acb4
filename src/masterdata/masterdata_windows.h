#pragma once
// 本层有菜单项的往来单位、银行帐户与仓库窗口在窗口登记里的名字（各一个窗口）：
// frmkhxx、frmgysxx、frmwldwxx、frmwldwlb、frmyhzh、frmckxx、frmhjhxx。
void register_masterdata_windows();
