#pragma once
// 导入过的前台数据文件：主库 [导入文件记录] 里记着每个导入了的文件内容的摘要（文件的全部字节）。
// 导入在它的事务里记下，与数据一起提交；再见到同样内容的文件时按重复拒绝——主库提交了、文件
// 的提交被中断（文件又回到导入前的样子）时也是这样。导入也把这个摘要记进文件里的同名表，与清空
// 文件的表一起提交：两边都提交了、文件却没删掉（进程在删之前被杀）时，清空了的文件靠它认出来。
// 旧的主库里没有这张表：查时当作没有记录，记时先建表。
#include "platform/dao/dao.h"
#include <QByteArray>
#include <QString>

namespace imp {

// 文件全部字节的摘要（BLAKE2b，十六进制）；读不了文件时抛 DaoError
QByteArray fileDigest(const QString& path);

// 主库里记着这个摘要
bool isImported(dao::Database& main, const QByteArray& digest);

// 记下导入了的文件（表不在时先建）；同一摘要只记一次。db 是主库或导入的文件本身
void recordImported(dao::Database& db, const QString& path, const QByteArray& digest);

// 文件里记着的导入有一个在主库里记过
bool carriesImported(dao::Database& file, dao::Database& main);

} // namespace imp
