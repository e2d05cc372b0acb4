#pragma once
// 末尾缺了页的库文件（复制被打断）：文件比库头记的页数短，库头的页数 SQLite 又信得过（pagefile::sizeInHeader）。
// SQLite 拒绝打开这样的文件（“不能打开数据库”），修复要读它时先换成补足了页数的副本：原来的字节，缺的页补成零页。
// 修复知道哪些页是补的（salvage_database 的 readable），当作读不出的页：树上的、溢出页链上的零页都不取，
// 上面的行（溢出页在上面的行也）算丢了，其余的照样读得出。
#include <QString>

// 文件比库头记的短，旁边没有回滚日志（有日志时 SQLite 先要按它回滚，不动它）
bool cut_short(const QString& path);
// path 的字节复制成新文件 to（不能已存在），补零页到库头记的大小，落盘。写不了时抛出 dao::DaoError（空间不够 3026）
void write_padded(const QString& path, const QString& to);
