/*
 * Sorts out what an interrupted compaction or restore left in a data folder, working from the
 * names in WorkFiles. clear_leftovers first finishes half-done renames, then tries to fill the
 * main name if it is free, and once it is taken clears the files beside it. look opens a leftover
 * without following links and judges its kind and its writers before it may be used or deleted.
 * Results come back as text for the user, empty when there is nothing to say; recover_compaction
 * wraps this for start-up and swallows database errors.
 */
#include "data/dbfile/leftovers.h"
#include "data/dbfile/compact.h"
#include "data/schema.h"
#include "platform/account.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WorkFiles::WorkFiles(const QString& folder)
    : main(platform::joinPath(folder, QStringLiteral("korvi_back.mdb"))),
      setAside(platform::joinPath(folder, QStringLiteral("korvi_back.rrr"))), incoming(main + QStringLiteral(".part")),
      compacted(platform::joinPath(folder, QStringLiteral("korvi_back_c.mdb")))
{
}

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// 文件系统没有不替换的改名时本程序先硬链接、再去掉旧名字，中断时留下的名字与主库是同一个文件：去掉它（主库的改名没做），
// 日志也一样；日志已先改了名（放在一边时日志先走）时跟回主库
void finishTwoNameRenames(const WorkFiles& n)
{
    const QString mainJournal = dao::journalOf(n.main);
    // 主库改成留着坏库的名字（keep_damaged_aside、换上新库时）在两步之间中断：做完，去掉主库的名字（文件在留着的名字上）
    const QDir folder = QFileInfo(n.main).absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral("korvi_back_损坏_*.mdb"), QStringLiteral("korvi_back_修复后_*.mdb")}, QDir::Files)) {
        const QString kept = folder.filePath(name);
        // Unlinking is allowed just where both names reach one file, so the data stays reachable
        // through the kept name.
        if (!platform::sameFile(kept, n.main)) continue;
        // The journal's old name goes before the main one. The test above needs the main name, so
        // if that went first and the run stopped there, the next start would no longer recognise
        // the pair.
        if (platform::sameFile(dao::journalOf(kept), mainJournal)) ::unlink(native(mainJournal).constData());
        ::unlink(native(n.main).constData());
    }
    for (const QString& name : {n.setAside, n.incoming, n.compacted}) {
        const QString journal = dao::journalOf(name);
        // Decided before the unlink below, because afterwards the two names can no longer be
        // compared.
        const bool renameCut = platform::sameFile(name, n.main);
        if (renameCut) ::unlink(native(name).constData());
        // SQLite looks for a rollback journal under the database's own name, so a journal left
        // under the side name would not be rolled back into the main file.
        if (platform::sameFile(journal, mainJournal)) ::unlink(native(journal).constData());
        else if (renameCut && platform::taken(journal) && !platform::taken(mainJournal)) platform::renameNoReplace(journal, mainJournal);
    }
}

// 能写留下的文件 seen 的账号都本来就能写本店的数据库 main 时为空，否则说出写不了的每一种：放回它、用它换上都不让
// 哪个账号多得什么。没有主库时放在一边的文件带着数据库的账号与权限：它是 root 的、或让这个账号也能写时，数据库就是
// 这个账号也能写的（给出空）
std::vector<platform::Writer> leftBeyondWriters(const platform::WriteRights& seen, const platform::WriteRights* main)
{
    if (main) return platform::writersBeyond(seen, *main);
    // With no main database to compare with, a file owned by uid 0 or writable by this effective
    // user passes. Otherwise the file's owner is returned as the writer that stands in the way.
    if (seen.st().st_uid == 0 || seen.lets(::geteuid())) return {};
    return {platform::Writer{platform::Writer::Via::Owner, {seen.st().st_uid}}};
}

