#pragma once
// 本层的窗口在窗口登记里的名字：frmset（系统设置）、frmprnset（打印设置），各一个实例。
void register_settings_windows();
