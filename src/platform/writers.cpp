/*
 * Works out which accounts can write a file from its owner, mode bits and access ACL, compares
 * that with who can write the database, and gives new files the database's rights. A WriteRights
 * snapshot is read once from a descriptor or path; lets() answers for one account, and
 * writersBeyond() tests the writers of one snapshot against another. takeDatabaseRights() first
 * changes owner and group as far as it can, then sets an ACL that fits the result.
 * writerLostHere() tries this on a probe file and compares the outcome with the database.
 */
#include "platform/writers.h"
#include "platform/account.h"
#include "platform/newfile.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

namespace platform {

namespace {

// Lets a unique_ptr release an ACL through acl_free, which libacl requires for the memory it hands
// out.
struct AclFree {
    void operator()(void* p) const { ::acl_free(p); }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

// acl_get_perm returns 1 only when the bit is set, so a failed query counts as no write right.
bool entryWrites(acl_entry_t e)
{
    acl_permset_t perms = nullptr;
    return ::acl_get_permset(e, &perms) == 0 && ::acl_get_perm(perms, ACL_WRITE) == 1;
}

template <typename F>
void forEachEntry(acl_t acl, F f)
{
    acl_entry_t e = nullptr;
    // acl_get_entry returns 1 for an entry, 0 at the end and -1 on error, so an error ends the
    // walk just as the end does.
    for (int at = ACL_FIRST_ENTRY; ::acl_get_entry(acl, at, &e) == 1; at = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(e, &tag) == 0) f(e, tag);
    }
}

// 点名的条目的账号或组号
unsigned qualifierOf(acl_entry_t e)
{
    // The qualifier is an allocated copy that has to be freed here; if it can't be read, the id
    // becomes unsigned(-1).
    void* q = ::acl_get_qualifier(e);
    const unsigned id = q ? *static_cast<unsigned*>(q) : unsigned(-1);
    if (q) ::acl_free(q);
    return id;
}

// 账号 uid 所在的组（主组与附加组）；系统里没有这个账号时为空
std::vector<gid_t> groupsOf(uid_t uid)
{
    struct passwd pw {}, *found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return {};
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    // getgrouplist returns -1 when the array is too small and stores the needed count, so the 64
    // slots are grown once; if the second call fails too, only the primary group is returned.
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) return {pw.pw_gid};
    }
    groups.resize(size_t(count));
    return groups;
}

// setpwent and getpwent_r share one read position for the whole process, so two listings running
// at once would take accounts away from each other.
std::mutex accountsListed;

// 系统里的每个账号
std::vector<uid_t> everyAccount()
{
    const std::lock_guard lock(accountsListed);
    std::vector<uid_t> all;
    struct passwd pw {}, *found = nullptr;
    std::vector<char> buf(16384);
    ::setpwent();
    while (::getpwent_r(&pw, buf.data(), buf.size(), &found) == 0 && found) all.push_back(pw.pw_uid);
    ::endpwent();
    return all;
}

// 组 gid 里的账号：以它为主组的（passwd）与附加的（group）
std::vector<uid_t> membersOf(gid_t gid)
{
    std::vector<uid_t> members;
    // Asks for the groups of each listed account, so the cost grows with the number of accounts in
    // the system.
    for (const uid_t uid : everyAccount()) {
        const std::vector<gid_t> groups = groupsOf(uid);
        if (std::find(groups.begin(), groups.end(), gid) != groups.end()) members.push_back(uid);
    }
    return members;
}

} // namespace

WriteRights WriteRights::read(const struct stat& st, void* acl)
{
    WriteRights r;
    r.st_ = st;
    // Copies of the snapshot share one ACL, and the last copy frees it.
    if (acl) r.acl_ = std::shared_ptr<void>(acl, [](void* p) { ::acl_free(p); });
    // When an ACL has a mask, the group bits of the mode show the mask and not the file group's
    // own entry, so these two values are only a start and are replaced from the entries below.
    r.groupWrites_ = st.st_mode & S_IWGRP;
    r.otherWrites_ = st.st_mode & S_IWOTH;
    if (!acl) return r;
    // The mask is collected along with the entries and applied after the walk, so its place among
    // them doesn't matter. A named user with rw- under a mask of r-- ends with writes false.
    bool maskWrites = true;
    forEachEntry(static_cast<acl_t>(acl), [&](acl_entry_t e, acl_tag_t tag) {
        switch (tag) {
        case ACL_USER: r.users_.push_back({qualifierOf(e), entryWrites(e)}); break;
        case ACL_GROUP: r.groups_.push_back({qualifierOf(e), entryWrites(e)}); break;
        case ACL_GROUP_OBJ: r.groupWrites_ = entryWrites(e); break;
        case ACL_OTHER: r.otherWrites_ = entryWrites(e); break;
        case ACL_MASK: maskWrites = entryWrites(e); break;
        // The owner's entry lands here and is ignored, because lets() answers true for the owner
        // whatever its bits say.
        default: break;
        }
    });
    // 掩码限着点名的条目与文件的组，不限属主与其他人
    r.extended_ = !r.users_.empty() || !r.groups_.empty();
    r.groupWrites_ = r.groupWrites_ && maskWrites;
    for (auto* named : {&r.users_, &r.groups_})
        for (Named& n : *named) n.writes = n.writes && maskWrites;
    return r;
}

