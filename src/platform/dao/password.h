#pragma once
// 数据库密码：程序外的设置（环境变量 KORVI_DB_PASSWORD，否则程序旁 korviback.ini 的
// [database] password，否则缺省值）。每个文件只存它的加盐散列，不存明文，也不显示、不记录。
#include <QString>

struct sqlite3;

namespace dao {

QString databasePassword();
// 设置里的密码就是内置的缺省值（谁都知道的密码）
bool databasePasswordIsBuiltIn();
// 从 ";pwd=..." 连接串取出密码；没有 pwd 项时给设置里的密码
QString passwordFromConnect(const QString& connect);
// 在新文件里记下密码的加盐散列
void storePasswordHash(sqlite3* db, const QString& password);
// 文件里有散列且与 password 不符时为假；没有散列（未设密码的文件）为真
bool passwordMatches(sqlite3* db, const QString& password, int* sqliteRc);

} // namespace dao
