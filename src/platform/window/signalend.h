#pragma once
// 注销与关机（SIGTERM、SIGHUP）时有序地结束。信号处理只往一个管道里写一个字节；守着管道的线程读到它时
// 请主事件循环结束（QCoreApplication::exit，排进主线程的事件里）。开着的嵌套事件循环（模态窗口、保存中
// 等着的循环）随之返回，之后再开的也不等：对话框不等回答（消息框给否定的回答，ui/qtdialogs.cpp），进行中的
// 保存做完或回滚，回到主事件循环，它返回，程序结束（runUntilEnd）。不跑窗口的关闭代码，不问“确认退出”。
// 单实例锁与在用的标记都是记录锁，随进程放开。主事件循环 kEndGraceMs 之内没有返回时（某处的循环不返回）
// 直接结束，没提交的保存由 SQLite 的日志回滚。
#include <chrono>

namespace platform {

inline constexpr std::chrono::milliseconds kEndGrace{5000};

// 装上 SIGTERM 与 SIGHUP 的处理（只装一次）。收到时结束码为 128 + 信号
void endOnSignals();
// 收到的结束信号，没有时为 0
int endSignal();
// 跑主事件循环，它返回时结束程序（ui::endProgram，与“退出系统”一样不跑窗口的关闭代码）
int runUntilEnd();

} // namespace platform