std::optional<WriteRights> WriteRights::of(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    // A null ACL, as on a file system without ACLs, is accepted by read() and leaves the mode bits
    // to decide.
    return read(st, ::acl_get_fd(fd));
}

std::optional<WriteRights> WriteRights::of(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return std::nullopt;
    return read(st, ::acl_get_file(native.constData(), ACL_TYPE_ACCESS));
}

// The first rule that applies decides: root or owner, then an entry naming the account, then its
// groups, then others. A named entry without write therefore refuses an account even if one of its
// groups may write.
bool WriteRights::lets(uid_t who) const
{
    if (who == 0 || who == st_.st_uid) return true;
    for (const Named& u : users_)
        if (u.id == who) return u.writes;
    // 账号所在的组有条目时只看这些条目（都不让写就不能写），没有时才看“其他人”
    const std::vector<gid_t> in = groupsOf(who);
    const auto member = [&](unsigned gid) { return std::find(in.begin(), in.end(), gid_t(gid)) != in.end(); };
    // Records that some group applied even though it gave no write. With mode 0606 a member of the
    // file's group is refused, while an account outside it gets in through the others' bits.
    bool matched = false;
    if (member(st_.st_gid)) {
        if (groupWrites_) return true;
        matched = true;
    }
    for (const Named& g : groups_) {
        if (!member(g.id)) continue;
        if (g.writes) return true;
        matched = true;
    }
    return !matched && otherWrites_;
}

bool WriteRights::letsAGroup() const
{
    return groupWrites_ || std::any_of(groups_.begin(), groups_.end(), [](const Named& g) { return g.writes; });
}

// One named account or group without write, or a file group without it, is enough to make this
// false even when others may write.
bool WriteRights::letsEveryone() const
{
    const auto allWrite = [](const std::vector<Named>& named) {
        return std::all_of(named.begin(), named.end(), [](const Named& n) { return n.writes; });
    };
    return otherWrites_ && groupWrites_ && allWrite(users_) && allWrite(groups_);
}

std::vector<Writer> writersBeyond(const WriteRights& file, const WriteRights& db)
{
    using Via = Writer::Via;
    using Named = WriteRights::Named;
    // Nobody can lie beyond a database that everyone writes, and leaving here saves listing
    // accounts and groups.
    if (db.letsEveryone()) return {};
    std::vector<Writer> beyond;
    const uid_t owner = file.st_.st_uid;
    if (!db.lets(owner)) beyond.push_back({Via::Owner, {owner}});
    // The owner was handled above, so an entry that also names it isn't reported a second time.
    for (const Named& u : file.users_)
        if (u.writes && uid_t(u.id) != owner && !db.lets(uid_t(u.id))) beyond.push_back({Via::AclUser, {uid_t(u.id)}});
    // 能写 file 的组里的账号：db 也让这个组写时只有 db 点名不让写的账号可能写不了 db，否则一个个看
    const auto dbGrants = [&](gid_t gid) {
        if (db.st_.st_gid == gid && db.groupWrites_) return true;
        return std::any_of(db.groups_.begin(), db.groups_.end(), [&](const Named& g) { return g.id == gid && g.writes; });
    };
    const auto membersBeyond = [&](gid_t gid) {
        std::vector<uid_t> out;
        if (!dbGrants(gid)) {
            for (const uid_t member : membersOf(gid))
                if (!db.lets(member)) out.push_back(member);
            return out;
        }
        // A named user entry goes before group entries in lets(), so a member of a group that db
        // lets write can still be refused by its own entry.
        for (const Named& u : db.users_) {
            const std::vector<gid_t> in = groupsOf(uid_t(u.id));
            if (!u.writes && std::find(in.begin(), in.end(), gid) != in.end() && !db.lets(uid_t(u.id))) out.push_back(uid_t(u.id));
        }
        return out;
    };
    if (file.groupWrites_)
        if (auto members = membersBeyond(file.st_.st_gid); !members.empty())
            beyond.push_back({Via::Group, std::move(members), file.st_.st_gid});
    for (const Named& g : file.groups_)
        if (g.writes)
            if (auto members = membersBeyond(gid_t(g.id)); !members.empty())
                beyond.push_back({Via::AclGroup, std::move(members), gid_t(g.id)});
    if (!file.otherWrites_) return beyond;
    // 谁都能写 file：系统里有账号写不了 db；没有名字的号码只有 db 让“其他人”写时才能写它
    const std::vector<uid_t> all = everyAccount();
    // Writer gets an empty account list here, because said() words this case without names.
    if (!db.otherWrites_ || std::any_of(all.begin(), all.end(), [&](uid_t a) { return !db.lets(a); }))
        beyond.push_back({Via::Everyone, {}});
    return beyond;
}

