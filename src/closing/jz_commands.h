#pragma once
// 设置窗口“结帐”页的命令：问用户、调用结帐的数据过程（jz_run.h）、说结果。要刷新状态时为真：成功了，
// 或结帐时发现别的电脑已改了结帐记录（窗口显示的月份已不对）。
// 当前月份按本机的今天 today 算；结帐前问的话说出要结的月份，它还没有过完时（今天是月底也算）先说出来（unended_warning）。
#include <QDate>
#include <QString>

namespace closing {

// year 年 month 月还没有过完（today 在这个月里，最后一天也算）时结帐前要说的话：这个月余下日子（最后一天是今天
// 余下的时间）的单据也不能再录入，前台文件里的照样导入、下次结帐前要改日期；否则为空
QString unended_warning(int year, int month, const QDate& today);

// 启动结帐：问首个结帐月份（不在当前月份之后）
bool cmdstartjz(const QDate& today = QDate::currentDate());
// 结帐：第一个未结帐月份；它在当前月份之后时不结
bool cmdjz(const QString& firstOpen, const QString& staff, const QDate& today = QDate::currentDate());
bool cmdback_cx_jzjr();                              // 撤消上次结帐
void cmdback_deljzjr();                              // 删除最早的结帐记录（不动第一个未结帐月份）

} // namespace closing
