#include "shell/runmark.h"
#include "platform/folders.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace runmark {

namespace {

constexpr int kMostRead = 16;   // 记号只有一个词；再长的（填满了的大文件）看开头就够了

int g_fd = -1;

int openMark(const QByteArray& native, int flags, mode_t mode = 0)
{
    return ::open(native.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
}

// 普通文件的开头；别的东西（FIFO、设备、文件夹）给空
std::optional<QByteArray> contentOf(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    char buf[kMostRead];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n < 0) return std::nullopt;
    return QByteArray(buf, int(n));
}

// 新的记号，谁都能写（不受 umask 影响：权限经描述符改）；已有同名的东西时失败
int create(const QByteArray& native)
{
    const int fd = openMark(native, O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) ::fchmod(fd, 0666);
    return fd;
}

// 不是能用的记号：文件夹允许时删掉（链接只删链接本身），换成新的；文件夹是删不掉的
int replace(const QByteArray& native)
{
    ::unlink(native.constData());
    return create(native);
}

} // namespace

QString path() { return platform::programFile(QStringLiteral("korviback_session.mark")); }

bool open()
{
    if (g_fd >= 0) ::close(g_fd);
    const QByteArray native = QFile::encodeName(path());
    int fd = openMark(native, O_RDWR);
    bool clean = true;             // 还没有记号：第一次从这里启动
    if (fd < 0 && errno == ENOENT) {
        fd = create(native);
    } else {
        const std::optional<QByteArray> content = fd >= 0 ? contentOf(fd) : std::nullopt;
        clean = content && content->isEmpty();
        if (!content) {
            if (fd >= 0) ::close(fd);
            fd = replace(native);
        }
    }
    g_fd = fd;
    write(kRunning);
    return clean;
}

void write(const QByteArray& state)
{
    if (g_fd < 0) return;
    // 先写后截：中途断电也不会留下一个空的（算作正常结束的）记号
    if (!state.isEmpty() && ::pwrite(g_fd, state.constData(), size_t(state.size()), 0) != state.size()) return;
    [[maybe_unused]] const int r = ::ftruncate(g_fd, state.size());
}

QByteArray peek()
{
    const int fd = openMark(QFile::encodeName(path()), O_RDONLY);
    if (fd < 0) return {};
    const QByteArray content = contentOf(fd).value_or(QByteArray());
    ::close(fd);
    return content;
}

} // namespace runmark
