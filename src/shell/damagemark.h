#pragma once
// 损坏记号：数据文件夹里的 korvi_back_损坏记号.mark。查出主库坏了的程序（启动时的检查，运行中引擎报的损坏）留下它，
// 修复了（或整个检查过、什么也没查出）才去掉：修复不了的账号（共用的文件夹带粘滞位，主库是别的账号的）查出的损坏，
// 之后哪个账号、哪台电脑启动都整个检查并修复，不只是这台电脑（运行记号，runmark.h）。
// 它带着主库的写权限（能写主库的账号都写得了它，别的账号写不了）：别的账号留下的删不掉时清空它（空的不算）。
// 当它是别人摆的：不跟符号链接、不等（FIFO），只认只有这一个名字的普通文件（runmark::openAt：硬链接换成新的记号）
#include <QString>

namespace damagemark {

QString path(const QString& dataFolder);
// 记下主库坏了；记不下时（位置被占着又换不掉、文件夹写不了）为假
bool leave(const QString& dataFolder);
// 记着主库坏了
bool found(const QString& dataFolder);
// 去掉记号（修复了，或整个检查过没有损坏）
void clear(const QString& dataFolder);
// 因为记号整个检查时，检查的窗口上的原因
QString reason();

} // namespace damagemark
