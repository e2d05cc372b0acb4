#include "platform/dao/presence.h"
#include "platform/dao/error.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <fcntl.h>
#include <unistd.h>

namespace dao::presence {

namespace {

struct Mark {
    int fd = -1;
    int claims = 0;
};

QHash<QString, Mark>& marks()
{
    static QHash<QString, Mark> m;
    return m;
}

QString keyOf(const QString& dbPath)
{
    const QFileInfo fi(dbPath);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// 整个文件上的记录锁，不等待；拿着同一个描述的锁时就地换成 type
bool lockAs(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

DaoError inUse(const QString& dbPath)
{
    return DaoError(err::DatabaseLocked,
                    QStringLiteral("其他电脑正在使用数据库 '%1'。").arg(QFileInfo(dbPath).fileName()));
}

} // namespace

QString fileOf(const QString& dbPath)
{
    const QFileInfo fi(dbPath);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral("-lock");
}

void mark(const QString& dbPath)
{
    const QString key = keyOf(dbPath);
    if (marks().contains(key)) return;
    const int fd = ::open(QFile::encodeName(fileOf(key)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    if (!lockAs(fd, F_RDLCK)) {
        ::close(fd);
        throw inUse(dbPath);
    }
    marks().insert(key, Mark{fd, 0});
}

void claim(const QString& dbPath)
{
    mark(dbPath);
    auto it = marks().find(keyOf(dbPath));
    if (it == marks().end()) return;       // 标记不了的文件夹：无从测试
    if (it->claims == 0 && !lockAs(it->fd, F_WRLCK)) throw inUse(dbPath);
    ++it->claims;
}

void yield(const QString& dbPath)
{
    auto it = marks().find(keyOf(dbPath));
    if (it == marks().end() || it->claims == 0) return;
    if (--it->claims == 0) lockAs(it->fd, F_RDLCK);
}

void leave(const QString& dbPath)
{
    auto it = marks().find(keyOf(dbPath));
    if (it == marks().end() || it->claims > 0) return;
    ::close(it->fd);
    marks().erase(it);
}

} // namespace dao::presence
