#pragma once
// 操作系统账号与组的名字（几个账号共用一个数据文件夹时，说是哪个账号的文件、这个账号不能做什么）。
// 谁能写一个文件见 platform/writers.h
#include <QString>
#include <sys/types.h>

namespace platform {

// 账号 uid 的名字；系统里没有这个账号时为号码
QString accountName(uid_t uid);
// 组 gid 的名字；系统里没有这个组时为号码
QString groupName(gid_t gid);
// 系统里有没有账号 uid（从别的电脑复制来的文件，属主可能是这里没有的号码）
bool hasAccount(uid_t uid);
// 本程序运行的账号（有效用户）的名字
QString thisAccount();

} // namespace platform