// 打开着看过的一个留下的文件：refused 不为空时不用它，说它是什么，verdict 说它算不算放在一边的原库，remedy 说怎么办
struct Leftover {
    QString path;
    // Keeping the file open also keeps its inode from being reused, which stillThere depends on
    // when it compares device and inode.
    platform::Fd held;
    struct stat seen {};
    // Empty when the file could not be opened or its rights not read; seen is then left zeroed, so
    // whose may not be called.
    std::optional<platform::WriteRights> rights;
    QString refused, remedy, verdict = QStringLiteral("不是本系统放在一边的数据库");
    bool present = false;

    // 名字上还是看过的那个文件
    bool stillThere() const
    {
        struct stat now {};
        // lstat looks at the name itself, so a symbolic link put there since counts as a different
        // file even if it leads to the same one.
        return ::lstat(native(path).constData(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
    }
    // 开头是 SQLite 的库头
    bool sqliteFile() const
    {
        char head[16] = {};
        return ::pread(held.get(), head, sizeof head, 0) == ssize_t(sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0;
    }
    // 带着 other（不跟链接打开的普通文件）的账号、组、权限与 ACL：本系统改名放在一边的主库带着它们，
    // 换上的新库（恢复的副本、整理的新库）也取得主库的这些
    bool carriesRightsOf(const QString& other) const
    {
        const platform::Fd fd = platform::openRegular(other);
        const auto theirs = fd.get() >= 0 ? platform::WriteRights::of(fd.get()) : std::nullopt;
        // If other cannot be opened or its rights cannot be read, the answer is false and not an
        // error, so callers may pass a name that does not exist.
        return rights && theirs && platform::sameRights(*rights, *theirs);
    }
    // “账号 root 的文件，权限 644”（有 ACL 时接上“，另有 ACL”）
    QString whose() const
    {
        return QStringLiteral("账号 %1 的文件，权限 %2").arg(platform::accountName(seen.st_uid), platform::modeText(*rights));
    }
};

Leftover look(const QString& path, const platform::WriteRights* main)
{
    Leftover l;
    l.path = path;
    l.present = platform::taken(path);
    if (!l.present) return l;
    // O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOFOLLOW makes a symbolic link fail
    // instead of leading elsewhere.
    l.held = platform::Fd(::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    l.rights = l.held.get() >= 0 ? platform::WriteRights::of(l.held.get()) : std::nullopt;
    const int e = l.rights ? 0 : errno;
    if (l.rights) l.seen = l.rights->st();
    l.refused = platform::notOwnFileKind(e, e ? nullptr : &l.seen);
    // The checks go from coarse to fine: what kind of file it is, whether it could be opened, who
    // can write it. A file that passes them keeps refused empty, which the callers read as usable.
    if (!l.refused.isEmpty()) {
        l.remedy = platform::notOwnFileRemedy(l.refused);
    } else if (e != 0) {
        l.refused = QStringLiteral("打不开的文件（%1）").arg(platform::errorText(e));
        l.verdict = QStringLiteral("看不出它是本系统放在一边的数据库");
    } else if (const auto writers = leftBeyondWriters(*l.rights, main); !writers.empty()) {
        // 数据库的账号或权限在放到一边之后改过时，本系统放在一边的原库也会这样：不说它不是，不说删了它什么也不少
        l.verdict = QStringLiteral("本系统不能把它当作放在一边的数据库");
        if (main) {
            l.refused = platform::beyondText(writers, *l.rights, *main);
            l.remedy = QStringLiteral("本店的数据库仍是 korvi_back.mdb。它也可能是本店整理或恢复时放在一边的原来的数据库"
                                      "（那以后数据库的账号或权限改过）：请系统管理员看过它是什么，再移走它。");
        } else {
            l.refused = QStringLiteral("账号 %1 的文件（权限 %2），这个账号（%3）不能写它")
                            .arg(platform::accountName(l.seen.st_uid), platform::modeText(*l.rights), platform::accountName(::geteuid()));
            l.remedy = QStringLiteral("本店的数据库 korvi_back.mdb 不在这个文件夹里：接下来请指出它在哪里。"
                                      "这个文件要真是本店的数据库，请系统管理员看过之后把它改名为 korvi_back.mdb。");
        }
    }
    return l;
}

// 能用数据库密码打开、完好、有本程序的表；打不开、不是本店的时为假（锁定照样抛出）
bool shopDatabase(const QString& path)
{
    try {
        dao::Database db = dao::DBEngine().openDatabase(path, false, true, dao::Engine::defaultConnect());
        check_database(db);
        schema::checkProgramTables(db, QStringLiteral("main"));
        return true;
    } catch (const dao::DaoError& e) {
        // A lock says nothing about the condition of the file. Answering false would make the
        // callers treat a database in use as a damaged or foreign one.
        if (e.isLock()) throw;
        return false;
    }
}

// 不用的 korvi_back.rrr：说它是什么、没有用也没有动它、怎么办
QString notUsedNote(const Leftover& l, bool mainThere)
{
    return QStringLiteral("数据文件夹里的 '%1' 是%2，%3，本系统没有用它，也没有改动它。%4%5")
        .arg(shown(l.path), l.refused, l.verdict, l.remedy,
             mainThere ? QStringLiteral("（整理数据要用这个名字放原来的数据库。）") : QString());
}

// 没有主库：放在一边的原库放回，或中断的恢复做完。给出要说的话
QString putBackMain(const WorkFiles& n)
{
    // Candidates are tried in order: the original set aside, the restore copy, the compacted file,
    // and last whatever SQLite file lies under the set-aside name.
    Leftover aside = look(n.setAside, nullptr);
    const bool usable = aside.present && aside.refused.isEmpty();
    // 是放在一边的原库：带着换上的新库的账号与权限（新库换上之前取得了主库的）。看不出时不说原来的数据库放回了
    const bool restoreCut = usable && aside.carriesRightsOf(n.incoming);
    // restoreCut is settled first, so a cut restore is reported to the user while a cut compaction
    // is put right silently.
    const bool original = restoreCut || (usable && aside.carriesRightsOf(n.compacted));
    if (original && shopDatabase(n.setAside)) {
        // shopDatabase may have taken a while and the move below works by name, so the name is
        // checked once more to still mean the inspected file.
        if (!aside.stillThere()) return {};
        move_with_journal(n.setAside, n.main);
        if (!restoreCut) return {};
        return QStringLiteral("上次用备份换上数据库时中断了，备份没有换上：原来的数据库已放回 '%1'，什么也没有丢。"
                              "要用备份，请再恢复一次。")
            .arg(shown(n.main));
    }
    // 原库坏了（或已改名留着），或 korvi_back.rrr 上不是原库：检查通过的恢复副本或整理的新库换上，坏了的原库改名留着，
    // 不是原库的原样留着（有了主库之后 clearBesideMain 说它）
    for (const QString& fresh : {n.incoming, n.compacted}) {
        const Leftover l = look(fresh, nullptr);
        if (!l.present || !l.refused.isEmpty() || !shopDatabase(fresh) || !l.stillThere()) continue;
        // Arriving here with original true means shopDatabase refused that file above. It is
        // renamed and kept before fresh takes the main name.
        const QString kept = original ? keep_damaged_aside(n.setAside, n.main) : QString();
        move_with_journal(fresh, n.main);
        if (fresh != n.incoming) return {};
        return QStringLiteral("上次用备份换上数据库时中断了：检查过的备份副本已换上 '%1'。").arg(shown(n.main))
               + (kept.isEmpty() ? QString() : QStringLiteral("原来的数据库（已损坏）改名留在 '%1'。").arg(shown(kept)));
    }
    if (!aside.present) return {};
    if (!usable) return notUsedNote(aside, false);
    if (!aside.sqliteFile()) {
        // 开头坏了的原库也会这样：不说删了它什么也不少
        aside.refused = QStringLiteral("账号 %1 的一个不是数据库的文件（开头没有数据库的文件头）").arg(platform::accountName(aside.seen.st_uid));
        aside.verdict = QStringLiteral("看不出它是本系统放在一边的数据库");
        aside.remedy = QStringLiteral("本店的数据库 korvi_back.mdb 不在这个文件夹里：接下来请指出它在哪里。"
                                      "它也可能是开头坏了的本店的数据库：请系统管理员看过它是什么，再移走它。");
        return notUsedNote(aside, false);
    }
    // 只有放在一边的库：放回原名（坏了的启动照常查出损坏、修复、提供备份）。看不出它是原来的数据库、又不是这个账号的时说放回的是哪个文件
    if (!aside.stillThere()) return {};
    move_with_journal(n.setAside, n.main);
    // Silent when the file was recognised as the original, or when it belongs to this user and no
    // restore copy lies beside it. Otherwise the user is told which file is now in use.
    if (original || (aside.seen.st_uid == ::geteuid() && !platform::taken(n.incoming))) return {};
    return QStringLiteral("数据文件夹里没有数据库 '%1'：本系统把放在一边的 '%2'（%3）改回了 '%1'，用它启动。"
                          "看不出它就是原来的数据库；它要不是本店的数据库，请退出本系统，请系统管理员把本店的数据库放回 '%1'。")
        .arg(shown(n.main), shown(n.setAside), aside.whose());
}

// 别的账号的程序整理、恢复时放在一边的原库：主库是那个账号（不是 root：root 的程序给得了原库的属主）的程序换上的，
// 属主是它，写权限照原库的——能写主库的账号都能写它（能写它的都能写主库，look 已看过）；它开头是库头
bool setAsideByAnother(const Leftover& aside, const platform::WriteRights& main)
{
    const uid_t maker = main.st().st_uid;
    // look has already found nobody who can write the leftover but not the main file; this asks
    // the reverse. Both answers empty means the same accounts can write both. aside.rights must be
    // set, so callers test refused first.
    return maker != 0 && aside.seen.st_uid != maker && aside.sqliteFile() && platform::writersBeyond(main, *aside.rights).empty();
}

// 别的账号的程序放在一边的原库，主库完好，这个账号删不掉它（只许主人删除文件的文件夹里）
QString byAnotherNote(const Leftover& aside, const WorkFiles& n, const platform::WriteRights& main)
{
    const QString owner = platform::accountName(aside.seen.st_uid);
    return QStringLiteral("数据文件夹里的 '%1'（%2）是账号 %3 的程序整理数据或恢复时放在一边的原来的数据库：本店的数据库 '%4' 是那时换上的，"
                          "查过是完好的，用不着它了。这个账号（%5）删不掉它：请在账号 %6 下启动一次本系统，启动时会删掉它；或者请管理员删除它。")
        .arg(shown(n.setAside), aside.whose(), platform::accountName(main.st().st_uid), shown(n.main), platform::thisAccount(), owner);
}

// 有主库：独自用着它时收拾旁边留下的文件。本系统放在一边的原库带着主库的账号与权限（换上的新库取得了它们），别的账号的
// 程序放在一边的带着主库的写权限（setAsideByAnother）：别的 korvi_back.rrr 不是原库，不删、不换上
QString clearBesideMain(const WorkFiles& n)
{
    const auto main = platform::WriteRights::of(n.main);
    // Without the main file's rights there is nothing to compare a leftover with, so nothing is
    // touched.
    if (!main) return {};
    Leftover aside = look(n.setAside, &*main);
    // A usable leftover is one of three things: it carries the main file's rights, it fits a run
    // by another account, or it is a stranger. A stranger gets refused filled in below and is from
    // then on handled like the files look turned down.
    const bool byAnother = aside.present && aside.refused.isEmpty() && !aside.carriesRightsOf(n.main) && setAsideByAnother(aside, *main);
    if (aside.present && aside.refused.isEmpty() && !aside.carriesRightsOf(n.main) && !byAnother) {
        aside.refused = QStringLiteral("%1，与本店的数据库（账号 %2 的，权限 %3）账号或权限不同")
                            .arg(aside.whose(), platform::accountName(main->st().st_uid), platform::modeText(*main));
        aside.verdict = QStringLiteral("不像本系统放在一边的数据库（放在一边的带着数据库的账号与权限）");
        aside.remedy = QStringLiteral("本店的数据库仍是 '%1'。请系统管理员看过它是什么，再移走它。").arg(shown(n.main));
    }
    QString note = aside.present && !aside.refused.isEmpty() ? notUsedNote(aside, true) : QString();
    const bool useAside = aside.present && aside.refused.isEmpty();
    // With nothing to delete or swap, the main database need not be opened at all.
    if (!useAside && !platform::taken(n.compacted) && !platform::taken(n.incoming)) return note;
    const auto removeCopies = [&] {
        // A compacted file that cannot be deleted raises an error, while a failed deletion of the
        // restore copy is passed over.
        if (platform::taken(n.compacted)) dao::removeWithJournalOrThrow(n.compacted);
        dao::removeWithJournal(n.incoming);
    };
    bool mainDamaged = false;
    try {
        // 独自用：别的程序开着本系统（或正在整理、恢复）时什么也不删
        dao::Database held = dao::DBEngine().openAlone(n.main, dao::Engine::defaultConnect());
        if (useAside) {
            try {
                check_database(held);
            } catch (const dao::DaoError& e) {
                // Other errors go on to the outer handler, which sorts them with isDamageError.
                if (e.number() != dao::err::Damaged) throw;
                mainDamaged = true;
            }
            if (!mainDamaged && aside.stillThere()) {
                // Where the folder lets owners alone delete their files, another account's
                // leftover stays. That ends in a note and not in an exception, and start-up goes
                // on.
                if (!byAnother) dao::removeWithJournalOrThrow(n.setAside);
                else if (!dao::removeWithJournal(n.setAside)) note = byAnotherNote(aside, n, *main);
            }
        }
        removeCopies();
    } catch (const dao::DaoError& e) {
        // 打不开的主库（坏了）不会有人在用
        if (!dao::isDamageError(e.number())) throw;
        mainDamaged = true;
        removeCopies();
    }
    // 坏了的主库换成放在一边的完好的原库：坏库改名留着
    if (mainDamaged && useAside && shopDatabase(n.setAside) && aside.stillThere()) {
        const QString kept = keep_damaged_aside(n.main);
        if (!platform::renameNoReplace(n.setAside, n.main)) {
            // The damaged file gets its old name back before the error is raised, so that the
            // folder is not left without a main database.
            platform::renameNoReplace(kept, n.main);
            throw dao::notRenamed(n.setAside, n.main);
        }
    }
    return note;
}

} // namespace

QString clear_leftovers(const QString& folder)
{
    const WorkFiles n(folder);
    finishTwoNameRenames(n);
    const QString putBack = platform::taken(n.main) ? QString() : putBackMain(n);
    // Asked again because putBackMain may just have filled the main name; the files beside it are
    // then dealt with in the same run.
    const QString beside = platform::taken(n.main) ? clearBesideMain(n) : QString();
    return putBack.isEmpty() || beside.isEmpty() ? putBack + beside : putBack + QStringLiteral("\r\r") + beside;
}

QString recover_compaction(const QString& folder)
{
    // 启动时不等锁：别的电脑开着主库就留给下一次
    dao::Engine& engine = dao::DBEngine();
    const int timeout = engine.busyTimeout();
    engine.setBusyTimeout(0);
    QString note;
    try {
        note = clear_leftovers(folder);
    } catch (const dao::DaoError&) {
        // 主库被锁或文件删不掉：留给下一次
    }
    // Reached after a DaoError as well, since the handler falls through; otherwise the engine
    // would keep a zero timeout for later work.
    engine.setBusyTimeout(timeout);
    return note;
}
