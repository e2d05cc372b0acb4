#include "data/dbbackup.h"
#include "platform/dao/dao.h"
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int kPagesPerStep = 1024;

// 只给副本用的原始连接（不经引擎：不加入事务，不查口令）
class RawFile {
public:
    explicit RawFile(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) fail(rc, QStringLiteral("不能打开 '%1'").arg(path));
    }
    ~RawFile() { sqlite3_close_v2(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    sqlite3* db() const { return db_; }
    void exec(const char* sql)
    {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
    }
    QString text(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        QString out;
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
        return out;
    }
    [[noreturn]] void fail(int rc, const QString& what) const
    {
        const int damaged = rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
        throw dao::DaoError(damaged ? dao::err::Damaged : dao::err::DiskIo,
                            what + QStringLiteral("：") + QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    }

private:
    sqlite3* db_ = nullptr;
};

void copyPages(sqlite3* source, RawFile& target, const BackupProgress& progress)
{
    sqlite3_backup* b = sqlite3_backup_init(target.db(), "main", source, "main");
    if (!b) target.fail(sqlite3_errcode(target.db()), QStringLiteral("备份"));
    int rc;
    while ((rc = sqlite3_backup_step(b, kPagesPerStep)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (rc != SQLITE_OK) QThread::msleep(20);
        const int total = sqlite3_backup_pagecount(b);
        if (progress) progress(total - sqlite3_backup_remaining(b), total);
    }
    const int total = sqlite3_backup_pagecount(b);
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE && progress) progress(total, total);
    if (rc != SQLITE_DONE) target.fail(rc, QStringLiteral("备份"));
}

} // namespace

void check_writable_folder(const QString& folder, qint64 need)
{
    QTemporaryFile probe(folder + QStringLiteral("/.korvi-probe-XXXXXX"));
    if (!probe.open()) {
        if (errno == ENOSPC)
            throw dao::DaoError(dao::err::DiskFull, QStringLiteral("文件夹 '%1' 所在的磁盘空间不够。").arg(folder));
        throw dao::DaoError(dao::err::PermissionDenied, QStringLiteral("没有写入文件夹 '%1' 的权限。").arg(folder));
    }
    probe.close();
    const QStorageInfo space(folder);
    if (space.isValid() && space.bytesAvailable() >= 0 && space.bytesAvailable() < need)
        throw dao::DaoError(dao::err::DiskFull, QStringLiteral("文件夹 '%1' 所在的磁盘空间不够（需要 %2 字节）。").arg(folder).arg(need));
}

void check_integrity(const QString& file)
{
    // SQLite 的英文诊断不进消息
    const QString damaged = QStringLiteral("数据库 '%1' 已损坏。").arg(QFileInfo(file).fileName());
    QString result;
    try {
        RawFile db(file, SQLITE_OPEN_READONLY);
        result = db.text("PRAGMA integrity_check");
    } catch (const dao::DaoError&) {
        throw dao::DaoError(dao::err::Damaged, damaged);
    }
    if (result != QLatin1String("ok")) throw dao::DaoError(dao::err::Damaged, damaged);
}

void backup_database(const QString& from, const QString& to, const BackupProgress& progress)
{
    const QString folder = QFileInfo(to).absolutePath();
    if (!QFileInfo(folder).isDir()) throw dao::DaoError(dao::err::FolderNotFound, QStringLiteral("路径未找到"));
    check_writable_folder(folder, QFileInfo(from).size());

    dao::Engine& engine = dao::DBEngine();
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    engine.beginTrans();
    try {
        {
            dao::Database source = engine.openDatabase(from, false, true, dao::Engine::defaultConnect());
            source.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));   // 读锁，到事务结束
            RawFile target(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            target.exec("PRAGMA journal_mode=OFF");
            target.exec("PRAGMA synchronous=OFF");
            copyPages(source.raw(), target, progress);
        }
        engine.commitTrans();
    } catch (...) {
        engine.rollback();
        QFile::remove(part);
        throw;
    }
    try {
        check_integrity(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    {
        QFile f(part);   // 换名之前落盘
        if (f.open(QIODevice::ReadWrite)) { f.flush(); ::fsync(f.handle()); }
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        throw dao::DaoError(dao::err::FileAccess, why);
    }
}
