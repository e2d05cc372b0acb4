/*
 * Holds a lock on each database file in use: shared while the program merely works with it,
 * exclusive while it has claimed the file. A static table maps the resolved path to the files seen
 * under that name and a count of nested claims. mark finds or opens the current file and locks it,
 * claim goes through mark and then upgrades, and the last yield returns to shared. handOver
 * extends a claim to a replacement file before it is renamed into place. Lock changes go through
 * lockAs, which keeps Held.lock in step with the system.
 */
#include "platform/dao/presence.h"
#include "platform/dao/files.h"
#include "platform/newfile.h"
#include "platform/dao/bytelock.h"
#include "platform/dao/error.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dao::presence {

namespace {

// 文件名下见过的一个文件，和本进程在它上面的锁。
// 句柄只在文件已删掉、锁也放开了时才关：本进程关掉同一文件的任何句柄都会放掉 SQLite 在它上面的 POSIX 锁
struct Held {
    int fd = -1;
    // Device and inode tell files apart even after the name has passed to another file.
    dev_t dev = 0;
    ino_t ino = 0;
    bool writable = false;
    bool ours = false;          // 本程序独自用着时换下或换上的文件：别的程序不会开着它
    short lock = F_UNLCK;
};

struct Mark {
    std::vector<Held> files;
    int claims = 0;
};

QHash<QString, Mark>& marks()
{
    static QHash<QString, Mark> m;
    return m;
}

// Two paths to one file, say through a symlink, resolve to one key and share one Mark. A file that
// does not exist has no canonical path, hence the absolute one.
QString keyOf(const QString& dbPath)
{
    const QFileInfo fi(dbPath);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// 不等待地把锁换成 type；成功时 0，否则 errno
int lockAs(Held& h, short type)
{
    if (h.lock == type) return 0;
    if (int e = lockByte(h.fd, kInUseByte, type)) return e;
    h.lock = type;
    return 0;
}

DaoError cannotMark(const QString& path, int e)
{
    if (e == EACCES || e == EPERM)
        return DaoError(err::PermissionDenied, QStringLiteral("没有读取数据库文件 '%1' 的权限。").arg(nameOf(path)));
    return DaoError(err::CannotLock,
                    QStringLiteral("不能锁定数据库文件 '%1'（系统错误 %2），无法标记本系统正在使用它。"
                                   "请检查数据文件夹所在的磁盘或网络共享是否支持文件锁。")
                        .arg(nameOf(path))
                        .arg(e));
}

// EAGAIN and EACCES are the codes fcntl gives for a conflicting lock; other codes mean locking
// itself failed. A refused exclusive lock means somebody is using the file, a refused shared one
// that somebody has it exclusively.
DaoError lockFailed(const QString& path, short type, int e)
{
    if (e != EAGAIN && e != EACCES) return cannotMark(path, e);
    if (type == F_WRLCK) return DaoError(err::DatabaseLocked, QStringLiteral("其他电脑正在使用数据库 '%1'。").arg(nameOf(path)));
    return DaoError(err::DatabaseLocked,
                    QStringLiteral("其他电脑正在独自使用数据库 '%1'（结帐、恢复、整理或清空数据）。").arg(nameOf(path)));
}

DaoError notWritable(const QString& path)
{
    return DaoError(err::PermissionDenied, QStringLiteral("没有写入数据库文件 '%1' 的权限，不能独自使用它。").arg(nameOf(path)));
}

Held openHeld(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    Held h;
    h.writable = true;
    // 同 SQLite 打开库（holdvfs.h）：不跟链接、不等 FIFO，只认普通文件（notOwnFileKind）
    constexpr int own = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    h.fd = ::open(native.constData(), O_RDWR | own);
    if (h.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        h.writable = false;     // 只读也能标记，只是不能独自用
        h.fd = ::open(native.constData(), O_RDONLY | own);
    }
    if (h.fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) throw missingFile(path);
        if (const QString kind = platform::notOwnFileKind(e, nullptr); !kind.isEmpty()) throw notOwnFile(path, kind);
        throw cannotMark(path, e);
    }
    struct stat st {};
    ::fstat(h.fd, &st);
    if (const QString kind = platform::notOwnFileKind(0, &st); !kind.isEmpty()) {
        ::close(h.fd);
        throw notOwnFile(path, kind);
    }
    // Taken from the open descriptor, so this is the identity of the file really opened, even if
    // the name has changed hands since the caller's stat.
    h.dev = st.st_dev;
    h.ino = st.st_ino;
    return h;
}

bool linked(const Held& h)
{
    struct stat st {};
    return ::fstat(h.fd, &st) == 0 && st.st_nlink > 0;
}

// path 现在是 m 里的哪个文件；还没见过时 open 为真就打开它、记下，否则 -1。文件不在时抛出（或 -1）
int fileAt(Mark& m, const QString& path, bool open)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (!open) return -1;
        throw missingFile(path);
    }
    // Identity decides, not the name: after a replacement the same path has another inode and gets
    // its own entry.
    for (size_t i = 0; i < m.files.size(); ++i)
        if (m.files[i].dev == st.st_dev && m.files[i].ino == st.st_ino) return int(i);
    if (!open) return -1;
    m.files.push_back(openHeld(path));
    return int(m.files.size()) - 1;
}

