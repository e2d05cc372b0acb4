#pragma once
// 员工密码：只存 libsodium 的口令散列（crypto_pwhash_str），不存可还原的文字。
// 比较不分大小写：散列的是大写后的密码。
#include <QString>

QString hash_staff_password(const QString& plain);                    // 失败给空文本
bool verify_staff_password(const QString& plain, const QString& stored);
bool is_staff_password_hash(const QString& stored);                   // 看起来是本程序的散列
