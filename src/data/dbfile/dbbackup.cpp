/*
 * Backs up databases by copying each one under a read lock to a ".part" file, reading that back
 * and comparing digests, and renaming the parts over their targets only after the whole set has
 * passed. backup_databases drives this through one Backup object, whose copy must run before check
 * because it yields the size and digest that check compares. btree_trees supplies the roots and
 * key orders for the structure check. The last functions search the backup folders and sort what
 * they find, newest first.
 */
#include "data/dbfile/dbbackup.h"
#include "data/settings_xtxx.h"
#include "data/dbfile/btreecheck.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/dao/holdvfs.h"
#include "platform/newfile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <cstdlib>
#include <memory>
#include <optional>
#define XXH_STATIC_LINKING_ONLY       // 状态放在栈上
#include <xxhash.h>
#ifdef KORVI_XXH_DISPATCH
#include <xxh_x86dispatch.h>     // 摘要按 CPU 用得上的最宽的向量指令算
#endif

namespace {

// 摘要加进一段：库导出分派版时用它（配置时查过，见 src/data/CMakeLists.txt），否则用普通的；摘要一样
void digest_update(XXH3_state_t* state, const void* data, size_t size)
{
#ifdef KORVI_XXH_DISPATCH
    XXH3_128bits_update_dispatch(state, data, size);
#else
    XXH3_128bits_update(state, data, size);
#endif
}

// This is both the progress step and the size of the shared buffer. It has to stay a multiple of
// 65536, the largest page size, so that no page straddles two chunks, and of kDirectAlign, so that
// a rounded-up read still fits the buffer.
constexpr qint64 kBytesPerStep = 4 << 20;
constexpr qint64 kDirectAlign = 4096;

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

    // 第一行的第一列
    QString text(const char* sql)
    {
        QString out;
        rows(sql, [&](sqlite3_stmt* st) {
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            return false;
        });
        return out;
    }
    // 每一行调用 row，它返回 false 时不再往下读
    void rows(const char* sql, const std::function<bool(sqlite3_stmt*)>& row)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW && row(st)) {
            }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
    }
    [[noreturn]] void fail(int rc, const QString& what) const
    {
        // A refusal recorded by holdvfs takes precedence, since SQLite's own code would hide the
        // real reason. Otherwise only SQLITE_CORRUPT and SQLITE_NOTADB count as damage; the rest
        // become disk errors, so that the database is not blamed for them.
        if (auto refused = dao::holdvfs::takeRefusal()) throw *refused;
        const int damaged = rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
        throw dao::DaoError(damaged ? dao::err::Damaged : dao::err::DiskIo,
                            what + QStringLiteral("：") + QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    }

private:
    sqlite3* db_ = nullptr;
};

// The default argument reads errno at the moment of the call, so a caller that met a short read
// rather than a failed system call must set errno first.
[[noreturn]] void ioFailed(const QString& what, const QString& file, int e = errno)
{
    throw dao::DaoError(e == ENOSPC ? dao::err::DiskFull : dao::err::DiskIo,
                        QStringLiteral("%1 '%2' 失败：%3").arg(what, file, platform::errorText(e)));
}

[[noreturn]] void damaged(const QString& file)
{
    throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 已损坏。").arg(QFileInfo(file).fileName()));
}

// 读回的副本与复制时读到的不一样（写坏了、写短了）：磁盘或网络的错，不是库坏了
[[noreturn]] void copySpoilt(const QString& part)
{
    throw dao::DaoError(dao::err::DiskIo,
                        QStringLiteral("写出的备份 '%1' 与数据库不一致，备份失败。").arg(QFileInfo(part).completeBaseName()));
}

// Thrown by report when the progress callback returns false. It is not a DaoError, so it passes
// the damage handler, still triggers the rollback on its way, and makes backup_databases delete
// the parts and return false.
struct Cancelled {};

// 写好、检查过的副本 part（ours 是它的 fstat）改名换上之前，名字上要仍是它：别的账号能写的备份文件夹里
// 名字可能被换成了链接、FIFO 或别的文件，那时不把它换成备份
void requireStillOurs(const QString& part, const struct stat& ours)
{
    struct stat now {};
    // lstat looks at the name itself, so a symbolic link put there is seen as a link even if it
    // leads to our file. Device and inode together identify the file.
    const bool there = ::lstat(QFile::encodeName(part).constData(), &now) == 0;
    if (there && now.st_dev == ours.st_dev && now.st_ino == ours.st_ino) return;
    QString kind = there ? platform::notOwnFileKind(0, &now) : QStringLiteral("什么也没有");
    if (kind.isEmpty()) kind = QStringLiteral("另一个文件");
    throw dao::DaoError(dao::err::FileAccess, QStringLiteral("写好的备份 '%1' 在换上之前被换成了%2，没有用它：备份没有换上，原来的备份没有改动。"
                                                             "请再备份一次。")
                                                  .arg(QDir::toNativeSeparators(part), kind));
}

