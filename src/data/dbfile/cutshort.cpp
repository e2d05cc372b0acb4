/*
 * Tells whether a database file is shorter than its header says, and writes a copy filled out with
 * zero pages to that size. Both functions take the expected size from the header through
 * headerSize, whose -1 for an unreadable header makes cut_short answer false and write_padded keep
 * the file's own length.
 */
#include "data/dbfile/cutshort.h"
#include "data/dbfile/pagefile.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/newfile.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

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
                        QStringLiteral("不能写 '%1'：%2").arg(QFileInfo(file).fileName(), platform::errorText(e)));
}

} // namespace

bool cut_short(const QString& path)
{
    if (QFileInfo::exists(dao::journalOf(path))) return false;
    const platform::Fd in = platform::openRegular(path);     // 名字上的链接、FIFO 不是：打开库时说它
    struct stat st {};
    return in.get() >= 0 && ::fstat(in.get(), &st) == 0 && st.st_size < headerSize(in.get());
}

void write_padded(const QString& path, const QString& to)
{
    const platform::Fd in = dao::openOwnFile(path);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        throw dao::DaoError(dao::err::FileAccess, QStringLiteral("读不到 '%1'。").arg(path));
    const qint64 size = std::max<qint64>(headerSize(in.get()), st.st_size);
    platform::NewFile out(to, platform::kOwnerOnly);     // 换上时才取得数据库的写的人
    if (!out.ok()) paddingFailed(to);
    for (off_t at = 0; at < st.st_size;) {
        const ssize_t n = ::sendfile(out.fd(), in.get(), &at, size_t(st.st_size - at));
        if (n < 0 && errno == EINTR) continue;
        // A zero return leaves errno untouched, so EIO is set here; otherwise a source that ended
        // early would be reported with a stale error.
        if (n == 0) errno = EIO;
        if (n <= 0) paddingFailed(to);
    }
    // 缺的页：文件加长的部分读出来是零（先真的占上空间，盘满时在这里失败，而不是修复写到一半）
    if (size > st.st_size) {
        const int rc = ::posix_fallocate(out.fd(), st.st_size, size - st.st_size);
        // posix_fallocate returns its error instead of setting errno, and paddingFailed reads
        // errno. ENOSPC fails at once; other refusals fall back to ftruncate, which lengthens the
        // file without reserving space.
        errno = rc;
        if (rc == ENOSPC || (rc != 0 && ::ftruncate(out.fd(), size) != 0)) paddingFailed(to);
    }
    if (!out.keep()) paddingFailed(to);
}
