/*
 * Replaces, removes and opens database files together with their rollback journals, and builds the
 * error texts for when that cannot be done. A replacement copies the write rights first, then
 * moves the old file aside, clears its journal and moves the new file in; a failure after the
 * first move puts the old file back. The error builders look at owners, modes and timestamps to
 * tell the user which step will help. Those that explain a failed system call depend on being
 * called straight after it, while errno still holds the cause.
 */
#include "platform/dao/files.h"
#include "platform/account.h"
#include "platform/dao/error.h"
#include "platform/dao/presence.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include <QDateTime>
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

// Rights are set through the open descriptor, so they land on the file that was opened even if its
// name is changed meanwhile. A failed open gives false.
bool takeDatabaseRights(const QString& path, const QString& db)
{
    const platform::Fd fd = platform::openRegular(path);
    return fd.get() >= 0 && platform::takeDatabaseRights(fd.get(), db);
}

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

bool removeJournal(const QString& path) { return removeIfThere(journalOf(path)); }

// The database goes first: if it cannot be removed, the journal is left alone, because the
// surviving database may still need it to roll back.
bool removeWithJournal(const QString& path) { return removeIfThere(path) && removeJournal(path); }

void removeWithJournalOrThrow(const QString& path)
{
    // If something is still at path, the database itself could not be removed; otherwise the
    // journal was what failed, and the error names that.
    if (!removeWithJournal(path)) throw notRemoved(platform::taken(path) ? path : journalOf(path));
}

DaoError notRemoved(const QString& path)
{
    // unlink cannot remove a folder, so this case is reported as a wrong kind of file and not as a
    // lack of permission.
    if (platform::isRealFolder(path)) return notOwnFile(path, platform::notOwnFileKind(EISDIR, nullptr));
    // A holder means the sticky bit explains the refusal. Without one the text for EACCES is used,
    // whatever errno was.
    const std::optional<uid_t> holder = ownerOnlyHolder(path);
    const QString why = holder ? QStringLiteral("它是账号 %1 的文件，这个文件夹只许文件的主人改名、删除文件").arg(platform::accountName(*holder))
                               : platform::errorText(EACCES);
    return DaoError(err::PermissionDenied, QStringLiteral("不能删除 '%1'：%2。").arg(path, why));
}