// 从 fd 的 at 处读满 n 字节（文件先到头时给读到的，多读到的不算）；每次要 want 字节（不直读时为 n，
// 直读时是按块取整的 n）
qint64 readFull(int fd, char* buf, qint64 n, off_t at, qint64 want = -1)
{
    if (want < 0) want = n;
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, buf + got, size_t(want - got), at + got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += r;
    }
    // A direct read may fetch more than was asked for: with n = 5000 and want = 8192, a longer
    // file can deliver 8192 bytes, and the caller must still see 5000.
    return std::min(got, n);
}

quint32 bigEndian(const char* p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(p[i]);
    return v;
}

// 库头记的页大小（1 表示 65536）；不是 512 到 65536 之间 2 的幂时为 0
quint32 pageSizeIn(const char* h)
{
    // The field has two bytes and cannot hold 65536, hence the special value 1. A power of two
    // shares no bit with its predecessor: 4096 & 4095 is 0, while 1000 & 999 is 992, so 1000 is
    // rejected.
    const quint32 size = bigEndian(h + 16, 2) == 1 ? 65536 : bigEndian(h + 16, 2);
    return size >= 512 && (size & (size - 1)) == 0 ? size : 0;
}

// 按读回的库头准备 b 树结构检查；库头写坏了时没有（摘要随后不一致）
std::optional<BtreeCheck> treeFor(const char* h, qint64 have, qint64 size)
{
    const quint32 pageSize = have < 100 ? 0 : pageSizeIn(h);
    if (pageSize == 0) return std::nullopt;
    // Byte 20 of the header is the number of bytes reserved at the end of each page, which the
    // structure check needs to know how much of a page is usable.
    return BtreeCheck(pageSize, size / pageSize, quint8(h[20]));
}

// 库头（前 100 字节）记的文件大小：页大小乘页数。SQLite 只在页数不是 0、且“有效版本号”等于修改计数时
// 信库头的页数（否则按文件大小）：那时为 -1。不是库时抛出 3049
qint64 sizeInHeader(const char* h, qint64 have, const QString& file)
{
    if (have < 100 || std::memcmp(h, "SQLite format 3", 16) != 0) damaged(file);
    if (pageSizeIn(h) == 0) damaged(file);
    return pagefile::sizeInHeader(reinterpret_cast<const quint8*>(h));
}

// 本进程里已开着的、可读的同一文件（持读锁的 SQLite 连接的句柄）。复制用它而不另开：
// 本进程关掉同一文件的任何一个句柄都会放掉 SQLite 在这个文件上的 POSIX 锁
int heldHandle(const QString& path)
{
    // The descriptor returned still belongs to the SQLite connection that opened it, so callers
    // must not close it. The match is by device and inode, not by path, and -1 means that this
    // process does not have the file open for reading.
    struct stat want {};
    if (::stat(QFile::encodeName(path).constData(), &want) != 0) return -1;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        struct stat st {};
        if (ok && ::fstat(fd, &st) == 0 && st.st_dev == want.st_dev && st.st_ino == want.st_ino &&
            (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY)
            return fd;
    }
    return -1;
}

// One object serves a whole run: the step counter goes on from file to file, and copy, check and
// pageReader share a single buffer, so whatever one of them left there is gone once another reads.
class Backup {
public:
    Backup(const QList<BackupFile>& files, const BackupProgress& progress) : progress_(progress)
    {
        // Each file counts twice, once for copying and once for checking, with its size rounded up
        // to whole steps: 10 MiB makes 3 steps, so 6 in the total. An empty file still counts as
        // one step each way.
        for (const BackupFile& f : files) steps_ += 2 * int(std::max<qint64>(1, (QFileInfo(f.from).size() + kBytesPerStep - 1) / kBytesPerStep));
    }

