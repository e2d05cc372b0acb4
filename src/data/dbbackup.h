#pragma once
// 数据库文件的一致副本：在源库上持有读事务（共享锁）时把文件原样分步复制。回滚日志模式下别的电脑
// 这时提交不了，写入等到复制结束（副本是开始那一刻的样子，不会只进去一半）。
// 先写 to + ".part"，完整性检查（PRAGMA integrity_check）通过后才换名成 to：失败时旧的 to 不变。
// 失败抛出 dao::DaoError：目标文件夹不存在 76，不能写入 70，空间不够 3026，副本检查不过 3049，其他按引擎的错误号。
#include <QString>
#include <functional>

// 每一步之后报告已复制的步数与总步数
using BackupProgress = std::function<void(int done, int total)>;

void backup_database(const QString& from, const QString& to, const BackupProgress& progress = {});

// 要往 folder 里写 need 字节：没有写入权限时抛出 70、空间不够时 3026，说明里是这个文件夹
void check_writable_folder(const QString& folder, qint64 need);

// 一个数据库文件的完整性检查（PRAGMA integrity_check）；不能打开或检查不过时抛出 3049
void check_integrity(const QString& file);
