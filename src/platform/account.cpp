#include "platform/account.h"
#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

QString accountName(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

bool hasAccount(uid_t uid) { return ::getpwuid(uid) != nullptr; }

QString thisAccount() { return accountName(::geteuid()); }

namespace {

// 账号 uid 在组 gid 里（主组或附加组）
bool inGroup(uid_t uid, gid_t gid)
{
    struct passwd pw {}, *found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
    if (pw.pw_gid == gid) return true;
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) return false;
    }
    groups.resize(size_t(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

} // namespace

bool othersMayWrite(const struct stat& file, uid_t who)
{
    return (file.st_mode & S_IWOTH) || ((file.st_mode & S_IWGRP) && inGroup(who, file.st_gid));
}

bool accountMayWrite(uid_t who, const struct stat& file)
{
    return who == 0 || who == file.st_uid || othersMayWrite(file, who);
}

} // namespace platform