    // 源库的文件原样写进新建的 out（持源库的读锁；内核里复制，不经用户态缓冲），同一段再读一遍算摘要。
    // 返回摘要与大小
    XXH128_hash_t copy(const QString& from, platform::NewFile& out, qint64* size)
    {
        const QString& part = out.path();
        const int in = heldHandle(from);
        struct stat st {};
        // The source must already be open in this process, because heldHandle only finds existing
        // descriptors; backup_databases keeps its connection open around this call.
        if (in < 0 || ::fstat(in, &st) != 0)
            throw dao::DaoError(dao::err::FileAccess, QStringLiteral("备份：读不到 '%1'").arg(from));
        *size = st.st_size;
        XXH3_state_t state;
        XXH3_128bits_reset(&state);
        report(from, false, 0, *size);
        off_t at = 0;
        while (at < *size) {
            const off_t start = at, end = std::min<off_t>(start + kBytesPerStep, *size);
            while (at < end) {
                const ssize_t n = ::sendfile(out.fd(), in, &at, size_t(end - at));   // at 随之前移，句柄的位置不动
                if (n < 0 && errno == EINTR) continue;
                if (n == 0) errno = EIO;   // 读锁下文件不会变短
                if (n <= 0) ioFailed(QStringLiteral("写"), part);
            }
            const qint64 got = readFull(in, buf_.get(), end - start, start);
            if (got != end - start) {
                if (got >= 0) errno = EIO;
                ioFailed(QStringLiteral("读"), from);
            }
            // The header lies in the first chunk, so a file whose length disagrees with it is
            // rejected before the rest is copied. A negative value means the header's page count
            // is not to be relied on, and the comparison is skipped.
            if (start == 0) {
                const qint64 expected = sizeInHeader(buf_.get(), got, from);
                if (expected >= 0 && expected != *size) damaged(from);
            }
            digest_update(&state, buf_.get(), size_t(got));
            report(from, false, end, *size);
        }
        // With an empty file the loop never runs, so the header test inside it never happens; this
        // line rejects the file instead.
        if (*size == 0) damaged(from);
        // The data has to reach the disk before check reads it back: dirty pages cannot be dropped
        // from the page cache, and a cached read would prove nothing about the disk.
        if (::fsync(out.fd()) != 0) ioFailed(QStringLiteral("写"), part);
        return XXH3_128bits_digest(&state);
    }

    // 写好的副本经写它的句柄从磁盘读回（直读，不经页缓存；文件系统不能直读时先丢掉页缓存里的；不经名字再打开：
    // 别的账号能写的备份文件夹里名字随后可能被换成链接、FIFO），与复制时读到的比，
    // 读回的页顺带查 b 树结构：读的是副本，不是源库的页缓存。trees 是复制时持着读锁从源库读的表与索引（摘要一致时
    // 与副本里的一样；副本只经它的文件打开，不经 SQLite 按名字找）。摘要一致而结构坏了，就是源库坏了。之后副本取得
    // 源库的写的人（在这之前只有这个账号能打开它）、写好、关掉
    void check(const QString& from, platform::NewFile& out, qint64 size, XXH128_hash_t copied, const QList<BtreeCheck::Tree>& trees)
    {
        report(from, true, 0, size);
        const QString& part = out.path();
        const int in = out.fd();
        // Some file systems refuse O_DIRECT; then reads stay buffered and the cached pages are
        // dropped first.
        const bool direct = ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) | O_DIRECT) == 0;
        if (!direct) ::posix_fadvise(in, 0, 0, POSIX_FADV_DONTNEED);
        struct stat st {};
        if (::fstat(in, &st) != 0 || st.st_size != size) copySpoilt(part);
        XXH3_state_t state;
        XXH3_128bits_reset(&state);
        std::optional<BtreeCheck> tree;
        quint32 pgno = 1;
        for (qint64 at = 0; at < size; at += kBytesPerStep) {
            const qint64 n = std::min(kBytesPerStep, size - at);
            // Direct reads need whole blocks, so a last chunk of 5000 bytes is requested as 8192;
            // readFull stops at the end of the file and returns 5000.
            const qint64 want = direct ? (n + kDirectAlign - 1) / kDirectAlign * kDirectAlign : n;   // 直读按块读到文件尾
            if (readFull(in, buf_.get(), n, off_t(at), want) != n) copySpoilt(part);
            if (at == 0) tree = treeFor(buf_.get(), n, size);
            // 逐页算摘要、随即查这页：页还在缓存里
            qint64 p = 0;
            for (; tree && p + tree->pageSize() <= n; p += tree->pageSize()) {
                digest_update(&state, buf_.get() + p, size_t(tree->pageSize()));
                tree->page(pgno++, buf_.get() + p);
            }
            // Takes what the page loop left over: nothing after a chunk of whole pages, or the
            // entire chunk when there is no tree. The digest does not depend on how the bytes are
            // split, so it remains comparable with the one from copy.
            digest_update(&state, buf_.get() + p, size_t(n - p));
            report(from, true, at + n, size);
        }
        // The digest must be compared first. Only when the copy equals what was read from the
        // source can a broken tree be blamed on the source; before that it could be a write error.
        if (!XXH128_isEqual(XXH3_128bits_digest(&state), copied)) copySpoilt(part);
        if (!tree || !tree->sound(trees, pageReader(in, direct, tree->pageSize()))) damaged(from);
        if (!direct) ::posix_fadvise(in, 0, 0, POSIX_FADV_DONTNEED);
        if (!out.takeDatabaseRights(from) || !out.keep()) ioFailed(QStringLiteral("写"), part);
    }

