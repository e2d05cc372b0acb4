/*
 * Creates files and folders under names that must still be free, and opens or renames existing
 * ones while checking what really lies there. A new file is opened exclusively, filled and given
 * its rights through its descriptor, then made permanent by keep(); without that call the
 * destructor deletes it. Checks are made on open descriptors or with lstat, so a link is seen as a
 * link. Failures travel through errno, which has to be saved before another system call overwrites
 * it, and errorText() turns it into words for the user.
 */
#include "platform/newfile.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "platform/writers.h"
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

} // namespace

Fd::~Fd()
{
    if (fd_ >= 0) ::close(fd_);
}

// Swapping hands the old descriptor to o, whose destructor closes it. In make() that is the
// temporary on the right-hand side.
Fd& Fd::operator=(Fd&& o) noexcept
{
    std::swap(fd_, o.fd_);
    return *this;
}

// The caller now owns the descriptor and must close it; the -1 left behind makes the destructor do
// nothing.
int Fd::release() { return std::exchange(fd_, -1); }

NewFile::NewFile(const QString& path, mode_t mode)
    : path_(path), fd_(::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)),
      errno_(fd_ < 0 ? errno : 0)
{
}

// For "a" and ".db" this tries a.db, a_2.db and so on up to a_1000.db. Only EEXIST leads to the
// next name, because another name would not cure an error such as a full disk. If every name is
// taken, the result is an unopened object carrying the last name and its error.
NewFile NewFile::firstFree(const QString& stem, const QString& suffix, mode_t mode)
{
    NewFile last;
    for (int n = 1; n <= kMostTried; ++n) {
        NewFile f(n == 1 ? stem + suffix : QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix), mode);
        if (f.ok() || f.errno_ != EEXIST) return f;
        last.path_ = f.path_;
        last.errno_ = f.errno_;
    }
    return last;
}

// Taking the descriptor out of o matters twice: o's destructor would otherwise close it and also
// delete the file that now belongs to this object.
NewFile::NewFile(NewFile&& o) noexcept : path_(std::move(o.path_)), fd_(std::exchange(o.fd_, -1)), errno_(o.errno_) {}

NewFile::~NewFile()
{
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(native(path_).constData());    // 独占建的：名字上还是它（别的账号改不了有粘滞位的文件夹里的它）
}

// Returns false so that callers can end with "|| failed()". Call it straight after the failing
// call, while errno still belongs to it.
bool NewFile::failed()
{
    errno_ = errno;
    return false;
}

QString NewFile::why() const { return errorText(errno_); }

// A write may accept only part of the data: if 4 of 10 bytes go out, the next round sends the
// remaining 6. A call interrupted by a signal is repeated, and empty data succeeds without any
// call.
bool NewFile::write(const QByteArray& data)
{
    for (qsizetype at = 0; at < data.size();) {
        const ssize_t n = ::write(fd_, data.constData() + at, size_t(data.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed();
        at += n;
    }
    return true;
}

bool NewFile::copyFrom(const QString& from)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; the overload below then
    // refuses it by type.
    const Fd in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    return in.get() >= 0 ? copyFrom(in.get()) : failed();
}

bool NewFile::copyFrom(int in)
{
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;     // FIFO、设备不复制
        ok = false;
    }
    // sendfile advances at by itself and leaves the read position of in alone, so copying starts
    // at byte 0 wherever in stands. The size is read once, so bytes added to the source later are
    // not copied.
    for (off_t at = 0; ok && at < st.st_size;) {
        const ssize_t n = ::sendfile(fd_, in, &at, size_t(st.st_size - at));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes before the expected size means the source became shorter. sendfile reports no
        // error for that, so one is set for failed() to pick up.
        if (n == 0) errno = EIO;
        ok = n > 0;
    }
    return ok || failed();
}

namespace {

// 独占地新建的文件的权限设不上：文件系统不记权限（普通的文件系统上属主总能改自己的文件的权限）
bool keepsNoModes(int error) { return error == EPERM; }

} // namespace

// The platform:: prefix is needed: inside the class the plain name would find this member instead
// of the free function.
bool NewFile::takeDatabaseRights(const QString& db) { return platform::takeDatabaseRights(fd_, db) || failed(); }

bool NewFile::setMode(mode_t mode) { return ::fchmod(fd_, mode) == 0 || keepsNoModes(errno) || failed(); }

bool NewFile::keep()
{
    // If flushing fails, fd_ is still set, so the destructor closes and deletes the file.
    if (::fsync(fd_) != 0) return failed();
    // From here the destructor no longer acts, which is why a failing close has to delete the file
    // itself. Its errno is saved first, since unlink may change it.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) == 0) return true;
    failed();
    ::unlink(native(path_).constData());
    return false;
}

