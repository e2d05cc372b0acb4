/*
 * Puts a layer around SQLite's default VFS that can postpone two effects of a commit, deleting the
 * rollback journal and dropping the main file's lock, and that opens named files under stricter
 * rules. install() copies the default VFS, replaces three of its methods and swaps its open and
 * fchmod system calls. An open runs through openFile, the default xOpen and openOwnFile, which
 * pass facts to each other in thread-local variables; later file calls go through kMethods to the
 * wrapped file. Withheld journals, the watched file and the rolled-back databases are kept for the
 * whole process.
 */
#include "platform/dao/holdvfs.h"
#include "platform/dao/files.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include <QFile>
#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dao::holdvfs {

namespace {

constexpr int kHoldOp = 0x4b480001;     // 本层自己的文件控制号（SQLite 的号都很小）
// Passed by pointer with kHoldOp; fileControl treats a value other than Hold as a release.
enum Request { Hold = 1, Release = 2 };

// SQLite allocates szOsFile bytes per file and hands them over as sqlite3_file*, so base must stay
// the first member. The wrapped VFS's own file object lies directly behind this struct in the same
// allocation, and real points there.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
    bool held;
    // While held is set this may be lower than the lock really kept on the file; a release uses it
    // as the level to go down to.
    int pagerLock;                      // SQLite 以为自己持有的锁
};

// Exists from hold() to finishJournal(). deleteAsked turns true when SQLite tries to delete the
// journal, and finishJournal deletes the file only if that happened.
struct Kept {
    std::string journal;
    bool deleteAsked = false;
};

sqlite3_vfs* base_ = nullptr;
sqlite3_vfs vfs_;
std::vector<Kept> kept_;
// Compared by address in the read method. It is set only while onRead_ holds a callable function.
sqlite3_file* watched_ = nullptr;
std::function<void()> onRead_;

File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }
const sqlite3_io_methods& methodsOf(sqlite3_file* f) { return *real(f)->pMethods; }

std::vector<Kept>::iterator keptFor(const char* journal)
{
    return std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.journal == journal; });
}

const char* journalName(sqlite3* db) { return sqlite3_filename_journal(sqlite3_db_filename(db, "main")); }

int lock(sqlite3_file* f, int level)
{
    const int rc = methodsOf(f).xLock(real(f), level);
    // Recorded only on success, so a failed attempt leaves the earlier level standing.
    if (rc == SQLITE_OK) self(f)->pagerLock = level;
    return rc;
}

int unlock(sqlite3_file* f, int level)
{
    File* p = self(f);
    // A held file only notes the wanted level and reports success. When SQLite goes from EXCLUSIVE
    // to NONE after a commit, the file stays exclusively locked while SQLite carries on as if it
    // were free.
    if (p->held) {
        p->pagerLock = level;
        return SQLITE_OK;
    }
    const int rc = methodsOf(f).xUnlock(p->real, level);
    if (rc == SQLITE_OK) p->pagerLock = level;
    return rc;
}

int fileControl(sqlite3_file* f, int op, void* arg)
{
    File* p = self(f);
    if (op != kHoldOp) return methodsOf(f).xFileControl(p->real, op, arg);
    // Only a main database file can be held. A connection outside this layer ends in the same
    // answer from its own VFS, and hold() turns that into false.
    if (!p->mainDb) return SQLITE_NOTFOUND;
    if (*static_cast<int*>(arg) == Hold) {
        p->held = true;
        return SQLITE_OK;
    }
    p->held = false;
    // Calls the wrapped unlock directly with the last level SQLite asked for. If SQLite went to
    // NONE and then took SHARED again while held, the lock goes down to SHARED, not to NONE.
    return methodsOf(f).xUnlock(p->real, p->pagerLock);
}

// Unix 的 VFS 一次只写得了 128 KB 以内（长度只取低 17 位，多的当作“磁盘满”）。SQLite 自己的页都不超过 64 KB，
// 但留在内存里的语句日志（SQLITE_CONFIG_STMTJRNL_SPILL）写出到临时文件时一次写整块：拆成不超过 64 KB 的几次写
constexpr int kLargestWrite = 64 << 10;

