/*
 * Looks up account and group names in the system's databases and falls back to the number as text,
 * so callers always have something to show.
 */
#include "platform/account.h"
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace platform {

QString accountName(uid_t uid)
{
    // The result points to storage that the next lookup may overwrite, so the name is copied at
    // once.
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

bool hasAccount(uid_t uid) { return ::getpwuid(uid) != nullptr; }

QString thisAccount() { return accountName(::geteuid()); }

} // namespace platform
