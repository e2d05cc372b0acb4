/*
 * Keeps a one-word state on disk so that the next start can tell how the last run ended. open()
 * picks the main mark or the spare through openAt(), holds the descriptor in g_fd and writes
 * kRunning; later write() calls reuse that descriptor, so open() has to come first for a state to
 * reach the disk. readAt() and peek() leave nothing open, and reason() turns a word read back into
 * a sentence.
 */
#include "shell/runmark.h"
#include "data/db.h"
#include "platform/folders.h"
#include "platform/writers.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace runmark {

namespace {

// The longest words, such as repair-diskfull, have 15 bytes and fit. A word over 16 bytes would be
// read back cut short, and reason() would not match it.
constexpr int kMostRead = 16;   // 记号只有一个词；再长的（填满了的大文件）看开头就够了

int g_fd = -1;
QByteArray g_written;

int openMark(const QByteArray& native, int flags, mode_t mode = 0)
{
    return ::open(native.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
}

// 只有这一个名字的普通文件的开头；别的东西（FIFO、设备、文件夹，别人的文件的硬链接）给空
std::optional<QByteArray> contentOf(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return std::nullopt;
    char buf[kMostRead];
    // An empty file gives an empty array, which means a normal end; that is different from no
    // value.
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n < 0) return std::nullopt;
    return QByteArray(buf, int(n));
}

// 这个账号的记号取得参照的数据库 like 的写权限（设不上时只有这个账号能写）：能写它的账号都能写 like，别的账号给它起的
// 第二个名字（硬链接）因此当不了谁的回滚日志
void takeWriters(int fd, const QString& like)
{
    if (!platform::takeDatabaseRights(fd, like)) ::fchmod(fd, 0644);
}

// 新的记号；已有同名的东西时失败
int create(const QByteArray& native, const QString& like)
{
    const int fd = openMark(native, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) takeWriters(fd, like);
    return fd;
}

// 不是能用的记号：文件夹允许时删掉（链接只删链接本身），换成新的；文件夹是删不掉的
int replace(const QByteArray& native, const QString& like)
{
    ::unlink(native.constData());
    // If the unlink did not work, the name is still taken, O_EXCL makes this fail, and the -1
    // reaches open() as a blocked place.
    return create(native, like);
}

} // namespace

Opened openAt(const QByteArray& native, const QString& like)
{
    int fd = openMark(native, O_RDWR);
    // created is true even when create() returned -1: open() uses it to tell a folder that refuses
    // new files from a name taken by something unusable.
    if (fd < 0 && errno == ENOENT) return {create(native, like), QByteArray(), true};
    // 能写 like 的账号的记号，这个账号不能写它：只看它写着什么，不换掉它
    if (fd < 0 && errno == EACCES)
        if (const std::optional<QByteArray> said = readAt(native)) return {-1, said, false};
    std::optional<QByteArray> content = fd >= 0 ? contentOf(fd) : std::nullopt;
    if (content) {
        struct stat st {};
        // fchmod works for the owner of a file, so a mark of another account keeps its rights as
        // they are.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) takeWriters(fd, like);   // 早先的版本建的谁都能写
        return {fd, content, false};
    }
    if (fd >= 0) ::close(fd);
    return {replace(native, like), std::nullopt, false};
}

std::optional<QByteArray> readAt(const QByteArray& native)
{
    const int fd = openMark(native, O_RDONLY);
    if (fd < 0) return std::nullopt;
    const std::optional<QByteArray> content = contentOf(fd);
    ::close(fd);
    return content;
}

bool writeTo(int fd, const QByteArray& state)
{
    // 先写后截：中途断电也不会留下一个空的（算作没有要说的）记号
    if (!state.isEmpty() && ::pwrite(fd, state.constData(), size_t(state.size()), 0) != state.size()) return false;
    // Going from "repairing" to "running", the file holds "runningng" until this cut. A stop in
    // between leaves an unknown word, which reason() treats as an abnormal end.
    return ::ftruncate(fd, state.size()) == 0;
}

