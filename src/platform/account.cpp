#include "platform/account.h"
#include <pwd.h>
#include <unistd.h>

namespace platform {

QString accountName(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString thisAccount() { return accountName(::geteuid()); }

} // namespace platform
