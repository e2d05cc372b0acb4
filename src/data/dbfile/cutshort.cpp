#include "data/dbfile/cutshort.h"
#include "data/dbfile/pagefile.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// 库头记的大小；读不出库头时 -1
qint64 headerSize(int fd)
{
    quint8 head[100];
    if (::pread(fd, head, sizeof head, 0) != qint64(sizeof head) || std::memcmp(head, "SQLite format 3", 16) != 0) return -1;
    return pagefile::sizeInHeader(head);
}

[[noreturn]] void paddingFailed(const QString& file)
{
    const int e = errno;
    throw dao::DaoError(e == ENOSPC ? dao::err::DiskFull : dao::err::DiskIo,
                        QStringLiteral("不能写 '%1'：%2").arg(QFileInfo(file).fileName(), QString::fromLocal8Bit(std::strerror(e))));
}

class OpenFile {
public:
    OpenFile(const QString& path, int flags) : fd_(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666)) {}
    ~OpenFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace

bool cut_short(const QString& path)
{
    if (QFileInfo::exists(dao::journalOf(path))) return false;
    const OpenFile in(path, O_RDONLY);
    struct stat st {};
    return in.fd() >= 0 && ::fstat(in.fd(), &st) == 0 && st.st_size < headerSize(in.fd());
}

void write_padded(const QString& path, const QString& to)
{
    const OpenFile in(path, O_RDONLY);
    struct stat st {};
    if (in.fd() < 0 || ::fstat(in.fd(), &st) != 0)
        throw dao::DaoError(dao::err::FileAccess, QStringLiteral("读不到 '%1'。").arg(path));
    const qint64 size = std::max<qint64>(headerSize(in.fd()), st.st_size);
    OpenFile out(to, O_WRONLY | O_CREAT | O_EXCL);
    if (out.fd() < 0) paddingFailed(to);
    for (off_t at = 0; at < st.st_size;) {
        const ssize_t n = ::sendfile(out.fd(), in.fd(), &at, size_t(st.st_size - at));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) paddingFailed(to);
    }
    // 缺的页：文件加长的部分读出来是零（先真的占上空间，盘满时在这里失败，而不是修复写到一半）
    if (size > st.st_size) {
        const int rc = ::posix_fallocate(out.fd(), st.st_size, size - st.st_size);
        errno = rc;
        if (rc == ENOSPC || (rc != 0 && ::ftruncate(out.fd(), size) != 0)) paddingFailed(to);
    }
    if (::fsync(out.fd()) != 0 || ::close(out.release()) != 0) paddingFailed(to);
}
