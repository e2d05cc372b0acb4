#pragma once
// 后台管库存（前台无库存）时导入一个前台数据文件（收数据窗口按序号从小到大逐个调用）。
// 返回 1：导入出错且用户选了不再导入后续文件；其余情况返回 0。
#include <QString>

int load_qtsj_nostock(const QString& path);
