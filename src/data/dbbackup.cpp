/*
 * Copies a database file while a read transaction holds it still, checks the copy and then renames
 * it over the target. The copy reads through a descriptor that SQLite already has open in this
 * process, so the source must be opened and read before copyFile runs. The check uses a raw SQLite
 * connection outside the engine, after the transaction has ended. Failures remove the partial file
 * and leave as DaoError.
 */
#include "data/dbbackup.h"
#include "platform/dao/dao.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 4 MiB per step, which sets how often progress is reported.
constexpr qint64 kBytesPerStep = 4 << 20;

// 只给检查副本用的原始连接（不经引擎：不加入事务，不查口令）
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

    // Returns the first column of the first row, or an empty string when the statement gives no
    // row; further rows are not read.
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
        // Corruption and "not a database" become Damaged; other SQLite codes become DiskIo.
        const int damaged = rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
        throw dao::DaoError(damaged ? dao::err::Damaged : dao::err::DiskIo,
                            what + QStringLiteral("：") + QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    }

private:
    sqlite3* db_ = nullptr;
};

[[noreturn]] void writeFailed(const QString& part)
{
    // errno is saved first, because building the message can change it.
    const int e = errno;
    throw dao::DaoError(e == ENOSPC ? dao::err::DiskFull : dao::err::DiskIo,
                        QStringLiteral("写 '%1' 失败：%2").arg(part, QString::fromLocal8Bit(std::strerror(e))));
}

// 本进程里已开着的、可读的同一文件（持读锁的 SQLite 连接的句柄）。复制用它而不另开：
// 本进程关掉同一文件的任何一个句柄都会放掉 SQLite 在这个文件上的 POSIX 锁
int heldHandle(const QString& path)
{
    struct stat want {};
    // Device and inode together identify the file, so another path to it, such as a link, still
    // matches.
    if (::stat(QFile::encodeName(path).constData(), &want) != 0) return -1;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        struct stat st {};
        // A write-only descriptor is passed over because sendfile has to read from it.
        if (ok && ::fstat(fd, &st) == 0 && st.st_dev == want.st_dev && st.st_ino == want.st_ino &&
            (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY)
            return fd;
    }
    return -1;
}

// 源库的文件原样写进 part（内核里复制，不经用户态缓冲），分步报告
void copyFile(const QString& from, const QString& part, const BackupProgress& progress)
{
    const int in = heldHandle(from);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0)
        throw dao::DaoError(dao::err::FileAccess, QStringLiteral("备份：读不到 '%1'").arg(from));
    const int out = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) writeFailed(part);
    const qint64 size = st.st_size;
    // Rounds up: 9 MiB gives 3 steps, the last one 1 MiB. An empty file gives 0 steps and no
    // progress report.
    const int total = int((size + kBytesPerStep - 1) / kBytesPerStep);
    try {
        off_t at = 0;
        for (int step = 1; step <= total; ++step) {
            const off_t end = std::min<off_t>(off_t(step) * kBytesPerStep, size);
            // sendfile may move fewer bytes than asked, so the step repeats until at reaches its
            // end.
            while (at < end) {
                const ssize_t n = ::sendfile(out, in, &at, size_t(end - at));   // at 随之前移，句柄的位置不动
                if (n < 0 && errno == EINTR) continue;
                // A zero return sets no errno, so one is supplied for writeFailed to report.
                if (n == 0) errno = EIO;   // 读锁下文件不会变短
                if (n <= 0) writeFailed(part);
            }
            if (progress) progress(step, total);
        }
        // The data must reach the disk before the later rename gives the copy its final name.
        if (::fsync(out) != 0) writeFailed(part);
    } catch (...) {
        ::close(out);
        throw;
    }
    // Outside the try block, so a failing close is reported without closing the descriptor a
    // second time.
    if (::close(out) != 0) writeFailed(part);
}

} // namespace

void check_writable_folder(const QString& folder, qint64 need)
{
    // Creating a real file tests the permission itself; QTemporaryFile deletes the probe when it
    // goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.korvi-probe-XXXXXX"));
    if (!probe.open()) {
        if (errno == ENOSPC)
            throw dao::DaoError(dao::err::DiskFull, QStringLiteral("文件夹 '%1' 所在的磁盘空间不够。").arg(folder));
        throw dao::DaoError(dao::err::PermissionDenied, QStringLiteral("没有写入文件夹 '%1' 的权限。").arg(folder));
    }
    probe.close();
    const QStorageInfo space(folder);
    // An invalid volume or a negative size means the free space is unknown, and then the check
    // passes.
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
        // The value is 1 TiB, an upper limit for the mapping rather than an amount of memory
        // reserved.
        db.text("PRAGMA mmap_size=1099511627776");   // 只读的检查经内存映射读页，不逐页复制进页缓存
        result = db.text("PRAGMA integrity_check");
    } catch (const dao::DaoError&) {
        throw dao::DaoError(dao::err::Damaged, damaged);
    }
    // integrity_check answers with the single row "ok" when it finds nothing; other text is a
    // description of damage.
    if (result != QLatin1String("ok")) throw dao::DaoError(dao::err::Damaged, damaged);
}

void backup_database(const QString& from, const QString& to, const BackupProgress& progress)
{
    const QString folder = QFileInfo(to).absolutePath();
    if (!QFileInfo(folder).isDir()) throw dao::DaoError(dao::err::FolderNotFound, QStringLiteral("路径未找到"));
    check_writable_folder(folder, QFileInfo(from).size());

    dao::Engine& engine = dao::DBEngine();
    // The partial file lies in the target's own folder, so the final rename stays within one file
    // system.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    // The transaction starts before the source is opened, so that the read lock taken below lasts
    // through the copy.
    engine.beginTrans();
    try {
        {
            dao::Database source = engine.openDatabase(from, false, true, dao::Engine::defaultConnect());
            // A deferred SQLite transaction takes its lock at the first read, so this query is
            // needed although its result is unused.
            source.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));   // 读锁，到事务结束
            copyFile(from, part, progress);
        }
        engine.commitTrans();
    } catch (...) {
        engine.rollback();
        QFile::remove(part);
        throw;
    }
    try {
        // Done after the commit, so other writers need not wait for the check of the copy.
        check_integrity(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // rename replaces an existing target in one step, so the name refers to either the old backup
    // or the new one.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        throw dao::DaoError(dao::err::FileAccess, why);
    }
}