private:
    // 空闲页表的主干页从副本另读（直读时读它所在的对齐的块）
    BtreeCheck::PageReader pageReader(int fd, bool direct, qint64 pageSize)
    {
        return [this, fd, direct, pageSize](quint32 pgno) -> const char* {
            const qint64 at = qint64(pgno - 1) * pageSize;
            // With 1024-byte pages, page 6 starts at 5120; a direct read begins at 4096, needs
            // 2048 bytes, requests 4096 and returns the buffer plus 1024. The pointer is valid
            // only until the next read into buf_, and a page that cannot be read in full gives
            // null.
            const qint64 start = direct ? at / kDirectAlign * kDirectAlign : at;
            const qint64 n = at + pageSize - start;
            const qint64 want = direct ? (n + kDirectAlign - 1) / kDirectAlign * kDirectAlign : n;
            return readFull(fd, buf_.get(), n, off_t(start), want) == n ? buf_.get() + (at - start) : nullptr;
        };
    }

    void report(const QString& from, bool checking, qint64 done, qint64 size)
    {
        // The opening call of each phase passes 0 and does not count as a step. The cap below
        // keeps the step within the total if a file has grown since the constructor measured it.
        if (done > 0) ++step_;
        if (progress_ && !progress_({QFileInfo(from).fileName(), checking, done, size, std::min(step_, steps_), steps_}))
            throw Cancelled{};
    }

    const BackupProgress& progress_;
    // 直读要按块对齐的缓冲
    std::unique_ptr<char, decltype(&std::free)> buf_{static_cast<char*>(std::aligned_alloc(kDirectAlign, kBytesPerStep)), &std::free};
    int step_ = 0, steps_ = 0;
};

} // namespace