QString errorText(int error)
{
    switch (error) {
    case EEXIST: return QStringLiteral("那里已有同名的文件、文件夹或链接，不会用它");
    case ELOOP: return QStringLiteral("那里是一个链接，不会跟着它写");
    case EACCES:
    case EPERM: return QStringLiteral("这个账号没有在那里写的权限");
    case EROFS: return QStringLiteral("那里是只读的");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不够");
    case ENOENT: return QStringLiteral("路径未找到");
    case ENOTDIR: return QStringLiteral("路径里有一级不是文件夹");
    case EISDIR: return QStringLiteral("那里是一个文件夹");
    case EINVAL: return QStringLiteral("那里不是普通文件");
    case EIO: return QStringLiteral("磁盘读写出错");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool makeFolder(const QString& path, QString* why)
{
    if (::mkdir(native(path).constData(), 0777) == 0) return true;
    if (why) *why = errorText(errno);
    return false;
}

bool taken(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

bool hardLinksProtected()
{
    // 每次都读：管理员照话开启之后，不用重新启动
    const Fd setting(::open("/proc/sys/fs/protected_hardlinks", O_RDONLY | O_CLOEXEC));
    char value = 0;
    // If the setting cannot be read, protection counts as off, which leads notOwnFileKind() to the
    // stricter answer.
    return setting.get() >= 0 && ::read(setting.get(), &value, 1) == 1 && value == '1';
}

namespace {

// These texts double as identifiers: notOwnFileRemedy() compares its argument with them, so both
// functions must keep using the same constants.
const QString kLink = QStringLiteral("一个链接");
const QString kFolder = QStringLiteral("一个文件夹");
const QString kFifo = QStringLiteral("一个命名管道");
const QString kDevice = QStringLiteral("一个设备或套接字，不是普通文件");
const QString kUnprotectedLink = QStringLiteral("一个还有别的名字的文件（硬链接），这台电脑没有开启硬链接保护，看不出这个名字是谁起的");

} // namespace

QString notOwnFileKind(int openErrno, const struct stat* st)
{
    // With O_NOFOLLOW a link makes the open fail, so the error code is looked at first; st has a
    // meaning only when the open succeeded.
    if (openErrno == ELOOP) return kLink;
    if (openErrno == EISDIR) return kFolder;
    if (openErrno != 0 || !st) return {};
    if (S_ISDIR(st->st_mode)) return kFolder;
    if (S_ISFIFO(st->st_mode)) return kFifo;
    if (S_ISLNK(st->st_mode)) return kLink;
    if (!S_ISREG(st->st_mode)) return kDevice;
    // 第二个名字是同一个文件：开着硬链接保护时别的账号只能给自己的、或自己能读写的文件起名字
    if (st->st_nlink != 1 && !hardLinksProtected()) return kUnprotectedLink;
    return {};
}

QString notOwnFileRemedy(const QString& kind)
{
    if (kind == kUnprotectedLink)
        return QStringLiteral("请管理员开启硬链接保护（fs.protected_hardlinks = 1），之后本系统再看它是不是本店的文件：文件本身不会有任何改动。");
    if (kind == kLink) return QStringLiteral("删除这个链接只去掉链接本身，它指着的文件不动，本店的数据一点也不会少。");
    if (kind == kFolder) return QStringLiteral("本店的数据都是文件，不在这个文件夹里：把它移走或删除，本店的数据一点也不会少。");
    // Reached by pipes, devices and any kind not matched above.
    return QStringLiteral("这样的名字上存不了数据：删除它，本店的数据一点也不会少。");
}

bool isRealFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat x {}, y {};
    // Inode numbers are unique only within one file system, so the device must match too. Testing
    // one side for a regular file is enough, because equal numbers mean the same inode.
    return ::lstat(native(a).constData(), &x) == 0 && ::lstat(native(b).constData(), &y) == 0 && S_ISREG(x.st_mode)
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

Fd openRegular(const QString& path)
{
    Fd fd(::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // The type is read from the open descriptor, so it describes the very file the caller will
    // read, even if the name changes meanwhile.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return Fd();
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return Fd();
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openRegular(QFile& file, const QString& path)
{
    Fd fd = openRegular(path);
    if (fd.get() < 0 || !file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return false;
    // After a successful open the QFile closes the descriptor, so ownership is given up here to
    // avoid closing it twice. On failure fd still owns it.
    fd.release();
    return true;
}

// The duplicate lets the probe delete its file later even if the caller has closed its own
// descriptor.
ProbeFile::ProbeFile(int folder) : dir_(::dup(folder)) { make(); }

ProbeFile::ProbeFile(const QString& folder) : dir_(::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)) { make(); }

void ProbeFile::make()
{
    if (dir_.get() < 0) return;
    name_ = ".korvi-probe-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    fd_ = Fd(::openat(dir_.get(), name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

ProbeFile::~ProbeFile()
{
    // Deletes only what make() created; a failed exclusive creation may mean that the name belongs
    // to something else.
    if (ok()) ::unlinkat(dir_.get(), name_.constData(), 0);
}

bool keepsOwnersAndModes(int folder, mode_t mode)
{
    const ProbeFile probe(folder);
    // An inconclusive test counts as true: only a foreign owner shown on the new file, or a
    // refused fchmod, gives false.
    if (!probe.ok()) return true;
    struct stat st {};
    return ::fstat(probe.fd(), &st) != 0 || (st.st_uid == ::geteuid() && ::fchmod(probe.fd(), mode) == 0);
}

bool keepsOwnersAndModes(const QString& folder, mode_t mode)
{
    const Fd dir(::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return dir.get() < 0 || keepsOwnersAndModes(dir.get(), mode);
}

namespace {

// 名字所在的文件夹（不带结尾分隔符的路径里最后一个 / 之前）与名字本身
std::pair<QByteArray, QByteArray> splitName(const QByteArray& path)
{
    // "/a/b" becomes "/a" and "b", "/b" becomes "/" and "b", and a bare "b" becomes "." and "b".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// 文件系统不给硬链接（exFAT 之类）：经目标所在文件夹的句柄看过那里什么也没有，才普通地改名
bool renameIfFree(const QByteArray& from, const QByteArray& to)
{
    const auto [fromDir, fromName] = splitName(from);
    const auto [toDir, toName] = splitName(to);
    const Fd f(::open(fromDir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const Fd t(::open(toDir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (f.get() < 0 || t.get() < 0) return false;
    struct stat st {};
    if (::fstatat(t.get(), toName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    // Only ENOENT says that the name is free; any other error leaves the question open, so nothing
    // is renamed.
    if (errno != ENOENT) return false;
    return ::renameat(f.get(), fromName.constData(), t.get(), toName.constData()) == 0;
}

bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

} // namespace

bool renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray f = native(from), t = native(to);
    // The kernel checks and renames in one step. EINVAL or ENOSYS means this kind of rename is not
    // available here; other errors, such as EEXIST, are final.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // 文件系统不支持时：硬链接到新名字（已有时失败），再去掉旧名字；连硬链接也没有时看过目标空着再改名
    if (::link(f.constData(), t.constData()) == 0) return ::unlink(f.constData()) == 0;
    return noHardLinks(errno) && renameIfFree(f, t);
}

OwnFolder::OwnFolder(const QString& folder, const QString& name, bool mustMake)
    : shown_(joinPath(folder, name))
{
    const Fd parent(::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const QByteArray n = native(name);
    const bool made = parent.get() >= 0 && ::mkdirat(parent.get(), n.constData(), 0777) == 0;
    // An existing name is acceptable only without mustMake; what it really is gets checked on the
    // opened folder below.
    if (!made && (parent.get() < 0 || mustMake || errno != EEXIST)) {
        errno_ = errno;
        return;
    }
    // 建好之后那个名字可能已被换成链接或别人的文件夹：不跟链接打开，看清是这个账号的文件夹
    Fd dir(::openat(parent.get(), n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0) {
        // Both codes mean that something other than a folder holds the name, so why() reports it
        // as taken.
        errno_ = errno == ENOTDIR || errno == ELOOP ? EEXIST : errno;   // 那里是链接或文件
        return;
    }
    // 每个文件都显示同一个属主的文件系统（exFAT、属主固定的共享）上显示的属主是谁都一样：刚建的、已有的都当作
    // 这个账号的（在那里谁都能写谁的），由在它里面新建的文件看出来。普通的文件系统上显示别的账号时，是别人的文件夹
    // （刚建的：名字在建好之后被换成了别人的文件夹）
    const bool own = st.st_uid == ::geteuid() || !keepsOwnersAndModes(dir.get(), 0700);
    if (!S_ISDIR(st.st_mode) || !own) {
        // Set only on this path, so why() can name the other account instead of giving a general
        // error text.
        owner_ = st.st_uid;
        errno_ = EEXIST;
        return;
    }
    parent_ = Fd(::dup(parent.get()));
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    // Assigned last, because ok() looks at dir_ alone and must not be true before the checks have
    // passed.
    dir_ = std::move(dir);
}

// Works only in this process and only while dir_ stays open, so the object must outlive every use
// of the path.
QString OwnFolder::path() const { return QStringLiteral("/proc/self/fd/%1").arg(dir_.get()); }

QString OwnFolder::why() const
{
    if (owner_ != uid_t(-1))
        return QStringLiteral("那里已有账号 %1 的文件夹，备份不放进别的账号的文件夹").arg(accountName(owner_));
    return errorText(errno_);
}

bool OwnFolder::stillAt() const
{
    struct stat st {};
    // Looks the name up again in the held parent folder and compares device and inode, so a
    // replacement folder of the same name gives false.
    return ok() && ::fstatat(parent_.get(), native(QFileInfo(shown_).fileName()).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISDIR(st.st_mode) && st.st_dev == dev_ && st.st_ino == ino_;
}

QString OwnFolder::shownIn(QString text) const { return ok() ? text.replace(path(), shown_) : text; }

bool OwnFolder::removeIfEmpty() const
{
    // AT_REMOVEDIR makes the kernel refuse a folder that still has entries, so no separate
    // emptiness check is needed.
    return stillAt() && ::unlinkat(parent_.get(), native(QFileInfo(shown_).fileName()).constData(), AT_REMOVEDIR) == 0;
}

} // namespace platform
