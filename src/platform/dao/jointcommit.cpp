/*
 * Commits several SQLite databases as one unit by means of a super-journal. Each file is held
 * through holdvfs and committed, so its data is written while its journal and lock remain; then
 * the super-journal is created and a pointer to it is appended to each withheld journal. Deleting
 * the super-journal is the one step that makes everything count: an error up to there leads to
 * undo(), and after it the journals are removed and the locks released.
 */
#include "platform/dao/jointcommit.h"
#include "platform/dao/connection.h"
#include "platform/dao/holdvfs.h"
#include <functional>

namespace dao {

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr quint32 kPendingByte = 0x40000000;

// undo() reads the progress from here: held means the layer postpones deletion and unlocking,
// committed that COMMIT returned, and pointerAt >= 0 that writing the pointer was at least begun.
struct Member {
    Connection* c;
    QByteArray journal;
    quint32 pageSize;
    bool held = false;
    bool committed = false;
    sqlite3_int64 pointerAt = -1;         // 指针从日志的这个位置写起（写之前的长度）
};

void put32(QByteArray& out, quint32 v)
{
    // Most significant byte first, as SQLite stores numbers in journals: 4096 becomes 00 00 10 00.
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

// 回滚日志末尾指向超级日志的指针：锁字节页的页号、名字、名字长度、名字各字节之和、日志魔数
QByteArray superPointer(const QByteArray& super, quint32 pageSize)
{
    quint32 sum = 0;
    for (char ch : super) sum += quint32(ch);       // 与 SQLite 一样按 char 相加
    QByteArray out;
    // With 4096-byte pages this is 0x40000000 / 4096 + 1 = 262145. SQLite never stores data in
    // that page, so the number cannot be mistaken for the start of a page record.
    put32(out, kPendingByte / pageSize + 1);
    out += super;
    put32(out, quint32(super.size()));
    put32(out, sum);
    out.append(reinterpret_cast<const char*>(kJournalMagic), sizeof kJournalMagic);
    return out;
}

quint32 pageSizeOf(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    // Used if the query fails.
    quint32 size = 4096;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        size = quint32(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    return size;
}

sqlite3_vfs* vfsOf(sqlite3* db)
{
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs);
    return vfs;
}

// 经连接的 VFS 打开文件做 work：与 SQLite 自己写日志走同一条路
int withFile(sqlite3_vfs* vfs, const QByteArray& path, int flags, const std::function<int(sqlite3_file*)>& work)
{
    // Zeroed, so pMethods is null if xOpen fails before setting it.
    std::unique_ptr<char[]> mem(new char[size_t(vfs->szOsFile)]());
    auto* f = reinterpret_cast<sqlite3_file*>(mem.get());
    int rc = vfs->xOpen(vfs, path.constData(), f, flags, nullptr);
    if (rc == SQLITE_OK) rc = work(f);
    // A file with pMethods set must be closed even if xOpen failed.
    if (f->pMethods) f->pMethods->xClose(f);
    return rc;
}

void check(int rc, const QByteArray& path)
{
    if (rc != SQLITE_OK) throw errorFor(rc, rc, QString(), QString::fromUtf8(path), QString());
}

void createSuper(sqlite3_vfs* vfs, const QByteArray& super, const QByteArray& content)
{
    // EXCLUSIVE makes an existing name an error instead of overwriting it. The sync comes before
    // any journal points here, so a pointer cannot reach disk ahead of the list.
    check(withFile(vfs, super,
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_SUPER_JOURNAL,
                   [&](sqlite3_file* f) {
                       int rc = f->pMethods->xWrite(f, content.constData(), int(content.size()), 0);
                       return rc == SQLITE_OK ? f->pMethods->xSync(f, SQLITE_SYNC_NORMAL) : rc;
                   }),
          super);
}

void appendPointer(sqlite3_vfs* vfs, Member& m, const QByteArray& pointer)
{
    check(withFile(vfs, m.journal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL,
                   [&](sqlite3_file* f) {
                       sqlite3_int64 size = 0;
                       int rc = f->pMethods->xFileSize(f, &size);
                       if (rc != SQLITE_OK) return rc;
                       // Noted before the write, so that a half-written pointer is cut off as
                       // well.
                       m.pointerAt = size;
                       rc = f->pMethods->xWrite(f, pointer.constData(), int(pointer.size()), size);
                       return rc == SQLITE_OK ? f->pMethods->xSync(f, SQLITE_SYNC_NORMAL) : rc;
                   }),
          m.journal);
}

bool removePointer(sqlite3_vfs* vfs, const Member& m)
{
    return withFile(vfs, m.journal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL, [&](sqlite3_file* f) {
               // At its old length the journal again stands alone, and rolling it back no longer
               // depends on the super-journal.
               const int rc = f->pMethods->xTruncate(f, m.pointerAt);
               return rc == SQLITE_OK ? f->pMethods->xSync(f, SQLITE_SYNC_NORMAL) : rc;
           }) == SQLITE_OK;
}

QByteArray superName(sqlite3* db)
{
    quint32 r = 0;
    sqlite3_randomness(sizeof r, &r);
    // Random value 0xbeef gives the database path followed by "-mj0000beef".
    return QByteArray(sqlite3_db_filename(db, "main")) + "-mj" + QByteArray::number(r, 16).rightJustified(8, '0');
}

// 已提交的文件回到独占方式；做不到时留在普通方式（已提交，不影响结果）
void retakeExclusive(Connection& c)
{
    try {
        c.lockExclusively();
    } catch (const DaoError&) {
        c.lockedExclusive = false;
    }
}

// 提交点之前出错：指针去掉（去不掉时 S 留着，日志照样按它回滚），已提交的按日志回滚，其余的只能回滚
void undo(std::vector<Member>& members, sqlite3_vfs* vfs, const QByteArray& super, const DaoError& e)
{
    // SQLite takes a journal whose super-journal is gone for a finished commit and does not roll
    // it back. Pointers are therefore removed first, and one that stays forbids deleting the
    // super-journal at the end.
    bool pointersLeft = false;
    for (const Member& m : members)
        if (m.pointerAt >= 0 && !removePointer(vfs, m)) pointersLeft = true;
    for (Member& m : members) {
        Connection& c = *m.c;
        if (m.held) {
            // 提交了的：日志留下，放锁后立即读一次，由 SQLite 按热日志回滚；没提交的：回滚删日志照做
            holdvfs::finishJournal(c.db, !m.committed);
            if (m.committed) {
                holdvfs::release(c.db);
                sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
                if (c.lockedExclusive) retakeExclusive(c);
            } else {
                // Set back before the lock is released and while the transaction is still open, so
                // that its later rollback does not give the lock away.
                if (c.lockedExclusive) sqlite3_exec(c.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
                holdvfs::release(c.db);
            }
        }
        // An error already recorded is not replaced.
        if (!m.committed && !c.lost) c.lost = e;
    }
    if (!pointersLeft) vfs->xDelete(vfs, super.constData(), 0);     // 还没建时什么也不做
}

} // namespace

void commitTogether(const std::vector<std::shared_ptr<Connection>>& files)
{
    std::vector<Member> members;
    for (const auto& c : files) {
        const char* journal = sqlite3_filename_journal(sqlite3_db_filename(c->db, "main"));
        members.push_back(Member{c.get(), QByteArray(journal), pageSizeOf(c->db)});
    }
    // files must not be empty: the first one supplies the VFS and the name of the super-journal.
    sqlite3_vfs* vfs = vfsOf(files.front()->db);
    const QByteArray super = superName(files.front()->db);
    try {
        // All files are held before the first COMMIT, so a connection outside the layer stops the
        // operation while nothing is committed.
        for (Member& m : members) {
            if (!holdvfs::hold(m.c->db))
                throw DaoError(err::NotSupported, QStringLiteral("不能把几个文件一起提交。（%1）").arg(m.c->path));
            m.held = true;
            // 独占方式下 SQLite 提交时清空日志而不删它；一起提交时按普通方式删，好扣下来
            if (m.c->lockedExclusive) m.c->exec("PRAGMA locking_mode=NORMAL");
        }
        for (Member& m : members) {
            withRetry([&] { m.c->exec("COMMIT"); });
            m.committed = true;
            m.c->joined = 0;
        }
        // 各文件都写好了才建 S：被杀时留下没人指向的 S 的机会最小
        QByteArray list;
        // Each name ends in a zero byte, the form in which SQLite reads the list to look for
        // journals that still need the super-journal.
        for (const Member& m : members) list += m.journal + '\0';
        createSuper(vfs, super, list);
        // A file that wrote nothing has no withheld journal and gets no pointer, though its name
        // is in the list.
        for (Member& m : members)
            if (holdvfs::journalKept(m.c->db)) appendPointer(vfs, m, superPointer(super, m.pageSize));
        // The 1 asks for the folder to be synced, so the deletion is on disk before the first
        // journal is removed.
        check(vfs->xDelete(vfs, super.constData(), 1), super);       // 提交点
    } catch (const DaoError& e) {
        undo(members, vfs, super, e);
        throw;
    }
    for (Member& m : members) {
        // The lock goes last, so other processes cannot read the file while its journal is still
        // there.
        holdvfs::finishJournal(m.c->db, true);
        if (m.c->lockedExclusive) retakeExclusive(*m.c);    // 锁一直在手，只回到独占方式
        holdvfs::release(m.c->db);
    }
}

} // namespace dao