// Called while the source's read transaction is still open, so the roots and orders listed here
// belong to the same state of the database as the bytes just copied.
QList<BtreeCheck::Tree> btree_trees(const QString& file)
{
    RawFile db(file, SQLITE_OPEN_READONLY);
    // 根页；有 rowid 的表；不是部分索引的索引：它的表的根页
    static const char* const sql =
        "SELECT m.rootpage,"
        " m.type='table' AND NOT coalesce((SELECT wr FROM pragma_table_list(m.name) WHERE schema='main'),0),"
        " CASE WHEN m.type='index' AND NOT coalesce((SELECT partial FROM pragma_index_list(m.tbl_name) WHERE name=m.name),1)"
        " THEN (SELECT t.rootpage FROM sqlite_master t WHERE t.type='table' AND t.name=m.tbl_name COLLATE NOCASE) END "
        "FROM sqlite_master m WHERE m.rootpage>0";
    QList<BtreeCheck::Tree> out;
    // Runs parallel to out: the root of the table an index must match in entry count, or -1 where
    // there is nothing to compare. Partial indexes get -1 because they may leave rows out.
    QList<qint64> tableRoots;
    db.rows(sql, [&](sqlite3_stmt* st) {
        out.append({quint32(sqlite3_column_int64(st, 0)), sqlite3_column_int(st, 1) != 0});
        tableRoots << (sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 2));
        return true;
    });
    // Turns the table's root page into its position in out. If the table with root 2 is at
    // position 0, a full index on it gets sameCount 0.
    for (int i = 0; i < out.size(); ++i)
        for (int j = 0; j < out.size() && tableRoots[i] >= 0; ++j)
            if (out[j].root == tableRoots[i]) out[i].sameCount = j;
    // 索引 b 树的键的次序：索引的各列连同 rowid（或表的主键），WITHOUT ROWID 的表是它主键的列
    static const char* const columns =
        "SELECT m.rootpage, x.desc, upper(coalesce(x.coll,'BINARY')), x.seqno FROM sqlite_master m, pragma_index_xinfo(m.name) x "
        "WHERE m.type='index' AND m.rootpage>0 "
        "UNION ALL SELECT m.rootpage, x.desc, upper(coalesce(x.coll,'BINARY')), x.seqno "
        "FROM sqlite_master m, pragma_index_list(m.name) l, pragma_index_xinfo(l.name) x "
        "WHERE m.type='table' AND m.rootpage>0 AND l.origin='pk' AND x.key ORDER BY 1, 4";
    QHash<quint32, pagefile::KeyOrder> orders;
    db.rows(columns, [&](sqlite3_stmt* st) {
        pagefile::KeyOrder& o = orders[quint32(sqlite3_column_int64(st, 0))];
        const QByteArray coll(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        // The size before push_back is this column's position, so bit n of desc stands for column
        // n: an index on (a, b DESC) gives 2. This relies on the query returning the columns of
        // one root in seqno order.
        if (sqlite3_column_int(st, 1) && o.collations.size() < 32) o.desc |= 1u << o.collations.size();
        o.collations.push_back(coll == "BINARY" ? pagefile::Collation::Binary
                               : coll == "NOCASE" ? pagefile::Collation::NoCase : pagefile::Collation::Other);
        return true;
    });
    // The query also returns key columns for ordinary tables with a primary key index, but those
    // trees are ordered by rowid, so they are left without an order.
    for (BtreeCheck::Tree& t : out)
        if (!t.rowids) t.order = orders.value(t.root);
    return out;
}

void check_writable_folder(const QString& folder, qint64 need)
{
    // Creating a real file tests the permission directly instead of inferring it from mode bits;
    // the probe deletes itself when it goes out of scope.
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
        db.text("PRAGMA mmap_size=1099511627776");   // 只读的检查经内存映射读页，不逐页复制进页缓存
        result = db.text("PRAGMA integrity_check");
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::err::NotOwnFile) throw;      // 名字上的东西不是库的：不说库坏了
        throw dao::DaoError(dao::err::Damaged, damaged);
    }
    // A sound database yields the single row "ok"; otherwise the first row describes a problem, so
    // reading one row is enough.
    if (result != QLatin1String("ok")) throw dao::DaoError(dao::err::Damaged, damaged);
}

