/*
 * Declares the indata::Loader that loaderFor returns for a nonzero qtkc.
 */
#pragma once
// 前台有库存时导入一个前台数据文件（收数据窗口按序号从小到大逐个调用）。
// 返回 1：导入出错且用户选了不再导入后续文件；其余情况（导入了、重复、没有商品信息、出错后选继续）返回 0。
#include <QString>

int load_qtsj_stock(const QString& path);
