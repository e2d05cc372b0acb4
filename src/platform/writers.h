#pragma once
// 谁能写一个文件：它的账号（属主总能改自己的文件的权限）、root、权限让写的组里的账号、权限让“其他人”写时每个账号，
// 以及它的 ACL 点名的账号与组（在掩码之内）。ACL 经系统的 libacl 读。
// 别的账号留下的回滚日志、整理留下的文件只在能写它的账号都本来就能写本店的数据库时才用（writersBeyond 为空）：
// 按它回滚、放回都不让哪个账号多得什么。本程序为数据库建的文件写好时取得数据库的写的人，不多不少（takeDatabaseRights）。
#include <QString>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace platform {

struct Writer;

class WriteRights {
public:
    // 打开着的文件 fd、名字 path（跟链接）的；读不出属主与权限时没有值
    static std::optional<WriteRights> of(int fd);
    static std::optional<WriteRights> of(const QString& path);

    const struct stat& st() const { return st_; }
    bool extended() const { return extended_; }     // 有权限位以外的 ACL
    bool lets(uid_t who) const;                     // 账号 who 能写它
    bool letsEveryone() const;                      // 每个账号都能写它
    bool letsAGroup() const;                        // 它的组或 ACL 点名的组能写它（组里有谁，看的时候才知道）
    bool keepsAcl() const { return bool(acl_); }    // 它的文件系统记 ACL（setfacl 用得上）

    // 只有账号 who（与 root）能写的文件：和它比，看别的账号能不能写一个文件
    static WriteRights onlyFor(uid_t who);

private:
    friend std::vector<Writer> writersBeyond(const WriteRights& file, const WriteRights& db);
    friend bool sameRights(const WriteRights& a, const WriteRights& b);
    struct Named {
        unsigned id;
        bool writes;    // 在掩码之内
    };
    static WriteRights read(const struct stat& st, void* acl);     // acl 由它释放

    struct stat st_ {};
    std::shared_ptr<void> acl_;     // 读出的访问 ACL（没有 ACL 时是照权限位的最小的那个）；文件系统不记 ACL 时为空
    bool extended_ = false;
    bool groupWrites_ = false;      // 文件的组（在掩码之内）
    bool otherWrites_ = false;
    std::vector<Named> users_, groups_;
};

// 能写一个文件的账号里写不了参照的数据库的一种：它的属主、它的组、ACL 点名的一个账号或组、谁都能写（“其他人”）
struct Writer {
    enum class Via { Owner, Group, AclUser, AclGroup, Everyone } via;
    std::vector<uid_t> accounts;    // 写不了数据库的账号（组时是组里的；谁都能写时不一个个说）
    gid_t group = 0;                // Group、AclGroup 时
    // 一句：“它的 ACL 让账号 X 写它，账号 X 不能写本店的数据库”
    QString said() const;
};

// 能写 file 而不能写 db 的每一种（属主、组、点名的每个账号与组、谁都能写）；能写 file 的账号都能写 db 时为空
std::vector<Writer> writersBeyond(const WriteRights& file, const WriteRights& db);
// 一次说出每一种：“账号 A 的文件（权限 P）：……；……（数据库是账号 R 的，权限 Q）”
QString beyondText(const std::vector<Writer>& writers, const WriteRights& file, const WriteRights& db);
// 除了账号 who 与 root，还有别的账号能写 file
bool othersWrite(const WriteRights& file, uid_t who);

// 两个文件的账号、组、权限位与 ACL 都相同：谁能读、谁能写它们都一样
bool sameRights(const WriteRights& a, const WriteRights& b);

// 本程序为数据库 db 建的文件 fd（这个账号的：建的时候只有它能读写）取得数据库的写的人，不多不少：数据库的属主与组
// （root 时；别的账号在数据库的组里时给组），数据库的权限位与 ACL——照数据库的建，不留文件夹的缺省 ACL 给它的条目。
// 属主或组给不了时，ACL 点名数据库的属主与组，照它们在数据库上的权限；文件自己的组只得到数据库给这个组的。
// 文件系统不记 ACL 时只有权限位（数据库的属主与组就写不了它：writerLostHere）；不记权限（每个文件都显示同一个属主）
// 时什么也不用设。设不上、db 不在时为假
bool takeDatabaseRights(int fd, const QString& db);

// 这个账号在数据库 db 的文件夹里建、取得 db 的写的人的文件，数据库的写的人里写不了它的一个（这个账号不是 root，
// 那里的文件系统记属主却不记 ACL 时，数据库的属主或组里的账号）；都写得了时为空。在那里建一个文件试出来
std::optional<Writer> writerLostHere(const QString& db);

// 权限的说法：八进制的权限位，有 ACL 时说出来
QString modeText(const WriteRights& file);

} // namespace platform
