/*
 * Declares the length check, hashing and verification of staff passwords.
 */
#pragma once
// 员工密码：只存 libsodium 的口令散列（crypto_pwhash_str），不存可还原的文字。
// 比较不分大小写：散列的是大写后的密码。
#include <QString>

// 员工密码最多几个字符：登录与改密码窗口的密码框只收得下这么多（loginboxes.cpp），更长的密码永远登录不了
inline constexpr int kStaffPasswordMaxLength = 8;
// 密码超过 kStaffPasswordMaxLength 个字符时说明限制的一句话；不超过时空文字
QString staff_password_too_long(const QString& plain);

QString hash_staff_password(const QString& plain);                    // 失败给空文本
// Also false when libsodium can't start or stored doesn't begin with $argon2.
bool verify_staff_password(const QString& plain, const QString& stored);
bool is_staff_password_hash(const QString& stored);                   // 看起来是本程序的散列