std::optional<uid_t> ownerOnlyHolder(const QString& path)
{
    // lstat looks at the name itself, since deleting a link depends on the link's owner; stat
    // follows links to reach the real folder.
    struct stat file {}, folder {};
    const uid_t me = ::geteuid();
    // Root is not bound by the sticky bit, and if either lookup fails no owner can be named.
    if (me == 0 || ::lstat(QFile::encodeName(path).constData(), &file) != 0
        || ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return std::nullopt;
    // Owning either the file or the folder is enough to delete. With a sticky folder of uid 0, a
    // file of uid 1001 and a caller of uid 1000, the answer is 1001.
    if (!(folder.st_mode & S_ISVTX) || file.st_uid == me || folder.st_uid == me) return std::nullopt;
    return file.st_uid;
}

DaoError notRenamed(const QString& from, const QString& to)
{
    // Read before anything else, because later calls may overwrite errno. Callers must therefore
    // come here directly after the failed rename.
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

namespace {

// 命令里的一个路径（单引号括起，里面的单引号照 shell 的写法）
QString commandArg(const QString& path) { return '\'' + QDir::toNativeSeparators(path).replace('\'', QStringLiteral("'\\''")) + '\''; }

QString timeText(const struct timespec& t)
{
    // Shown in local time and whole seconds, so two times that differ only in nanoseconds look the
    // same in a message.
    return QDateTime::fromSecsSinceEpoch(t.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Nanoseconds decide only when the seconds are equal; identical times are not before each other.
bool before(const struct timespec& a, const struct timespec& b) { return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec); }

// 账号 uid，接在后面的字前面空一格；是这个账号时说“这个账号（名字）”
QString accountSaid(uid_t uid)
{
    const QString name = platform::accountName(uid);
    return uid == ::geteuid() ? QStringLiteral("这个账号（%1）").arg(name) : QStringLiteral("账号 %1 ").arg(name);
}

// 不按它回滚的日志改名留着：管理员的命令与新名字（不以 -journal 结尾，不是哪个库的日志）
QString moveAsideStep(const QString& journal)
{
    const QString aside = journal + QStringLiteral("_未回滚_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return QStringLiteral("请管理员把它改名留着（mv -n %1 %2），再启动本系统。请不要删除它。").arg(commandArg(journal), commandArg(aside));
}

} // namespace

DaoError foreignJournal(const QString& journal, const std::vector<platform::Writer>& writers, const platform::WriteRights& file,
                        const platform::WriteRights& db)
{
    const QString text = QStringLiteral("'%1' 是一个回滚日志，%2。本系统没有按它改动数据库，也没有改动它。")
                             .arg(QDir::toNativeSeparators(journal), platform::beyondText(writers, file, db));
    // 写不了库的账号能写它：不管是谁的，都可能被改过，谁也看不出它是不是本店没做完的修改
    if (writers.size() != 1 || writers.front().via != platform::Writer::Via::Owner)
        return DaoError(err::NotOwnFile,
                        text + QStringLiteral("写不了数据库的账号能写它，可能改过它：本系统看不出它是不是本店没做完的修改，不会按它回滚。")
                            + moveAsideStep(journal)
                            + QStringLiteral("它要是本店没做完的修改，那次修改就留在了数据库里：之后请整理一次数据（整理时检查整个数据库，坏了就修复）。"));
    // 只有它的账号写不了库：那个账号的程序停下时能不能写库，决定它是不是本店没做完的修改。库的 ctime 假不了：
    // 它早于日志最后的改动时，库的账号与权限那时已是现在这样
    const uid_t owner = file.st().st_uid;
    const QString account = accountSaid(owner);
    const struct stat& j = file.st();
    const struct stat& d = db.st();
    // A database ctime of 10:00 and a journal ctime of 10:05 give true. Equal times give false and
    // lead to the less certain wording.
    const bool rightsSince = before(d.st_ctim, j.st_ctim);
    // Group membership can change without touching the database's ctime, so the firm answer is
    // given only when no group is let in.
    if (rightsSince && !db.letsAGroup())
        return DaoError(err::NotOwnFile, text + QStringLiteral("数据库的账号与权限从 %1 起没有改过，这个日志在那之后（%2）还改动过：那时%3也不能写数据库，"
                                                               "它不是%3的程序没做完的修改，不能按它回滚。")
                                                    .arg(timeText(d.st_ctim), timeText(j.st_ctim), account)
                                             + moveAsideStep(journal));
    // Picks the evidence to show. A content write moves mtime and ctime together, while a change
    // of rights moves only ctime: written at 10:00 and chmod at 11:00 leaves mtime before ctime,
    // which selects the second wording.
    QString fact;
    if (rightsSince)
        fact = QStringLiteral("数据库的账号与权限从 %1 起没有改过，这个日志在那之后（%2）还改动过：那时%3也不能写数据库，除非它那时在能写数据库的组里。")
                   .arg(timeText(d.st_ctim), timeText(j.st_ctim), account);
    else if (before(d.st_mtim, d.st_ctim))
        fact = QStringLiteral("数据库的账号、权限或名字在 %1 改过，晚于这个日志最后改动的 %2：改动之前%3也许能写数据库。")
                   .arg(timeText(d.st_ctim), timeText(j.st_ctim), account);
    else
        fact = QStringLiteral("数据库在 %1 写过，晚于这个日志最后改动的 %2。").arg(timeText(d.st_ctim), timeText(j.st_ctim));
    // journalOf of an empty name is just the suffix, eight characters, so a.db-journal becomes
    // a.db. The journal name must have been made by journalOf.
    const QString dbPath = journal.chopped(journalOf({}).size());
    // The sample command is offered only where ACLs are kept; elsewhere the advice stands without
    // one.
    const QString example = db.keepsAcl() ? QStringLiteral("（例如 setfacl -m u:%1:rw %2）").arg(platform::accountName(owner), commandArg(dbPath))
                                          : QString();
    const QString checked = owner == ::geteuid() ? QString() : QStringLiteral("，再检查整个数据库");
    return DaoError(err::NotOwnFile, text + QStringLiteral("它是不是%1的程序没做完的修改，要看那个程序停下时%1能不能写数据库。").arg(account) + fact
                                         + QStringLiteral("能写的话，请管理员让%1重新能写数据库%2，再启动本系统：启动时会按它回滚%3。"
                                                          "不能写的话，它不是本店的修改，不能按它回滚：")
                                               .arg(account, example, checked)
                                         + moveAsideStep(journal));
}

// The advice depends on the owner: an owner lacking write permission can restore it with chmod,
// while for another account's journal either that account starts the program or an administrator
// grants access.
DaoError unwritableJournal(const QString& journal, const platform::WriteRights& file)
{
    const uid_t owner = file.st().st_uid, me = ::geteuid();
    const QString name = platform::accountName(me);
    QString text = QStringLiteral("'%1' 是数据库没做完的修改留下的回滚日志（账号 %2 的文件，权限 %3），这个账号（%4）不能写它，"
                                  "不能按它回滚：本系统没有改动数据库，也没有改动它。数据库要先按它回滚才能用：")
                       .arg(QDir::toNativeSeparators(journal), platform::accountName(owner), platform::modeText(file), name);
    if (owner == me) {
        text += QStringLiteral("请让这个账号能写它（chmod u+w %1），再启动本系统：启动时会按它回滚。").arg(commandArg(journal));
    } else {
        // Both values are filled in by one arg call, so a %1 inside a path is not taken for a
        // placeholder.
        const QString give = file.keepsAcl() ? QStringLiteral("setfacl -m u:%1:rw %2") : QStringLiteral("chown %1 %2");
        text += QStringLiteral("请在账号 %1 下启动一次本系统，启动时会按它回滚；或者请管理员让这个账号能写它（%2），再启动本系统："
                               "启动时会按它回滚，再检查整个数据库。")
                    .arg(platform::accountName(owner), give.arg(name, commandArg(journal)));
    }
    return DaoError(err::NotOwnFile, text + QStringLiteral("请不要删除它：删除它，那次没做完的修改就会留在数据库里。"));
}

platform::Fd openOwnFile(const QString& path)
{
    // O_NOFOLLOW makes a link in the last part of the path fail, and O_NONBLOCK keeps a FIFO from
    // waiting for a writer.
    platform::Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // Zero only when both open and fstat succeeded; after a failed open, st stays zeroed and e
    // carries the reason.
    const int e = fd.get() < 0 || ::fstat(fd.get(), &st) != 0 ? errno : 0;
    // Tested before the plain errors because a link shows up as a failed open, while a FIFO or
    // folder can open normally and is recognised only from st.
    if (const QString kind = platform::notOwnFileKind(e, &st); !kind.isEmpty()) throw notOwnFile(path, kind);
    // ENOTDIR means a part of the path is not a folder; missingFile then chooses between the two
    // numbers.
    if (e == ENOENT || e == ENOTDIR) throw missingFile(path);
    if (e != 0)
        throw DaoError(e == EACCES ? err::PermissionDenied : err::DiskIo, QStringLiteral("不能读 '%1'：%2。").arg(path, platform::errorText(e)));
    return fd;
}

void putInPlace(const QString& fresh, const QString& target, const QString& aside, const std::function<void()>& afterSetAside)
{
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0) throw missingFile(target);
    // An early refusal while nothing has been changed; the rename below also refuses an occupied
    // name, which covers one taken in between.
    if (platform::taken(aside)) throw DaoError(err::FileExists, QStringLiteral("文件已存在：'%1'。").arg(aside));
    // Must run before the renames, since the rights are looked up through target, and that name is
    // empty once the original is set aside.
    if (!takeDatabaseRights(fresh, target))
        throw DaoError(err::PermissionDenied, QStringLiteral("拒绝的权限：不能设置 '%1' 的权限。").arg(fresh));
    presence::handOver(target, fresh);
    // Outside the try block: if this rename fails, both files still have their own names and there
    // is nothing to undo.
    if (!platform::renameNoReplace(target, aside)) throw notRenamed(target, aside);
    try {
        if (afterSetAside) afterSetAside();
        // The old journal has to go before fresh takes the name, or SQLite could apply it to the
        // new file.
        if (!removeJournal(target))
            throw notRemoved(journalOf(target));
        if (!platform::renameNoReplace(fresh, target)) throw notRenamed(fresh, target);
    } catch (...) {
        // Also reached when afterSetAside throws. The exception was built before this rename, so
        // its text still gives the first cause whatever errno becomes here.
        platform::renameNoReplace(aside, target);
        throw;
    }
}

} // namespace dao
