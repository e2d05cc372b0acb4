#pragma once
// 综合查询的窗口按名字登记（程序的 main 调用）
void register_query_windows();
