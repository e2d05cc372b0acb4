#pragma once
// 登录与改密码的判断（不碰窗口）：工号在缓存员工列表里找（大写比较），密码与存的散列比较
// （输入的一边大写），权限是权限串里的 ":" + 权限 + ":"。
#include <QString>
#include <QStringList>

// 工号所在的条目号，没有时 0
int find_staff(const QString& gh);

// 登录目的：除 "清空数据" 与 "整理数据" 外，目的本身就是要检查的权限
bool purpose_needs_right(const QString& purpose);

// Unreadable：员工表读不出（主库打不开，名字上是别的东西…），已按错误约定说了为什么，不是工号错
enum class LoginCheck { Ok, NoStaff, BadPassword, NoRight, Unreadable };
LoginCheck check_login(const QString& gh, const QString& mm, const QString& purpose);

// 用备份恢复坏了的主库之前的登录，要有“系统设置”权限（同打开设置窗口）。员工在主库的员工表里找；主库（或它的员工表）
// 读不出、里面没有人有这项权限时（修复丢了员工）在备份 backup 的员工表里找；姓名是空的一行也认（按工号）。
// 备份的也读不出时按错误约定提示，算找不到工号
inline const QString kRestoreRight = QStringLiteral("系统设置");
LoginCheck check_restore_login(const QString& gh, const QString& mm, const QString& backup);
// 同一个员工表的工号（按姓名），给登录窗口的列表；读不出时为空
QStringList restore_staff_numbers(const QString& backup);

// 员工 i 的密码是不是 password（演示工号用它看密码是否仍为初始密码）
bool staff_password_is(int i, const QString& password);

enum class PasswordChange { Ok, NoStaff, BadPassword, Mismatch, Empty, TooLong, SaveFailed };
// 检查后把新密码（大写后的散列）写进列表，保存员工表再读回；保存失败时列表从表里重读。
// 新密码超过 kStaffPasswordMaxLength 个字符时 TooLong，什么也不写
PasswordChange change_password(const QString& gh, const QString& oldPassword, const QString& new1,
                               const QString& new2);
