#pragma once
// 文件的访问 ACL（扩展属性 system.posix_acl_access 的原样字节：内核按固定的次序存，同样的 ACL 字节也相同）。
// 换上的库带着原来的库的 ACL，放在一边的库与主库比的是账号、组、权限与 ACL。
#include <QByteArray>
#include <QString>

namespace platform {

// 打开着的文件的访问 ACL；没有（只有权限位）或文件系统不记 ACL 时为空
QByteArray accessAcl(int fd);
// 打开着的 fd 取得文件 like（不跟链接打开）的访问 ACL，like 没有时去掉 fd 的；打不开 like 时不动。设不上时为假
bool takeAccessAclOf(int fd, const QString& like);
// 两个打开着的文件的账号、组、权限与访问 ACL 都相同：能写它们的账号一样
bool sameOwnerAndRights(int a, int b);

} // namespace platform
