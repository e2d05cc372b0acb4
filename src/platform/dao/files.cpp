#include "platform/dao/files.h"
#include "platform/dao/error.h"
#include "platform/dao/presence.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

bool removeIfThere(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// 先属主与组（改属主会去掉 setuid/setgid 位），再权限；不是 root 时至少试着给原来的组
bool takeOwnerAndMode(const QByteArray& native, const struct stat& like)
{
    if (::chown(native.constData(), like.st_uid, like.st_gid) != 0) (void)::chown(native.constData(), uid_t(-1), like.st_gid);
    return ::chmod(native.constData(), like.st_mode & 07777) == 0;
}

} // namespace

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

bool removeJournal(const QString& path) { return removeIfThere(journalOf(path)); }

bool removeWithJournal(const QString& path) { return removeIfThere(path) && removeJournal(path); }

bool copyOwnerAndMode(const QString& path, const QString& like)
{
    struct stat st {};
    return ::stat(QFile::encodeName(like).constData(), &st) == 0 && takeOwnerAndMode(QFile::encodeName(path), st);
}

void putInPlace(const QString& fresh, const QString& target, const QString& aside, const std::function<void()>& afterSetAside)
{
    const QByteArray native = QFile::encodeName(fresh);
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0) throw missingFile(target);
    if (QFileInfo::exists(aside)) throw DaoError(err::FileExists, QStringLiteral("文件已存在：'%1'。").arg(aside));
    if (!takeOwnerAndMode(native, old))
        throw DaoError(err::PermissionDenied, QStringLiteral("拒绝的权限：不能设置 '%1' 的权限。").arg(fresh));
    presence::handOver(target, fresh);
    if (!QFile::rename(target, aside))
        throw DaoError(err::FileAccess, QStringLiteral("不能把 '%1' 改名为 '%2'。").arg(target, aside));
    try {
        if (afterSetAside) afterSetAside();
        if (!removeJournal(target))
            throw DaoError(err::PermissionDenied, QStringLiteral("拒绝的权限：不能删除 '%1'。").arg(journalOf(target)));
        if (!QFile::rename(fresh, target))
            throw DaoError(err::FileAccess, QStringLiteral("不能把 '%1' 改名为 '%2'。").arg(fresh, target));
    } catch (...) {
        QFile::rename(aside, target);
        throw;
    }
}

} // namespace dao
