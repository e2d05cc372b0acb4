#include "platform/newfile.h"
#include <QFile>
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

Fd& Fd::operator=(Fd&& o) noexcept
{
    std::swap(fd_, o.fd_);
    return *this;
}

int Fd::release() { return std::exchange(fd_, -1); }

NewFile::NewFile(const QString& path, mode_t mode)
    : path_(path), fd_(::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)),
      errno_(fd_ < 0 ? errno : 0)
{
}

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

NewFile::NewFile(NewFile&& o) noexcept : path_(std::move(o.path_)), fd_(std::exchange(o.fd_, -1)), errno_(o.errno_) {}

NewFile::~NewFile()
{
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(native(path_).constData());    // 独占建的：名字上还是它（别的账号改不了有粘滞位的文件夹里的它）
}

bool NewFile::failed()
{
    errno_ = errno;
    return false;
}

QString NewFile::why() const { return errorText(errno_); }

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
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return failed();
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;     // FIFO、设备不复制
        ok = false;
    }
    for (off_t at = 0; ok && at < st.st_size;) {
        const ssize_t n = ::sendfile(fd_, in, &at, size_t(st.st_size - at));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        ok = n > 0;
    }
    if (!ok) failed();
    ::close(in);
    return ok;
}

bool takeOwnerAndMode(int fd, const struct stat& like)
{
    // 先属主与组（改属主会去掉 setuid/setgid 位），再权限
    if (::fchown(fd, like.st_uid, like.st_gid) != 0) (void)::fchown(fd, uid_t(-1), like.st_gid);
    return ::fchmod(fd, like.st_mode & 07777) == 0;
}

bool NewFile::takeOwnerAndMode(const struct stat& like) { return platform::takeOwnerAndMode(fd_, like) || failed(); }

bool NewFile::takeOwnerAndModeOf(const QString& like)
{
    struct stat st {};
    if (::stat(native(like).constData(), &st) != 0) return failed();
    return takeOwnerAndMode(st);
}

bool NewFile::setMode(mode_t mode) { return ::fchmod(fd_, mode) == 0 || failed(); }

bool NewFile::keep()
{
    if (::fsync(fd_) != 0) return failed();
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

QString notOwnFileKind(int openErrno, const struct stat* st)
{
    if (openErrno == ELOOP) return QStringLiteral("一个链接");
    if (openErrno == EISDIR) return QStringLiteral("一个文件夹");
    if (openErrno != 0 || !st) return {};
    if (S_ISDIR(st->st_mode)) return QStringLiteral("一个文件夹");
    if (S_ISFIFO(st->st_mode)) return QStringLiteral("一个命名管道");
    if (S_ISLNK(st->st_mode)) return QStringLiteral("一个链接");
    if (!S_ISREG(st->st_mode)) return QStringLiteral("一个设备或套接字，不是普通文件");
    if (st->st_nlink != 1) return QStringLiteral("一个硬链接（同一个文件还有别的名字）");
    return {};
}

bool isRealFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // 文件系统不支持时：硬链接到新名字（已有时失败），再去掉旧名字
    return ::link(f.constData(), t.constData()) == 0 && ::unlink(f.constData()) == 0;
}

} // namespace platform
