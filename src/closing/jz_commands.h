#pragma once
// 设置窗口“结帐”页的命令：问用户、调用结帐的数据过程（jz_run.h）、说结果。成功（要刷新状态）时为真。
#include <QString>

namespace closing {

bool cmdstartjz();                                   // 启动结帐：问首个结帐月份
bool cmdjz(const QString& firstOpen, const QString& staff);   // 结帐：第一个未结帐月份
bool cmdback_cx_jzjr();                              // 撤消上次结帐
void cmdback_deljzjr();                              // 删除最早的结帐记录（不动第一个未结帐月份）

} // namespace closing
