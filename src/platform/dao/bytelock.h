#pragma once
// 本程序自己在数据库文件上锁的字节：SQLite 的锁是从 1 GiB 起（PENDING_BYTE）的 512 个字节，本程序用紧接着的
// 几个，与 SQLite 自己的锁互不相干，仍在 SQLite 从不放数据的锁页里（页大小不小于 1024 时；本程序的库是 4096）。
// 锁按打开的文件描述（OFD），进程结束（也被杀掉时）系统就放开；能打开文件的账号都能锁，没有要删的锁文件。
#include <sys/types.h>

namespace dao {

inline constexpr off_t kInUseByte = 0x40000000 + 512;    // 主库：程序在用的标记（presence.h）
inline constexpr off_t kInstanceByte = kInUseByte + 1;   // 系统数据库：每个程序文件夹一个实例

// 不等待地把 fd 上 byte 的锁换成 type（F_RDLCK、F_WRLCK、F_UNLCK）；成功时 0，否则 errno。
// fd 在别的锁还要用时不能关：本进程关掉同一文件的任何句柄都会放掉 SQLite 在它上面的 POSIX 锁
int lockByte(int fd, off_t byte, short type);

} // namespace dao