int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    const char* from = static_cast<const char*>(b);
    // 150 KB go out as 64, 64 and 22 KB, and exactly 64 KB stay one write. An error in a later
    // piece leaves the earlier ones written, and the caller sees the failure of the whole write.
    while (n > kLargestWrite) {
        const int rc = methodsOf(f).xWrite(real(f), from, kLargestWrite, o);
        if (rc != SQLITE_OK) return rc;
        from += kLargestWrite;
        o += kLargestWrite;
        n -= kLargestWrite;
    }
    return methodsOf(f).xWrite(real(f), from, n, o);
}

// The entries are positional and must keep the field order of sqlite3_io_methods. Version 3 is
// announced whatever the wrapped file offers, so the shared-memory and mapping entries check its
// version and pointers themselves.
const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return methodsOf(f).xClose(real(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        const int rc = methodsOf(f).xRead(real(f), b, n, o);
        // Runs after the real read, even a failed one, and inside SQLite's own call.
        if (f == watched_) onRead_();
        return rc;
    },
    write,
    [](sqlite3_file* f, sqlite3_int64 n) { return methodsOf(f).xTruncate(real(f), n); },
    [](sqlite3_file* f, int flags) { return methodsOf(f).xSync(real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* n) { return methodsOf(f).xFileSize(real(f), n); },
    lock,
    unlock,
    [](sqlite3_file* f, int* r) { return methodsOf(f).xCheckReservedLock(real(f), r); },
    fileControl,
    [](sqlite3_file* f) { return methodsOf(f).xSectorSize(real(f)); },
    [](sqlite3_file* f) { return methodsOf(f).xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (methodsOf(f).iVersion < 2 || !methodsOf(f).xShmMap) return SQLITE_IOERR_SHMMAP;
        return methodsOf(f).xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        if (methodsOf(f).iVersion < 2 || !methodsOf(f).xShmLock) return SQLITE_IOERR_SHMLOCK;
        return methodsOf(f).xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) {
        if (methodsOf(f).iVersion >= 2 && methodsOf(f).xShmBarrier) methodsOf(f).xShmBarrier(real(f));
    },
    [](sqlite3_file* f, int deleteFlag) {
        if (methodsOf(f).iVersion < 2 || !methodsOf(f).xShmUnmap) return SQLITE_OK;
        return methodsOf(f).xShmUnmap(real(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
        *out = nullptr;
        // SQLITE_OK with a null pointer means that no mapping is available; SQLite then uses
        // xRead.
        if (methodsOf(f).iVersion < 3 || !methodsOf(f).xFetch) return SQLITE_OK;
        return methodsOf(f).xFetch(real(f), offset, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
        if (methodsOf(f).iVersion < 3 || !methodsOf(f).xUnfetch) return SQLITE_OK;
        return methodsOf(f).xUnfetch(real(f), offset, p);
    },
};

// takeRefusal tells three cases apart in this order: kind is set; writers is not empty; both are
// empty, meaning that this account cannot write the journal. The last two need journal and db
// filled in, because takeRefusal dereferences them.
struct Refusal {
    std::string path;
    QString kind;                               // 名字上不是普通文件时是什么
    std::vector<platform::Writer> writers;      // 能写它的账号不都能写库的日志：写不了库的每一种
    std::optional<platform::WriteRights> journal, db;   // 日志（kind 为空时）与它的库的权限
};
// 按别的账号的回滚日志回滚过的库（dev、inode）与日志的账号
struct RolledBack {
    dev_t dev;
    ino_t ino;
    uid_t owner;
};
// The open hook gets only a path, flags and a mode, so these variables carry what openFile knows
// down to it on the same thread. openFile clears the name, the database and the new descriptor
// after the call, while refused_ stays until it is taken or the next named open.
thread_local const char* opening_ = nullptr;          // 本层正在打开的名字
thread_local std::string journalOf_;                  // 正在打开的是这个库的回滚日志
thread_local int newJournal_ = -1;                    // 这个账号刚建的回滚日志：权限由本层给，SQLite 随后的 fchmod 不做
thread_local std::optional<Refusal> refused_;
std::vector<RolledBack> rolledBack_;
// 最近一次打开的已有的回滚日志与那时它是不是别的账号的（属主）
struct SeenJournal {
    dev_t dev;
    ino_t ino;
    uid_t owner;
    bool foreign;
};
thread_local std::optional<SeenJournal> seen_;

std::optional<platform::WriteRights> dbRights()
{
    return platform::WriteRights::of(QFile::decodeName(QByteArray::fromStdString(journalOf_)));
}

constexpr int kJournalTries = 100;

// 回滚日志新建时只有这个账号能读写（platform::kOwnerOnly）：取得库的写的人之前别的账号打不开它。
// 名字上已有东西时打开它（made 为假），之后照常看它是什么
int openJournal(const char* path, int flags, int mode, bool& made)
{
    // 名字在建与打开之间被删掉时再试，别的账号不停地建了又删也只试有限的几次
    for (int tries = 0; tries < kJournalTries; ++tries) {
        // O_EXCL makes creation atomic: success proves that this call made the file. The caller
        // comes here only with O_CREAT in flags.
        const int fd = ::open(path, flags | O_EXCL | O_NOFOLLOW | O_NONBLOCK, platform::kOwnerOnly);
        made = fd >= 0;
        if (made || errno != EEXIST || (flags & O_EXCL)) return fd;
        // Without O_CREAT this open can only find a file, never create one with the caller's wider
        // mode. If the name vanished in between, ENOENT starts the next round.
        const int existing = ::open(path, (flags & ~O_CREAT) | O_NOFOLLOW | O_NONBLOCK, mode);
        if (existing >= 0 || errno != ENOENT) return existing;
    }
    return -1;      // errno 是最后一次的 ENOENT
}

// 这个账号的空的回滚日志（刚建的，或只有这一个名字的）趁还是空的取得库的写的人：能写它的就是能写库的账号
// （SQLite 照库的权限位设日志，组却是建它的账号的组，文件夹的缺省 ACL 的条目也留着）
void takeDbWriters(int fd, const struct stat& journal, bool made)
{
    // Rights change only on an empty journal of this account with a single name, since a hard link
    // would carry the change to the file's other name as well.
    if (journalOf_.empty() || journal.st_uid != ::geteuid() || journal.st_nlink != 1 || journal.st_size != 0) return;
    // The rights are tried first in either case. A file made just now is remembered even if that
    // failed, so SQLite's fchmod cannot widen its owner-only mode.
    if (platform::takeDatabaseRights(fd, QFile::decodeName(QByteArray::fromStdString(journalOf_))) || made) newJournal_ = fd;
}

// 已有的回滚日志：能写它的账号都本来就能写这个库（库不在时不管）。否则它不一定是库没做完的修改，
// SQLite 按它回滚就可能是照别人的意思改库
std::optional<Refusal> journalBeyondWriters(int fd)
{
    if (journalOf_.empty()) return std::nullopt;
    const auto db = dbRights();
    const auto journal = platform::WriteRights::of(fd);
    // If the rights of either file cannot be determined there is nothing to compare, and the
    // journal is not refused here.
    if (!db || !journal) return std::nullopt;
    std::vector<platform::Writer> writers = platform::writersBeyond(*journal, *db);
    if (writers.empty()) return std::nullopt;
    return Refusal{{}, {}, std::move(writers), journal, db};
}

// 要写（回滚）的已有的回滚日志这个账号写不了：SQLite 随后只读地打开它，说打不开库。能写它的账号不都能写库时说那个
std::optional<Refusal> journalNotWritable(const char* path)
{
    if (journalOf_.empty()) return std::nullopt;
    const auto db = dbRights();
    const auto journal = platform::WriteRights::of(QFile::decodeName(path));
    if (!db || !journal) return std::nullopt;
    // Unlike in journalBeyondWriters the list may be empty here; takeRefusal then reports the
    // journal as not writable.
    return Refusal{path, {}, platform::writersBeyond(*journal, *db), journal, db};
}

// 已有的、不是空的回滚日志：不是这个账号独自写的（别的账号的，或别的账号也能写）时记着。SQLite 先只读地打开它看是不是
// 热日志（以 root 运行时随即把它的属主改成库的），回滚时再读写地打开：这时按最先看到的记下它的库，回滚之后检查整个库
void noteJournal(int fd, const struct stat& journal, bool rollback)
{
    const auto rights = platform::WriteRights::of(fd);
    // Rights that cannot be read count as foreign.
    const bool foreign = journal.st_uid != ::geteuid() || !rights || platform::othersWrite(*rights, ::geteuid());
    const bool again = seen_ && seen_->dev == journal.st_dev && seen_->ino == journal.st_ino;
    // Another inode replaces the record, but for the same file it only moves from not foreign to
    // foreign. A journal first seen with owner 1001 keeps 1001 here even if its owner is changed
    // before the read-write open.
    if (!again || (foreign && !seen_->foreign)) seen_ = SeenJournal{journal.st_dev, journal.st_ino, journal.st_uid, foreign};
    struct stat db {};
    if (rollback && seen_->foreign && ::stat(journalOf_.c_str(), &db) == 0) rolledBack_.push_back({db.st_dev, db.st_ino, seen_->owner});
}

int fchmodOwnFile(int fd, mode_t mode) { return fd == newJournal_ ? 0 : ::fchmod(fd, mode); }

// 缺省 VFS 打开文件用的系统调用：本层正在打开的名字不跟链接、不等地打开，不是普通文件时不要它（notOwnFileKind）
int openOwnFile(const char* path, int flags, int mode)
{
    // The default VFS opens other names through this hook too, such as a folder it wants to sync;
    // those pass unchanged.
    if (!opening_ || std::strcmp(path, opening_) != 0) return ::open(path, flags, mode);
    bool made = false;
    const int fd = (flags & O_CREAT) && !journalOf_.empty() ? openJournal(path, flags, mode, made)
                                                            : ::open(path, flags | O_NOFOLLOW | O_NONBLOCK, mode);
    // Saved at once because later calls may change errno, which the default VFS inspects after a
    // failed open.
    const int openErrno = fd < 0 ? errno : 0;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    // A link already fails at the open because of O_NOFOLLOW, so the error is judged as well as
    // the stat result.
    const QString kind = platform::notOwnFileKind(openErrno, fd >= 0 ? &st : nullptr);
    if (!kind.isEmpty()) {
        refused_ = Refusal{path, kind, {}, {}, {}};
        if (fd >= 0) ::close(fd);
        errno = EPERM;
        return -1;
    }
    if (fd < 0) {
        if (openErrno == EACCES && (flags & O_ACCMODE) == O_RDWR)
            if (auto unwritable = journalNotWritable(path)) refused_ = std::move(unwritable);
        errno = openErrno;
        return -1;
    }
    // Must come before the writers are compared: an empty leftover journal of this account first
    // gets the database's rights and is then not refused for its old ones.
    if (flags & O_CREAT) takeDbWriters(fd, st, made);
    if (auto beyond = journalBeyondWriters(fd)) {
        beyond->path = path;
        refused_ = std::move(beyond);
        // The descriptor number can be reused after close, and fchmodOwnFile would then skip the
        // mode of an unrelated file.
        if (newJournal_ == fd) newJournal_ = -1;
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    if (!journalOf_.empty() && !(flags & O_CREAT) && st.st_size > 0) noteJournal(fd, st, (flags & O_ACCMODE) == O_RDWR);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// 文件夹照缺省的 VFS 算出完整的路径（其中的链接照跟），最后一级是文件自己的名字，不换成链接指着的文件
int fullPathname(sqlite3_vfs*, const char* name, int nOut, char* out)
{
    const char* slash = std::strrchr(name, '/');
    const std::string dir = !slash ? std::string(".") : slash == name ? std::string("/") : std::string(name, slash);
    const char* own = slash ? slash + 1 : name;
    // An empty name or one ending in a slash has no last part to protect, so the default VFS
    // resolves it whole.
    if (!*own) return base_->xFullPathname(base_, name, nOut, out);
    const int rc = base_->xFullPathname(base_, dir.c_str(), nOut, out);
    // SQLITE_OK_SYMLINK is also a success: the folder was reached through a link, and the caller
    // is told so by the same code.
    if (rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK) return rc;
    size_t n = std::strlen(out);
    // The slash at worst takes the place of the terminator, which is still inside the buffer. The
    // root folder already ends in one.
    if (n == 0 || out[n - 1] != '/') out[n++] = '/';
    if (n + std::strlen(own) + 1 > size_t(nOut)) return SQLITE_CANTOPEN;
    std::strcpy(out + n, own);
    return rc;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* p = self(file);
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    // Null beforehand, so that after a failed xOpen it shows whether the wrapped file still has to
    // be closed.
    p->real->pMethods = nullptr;
    p->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    p->held = false;
    p->pagerLock = SQLITE_LOCK_NONE;
    // Cleared once per open and not in the hook, because one xOpen may try again read-only and a
    // second attempt that works must not wipe the refusal. Unnamed temporary files leave an
    // earlier refusal alone.
    if (name) refused_.reset();
    opening_ = name;
    const size_t journalSuffix = std::strlen("-journal");
    if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && std::strlen(name) > journalSuffix)
        journalOf_.assign(name, std::strlen(name) - journalSuffix);
    const int rc = base_->xOpen(base_, name, p->real, flags, outFlags);
    opening_ = nullptr;
    journalOf_.clear();
    newJournal_ = -1;
    // SQLite will not close this file, since the wrapper's pMethods becomes null on failure, so
    // the wrapped one is closed here.
    if (rc != SQLITE_OK && p->real->pMethods) p->real->pMethods->xClose(p->real);
    file->pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDir)
{
    auto k = keptFor(name);
    if (k != kept_.end()) {
        // Success lets COMMIT finish while the journal stays on disk. Names not in kept_, such as
        // a super-journal, are deleted at once.
        k->deleteAsked = true;
        return SQLITE_OK;
    }
    return base_->xDelete(base_, name, syncDir);
}

int request(sqlite3* db, int what)
{
    return sqlite3_file_control(db, "main", kHoldOp, &what);
}

} // namespace

void install()
{
    // A second run would find this layer as the default and wrap it around itself, and openFile
    // would call itself without end.
    if (base_) return;
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.pNext = nullptr;
    vfs_.zName = "korvi-hold";
    // Room for File and the wrapped file behind it.
    vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = openFile;
    vfs_.xDelete = deleteFile;
    vfs_.xFullPathname = fullPathname;
    if (base_->iVersion >= 3 && base_->xSetSystemCall) {
        base_->xSetSystemCall(base_, "open", reinterpret_cast<sqlite3_syscall_ptr>(openOwnFile));
        base_->xSetSystemCall(base_, "fchmod", reinterpret_cast<sqlite3_syscall_ptr>(fchmodOwnFile));
    }
    sqlite3_vfs_register(&vfs_, 1);
}

std::optional<DaoError> takeRefusal()
{
    if (!refused_) return std::nullopt;
    const Refusal r = std::move(*refused_);
    refused_.reset();
    const QString path = QFile::decodeName(QByteArray::fromStdString(r.path));
    if (!r.kind.isEmpty()) return notOwnFile(path, r.kind);
    if (!r.writers.empty()) return foreignJournal(path, r.writers, *r.journal, *r.db);
    return unwritableJournal(path, *r.journal);
}

std::optional<uid_t> takeForeignRollback(const QString& db)
{
    struct stat st {};
    // If the file cannot be examined, its records stay for a later call.
    if (::stat(QFile::encodeName(db).constData(), &st) != 0) return std::nullopt;
    std::optional<uid_t> owner;
    // One database may have several records; all are dropped and the owner of the last one is
    // returned.
    std::erase_if(rolledBack_, [&](const RolledBack& r) {
        const bool thisDb = r.dev == st.st_dev && r.ino == st.st_ino;
        if (thisDb) owner = r.owner;
        return thisDb;
    });
    return owner;
}

bool hold(sqlite3* db)
{
    if (request(db, Hold) != SQLITE_OK) return false;
    const char* journal = journalName(db);
    // Holding twice keeps one entry and whatever it has already recorded.
    if (keptFor(journal) == kept_.end()) kept_.push_back(Kept{journal});
    return true;
}

bool journalKept(sqlite3* db)
{
    auto k = keptFor(journalName(db));
    return k != kept_.end() && k->deleteAsked;
}

void finishJournal(sqlite3* db, bool remove)
{
    auto k = keptFor(journalName(db));
    if (k == kept_.end()) return;
    const Kept done = *k;
    // Copied first because erasing invalidates k, and erased before the delete below because
    // deleteFile would otherwise just note the request again.
    kept_.erase(k);
    if (!remove || !done.deleteAsked) return;
    sqlite3_vfs* vfs = base_;                      // 经连接的 VFS 删，与 SQLite 自己删日志一样
    sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs);
    vfs->xDelete(vfs, done.journal.c_str(), 0);
}

void release(sqlite3* db) { request(db, Release); }

bool watchReads(sqlite3* db, std::function<void()> onRead)
{
    // The watch ends before the function is replaced, so a read cannot meet a watched file with an
    // empty callback.
    watched_ = nullptr;
    onRead_ = std::move(onRead);
    if (!onRead_) return true;
    sqlite3_file* file = nullptr;
    // Comparing the method table proves that the file belongs to this layer.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || file->pMethods != &kMethods) {
        onRead_ = {};
        return false;
    }
    watched_ = file;
    return true;
}

} // namespace dao::holdvfs
