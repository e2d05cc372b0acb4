#pragma once
// 登录与改密码的判断（不碰窗口）：工号在缓存员工列表里找（大写比较），密码与存的散列比较
// （输入的一边大写），权限是权限串里的 ":" + 权限 + ":"。
#include <QString>

// 工号所在的条目号，没有时 0
int find_staff(const QString& gh);

// 登录目的：除 "清空数据" 与 "整理数据" 外，目的本身就是要检查的权限
bool purpose_needs_right(const QString& purpose);

enum class LoginCheck { Ok, NoStaff, BadPassword, NoRight };
LoginCheck check_login(const QString& gh, const QString& mm, const QString& purpose);

// 员工 i 的密码是不是 password（演示工号用它看密码是否仍为初始密码）
bool staff_password_is(int i, const QString& password);

enum class PasswordChange { Ok, NoStaff, BadPassword, Mismatch, Empty, SaveFailed };
// 检查后把新密码（大写后的散列）写进列表，保存员工表再读回；保存失败时列表从表里重读
PasswordChange change_password(const QString& gh, const QString& oldPassword, const QString& new1,
                               const QString& new2);
