#include "platform/dao/files.h"
#include "platform/accessacl.h"
#include "platform/account.h"
#include "platform/dao/error.h"
#include "platform/dao/presence.h"
#include "platform/newfile.h"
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

// 本程序刚写的普通文件（不跟链接打开）取得文件 likePath（状态 like）的属主与组（不是 root 时至少试着给原来的组），
// 再权限与访问 ACL：改属主会去掉 setuid/setgid 位。都经打开的文件改，不经名字。权限设不上而文件系统不记权限（在它的文件夹里
// 新建的文件也设不上：exFAT、FAT、属主固定的共享）时不算失败；记权限的文件系统上设不上的（别人的文件）是失败
bool takeOwnerAndMode(const QString& path, const struct stat& like, const QString& likePath)
{
    const platform::Fd fd = platform::openRegular(path);
    if (fd.get() < 0) return false;
    if (platform::takeOwnerAndMode(fd.get(), like)) return platform::takeAccessAclOf(fd.get(), likePath);
    return errno == EPERM && !platform::keepsOwnersAndModes(QFileInfo(path).absolutePath(), like.st_mode & 07777);
}

} // namespace

bool copyOwnerAndMode(const QString& path, const QString& like)
{
    struct stat st {};
    return ::stat(QFile::encodeName(like).constData(), &st) == 0 && takeOwnerAndMode(path, st, like);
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
    return DaoError(err::PermissionDenied, QStringLiteral("不能删除 '%1'：%2。")
                                               .arg(path, platform::errorText(platform::isRealFolder(path) ? EISDIR : EACCES)));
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

DaoError foreignJournal(const QString& journal, uid_t owner, const struct stat& db)
{
    const QString account = platform::accountName(owner);
    return DaoError(err::NotOwnFile,
                    QStringLiteral("'%1' 是账号 %2 的文件，账号 %2 不能写本店的数据库（数据库是账号 %3 的，权限 %4），"
                                   "它不会是本店没做完的修改留下的回滚日志：本系统没有按它改动数据库，也没有改动它。"
                                   "移走或删除它，本店的数据一点也不会少。")
                        .arg(QDir::toNativeSeparators(journal), account, platform::accountName(db.st_uid),
                             QString::number(db.st_mode & 0777, 8)));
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
    if (!takeOwnerAndMode(fresh, old, target))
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
