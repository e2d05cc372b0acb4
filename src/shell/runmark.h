#pragma once
// 运行的记号：程序文件夹里的 korviback_session.mark。取得单实例锁的程序写上它在做什么（kRunning、kChecking），
// 正常结束时清空；取锁时它不是空的，说明上一次没有正常结束。谁都能写（0666），程序文件夹不让建、删文件的账号
// 也记得上，所以也要当它是别人摆的：不跟符号链接、不等（FIFO）、只认普通文件、只读开头几个字节，
// 权限经打开的描述符改。别的东西（链接、FIFO、文件夹、读不了的）都算上次没有正常结束；文件夹允许时换成普通文件。
#include <QByteArray>
#include <QString>

namespace runmark {

inline const QByteArray kRunning = QByteArrayLiteral("running");
inline const QByteArray kChecking = QByteArrayLiteral("checking");

QString path();   // 当前程序文件夹里的记号

// 取得锁的程序打开记号（一直开着，直到进程结束或再次打开：换了程序文件夹），写上 kRunning。
// 给出上一次是否正常结束（记号是空的普通文件，或还没有记号）
bool open();
// 改写打开的记号（kRunning、kChecking；空为正常结束）；没有打开的记号时什么也不做
void write(const QByteArray& state);
// 没取到锁的程序看一眼别人的记号在说什么（最多读几个字节；不是普通文件时为空）
QByteArray peek();

} // namespace runmark
