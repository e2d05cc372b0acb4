#pragma once
// 注销与关机（SIGTERM、SIGHUP）时有序地结束。信号处理只做信号里可以做的事：往一个管道里写一个字节，
// 定好 kEndGraceSeconds 秒的闹钟。事件循环读到管道里的字节时请主事件循环结束（QCoreApplication::exit）：
// 开着的嵌套事件循环（模态窗口、保存中等着的循环）随之返回，之后再开的也不等，对话框不等回答（消息框给
// 否定的回答，ui/qtdialogs.cpp）；进行中的保存做完或回滚，回到主事件循环，它返回，程序结束（runUntilEnd）。
// 不跑窗口的关闭代码，不问“确认退出”。单实例锁与在用的标记都是记录锁，随进程放开。
// 闹钟响时主事件循环还没返回（某处的循环不返回、不看事件）就直接结束，没提交的保存由 SQLite 的日志回滚。
namespace platform {

inline constexpr unsigned kEndGraceSeconds = 5;

// 装上 SIGTERM 与 SIGHUP 的处理（只装一次，在应用对象建好之后）。收到时结束码为 128 + 信号
void endOnSignals();
// 收到的结束信号，没有时为 0
int endSignal();
// 跑主事件循环，它返回时按次序结束程序（ui::endProgramInOrder，与“退出系统”一样不跑窗口的关闭代码）
int runUntilEnd();

} // namespace platform
