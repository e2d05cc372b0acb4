#pragma once
// 设置窗口“结帐”页的命令：问用户、调用结帐的数据过程（jz_run.h）、说结果。要刷新状态时为真：成功了，
// 或结帐时发现别的电脑已改了结帐记录（窗口显示的月份已不对）。
#include <QString>

namespace closing {

bool cmdstartjz();                                   // 启动结帐：问首个结帐月份（不在当前月份之后）
bool cmdjz(const QString& firstOpen, const QString& staff);   // 结帐：第一个未结帐月份
bool cmdback_cx_jzjr();                              // 撤消上次结帐
void cmdback_deljzjr();                              // 删除最早的结帐记录（不动第一个未结帐月份）

} // namespace closing