QString path() { return platform::programFile(QStringLiteral("korviback_session.mark")); }
QString sparePath() { return platform::programFile(QStringLiteral("korviback_session.spare.mark")); }

Found open()
{
    if (g_fd >= 0) ::close(g_fd);
    const QByteArray spare = QFile::encodeName(sparePath());
    const QString like = sysDbPath();
    Found found;
    Opened mark = openAt(QFile::encodeName(path()), like);
    found.said = mark.said;
    if (mark.fd >= 0 && mark.created) {
        // 挡着的东西刚被拿走：上一次记在旁边的记号上
        if (const auto content = readAt(spare)) found.said = content;
        ::unlink(spare.constData());
    } else if (mark.fd < 0 && mark.said) {
        // 只能读的记号（这个账号不能写系统数据库）：这个账号的运行记在旁边的记号上，两个之一说没有正常结束就算
        mark = openAt(spare, like);
        // With an empty main mark and "damaged" in the spare, "damaged" counts; if the main mark
        // already says "running", the spare cannot soften it.
        if (found.cleanEnd() && mark.said && !mark.created) found.said = mark.said;
    } else if (mark.fd < 0 && !mark.created) {   // 没有记号而建不了的（文件夹不让建）照旧：看不出，也记不下
        found.blocked = path();
        mark = openAt(spare, like);
        found.said = mark.created ? std::nullopt : mark.said;   // 旁边的刚建：看不出上次怎样结束
    }
    g_fd = mark.fd;
    found.kept = g_fd >= 0;
    write(kRunning);
    return found;
}

void write(const QByteArray& state)
{
    // Set before the descriptor is tested, so written() is right even when no mark could be
    // opened.
    g_written = state;
    if (g_fd >= 0) writeTo(g_fd, state);
}

QByteArray written() { return g_written; }

QString reason(const QByteArray& said)
{
    const struct {
        const QByteArray& mark;
        const char* text;
    } reasons[] = {
        {kDamaged, "上次本系统正常结束了，但运行中发现数据库已损坏，现在检查整个数据库，请稍候。"},
        {kRepairing, "上次启动时数据库的修复没有做完（本系统在修复中被结束、死机或断电），现在检查整个数据库，请稍候。"},
        {kChecking, "上次启动时整个数据库没有检查完（本系统在检查中被结束、死机或断电），现在重新检查，请稍候。"},
        {kUnrepaired, "上次启动时查出数据库已损坏，没有修复成，也没有用备份恢复。现在检查整个数据库，损坏的再修复，请稍候。"},
        {kRepairInUse, "上次启动时查出数据库已损坏，其他电脑正在使用数据库，没能修复。现在检查整个数据库，损坏的再修复，请稍候。"},
        {kRepairDiskFull, "上次启动时查出数据库已损坏，磁盘空间不够，没能修复。现在检查整个数据库，损坏的再修复，请稍候。"},
        {kRepairNoAccess, "上次启动时查出数据库已损坏，不能写入数据文件夹，没能修复。现在检查整个数据库，损坏的再修复，请稍候。"},
        {kRepairNoStaff, "上次启动时修复后的数据库里没有能设置本系统的员工，没有换上。现在检查整个数据库，损坏的再修复，请稍候。"},
    };
    for (const auto& r : reasons)
        if (said == r.mark) return QString::fromUtf8(r.text);
    // "running" has no entry above and ends here. An empty word would too, so a normal end has to
    // be sorted out before the call.
    return QStringLiteral("上次本系统没有正常结束（被结束、死机或断电），现在检查整个数据库，请稍候。");
}

QByteArray peek()
{
    // An empty main mark is a value and ends the search; the spare is read when the main one gives
    // none.
    for (const QString& at : {path(), sparePath()})
        if (const std::optional<QByteArray> content = readAt(QFile::encodeName(at))) return *content;
    return {};
}

} // namespace runmark
