#pragma once
// 程序在用一个数据库的标记：数据库文件本身一个字节上的共享锁（按打开的文件描述的记录锁），
// 程序第一次打开这个数据库时取得，直到退出一直拿着。要独自用数据库的命令（结帐、恢复、整理、清空数据）
// 不等待地把它换成排它锁：别的程序还标记着时取不到，命令拒绝；独自用着的时候别的程序标记不了，
// 也就打不开这个数据库。
// 没有另外的标记文件：删不掉，也不必管它的权限——能读数据库的都能标记，能写数据库的才能独自用。
// 每次标记与独自用都核对文件名下是哪个文件（设备与 inode）：换了文件时标记新文件，见过的旧文件照样标记着，
// 独自用时连同它们一起锁住（还开着旧文件的程序也算在用）。本程序独自用着时自己换文件（恢复、整理、清空数据），
// 用 handOver 把独自用带到新文件上。标记不了、独自用测不了时拒绝（抛出），从不不带标记地往下走。
#include <QString>

namespace dao::presence {

// 标记在用（已标记时只核对文件）。别的程序正独自用着时抛出锁错误（DatabaseLocked）；
// 文件不在时抛出与打开数据库相同的错误；标记不了时抛出说明原因的错误
void mark(const QString& dbPath);
// 独自用：标记并不等待地换成排它锁。别的程序也标记着时抛出锁错误（DatabaseLocked），标记照旧；
// 没有写数据库文件的权限（PermissionDenied）或锁测不了时也拒绝。可以嵌套，每次 claim 配一次 yield
void claim(const QString& dbPath);
// 不再独自用：最后一次 yield 换回共享锁
void yield(const QString& dbPath);
// 本程序独自用着 dbPath 时，把独自用也加到马上要改名成 dbPath 的新文件 fresh 上（换上去之前调用），
// 换上之后标记跟着新文件；没有独自用时什么也不做。锁不上时抛出
void handOver(const QString& dbPath, const QString& fresh);
// 本进程不再标记（没有独自用着时）；下一次 mark 重新标记。一个进程先后当几台工作站用时（测试）
void leave(const QString& dbPath);

} // namespace dao::presence