QString beyondText(const std::vector<Writer>& writers, const WriteRights& file, const WriteRights& db)
{
    QStringList each;
    for (const Writer& w : writers) each << w.said();
    return QStringLiteral("账号 %1 的文件（权限 %2）：%3（数据库是账号 %4 的，权限 %5）")
        .arg(accountName(file.st().st_uid), modeText(file), each.join(QStringLiteral("；")), accountName(db.st().st_uid), modeText(db));
}

// The stat is made up, not read from disk: with mode 0600 and no ACL, group and others get no
// write, so lets() is true just for who and root.
WriteRights WriteRights::onlyFor(uid_t who)
{
    struct stat st {};
    st.st_uid = who;
    st.st_gid = gid_t(-1);
    st.st_mode = S_IFREG | 0600;
    return read(st, nullptr);
}

bool othersWrite(const WriteRights& file, uid_t who) { return !writersBeyond(file, WriteRights::onlyFor(who)).empty(); }

bool sameRights(const WriteRights& a, const WriteRights& b)
{
    if (a.st_.st_uid != b.st_.st_uid || a.st_.st_gid != b.st_.st_gid || (a.st_.st_mode & 07777) != (b.st_.st_mode & 07777))
        return false;
    // If either file has no ACL to compare, they match only when neither has entries naming
    // accounts or groups.
    if (!a.acl_ || !b.acl_) return !a.extended_ && !b.extended_;
    // acl_cmp returns 0 for equal, 1 for different and -1 on error, so a failed comparison counts
    // as different.
    return ::acl_cmp(static_cast<acl_t>(a.acl_.get()), static_cast<acl_t>(b.acl_.get())) == 0;
}

QString modeText(const WriteRights& file)
{
    // Set-id and sticky bits are left out, so a file with mode 02640 reads as "640".
    const QString bits = QString::number(file.st().st_mode & 0777, 8);
    return file.extended() ? bits + QStringLiteral("，另有 ACL") : bits;
}

QString Writer::said() const
{
    const QString dbText = QStringLiteral("不能写本店的数据库");
    QStringList names;
    for (const uid_t a : accounts) names << accountName(a);
    const QString who = QStringLiteral("账号 %1").arg(names.join(QStringLiteral("、")));
    switch (via) {
    case Via::Owner: return QStringLiteral("%1 %2").arg(who, dbText);
    case Via::Group: return QStringLiteral("它的组 %1 能写它，组里的%2 %3").arg(groupName(group), who, dbText);
    case Via::AclUser: return QStringLiteral("它的 ACL 让%1 写它，%1 %2").arg(who, dbText);
    case Via::AclGroup: return QStringLiteral("它的 ACL 让组 %1 写它，组里的%2 %3").arg(groupName(group), who, dbText);
    case Via::Everyone: return QStringLiteral("谁都能写它，本店的数据库却不是谁都能写");
    }
    return {};
}

