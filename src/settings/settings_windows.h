#pragma once
// 本层的窗口在窗口登记里的名字：frmset（系统设置）、frmprnset（打印设置），各一个实例；
// 还有启动与整理数据在主库坏了时用的恢复（shell/restoreoffer.h）。
void register_settings_windows();
