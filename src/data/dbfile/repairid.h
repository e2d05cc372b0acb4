#pragma once
// 修复后的库的记号：修复在新库的库头（PRAGMA user_version）写上一个随机数。文件复制、备份、压缩时它随着走，
// 换上别的文件（修复之前的备份、另一次修复的结果）就不同了：修复丢了数据的说明只说记着这个记号的库
#include "platform/dao/dao.h"

// 给修复后的库 path 写上一个新的记号（不为 0）并返回它；写不了时抛出
qint32 stamp_repair_id(const QString& path);
// 库的记号；不是修复做出来的库为 0
qint32 repair_id(dao::Database& db);
// 库文件 path 的库头上的记号，不打开库（坏了的库也读得出）：库头读不出、不是 SQLite 的库头时为 0
qint32 repair_id_of_file(const QString& path);
