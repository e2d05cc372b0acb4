/*
 * Runs child processes under a second system account and prepares the files and folders they share
 * with the test. The account lookup yields nothing unless the test is root and both setpriv and
 * the account exist, so tests ask it first. startAs then opens the path to a scratch folder, gives
 * that folder to the account, points the environment at it and launches through setpriv.
 */
#include "support/otheraccount.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
const char* kSetpriv = "/usr/bin/setpriv";
}

namespace {

std::optional<OtherAccount> accountNamed(const char* name)
{
    // getpwnam returns a pointer to static storage, so the ids are copied out at once.
    const passwd* pw = ::getpwnam(name);
    if (::geteuid() != 0 || !pw || !QFileInfo(QString::fromLatin1(kSetpriv)).isExecutable()) return std::nullopt;
    return OtherAccount{pw->pw_uid, pw->pw_gid};
}

} // namespace

std::optional<OtherAccount> otherAccount() { return accountNamed("nobody"); }

std::optional<OtherAccount> daemonAccount() { return accountNamed("daemon"); }

void shareWithOtherAccount(const QString& folder)
{
    // 带粘滞位的共用文件夹（谁都能建文件，只能删自己的）照旧带着它
    struct stat own {};
    // Setting the mode with chmod avoids the umask, which would trim the bits given to mkdir.
    const QByteArray path = QFile::encodeName(folder);
    ::chmod(path.constData(), 0777 | (::stat(path.constData(), &own) == 0 ? (own.st_mode & S_ISVTX) : 0));
    // 上面几层只加“可以穿过”，只改测试自己的临时文件夹
    const QString tempRoot = QDir::tempPath();
    // Starts at the parent and climbs while the path still begins with the temp root, the root
    // folder itself included.
    for (QDir d(QFileInfo(folder).absolutePath()); d.absolutePath().startsWith(tempRoot); d.cdUp()) {
        const QByteArray native = QFile::encodeName(d.absolutePath());
        struct stat st {};
        // Existing bits are kept and only search permission for others is added, so the account
        // can pass through but not list the folder.
        if (::stat(native.constData(), &st) == 0) ::chmod(native.constData(), (st.st_mode & 07777) | S_IXOTH);
        if (d.isRoot()) break;
    }
}

bool setAcl(const QString& path, const QString& entries, bool clear)
{
    QStringList args;
    if (clear) args << QStringLiteral("-b");
    if (!entries.isEmpty()) args << QStringLiteral("-m") << entries;
    // The exit code is 0 only on success; a program that cannot start or crashes gives a negative
    // value and so false too.
    return QProcess::execute(QStringLiteral("/usr/bin/setfacl"), args << path) == 0;
}

FileAccess accessOf(const QString& path)
{
    // Zeroed first, so a failed stat yields mode 0 and owner 0:0 rather than garbage.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return FileAccess{mode_t(st.st_mode & 07777), st.st_uid, st.st_gid};
}

void setAccess(const QString& path, const FileAccess& access)
{
    const QByteArray native = QFile::encodeName(path);
    // Owner first, then mode, because changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    if (::chown(native.constData(), access.uid, access.gid) != 0 || ::chmod(native.constData(), access.mode) != 0)
        qFatal("cannot set the access of %s", native.constData());
}

std::vector<SharedFileCase> sharedFileCases(const OtherAccount& other)
{
    return {
        {"every account may write it", FileAccess{0666, 0, 0}},
        {"the other account's, for its group too", FileAccess{0660, other.uid, other.gid}},
    };
}

void startAs(Account account, QProcess& p, const QString& program, const QStringList& args, const QString& scratchParent)
{
    if (account == Account::Same) {
        p.start(program, args);
        return;
    }
    const std::optional<OtherAccount> who = account == Account::Daemon ? daemonAccount() : otherAccount();
    shareWithOtherAccount(scratchParent);
    const QString scratch = QDir(scratchParent).filePath(account == Account::Daemon ? QStringLiteral(".daemon-account") : QStringLiteral(".other-account"));
    QDir().mkpath(scratch);
    if (who) ::chown(QFile::encodeName(scratch).constData(), who->uid, who->gid);
    // An empty process environment means the child inherits ours. Inserting into it directly would
    // leave the child with just the variables added below, so it is filled from the system first.
    QProcessEnvironment env = p.processEnvironment().isEmpty() ? QProcessEnvironment::systemEnvironment() : p.processEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch);
    env.insert(QStringLiteral("HOME"), scratch);
    // The inherited runtime folder belongs to the launching account, and Qt complains about one
    // owned by somebody else.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    const OtherAccount a = who.value_or(OtherAccount{65534, 65534});
    // setpriv changes the ids and then executes the program in the same process, so p controls the
    // program itself. Clearing the supplementary groups keeps root's group rights from leaking
    // into the child.
    p.start(QString::fromLatin1(kSetpriv), QStringList{QStringLiteral("--reuid=%1").arg(a.uid), QStringLiteral("--regid=%1").arg(a.gid),
                                                       QStringLiteral("--clear-groups"), program} + args);
}

} // namespace testsupport
