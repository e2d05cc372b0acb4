#pragma once
// 程序在用一个数据库的标记：数据库旁的隐藏文件 ".<文件名>-lock" 上的一把共享锁（按打开的文件描述的记录锁），
// 程序第一次打开这个数据库时取得，直到退出一直拿着。要独自用数据库的命令（结帐、恢复、整理等）
// 不等待地把它换成排它锁：别的程序还标记着时取不到，命令拒绝；独自用着的时候别的程序标记不了，
// 也就打不开这个数据库。锁随文件名，不随文件：换掉数据库文件之后标记照旧。
#include <QString>

namespace dao::presence {

QString fileOf(const QString& dbPath);

// 标记在用（已标记时什么也不做）；别的程序正独自用着时抛出锁错误（DatabaseLocked）。
// 标记文件建不了（只读的文件夹）时不标记
void mark(const QString& dbPath);
// 独自用：标记并不等待地换成排它锁；别的程序也标记着时抛出锁错误（DatabaseLocked），标记照旧。
// 可以嵌套，每次 claim 配一次 yield
void claim(const QString& dbPath);
// 不再独自用：最后一次 yield 换回共享锁
void yield(const QString& dbPath);
// 本进程不再标记（没有独自用着时）；下一次 mark 重新标记。一个进程先后当几台工作站用时（测试）
void leave(const QString& dbPath);

} // namespace dao::presence
