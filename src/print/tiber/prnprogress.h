#pragma once
// 打印程序这一边的进度与取消（约定见 print/prn_progress.h）。tiber_prn 启动时调用 watch_cancel()；
// 没调用时（测试在本进程里画页、导出）report 什么也不写，也不会取消。
#include <QString>

namespace tiber {

// 收到了取消：停下，不留下没写完的文件（临时文件随栈回收删掉）
struct Cancelled {};

// 装 SIGTERM 的处理，之后 report 往标准输出写进度行；打开着的对话框（预览、选打印机、改模板）取消时关掉
void watch_cancel();
bool cancel_requested();

// 已做 done、共 total（为 0：正在准备），单位 unit；最多约每 50 毫秒写一行（开始与做完的一定写）。
// 收到取消时抛出 Cancelled
void report(int done, int total, const QString& unit);

} // namespace tiber
