#pragma once
// 数据库文件与它旁边的回滚日志（文件名加 "-journal"）。文件被删掉或换成另一个时日志要一起去掉：
// 留下的日志会在下次打开同名文件时被 SQLite 当作热日志放进新文件（页错误、文件打不开）。
#include <QString>

namespace dao {

QString journalOf(const QString& path);
// 删掉文件的回滚日志；不在时也算成功。换文件时在新文件就位之前调用
bool removeJournal(const QString& path);
// 删掉文件与它的回滚日志；都不在时也算成功
bool removeWithJournal(const QString& path);

} // namespace dao
