#pragma once
// 操作系统账号的名字（几个账号共用一个数据文件夹时，说是哪个账号的文件、这个账号不能做什么）。
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// 账号 uid 的名字；系统里没有这个账号时为号码
QString accountName(uid_t uid);
// 系统里有没有账号 uid（从别的电脑复制来的文件，属主可能是这里没有的号码）
bool hasAccount(uid_t uid);
// 本程序运行的账号（有效用户）的名字
QString thisAccount();
// 账号 who 能写 file：它的账号、root，或权限让别的账号（或 who 所在的组）写
bool accountMayWrite(uid_t who, const struct stat& file);
// 权限让 file 的账号以外的账号 who 写它（谁都能写，或 who 在它的组里而组能写）
bool othersMayWrite(const struct stat& file, uid_t who);

} // namespace platform
