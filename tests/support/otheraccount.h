#pragma once
// 另一个用户账号（nobody/nogroup）下的进程：同一个数据文件夹，另一台工作站以别的账号登录的情形。
// 只有测试以 root 运行、有 setpriv 与 nobody 账号时才有（otherAccount() 为空时测试跳过）。
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Daemon：daemon（uid 1），一个普通的账号，本店的库可以是它的（它启动本程序，另一个账号经 ACL 与它共用）
enum class Account { Same, Other, Daemon };

struct OtherAccount {
    uid_t uid;
    gid_t gid;
};

std::optional<OtherAccount> otherAccount();
// daemon 账号（条件同上）
std::optional<OtherAccount> daemonAccount();
inline constexpr const char* kNoOtherAccount = "needs root, /usr/bin/setpriv and the account nobody";

// 文件的权限与属主
struct FileAccess {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    bool operator==(const FileAccess&) const = default;
};
FileAccess accessOf(const QString& path);
void setAccess(const QString& path, const FileAccess& access);
// 共享数据文件夹里主库常见的两种：谁都能写的（别的账号建的），另一个账号的（只有它与它的组能写）
struct SharedFileCase {
    const char* name;
    FileAccess access;
};
std::vector<SharedFileCase> sharedFileCases(const OtherAccount& other);

// 给 path 的 ACL 加上 entries（setfacl -m 的写法，如 "u:nobody:rw"）；clear 时先去掉已有的 ACL（setfacl -b）
bool setAcl(const QString& path, const QString& entries, bool clear = false);

// 让另一个账号走得到 folder（它上面测试自己的临时文件夹可以穿过）并能在里面读写，像共享的数据文件夹（粘滞位留着）
void shareWithOtherAccount(const QString& folder);

// 启动 program；account 为 Other、Daemon 时在那个账号下，它自己的临时文件夹（也当家目录）建在 scratchParent 下面
void startAs(Account account, QProcess& p, const QString& program, const QStringList& args, const QString& scratchParent);

} // namespace testsupport
