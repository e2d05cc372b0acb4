/*
 * Reads, copies and compares the access ACLs of open files as raw attribute bytes, so that no ACL
 * entry has to be parsed.
 */
#include "platform/accessacl.h"
#include "platform/newfile.h"
#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace platform {

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// 文件系统不记 ACL，或文件没有 ACL
bool noAcl(int error) { return error == ENODATA || error == ENOTSUP; }

} // namespace

QByteArray accessAcl(int fd)
{
    for (;;) {
        // A size of 0 asks only for the length needed; the second call fetches the bytes.
        const ssize_t size = ::fgetxattr(fd, kAccessAcl, nullptr, 0);
        if (size <= 0) return {};
        QByteArray acl(int(size), '\0');
        const ssize_t got = ::fgetxattr(fd, kAccessAcl, acl.data(), size_t(acl.size()));
        // The attribute may have shrunk between the two calls, so only the bytes received are
        // kept.
        if (got >= 0) return acl.left(int(got));
        if (errno != ERANGE) return {};     // 读的时候变长了：再读
    }
}

bool takeAccessAclOf(int fd, const QString& like)
{
    const Fd from = openRegular(like);
    if (from.get() < 0) return true;
    const QByteArray acl = accessAcl(from.get());
    // Removing an ACL that is not there counts as success, since the result is the same.
    if (acl.isEmpty()) return ::fremovexattr(fd, kAccessAcl) == 0 || noAcl(errno);
    return ::fsetxattr(fd, kAccessAcl, acl.constData(), size_t(acl.size()), 0) == 0;
}

bool sameOwnerAndRights(int a, int b)
{
    struct stat x {}, y {};
    // The mask 07777 drops the file type and keeps the permission, setuid, setgid and sticky bits.
    return ::fstat(a, &x) == 0 && ::fstat(b, &y) == 0 && x.st_uid == y.st_uid && x.st_gid == y.st_gid
           && (x.st_mode & 07777) == (y.st_mode & 07777) && accessAcl(a) == accessAcl(b);
}

} // namespace platform