namespace {

constexpr unsigned kAllPerms = ACL_READ | ACL_WRITE | ACL_EXECUTE;

// ACL 的一个条目：种类、点名的账号或组、权限（ACL_READ、ACL_WRITE、ACL_EXECUTE 的位）
struct Entry {
    acl_tag_t tag;
    unsigned id = 0;
    unsigned perms = 0;
};

unsigned permsOf(acl_entry_t e)
{
    acl_permset_t set = nullptr;
    unsigned perms = 0;
    if (::acl_get_permset(e, &set) == 0)
        for (const acl_perm_t bit : {ACL_READ, ACL_WRITE, ACL_EXECUTE})
            if (::acl_get_perm(set, bit) == 1) perms |= bit;
    return perms;
}

// ACL 里除掩码以外的条目，点名的与文件的组照掩码限过：各自真有的权限
std::vector<Entry> effectiveEntries(acl_t acl)
{
    std::vector<Entry> entries;
    // An ACL without a mask entry limits nothing, so the start value has every bit set.
    unsigned mask = kAllPerms;
    forEachEntry(acl, [&](acl_entry_t e, acl_tag_t tag) {
        // The mask itself isn't listed, since aclOf() calculates a new one. Entries that name
        // nobody get id 0, which is the id entryOf() looks for by default.
        if (tag == ACL_MASK) mask = permsOf(e);
        else entries.push_back({tag, tag == ACL_USER || tag == ACL_GROUP ? qualifierOf(e) : 0, permsOf(e)});
    });
    for (Entry& e : entries)
        if (e.tag == ACL_USER || e.tag == ACL_GROUP || e.tag == ACL_GROUP_OBJ) e.perms &= mask;
    return entries;
}

// The pointer refers into the vector, so it must not be used after an entry has been added.
Entry* entryOf(std::vector<Entry>& entries, acl_tag_t tag, unsigned id = 0)
{
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.tag == tag && e.id == id; });
    return at == entries.end() ? nullptr : &*at;
}

// 点名 id 的条目加上 perms（已点名时合起来：账号在哪个条目里都有的权限）
void grant(std::vector<Entry>& entries, acl_tag_t tag, unsigned id, unsigned perms)
{
    if (Entry* named = entryOf(entries, tag, id)) named->perms |= perms;
    else entries.push_back({tag, id, perms});
}

// 属主、组是 own 的文件上，数据库（属主、组是 db，ACL 的有效条目 entries）的写的人照旧：属主不同时点名数据库的属主，
// 组不同时点名数据库的组，都照它们在数据库上的权限；文件的组得到数据库点名给这个组的，没点名时得到“其他人”的、
// 不能写（数据库谁都能写时除外）
std::vector<Entry> sameWriters(std::vector<Entry> entries, const struct stat& db, const struct stat& own, bool everyoneWrites)
{
    Entry* userObj = entryOf(entries, ACL_USER_OBJ);
    Entry* groupObj = entryOf(entries, ACL_GROUP_OBJ);
    Entry* other = entryOf(entries, ACL_OTHER);
    if (!userObj || !groupObj || !other) return entries;
    // Copied now because the group entry is overwritten below, and because grant() may make the
    // vector reallocate and leave these pointers dangling.
    const unsigned ownerPerms = userObj->perms, groupPerms = groupObj->perms;
    const Entry* namedGroup = entryOf(entries, ACL_GROUP, own.st_gid);
    // Example: the database is 100:200 with mode 0660 and the new file is 300:400. Group 400 gets
    // the others' rights, here none, and the two grants below then name user 100 and group 200
    // with rw each, so the same accounts keep writing.
    if (own.st_gid != db.st_gid)
        groupObj->perms = namedGroup ? namedGroup->perms : everyoneWrites ? other->perms : other->perms & ~unsigned(ACL_WRITE);
    if (own.st_uid != db.st_uid) grant(entries, ACL_USER, db.st_uid, ownerPerms);
    if (own.st_gid != db.st_gid) grant(entries, ACL_GROUP, db.st_gid, groupPerms);
    return entries;
}

// 条目做成 ACL；有点名的条目时掩码是它们与文件的组的权限合起来（条目都已是有效的权限，掩码不再多放出什么）
Acl aclOf(const std::vector<Entry>& entries)
{
    // The extra slot is for the mask that acl_calc_mask adds.
    acl_t acl = ::acl_init(int(entries.size()) + 1);
    bool named = false;
    for (const Entry& e : entries) {
        acl_entry_t made = nullptr;
        acl_permset_t set = nullptr;
        // acl_create_entry may move the ACL in memory, so it takes the address of the pointer. If
        // one of these steps fails, what was built is freed and an empty Acl is returned, which
        // the caller tests for.
        if (!acl || ::acl_create_entry(&acl, &made) != 0 || ::acl_set_tag_type(made, e.tag) != 0
            || ((e.tag == ACL_USER || e.tag == ACL_GROUP) && ::acl_set_qualifier(made, &e.id) != 0)
            || ::acl_get_permset(made, &set) != 0 || ::acl_clear_perms(set) != 0) {
            if (acl) ::acl_free(acl);
            return Acl();
        }
        for (const acl_perm_t bit : {ACL_READ, ACL_WRITE, ACL_EXECUTE})
            if (e.perms & bit) ::acl_add_perm(set, bit);
        ::acl_set_permset(made, set);
        named = named || e.tag == ACL_USER || e.tag == ACL_GROUP;
    }
    // An ACL that names accounts or groups is valid only with a mask entry.
    if (named && ::acl_calc_mask(&acl) != 0) {
        ::acl_free(acl);
        return Acl();
    }
    return Acl(acl);
}

