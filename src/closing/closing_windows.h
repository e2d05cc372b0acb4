#pragma once
// 结帐这一层的窗口：更改单据日期、删除后台单据
void register_closing_windows();