bool backup_databases(const QList<BackupFile>& files, const BackupProgress& progress)
{
    // Sizes are summed per folder, so two 100 MB databases going to the same place need 200 MB
    // together, and this is tested before anything is written.
    QMap<QString, qint64> need;   // 目标文件夹 → 要写的字节
    for (const BackupFile& f : files) {
        const QString folder = QFileInfo(f.to).absolutePath();
        if (!QFileInfo(folder).isDir()) throw dao::DaoError(dao::err::FolderNotFound, QStringLiteral("路径未找到"));
        need[folder] += QFileInfo(f.from).size();
    }
    for (auto it = need.cbegin(); it != need.cend(); ++it) check_writable_folder(it.key(), it.value());

    dao::Engine& engine = dao::DBEngine();
    Backup backup(files, progress);
    QStringList parts;
    QList<struct stat> written;     // 各个副本的文件（fstat）
    const auto dropParts = [&] {
        for (const QString& p : parts) QFile::remove(p);
    };
    try {
        for (const BackupFile& f : files) {
            // The part lies beside its target, so the final rename stays within one folder and
            // replaces the old backup in a single step.
            const QString part = f.to + QStringLiteral(".part");
            QFile::remove(part);        // 上次中断留下的（链接只删链接本身）
            platform::NewFile out(part, platform::kOwnerOnly);
            if (!out.ok() && platform::taken(part)) throw dao::notRemoved(part);    // 删不掉的：说那里是什么
            // The fstat entry and the name appended below are added in step, so parts[i] and
            // written[i] describe the same file when requireStillOurs compares them.
            if (!out.ok() || ::fstat(out.fd(), &written.emplace_back()) != 0) ioFailed(QStringLiteral("写"), part);
            parts << part;
            try {
                qint64 size = 0;
                XXH128_hash_t digest{};
                QList<BtreeCheck::Tree> trees;
                engine.beginTrans();
                try {
                    {
                        dao::Database source = engine.openDatabase(f.from, false, true, dao::Engine::defaultConnect());
                        // Opening alone takes no lock; this first read does, and the enclosing
                        // transaction holds it through copy and btree_trees, so no other program
                        // can change the file between them.
                        source.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));   // 读锁，到事务结束
                        digest = backup.copy(f.from, out, &size);
                        trees = btree_trees(f.from);
                    }
                    engine.commitTrans();
                } catch (...) {
                    engine.rollback();
                    throw;
                }
                // Runs after the commit, so other users are not held up by the read lock while the
                // copy is read back.
                backup.check(f.from, out, size, digest, trees);
            } catch (const dao::DaoError& e) {
                // 源库或读回一致的副本坏了、打不开：都是源库坏了，说是哪个库；主库时记下它坏了（下次启动修复）
                if (dao::isDamageError(e.number())) {
                    dao::noteDamage(f.from);
                    damaged(f.from);
                }
                throw;
            }
        }
        // The whole set is verified before the first rename, so a failure here leaves the existing
        // backups as they were.
        for (int i = 0; i < files.size(); ++i) requireStillOurs(parts[i], written[i]);
    } catch (const Cancelled&) {
        dropParts();
        return false;
    } catch (...) {
        dropParts();
        throw;
    }
    for (int i = 0; i < files.size(); ++i) {
        if (std::rename(QFile::encodeName(parts[i]).constData(), QFile::encodeName(files[i].to).constData()) != 0) {
            // The text is taken before dropParts, whose file removals could overwrite errno.
            const QString why = platform::errorText(errno);
            dropParts();
            throw dao::DaoError(dao::err::FileAccess, why);
        }
    }
    return true;
}

namespace {

// 找备份的地方：文件夹本身与它按日期（年月日时分秒）命名的子文件夹。别的账号能写的备份文件夹里，按日期的名字上的
// 链接不算（可能指着别的账号或 root 自己的文件夹）
QStringList backupPlaces(const QString& folder)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{14}$"));
    // Callers skip blank folders beforehand, because an empty path would make QDir mean the
    // current directory.
    const QDir top(folder.trimmed());
    QStringList places{top.absolutePath()};
    for (const QString& sub : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (dated.match(sub).hasMatch()) places << top.absoluteFilePath(sub);
    return places;
}

} // namespace

QList<FoundBackup> backups_newest_first(const QStringList& folders, const QString& name)
{
    QList<FoundBackup> found;
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty()) continue;
        for (const QString& f : backupPlaces(folder))
            for (const QFileInfo& file : QDir(f).entryInfoList(QDir::Files | QDir::NoSymLinks))     // 只要普通文件
                if (file.fileName().compare(name, Qt::CaseInsensitive) == 0) found.append({file.absoluteFilePath(), file.lastModified()});
    }
    // The sort is stable, so files with the same time keep the order in which their folders were
    // given.
    std::stable_sort(found.begin(), found.end(), [](const FoundBackup& a, const FoundBackup& b) { return a.written > b.written; });
    return found;
}

QStringList unreadable_backup_folders(const QStringList& folders)
{
    QStringList unreadable;
    for (const QString& folder : folders) {
        // A blank or missing folder is passed over, not reported as unreadable.
        if (folder.trimmed().isEmpty() || !QFileInfo(folder.trimmed()).isDir()) continue;
        // Listing a folder needs read permission and reaching the files in it needs search
        // permission, so lacking either one counts.
        for (const QString& f : backupPlaces(folder))
            if (::access(QFile::encodeName(f).constData(), R_OK | X_OK) != 0) unreadable << f;
    }
    return unreadable;
}

std::optional<FoundBackup> latest_backup(const QString& folder, const QString& name)
{
    return latest_backup_in({folder}, name);
}

std::optional<FoundBackup> latest_backup_in(const QStringList& folders, const QString& name)
{
    const QList<FoundBackup> found = backups_newest_first(folders, name);
    if (found.isEmpty()) return std::nullopt;
    return found.front();
}

QString backup_folder()
{
    // Trailing slashes are removed so that "/mnt/bak//" becomes "/mnt/bak"; the length test keeps
    // a lone "/" from turning into an empty path.
    QString folder = QDir::fromNativeSeparators(g_bf_sjk_lj.trimmed());
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder;
}