// 不记 ACL 的文件系统上的权限位：属主、文件的组、其他人的条目
mode_t modeOf(const std::vector<Entry>& entries)
{
    mode_t mode = 0;
    for (const Entry& e : entries) {
        // Owner rw, group r and others nothing become 6, 4 and 0, which gives 6<<6 | 4<<3 = 0640.
        // Named entries have no place in a mode and drop out.
        const mode_t bits = (e.perms & ACL_READ ? 4 : 0) | (e.perms & ACL_WRITE ? 2 : 0) | (e.perms & ACL_EXECUTE ? 1 : 0);
        if (e.tag == ACL_USER_OBJ) mode |= bits << 6;
        if (e.tag == ACL_GROUP_OBJ) mode |= bits << 3;
        if (e.tag == ACL_OTHER) mode |= bits;
    }
    return mode;
}

// Both names are tested because POSIX lets them have the same or different values.
bool noAcls(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// 打开着的文件所在的文件夹
QString folderOf(int fd) { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))).absolutePath(); }

} // namespace

bool takeDatabaseRights(int fd, const QString& db)
{
    const QByteArray native = QFile::encodeName(db);
    struct stat d {}, own {};
    if (::stat(native.constData(), &d) != 0 || ::fstat(fd, &own) != 0) return false;
    // 先属主与组（改属主会去掉 setuid/setgid 位），再权限
    if (own.st_uid != d.st_uid && ::geteuid() == 0 && ::fchown(fd, d.st_uid, d.st_gid) == 0) {
        // own follows what the change really achieved, because the choice below between copying
        // the ACL and building one depends on it.
        own.st_uid = d.st_uid;
        own.st_gid = d.st_gid;
    }
    // An account other than root can still give its own file to a group it belongs to; uid -1
    // leaves the owner as it is.
    if (own.st_gid != d.st_gid && ::fchown(fd, uid_t(-1), d.st_gid) == 0) own.st_gid = d.st_gid;
    Acl dbAcl(::acl_get_file(native.constData(), ACL_TYPE_ACCESS));
    // Without an ACL to read, one is made from the mode bits, so both cases go the same way from
    // here.
    if (!dbAcl) dbAcl.reset(::acl_from_mode(d.st_mode));
    const auto rights = WriteRights::of(db);
    if (!dbAcl || !rights) return false;
    const bool same = own.st_uid == d.st_uid && own.st_gid == d.st_gid;
    // Has to run before dbAcl is moved away below. The entries are needed even when owner and
    // group match, since the fchmod fallback takes its mode from them.
    const std::vector<Entry> entries = same ? effectiveEntries(dbAcl.get())
                                            : sameWriters(effectiveEntries(dbAcl.get()), d, own, rights->letsEveryone());
    // 属主与组相同时就是数据库的 ACL；整个 ACL 设上去，文件夹的缺省 ACL 给的条目不留
    const Acl acl = same ? std::move(dbAcl) : aclOf(entries);
    if (acl && ::acl_set_fd(fd, acl.get()) == 0) return true;
    // Mode bits can't hold the named entries, so the database's own owner or group may be left
    // without access here; writerLostHere() finds that out.
    if (noAcls(errno) && ::fchmod(fd, modeOf(entries)) == 0) return true;
    // 每个文件都显示同一个属主的盘（exFAT、属主固定的共享）上谁也改不了权限：自己的文件改不了只能是这样；显示是别人的
    // 文件时试一试它的文件夹，记权限的盘上改不了的是别人的文件
    return errno == EPERM && (own.st_uid == ::geteuid() || !keepsOwnersAndModes(folderOf(fd), d.st_mode & 0777));
}

std::optional<Writer> writerLostHere(const QString& db)
{
    if (::geteuid() == 0) return std::nullopt;      // root 给得了新文件数据库的属主与组
    const auto rights = WriteRights::of(db);
    const ProbeFile probe(QFileInfo(db).absolutePath());
    // No value also stands for a trial that couldn't be done, so it is no proof that every writer
    // keeps access.
    if (!rights || !probe.ok() || !takeDatabaseRights(probe.fd(), db)) return std::nullopt;
    const auto made = WriteRights::of(probe.fd());
    if (!made) return std::nullopt;
    // The database is passed as the file and the probe as the reference, so this lists the
    // accounts that can write the database but not the new file.
    const std::vector<Writer> lost = writersBeyond(*rights, *made);
    return lost.empty() ? std::nullopt : std::optional<Writer>(lost.front());
}

} // namespace platform
