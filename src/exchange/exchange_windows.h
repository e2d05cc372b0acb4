#pragma once
// 本层在主窗口菜单里的过程：更新网站（send_wzsj）。
void register_exchange_windows();