// 不独自用时：文件名下的文件 cur 属于大家；本程序换下换上的别的文件放开，见过的旧文件保持共享锁
// （还开着它的程序也算在用）；放开了的、已删掉的文件关掉
void tidy(Mark& m, int cur)
{
    if (cur >= 0) m.files[size_t(cur)].ours = false;
    // Runs backwards so that an erase shifts only entries already handled, and cur moves down with
    // them. With cur 2 and entry 0 erased, the current file becomes entry 1.
    for (int i = int(m.files.size()) - 1; i >= 0; --i) {
        if (i == cur) continue;
        Held& h = m.files[size_t(i)];
        if (h.ours) lockAs(h, F_UNLCK);
        else if (h.lock == F_WRLCK) lockAs(h, F_RDLCK);
        if (h.lock == F_UNLCK && !linked(h)) {
            ::close(h.fd);
            m.files.erase(m.files.begin() + i);
            if (i < cur) --cur;
        }
    }
}

// 数据库文件都已删掉的别的标记（测试的临时文件夹）不再拿着
void dropGone(const QString& except)
{
    for (auto it = marks().begin(); it != marks().end();) {
        // An entry without files, left behind when mark threw before opening one, counts as gone
        // too.
        bool gone = it.key() != except && it->claims == 0;
        for (const Held& h : it->files) gone = gone && !linked(h);
        if (!gone) {
            ++it;
            continue;
        }
        for (const Held& h : it->files) ::close(h.fd);
        it = marks().erase(it);
    }
}

// 从共享换成独自用：文件名下的文件与还锁着的旧文件都换成排它锁；有一个不行就都回到原样
void claimAll(Mark& m, int cur, const QString& path)
{
    // Remembers each lock changed with its former type, so a refusal at the third file puts the
    // first two back.
    std::vector<std::pair<size_t, short>> done;
    auto undo = [&] {
        for (const auto& [i, was] : done) lockAs(m.files[i], was);
    };
    for (size_t i = 0; i < m.files.size(); ++i) {
        Held& h = m.files[i];
        if (int(i) != cur && h.lock == F_UNLCK) continue;
        if (!h.writable) {
            undo();
            throw notWritable(path);
        }
        const short was = h.lock;
        if (int e = lockAs(h, F_WRLCK)) {
            undo();
            throw lockFailed(path, F_WRLCK, e);
        }
        done.emplace_back(i, was);
    }
}

} // namespace

void mark(const QString& dbPath)
{
    const QString key = keyOf(dbPath);
    // Must come before the reference m is taken, since erasing from the hash could leave that
    // reference dangling.
    if (!marks().contains(key)) dropGone(key);
    Mark& m = marks()[key];
    const int cur = fileAt(m, key, true);
    const short want = m.claims > 0 ? F_WRLCK : F_RDLCK;
    if (want == F_WRLCK && !m.files[size_t(cur)].writable) throw notWritable(key);
    if (int e = lockAs(m.files[size_t(cur)], want)) throw lockFailed(key, want, e);
    if (m.claims == 0) tidy(m, cur);
}

void claim(const QString& dbPath)
{
    mark(dbPath);
    const QString key = keyOf(dbPath);
    Mark& m = marks()[key];
    if (m.claims == 0) claimAll(m, fileAt(m, key, true), key);
    // Counted last: if marking or upgrading throws, no claim exists and no yield is owed.
    ++m.claims;
}

void yield(const QString& dbPath)
{
    auto it = marks().find(keyOf(dbPath));
    if (it == marks().end() || it->claims == 0) return;
    if (--it->claims > 0) return;
    // The file may be missing by now; -1 then makes tidy treat all entries as old ones.
    const int cur = fileAt(*it, it.key(), false);
    if (cur >= 0) lockAs(it->files[size_t(cur)], F_RDLCK);
    tidy(*it, cur);
}

void handOver(const QString& dbPath, const QString& fresh)
{
    auto it = marks().find(keyOf(dbPath));
    if (it == marks().end() || it->claims == 0) return;
    Mark& m = *it;
    const int cur = fileAt(m, it.key(), false);
    // Flagging the outgoing file lets tidy unlock it after the last yield instead of keeping it
    // shared. If the rename never happens, this file is still current and loses the flag again,
    // and fresh is the one let go.
    if (cur >= 0) m.files[size_t(cur)].ours = true;
    // Looked up by its own path but filed under dbPath's entry, so its inode is recognised there
    // after the rename.
    Held& h = m.files[size_t(fileAt(m, fresh, true))];
    h.ours = true;
    if (!h.writable) throw notWritable(fresh);
    if (int e = lockAs(h, F_WRLCK)) throw lockFailed(fresh, F_WRLCK, e);
}

void leave(const QString& dbPath)
{
    auto it = marks().find(keyOf(dbPath));
    if (it == marks().end() || it->claims > 0) return;
    // Descriptors stay open and listed, so the next mark locks the same ones again.
    for (Held& h : it->files) lockAs(h, F_UNLCK);
}

} // namespace dao::presence
