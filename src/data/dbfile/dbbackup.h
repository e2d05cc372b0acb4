#pragma once
// 数据库文件的一致副本：在源库上持有读事务（共享锁）时把文件原样分步复制，边读边算摘要。回滚日志模式下
// 别的电脑这时提交不了，写入等到复制结束（副本是开始那一刻的样子，不会只进去一半）。
// 先写 to + ".part"；放掉读锁后把写好的副本从磁盘读回，摘要与读到的一样、大小与库头记的一样、
// 读回的页从各个根页往下是完好的 b 树、每一页都有着落（data/btreecheck.h），都通过才算数。
// 几个文件一起备份时全都检查过才一起换名成 to：失败或取消时 .part 删掉，旧的备份一个也不变。
// 失败抛出 dao::DaoError：目标文件夹不存在 76，不能写入 70，空间不够 3026，源库坏了 3049（说明里是源库的
// 文件名），写出的副本读回不一致 3043，其他按引擎的错误号。
#include "data/dbfile/btreecheck.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// 一步之后的进度（每步 4 MB；先复制，再读回检查）
struct BackupStep {
    QString file;          // 源文件名（不带文件夹）
    bool checking = false; // 假：复制；真：读回检查（摘要与 b 树结构）
    qint64 done = 0;       // 这个文件这一遍已做的字节
    qint64 size = 0;       // 这个文件的字节数
    int step = 0;          // 整个备份已做的步数
    int steps = 1;         // 整个备份的总步数
};
// 每一遍开始时（done 为 0）与每一步之后调用；返回 false 时停下（取消）
using BackupProgress = std::function<bool(const BackupStep&)>;

struct BackupFile {
    QString from, to;
};

// 全部备份好并换上时为真；取消时为假（什么也没换）
bool backup_databases(const QList<BackupFile>& files, const BackupProgress& progress = {});
inline bool backup_database(const QString& from, const QString& to, const BackupProgress& progress = {})
{
    return backup_databases({{from, to}}, progress);
}

// 要往 folder 里写 need 字节：没有写入权限时抛出 70、空间不够时 3026，说明里是这个文件夹
void check_writable_folder(const QString& folder, qint64 need);

// 库文件里的表与索引（经 SQLite 读库结构），备份查副本的 b 树时用；打不开时抛出 3049 或引擎的错误号
QList<BtreeCheck::Tree> btree_trees(const QString& file);

// 一个数据库文件的完整性检查（PRAGMA integrity_check）；不能打开或检查不过时抛出 3049
void check_integrity(const QString& file);

// 备份文件夹 folder 里最新的主库备份：覆盖备份的 folder/korvi_back.bak 与按日期备份的
// folder/年月日时分秒/korvi_back.bak（文件名不分大小写），按写成的时间；没有时为空。name：别的备份文件（系统数据库的 korviback_sys.bak）。
// 只看普通文件与真的文件夹：这些名字上的链接（别的账号放的）、FIFO 不算
struct FoundBackup {
    QString path;
    QDateTime written;
};
std::optional<FoundBackup> latest_backup(const QString& folder, const QString& name = QStringLiteral("korvi_back.bak"));
// 几个文件夹里最新的（各按 latest_backup 找）
std::optional<FoundBackup> latest_backup_in(const QStringList& folders, const QString& name = QStringLiteral("korvi_back.bak"));
// 几个文件夹里所有的备份（各按 latest_backup 找），新的在前；一样新时按文件夹的次序
QList<FoundBackup> backups_newest_first(const QStringList& folders, const QString& name = QStringLiteral("korvi_back.bak"));
// 几个文件夹与它们按日期的子文件夹里，这个账号不能读（列不出里面的文件）的：里面的备份 backups_newest_first 看不到
QStringList unreadable_backup_folders(const QStringList& folders);
// 设置里的备份文件夹（[系统信息].备份数据库路径，去掉空白与结尾的分隔符）
QString backup_folder();
