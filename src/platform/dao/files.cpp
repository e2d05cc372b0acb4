#include "platform/dao/files.h"
#include "platform/account.h"
#include "platform/dao/error.h"
#include "platform/dao/presence.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

// 名字本身（指向不存在之处的链接也删）
bool removeIfThere(const QString& path) { return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT; }

} // namespace

bool takeDatabaseRights(const QString& path, const QString& db)
{
    const platform::Fd fd = platform::openRegular(path);
    return fd.get() >= 0 && platform::takeDatabaseRights(fd.get(), db);
}

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

bool removeJournal(const QString& path) { return removeIfThere(journalOf(path)); }

bool removeWithJournal(const QString& path) { return removeIfThere(path) && removeJournal(path); }

void removeWithJournalOrThrow(const QString& path)
{
    if (!removeWithJournal(path)) throw notRemoved(platform::taken(path) ? path : journalOf(path));
}

DaoError notRemoved(const QString& path)
{
    if (platform::isRealFolder(path)) return notOwnFile(path, platform::notOwnFileKind(EISDIR, nullptr));
    const std::optional<uid_t> holder = ownerOnlyHolder(path);
    const QString why = holder ? QStringLiteral("它是账号 %1 的文件，这个文件夹只许文件的主人改名、删除文件").arg(platform::accountName(*holder))
                               : platform::errorText(EACCES);
    return DaoError(err::PermissionDenied, QStringLiteral("不能删除 '%1'：%2。").arg(path, why));
}

std::optional<uid_t> ownerOnlyHolder(const QString& path)
{
    struct stat file {}, folder {};
    const uid_t me = ::geteuid();
    if (me == 0 || ::lstat(QFile::encodeName(path).constData(), &file) != 0
        || ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return std::nullopt;
    if (!(folder.st_mode & S_ISVTX) || file.st_uid == me || folder.st_uid == me) return std::nullopt;
    return file.st_uid;
}

DaoError notRenamed(const QString& from, const QString& to)
{
    const int e = errno;
    const int number = e == EEXIST ? err::FileExists
                       : e == EACCES || e == EPERM ? err::PermissionDenied
                       : e == EROFS ? err::ReadOnly
                       : e == ENOSPC || e == EDQUOT ? err::DiskFull
                                                    : err::DiskIo;
    // 权限：可能只是粘滞位的文件夹里换不掉别的账号的文件，不说成文件夹写不了
    const QString why = number == err::PermissionDenied ? QStringLiteral("这个账号不能给它改名") : platform::errorText(e);
    return DaoError(number, QStringLiteral("不能把 '%1' 改名为 '%2'：%3。").arg(from, to, why));
}

DaoError notOwnFile(const QString& path, const QString& kind)
{
    const QString shown = QDir::toNativeSeparators(path);
    return DaoError(err::NotOwnFile, QStringLiteral("'%1' 是%2。本系统只打开普通文件（不跟着链接、不等命名管道），没有打开它，也没有改动它。%3")
                                         .arg(shown, kind, platform::notOwnFileRemedy(kind)));
}

DaoError foreignJournal(const QString& journal, const platform::Writer& writer, const platform::WriteRights& file,
                        const platform::WriteRights& db)
{
    const uid_t owner = file.st().st_uid;
    const QString account = platform::accountName(owner);
    QString text = QStringLiteral("'%1' 是%2，本系统没有按它改动数据库，也没有改动它。")
                       .arg(QDir::toNativeSeparators(journal), writer.said(file, db));
    if (writer.via != platform::Writer::Via::Owner) {
        // 账号自己能写库，别的账号也能写这个日志：看不出它是不是那个账号没做完的修改，只有管理员决定得了
        return DaoError(err::NotOwnFile,
                        text + QStringLiteral("它可能是账号 %1 的程序没做完的修改留下的回滚日志，也可能被能写它的别的账号改过，"
                                              "本系统看不出是哪一种，请管理员决定：是账号 %1 的，就只让账号 %1 能写它，"
                                              "再启动本系统，启动时会按它回滚；不是的，就把它移走。")
                                   .arg(account));
    }
    text += QStringLiteral("它可能是账号 %1 的程序没做完的修改留下的回滚日志：删除它，那次没做完的修改就会留在数据库里，"
                           "请不要删除它。")
                .arg(account);
    if (owner == ::geteuid())
        return DaoError(err::NotOwnFile,
                        text + QStringLiteral("请管理员让这个账号（%1）重新能写数据库，再启动本系统：启动时会按它回滚。").arg(account));
    return DaoError(err::NotOwnFile, text + QStringLiteral("请在账号 %1 下启动一次本系统，或者请管理员让账号 %1 重新能写数据库"
                                                           "之后再启动本系统：账号 %1 能写数据库时，启动时会按它回滚。")
                                                .arg(account));
}

platform::Fd openOwnFile(const QString& path)
{
    platform::Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    const int e = fd.get() < 0 || ::fstat(fd.get(), &st) != 0 ? errno : 0;
    if (const QString kind = platform::notOwnFileKind(e, &st); !kind.isEmpty()) throw notOwnFile(path, kind);
    if (e == ENOENT || e == ENOTDIR) throw missingFile(path);
    if (e != 0)
        throw DaoError(e == EACCES ? err::PermissionDenied : err::DiskIo, QStringLiteral("不能读 '%1'：%2。").arg(path, platform::errorText(e)));
    return fd;
}

void putInPlace(const QString& fresh, const QString& target, const QString& aside, const std::function<void()>& afterSetAside)
{
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0) throw missingFile(target);
    if (platform::taken(aside)) throw DaoError(err::FileExists, QStringLiteral("文件已存在：'%1'。").arg(aside));
    if (!takeDatabaseRights(fresh, target))
        throw DaoError(err::PermissionDenied, QStringLiteral("拒绝的权限：不能设置 '%1' 的权限。").arg(fresh));
    presence::handOver(target, fresh);
    if (!platform::renameNoReplace(target, aside)) throw notRenamed(target, aside);
    try {
        if (afterSetAside) afterSetAside();
        if (!removeJournal(target))
            throw notRemoved(journalOf(target));
        if (!platform::renameNoReplace(fresh, target)) throw notRenamed(fresh, target);
    } catch (...) {
        platform::renameNoReplace(aside, target);
        throw;
    }
}

} // namespace dao
