#pragma once
// 修复后的库的记号：修复在新库的库头写上一个随机数（PRAGMA user_version），再写上修复的是哪份库（那份库的记号，
// PRAGMA application_id；不是修复做出来的库为 0）。文件复制、备份、压缩时它们随着走，换上别的文件（修复之前的备份、
// 另一次修复的结果）就不同了：修复丢了数据的说明只说记着这个记号的库，或从它修复来的库。记在库里面，
// 能写数据文件夹而不能写库的账号伪造不了
#include "platform/dao/dao.h"

// 一份库的记号与它修复自的库的记号（都为 0：不是修复做出来的库）
struct RepairIds {
    qint32 id = 0;
    qint32 from = 0;
};

// 给从 repairedFrom 修复来的库 path 写上一个新的记号（不为 0）与 repairedFrom 库头上的记号，返回新的记号；写不了时抛出
qint32 stamp_repair_id(const QString& path, const QString& repairedFrom);
// 库的记号
RepairIds repair_ids(dao::Database& db);
// 库文件 path 的库头上的记号，不打开库（坏了的库也读得出）：库头读不出、不是 SQLite 的库头时都为 0
RepairIds repair_ids_of_file(const QString& path);
