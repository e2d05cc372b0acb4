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
        if (!platform::sameFile(kept, n.main)) continue;
        if (platform::sameFile(dao::journalOf(kept), mainJournal)) ::unlink(native(mainJournal).constData());
        ::unlink(native(n.main).constData());
    }
    for (const QString& name : {n.setAside, n.incoming, n.compacted}) {
        const QString journal = dao::journalOf(name);
        const bool renameCut = platform::sameFile(name, n.main);
        if (renameCut) ::unlink(native(name).constData());
        if (platform::sameFile(journal, mainJournal)) ::unlink(native(journal).constData());
        else if (renameCut && platform::taken(journal) && !platform::taken(mainJournal)) platform::renameNoReplace(journal, mainJournal);
    }
}

// 能写留下的文件 seen 的账号都本来就能写本店的数据库 main 时为空，否则说出其中写不了的一个：放回它、用它换上都不让
// 哪个账号多得什么。没有主库时放在一边的文件带着数据库的账号与权限：它是 root 的、或让这个账号也能写时，数据库就是
// 这个账号也能写的（给出空）
std::optional<platform::Writer> leftBeyondWriters(const platform::WriteRights& seen, const platform::WriteRights* main)
{
    if (main) return platform::writerBeyond(seen, *main);
    if (seen.st().st_uid == 0 || seen.lets(::geteuid())) return std::nullopt;
    return platform::Writer{platform::Writer::Via::Owner, seen.st().st_uid};
}

QString modeText(const struct stat& st) { return QString::number(st.st_mode & 0777, 8); }

// 打开着看过的一个留下的文件：refused 不为空时不用它，说它是什么，remedy 说怎么办
struct Leftover {
    QString path;
    platform::Fd held;
    struct stat seen {};
    QString refused, remedy;
    bool present = false;

    // 名字上还是看过的那个文件
    bool stillThere() const
    {
        struct stat now {};
        return ::lstat(native(path).constData(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
    }
    // 开头是 SQLite 的库头
    bool sqliteFile() const
    {
        char head[16] = {};
        return ::pread(held.get(), head, sizeof head, 0) == ssize_t(sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0;
    }
};

Leftover look(const QString& path, const platform::WriteRights* main)
{
    Leftover l;
    l.path = path;
    l.present = platform::taken(path);
    if (!l.present) return l;
    l.held = platform::Fd(::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    int e = l.held.get() < 0 || ::fstat(l.held.get(), &l.seen) != 0 ? errno : 0;
    l.refused = platform::notOwnFileKind(e, e ? nullptr : &l.seen);
    const auto rights = e == 0 ? platform::WriteRights::of(l.held.get()) : std::nullopt;
    if (!l.refused.isEmpty()) {
        l.remedy = platform::notOwnFileRemedy(l.refused);
    } else if (e != 0) {
        l.refused = QStringLiteral("打不开的文件（%1）").arg(platform::errorText(e));
    } else if (const auto writer = rights ? leftBeyondWriters(*rights, main) : std::nullopt) {
        const QString owner = platform::accountName(l.seen.st_uid);
        if (main) {
            l.refused = writer->said(*rights, *main);
            l.remedy = QStringLiteral("本店的数据在 korvi_back.mdb 里，不在它里面：移走或删除它，本店的数据一点也不会少。");
        } else {
            l.refused = QStringLiteral("账号 %1 的文件，只有账号 %1 能写它（权限 %2）").arg(owner, modeText(l.seen));
            l.remedy = QStringLiteral("它要是本店放在一边的数据库，请在账号 %1 下启动本系统：那是那个账号自己的文件，会放回原处。").arg(owner);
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
        if (e.isLock()) throw;
        return false;
    }
}

// 不用的 korvi_back.rrr：说它是什么、没有用也没有动它、怎么办
QString notUsedNote(const Leftover& l, bool mainThere)
{
    return QStringLiteral("数据文件夹里的 '%1' 是%2，不是本系统放在一边的数据库，本系统没有用它，也没有改动它。%3%4")
        .arg(shown(l.path), l.refused, l.remedy,
             mainThere ? QStringLiteral("（整理数据要用这个名字放原来的数据库。）") : QString());
}

// 没有主库：放在一边的原库放回，或中断的恢复做完。给出要说的话
QString putBackMain(const WorkFiles& n)
{
    Leftover aside = look(n.setAside, nullptr);
    if (aside.present && !aside.refused.isEmpty()) return notUsedNote(aside, false);
    const bool restoring = platform::taken(n.incoming);
    if (aside.present && shopDatabase(n.setAside)) {
        if (!aside.stillThere()) return {};
        move_with_journal(n.setAside, n.main);
        if (!restoring) return {};
        return QStringLiteral("上次用备份换上数据库时中断了，备份没有换上：原来的数据库已放回 '%1'，什么也没有丢。"
                              "要用备份，请再恢复一次。")
            .arg(shown(n.main));
    }
    // 原库坏了（或已改名留着）：检查通过的恢复副本或整理的新库换上，坏了的原库改名留着
    for (const QString& fresh : {n.incoming, n.compacted}) {
        const Leftover l = look(fresh, nullptr);
        if (!l.present || !l.refused.isEmpty() || !shopDatabase(fresh) || !l.stillThere()) continue;
        const QString kept = aside.present ? keep_damaged_aside(n.setAside, n.main) : QString();
        move_with_journal(fresh, n.main);
        if (fresh != n.incoming) return {};
        return QStringLiteral("上次用备份换上数据库时中断了：检查过的备份副本已换上 '%1'。").arg(shown(n.main))
               + (kept.isEmpty() ? QString() : QStringLiteral("原来的数据库（已损坏）改名留在 '%1'。").arg(shown(kept)));
    }
    if (!aside.present) return {};
    // 只有坏了的原库：放回原名，启动照常查出损坏、修复（坏库改名留着）、提供备份
    if (aside.sqliteFile()) {
        if (aside.stillThere()) move_with_journal(n.setAside, n.main);
        return {};
    }
    aside.refused = QStringLiteral("账号 %1 的一个不是数据库的文件（开头没有数据库的文件头）").arg(platform::accountName(aside.seen.st_uid));
    aside.remedy = QStringLiteral("移走或删除它，本店的数据一点也不会少。");
    return notUsedNote(aside, false);
}

// 有主库：独自用着它时收拾旁边留下的文件
QString clearBesideMain(const WorkFiles& n)
{
    const auto main = platform::WriteRights::of(n.main);
    if (!main) return {};
    const Leftover aside = look(n.setAside, &*main);
    const QString note = aside.present && !aside.refused.isEmpty() ? notUsedNote(aside, true) : QString();
    const bool useAside = aside.present && aside.refused.isEmpty();
    if (!useAside && !platform::taken(n.compacted) && !platform::taken(n.incoming)) return note;
    const auto removeCopies = [&] {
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
                if (e.number() != dao::err::Damaged) throw;
                mainDamaged = true;
            }
            if (!mainDamaged && aside.stillThere()) dao::removeWithJournalOrThrow(n.setAside);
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
    QString note = platform::taken(n.main) ? QString() : putBackMain(n);
    if (platform::taken(n.main)) note += clearBesideMain(n);
    return note;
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
    engine.setBusyTimeout(timeout);
    return note;
}
