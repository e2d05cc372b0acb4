/*
 * Replaces a database with a freshly built copy of itself: compacted by the engine when that gives
 * a sound file, salvaged row by row when it does not. make_sjzl drives the work. It holds the
 * original open alone, builds f.compacted beside it, has it checked, and only then lets putInPlace
 * exchange the names, so a failed build leaves f.main in place. Compacted files are checked before
 * the swap and opened again after it, while salvaged ones must pass checkSalvaged before it.
 * Errors travel as DaoError up to make_sjzl, which undoes what it can and turns them into a
 * SjzlFault.
 */
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "data/dbfile/backup_gain.h"
#include "data/dbfile/btreecheck.h"
#include "data/dbfile/cutshort.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/pagefile.h"
#include "data/dbfile/repair_finish.h"
#include "data/dbfile/repairid.h"
#include "data/dbfile/salvage.h"
#include "data/dbfile/salvage_list.h"
#include "data/dbfile/salvage_message.h"
#include "data/dbfile/stepbeat.h"
#include "data/dbfile/writerslost.h"
#include "data/schema.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/dao/holdvfs.h"
#include "platform/dao/presence.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 文件操作的运行时错误号

class WaitCursor {
public:
    WaitCursor()
    {
        // The cast gives null when there is no application object or only a QCoreApplication. Then
        // no cursor is pushed and on_ stays false, so restore() does not pop one either.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            on_ = true;
        }
    }
    ~WaitCursor() { restore(); }
    // Can be called more than once: clearing on_ lets make_sjzl restore the cursor before a
    // message box without the destructor popping a second override.
    void restore()
    {
        if (on_) QGuiApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_ = false;
};

// A function-local static is constructed on first use, so step() and set_compact_observer() share
// one object whatever the order of static initialisation.
std::function<void(CompactStep)>& observer()
{
    static std::function<void(CompactStep)> fn;
    return fn;
}

void step(CompactStep s)
{
    if (observer()) observer()(s);
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

void removeOrThrow(const QString& path)
{
    if (!QFile::remove(path)) throw dao::notRemoved(path);
}

// The connection has to be writable as well as exclusive, because checkSalvaged runs REINDEX
// through it.
dao::Database openExclusive(const QString& path)
{
    return dao::DBEngine().openDatabase(path, true, false, dao::Engine::defaultConnect());
}

// 引擎压缩成 f.compacted，新库通过完整性检查（连索引与行是否相符）时为真。引擎读不了坏了的页时（坏了的溢出页 SQLite
// 压缩时报磁盘满：照着乱码的页号往下复制；真的满了时修复也写不下，照样失败），或它读得过去的坏带进了新库时，删掉新库，
// 为假：要修复
bool compactedSoundly(const WorkFiles& f)
{
    try {
        dao::DBEngine().compactDatabase(f.main, f.compacted, dao::Engine::defaultConnect());
        check_integrity(f.compacted);
        return true;
    } catch (const dao::DaoError& e) {
        // An error that is neither damage nor a full disk goes on to make_sjzl and ends the
        // attempt, instead of being taken as a sign that the content needs repair.
        if (!dao::isDamageError(e.number()) && e.number() != dao::err::DiskFull) throw;
    }
    // The name must be free again because salvage_database writes to the same path. If the removal
    // fails it throws, and no salvage starts.
    if (exists(f.compacted)) dao::removeWithJournalOrThrow(f.compacted);
    return false;
}

// 换上的新库（换上之前已检查过）要能用密码打开、表与原库相同
void checkCompacted(const QString& path, const QStringList& tables)
{
    dao::Database db = openExclusive(path);
    // List comparison covers order as well as names, so a missing, extra or differently ordered
    // table counts as a mismatch.
    if (db.tableNames() != tables)
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("整理后的数据库与原数据库的表不同。"));
}

// 库里的表与索引，"类型 名称" 各一项（SQLite 的统计表不算：修复不带过去）
QStringList schemaObjects(dao::Database& db)
{
    QStringList objects;
    // The underscore is escaped because LIKE would otherwise match any one character there. The
    // fixed order lets checkSalvaged compare the lists of two files with a plain !=.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('table', 'index') "
                                                        "AND name NOT LIKE 'sqlite\\_stat%' ESCAPE '\\' ORDER BY 1"),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) objects << rs.field(0).toString();
    return objects;
}

constexpr qint64 kStepsPerPage = 64;      // 查整个文件时读一页约合检查表时 SQLite 走的几步（进度条按它分）
constexpr int kPagesPerRead = 256;        // 查整个文件时一次读几页

// 修复的新库的完整检查，进度按表走：每张表连同它的索引一张一张地查（PRAGMA integrity_check(表)：b 树、行与索引相符、
// NOT NULL），最后查 SQLite 自己的表并按页读一遍整个文件查每页的着落（btreecheck：每页只在一处、空闲页表对）。
// 合起来是 SQLite 的完整性检查，只是分了步。rebuilt 里的表（逐行复制的：索引是 SQLite 刚在新库里照它的行建的）
// 不再逐行到索引里找（PRAGMA quick_check(表)：b 树、NOT NULL 照查），这在大表上是整个检查的一大半。
// 表按 counted_table 数（与复制的一样）；进度条按估计的步数走：
// 一张表是它的行数（最大的 rowid）乘检查每行最多走的步数，整个文件按页。查不过时抛出 3049
void checkBySteps(const QString& path, const QStringList& rebuilt, const SjzlProgressFn& progress)
{
    const QString damaged = QStringLiteral("数据库 '%1' 已损坏。").arg(QFileInfo(path).fileName());
    sqlite3* db = nullptr;
    const auto fail = [&] {
        // Closing a null handle does nothing in SQLite, so fail() also works after the handle has
        // been closed and cleared further down.
        sqlite3_close_v2(db);
        // A refusal recorded by the file layer is thrown in place of error 3049, so it is not
        // reported as damage.
        if (auto refused = dao::holdvfs::takeRefusal()) throw *refused;
        throw dao::DaoError(dao::err::Damaged, damaged);
    };
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail();
    // 经内存映射读页：不逐页复制进页缓存（不映射时检查的系统时间多好几倍）
    sqlite3_exec(db, "PRAGMA mmap_size=1099511627776", nullptr, nullptr, nullptr);
    // Runs one statement and hands over each row. Any ending other than SQLITE_DONE fails the
    // check, and the statement is finalized first so that fail() can really close the connection.
    const auto each = [&](const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail();
    };
    const auto checkSql = [&](const QString& table) {
        // SQLite table names ignore case, hence the case-insensitive lookup. Quotes are doubled
        // for the literal: a table named a'b is checked as 'a''b'.
        return QByteArray(rebuilt.contains(table, Qt::CaseInsensitive) ? "PRAGMA quick_check('" : "PRAGMA integrity_check('")
               + QString(table).replace('\'', QStringLiteral("''")).toUtf8() + "')";
    };
    const auto check = [&](const QString& table) {
        // A clean table yields the single row ok. Otherwise the rows are problem messages, and
        // whichever comes last is not ok; with no row at all the string stays empty and fails too.
        QString result;
        each(checkSql(table), [&](sqlite3_stmt* st) { result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
        if (result != QLatin1String("ok")) fail();
    };
    QStringList tables, own;    // 按表数的表；SQLite 自己的表与数据库密码的散列（与整个文件一起查）
    // A rootpage of 0 belongs to virtual tables, which have no b-tree of their own to check.
    each("SELECT name FROM sqlite_master WHERE type='table' AND rootpage>0", [&](sqlite3_stmt* st) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        (counted_table(name) ? tables : own) << name;
    });
    std::vector<qint64> work;
    qint64 total = 0;
    for (const QString& table : tables) {
        qint64 rows = 0;
        // The largest rowid stands in for the row count because it is found without scanning. An
        // empty table gives NULL, read as 0, and negative rowids are raised to 0. A counted table
        // must have a rowid, or the query fails to prepare and ends the check.
        each("SELECT max(rowid) FROM " + dao::quoteName(table).toUtf8(), [&](sqlite3_stmt* st) { rows = std::max<qint64>(0, sqlite3_column_int64(st, 0)); });
        total += work.emplace_back(rows * steps_per_row(db, checkSql(table)));
    }
    const pagefile::PageFile file(path);
    if (!file.ok()) fail();
    // Puts page reading on the same scale as the table steps: a file of 1000 pages adds 64000 to
    // the total.
    total += qint64(file.pages()) * kStepsPerPage;
    // The one extra check stands for the last stage, which covers SQLite's own tables and the pass
    // over the whole file.
    SjzlProgress at{SjzlProgress::Checking, {}, 0, int(tables.size()) + 1, 0, total};
    const auto report = [&] {
        if (progress) progress(at);
    };
    qint64 before = 0;
    {
        // 大表查得久：查着时进度条在这张表里按走了的步数走
        size_t i = 0;
        StepBeat beat(db, progress ? std::function<void(qint64)>([&](qint64 steps) {
            // The estimate caps the steps shown, so a table that takes longer cannot run into the
            // next one's share. With before at 20000 and work[i] at 5000, 7000 steps still show
            // 25000.
            at.checkDone = before + std::min(steps, work[i]);
            report();
        }) : std::function<void(qint64)>());
        for (; i < work.size(); ++i) {
            at.checked = int(i);
            at.checkDone = before;
            report();
            beat.restart();
            check(tables[int(i)]);
            // Moves on by the estimate rather than by the steps really taken, so the shares add up
            // to the total computed beforehand.
            before += work[i];
        }
        at.checked = int(tables.size());
        at.checkDone = before;
        report();
        for (const QString& table : own) check(table);
    }
    sqlite3_close_v2(db);
    // Cleared so that a later fail() does not close the same handle twice.
    db = nullptr;
    // The third argument is the number of bytes reserved at the end of each page, taken as page
    // size minus usable size.
    BtreeCheck tree(file.pageSize(), file.pages(), file.pageSize() - file.usable());
    QFile in;
    if (!platform::openRegular(in, path)) fail();
    QByteArray chunk(file.pageSize() * kPagesPerRead, Qt::Uninitialized);
    for (quint32 pgno = 1; pgno <= file.pages();) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        // Covers a read error (-1) as well as a file that ends before the page count is reached.
        if (n < file.pageSize()) fail();
        // Pages must reach BtreeCheck in order from 1. In a file of 300 pages the first read feeds
        // pages 1 to 256 and the second 257 to 300; the test on pgno ignores bytes after the last
        // counted page.
        for (qint64 off = 0; off + file.pageSize() <= n && pgno <= file.pages(); off += file.pageSize()) tree.page(pgno++, chunk.constData() + off);
        at.checkDone = before + qint64(pgno - 1) * kStepsPerPage;
        report();
    }
    pagefile::Page other;
    // Each call fills the same buffer, so a returned pointer is good only until the next call. An
    // unreadable page gives nullptr, as PageReader requires.
    const auto read = [&](quint32 pgno) -> const char* { return file.read(pgno, other) ? reinterpret_cast<const char*>(other.data()) : nullptr; };
    if (!tree.sound(btree_trees(path), read)) fail();
    at.checked = at.checks;
    at.checkDone = total;
    report();
}

// 修复的新库在换上之前：完整性检查（全部，分步）通过，只有本程序的对象、定义是本程序的，表与索引与原库的相同
void checkSalvaged(const QString& path, const QStringList& objects, const SalvageReport& salvaged, const SjzlProgressFn& progress)
{
    QStringList rebuilt;
    for (const SalvagedTable& t : salvaged.tables)
        if (t.indexesRebuilt) rebuilt << t.name;
    try {
        checkBySteps(path, rebuilt, progress);
    } catch (const dao::DaoError& e) {
        // 整表复制的表的行都与它不带 WHERE 的索引合过（不合的逐行复制，索引照行重建）；带 WHERE 的索引原样复制、
        // 修复不拿它判断行：只有它可能与行对不上，照行重建它再查。别的对不上的照样查不过
        if (!dao::isDamageError(e.number())) throw;
        dao::Database db = openExclusive(path);
        QStringList partial;
        // LIKE ignores ASCII case in SQLite, so a lower-case where is found as well. Automatic
        // indexes have a NULL sql and do not match.
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql LIKE '%WHERE%'"),
                                             dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) partial << rs.field(0).toString();
        // The names are collected and the query closed before REINDEX starts writing.
        rs.close();
        // With no partial index to blame, the first failure stands and is thrown on unchanged.
        if (partial.isEmpty()) throw;
        for (const QString& index : partial) db.execute(QStringLiteral("REINDEX %1").arg(dao::quoteName(index)));
        db.close();
        // The second run is outside the try block, so rebuilding is attempted once and a further
        // failure reaches the caller.
        checkBySteps(path, rebuilt, progress);
    }
    dao::Database db = openExclusive(path);
    schema::checkOwnObjects(db, QStringLiteral("main"));
    if (schemaObjects(db) != objects)
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("修复后的数据库与原数据库的表或索引不同。"));
}

} // namespace

// Builds a name in the same folder from the base name, a marker for the kind, the current time and
// the old suffix. It only finds a free name and reserves nothing; the later rename must itself
// refuse to replace.
QString damaged_name(const QString& path, AsideKind kind)
{
    const QFileInfo info(path);
    const QString stem = info.completeBaseName() + (kind == AsideKind::Repaired ? QStringLiteral("_修复后_") : QStringLiteral("_损坏_"))
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString aside = info.dir().filePath(stem + '.' + info.suffix());
    // The journal's name must be free too, since SQLite would take a stray journal there for one
    // belonging to the moved file. The first collision gives the ending _2, the next _3.
    for (int n = 2; platform::taken(aside) || platform::taken(dao::journalOf(aside)); ++n)
        aside = info.dir().filePath(stem + '_' + QString::number(n) + '.' + info.suffix());
    return aside;
}

namespace {

// 修复后的库里要有能设置本系统的员工：没有时调用方补上（repair.setupStaff）再查，员工信息在 report 里记为取回了；
// 补不上时抛出 NoSetupStaff
void requireStaff(const QString& salvaged, const SjzlRepair& repair, SalvageReport& report)
{
    try {
        require_setup_staff(salvaged);
    } catch (const NoSetupStaff&) {
        // setupStaff is called at most once, and its success is not taken as proof: the check
        // below runs again and may still throw. Without the callback the original NoSetupStaff
        // goes on.
        if (!repair.setupStaff || !repair.setupStaff(salvaged)) throw;
        require_setup_staff(salvaged);
        for (SalvagedTable& t : report.tables)
            if (t.name == QStringLiteral("员工信息")) t.takenBack = true;
    }
}

} // namespace

void move_with_journal(const QString& path, const QString& to)
{
    // SQLite finds a rollback journal by the database's name, so the two must be renamed together.
    // The journal goes first: if it cannot move, nothing has changed yet.
    const QString journal = dao::journalOf(path);
    if (QFileInfo::exists(journal) && !platform::renameNoReplace(journal, dao::journalOf(to)))
        throw dao::notRenamed(journal, dao::journalOf(to));
    if (!platform::renameNoReplace(path, to)) {
        // The error is built while the failed rename is still the latest operation; then the
        // journal is sent back to rejoin the database under its old name.
        const dao::DaoError failed = dao::notRenamed(path, to);
        platform::renameNoReplace(dao::journalOf(to), journal);
        throw failed;
    }
}

namespace {

// 没换上的修复后的库（里面没有能设置本系统的员工）放在一个固定的名字上，换掉上次启动留下的：不是每次启动多一份。
// 它只是坏库的副本（坏库一直原样留着，随时能再修复出来），谁也没在它上面录入过
QString keepUnusedRepair(const WorkFiles& f)
{
    const QString kept = platform::joinPath(QFileInfo(f.main).absolutePath(), QStringLiteral("korvi_back_修复后_未换上.mdb"));
    // move_with_journal does not replace files, so the earlier copy has to go first. If it cannot,
    // the exception leaves f.compacted for make_sjzl to clean up.
    dao::removeWithJournalOrThrow(kept);
    (void)dao::takeDatabaseRights(f.compacted, f.main);     // 写好了的副本：能读写坏库的账号照样能读写它
    move_with_journal(f.compacted, kept);
    return kept;
}

// 末尾缺了页的主库（cutshort.h）谁也打不开：独自用着换成补足了页数的副本（先写成 f.compacted），
// 原文件以坏库的名字原样留着。给出它的名字
QString padCutShort(const WorkFiles& f)
{
    // Stands before the try block, so a failed claim is not yielded. Once it succeeds, both the
    // normal and the failing path give it back.
    dao::presence::claim(f.main);
    // Noted before anything is written, so that a failure deletes f.compacted only if it was not
    // there beforehand.
    const bool ours = !exists(f.compacted);
    try {
        write_padded(f.main, f.compacted);
        const QString kept = damaged_name(f.main);
        dao::putInPlace(f.compacted, f.main, kept);
        dao::presence::yield(f.main);
        return kept;
    } catch (...) {
        if (ours) dao::removeWithJournal(f.compacted);
        dao::presence::yield(f.main);
        throw;
    }
}

// from 先复制进旁边新建的文件，写好了再改名换上 to（改名不跟着 to 处的链接写）。做不了时给出原因
QString copyThenRename(const QString& from, const QString& to)
{
    platform::NewFile out = platform::NewFile::firstFree(to, QStringLiteral(".part"));
    if (!out.ok() || !out.copyFrom(from) || !out.keep()) return out.why();
    QString error;
    // 目标的旧回滚日志不能留给复制来的文件
    if (!dao::removeJournal(to)) error = QStringLiteral("不能删除 '%1'。").arg(dao::journalOf(to));
    else if (::rename(QFile::encodeName(out.path()).constData(), QFile::encodeName(to).constData()) != 0)
        error = platform::errorText(errno);
    // When the journal cannot be deleted or the rename fails, the finished part file is removed
    // and the reason returned; the file at the target has not been replaced.
    if (!error.isEmpty()) QFile::remove(out.path());
    return error;
}

} // namespace

// NoSetupStaff is recognised by its class, so it is tested before the numbers. A number not listed
// here counts as Damage, which matters when a new kind of error is added.
SjzlFault sjzl_fault_of(const dao::DaoError& e)
{
    if (dynamic_cast<const NoSetupStaff*>(&e)) return SjzlFault::NoSetupStaff;
    if (dao::isLockError(e.number())) return SjzlFault::InUse;
    switch (e.number()) {
    case dao::err::DiskFull: return SjzlFault::DiskFull;
    case dao::err::PermissionDenied:
    case dao::err::FileAccess:
    case dao::err::ReadOnly: return SjzlFault::NoAccess;
    case dao::err::NotOwnFile: return SjzlFault::NotOwnFile;
    default: return SjzlFault::Damage;
    }
}

void set_compact_observer(std::function<void(CompactStep)> fn) { observer() = std::move(fn); }

namespace {

// 先按次序读一遍文件（断电后文件不在内存里时，顺着读比检查时东一页西一页地读快得多），进度 0 到 50。
// 顺便数表的 b 树页（页头的种类），估计检查要读多少页。progress 为假时停下，为假
bool readThrough(const QString& path, qint64 pageSize, const std::function<bool(int)>& progress, qint64& tablePages)
{
    QFile file;
    if (!platform::openRegular(file, path)) return true;      // 读不了的（名字上换成的链接、FIFO 也）由检查说
    // At least 1, so the percentage below does not divide by zero for an empty file.
    const qint64 size = std::max<qint64>(file.size(), 1);
    QByteArray buf(1 << 20, Qt::Uninitialized);           // 页大小的整数倍
    qint64 done = 0;
    for (qint64 n; (n = file.read(buf.data(), buf.size())) > 0;) {
        for (qint64 at = 0; at < n; at += pageSize) {
            const char kind = buf[at + (done + at == 0 ? 100 : 0)];   // 第一页前面是 100 字节的库头
            // These are the leaf and interior types of table b-trees. An overflow page may happen
            // to begin with the same byte, so the count serves only as an estimate.
            if (kind == 0x0D || kind == 0x05) ++tablePages;
        }
        done += n;
        // Capped at the size measured at the start, in case the file grows meanwhile. After the
        // first 1 MiB of a 3 MiB file this reports 16.
        if (!progress(int(50 * std::min(done, size) / size))) return false;
    }
    return true;
}

// 检查时 SQLite 从文件读的次数，进度 50 到 99。它先走遍每一页（b 树、溢出页、空闲页），再逐行读表
// （NOT NULL），所以估计读页数加表的页数次。progress 为假时打断检查
class CheckProgress {
public:
    // Keeps a reference to progress, which must therefore outlive this object.
    CheckProgress(dao::Database& db, const std::function<bool(int)>& progress, qint64 expected)
        : db_(db.raw()), progress_(progress), expected_(std::max<qint64>(expected, 1))
    {
        dao::holdvfs::watchReads(db_, [this] { read(); });
    }
    // The registered callback holds this, so it has to be taken off before the object goes. For
    // the same reason copying is forbidden.
    ~CheckProgress() { dao::holdvfs::watchReads(db_, {}); }
    CheckProgress(const CheckProgress&) = delete;
    CheckProgress& operator=(const CheckProgress&) = delete;

    bool stopped() const { return stopped_; }

private:
    void read()
    {
        ++reads_;
        // With 1000 reads expected, the 500th reports 50 + 24 = 74, and reads beyond the estimate
        // stay at 99. Once stopped, progress is not asked again.
        if (!stopped_ && !progress_(50 + int(49 * std::min(reads_, expected_) / expected_))) {
            stopped_ = true;
            sqlite3_interrupt(db_);
        }
    }
    sqlite3* db_;
    const std::function<bool(int)>& progress_;
    qint64 expected_;
    qint64 reads_ = 0;
    bool stopped_ = false;
};

} // namespace

// Returns false only when progress asked to stop; damage and other failures are thrown. Without a
// progress function neither the read-ahead nor the watching takes place.
bool check_database(dao::Database& db, const std::function<bool(int percent)>& progress, CheckRows rows)
{
    const QString pragma = rows == CheckRows::WithIndexes ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
    QString check;
    if (progress) {
        const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLong();
        qint64 tablePages = 0;
        // 512 is SQLite's smallest page size. The floor also keeps the page loop in readThrough
        // from standing still on a step of 0.
        const qint64 pageSize = std::max<qint64>(db.scalar(QStringLiteral("PRAGMA page_size")).toLong(), 512);
        if (!readThrough(db.path(), pageSize, progress, tablePages)) return false;
        CheckProgress watching(db, progress, pages + tablePages);
        try {
            check = db.scalar(pragma).toString();
        } catch (const dao::DaoError&) {
            if (watching.stopped()) return false;
            throw;
        }
        if (watching.stopped()) return false;
        progress(100);
    } else {
        check = db.scalar(pragma).toString();
    }
    if (check != QLatin1String("ok"))
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 已损坏：%2").arg(QFileInfo(db.path()).fileName(), check));
    // SQLite treats a zero-length file as a valid empty database and answers ok, so the lack of
    // tables needs its own test.
    if (db.tableNames().isEmpty())
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 是空的或已损坏。").arg(QFileInfo(db.path()).fileName()));
    return true;
}

// Ten pages of 4096 bytes need exactly 40960 bytes; a shorter or longer file does not match. The
// numbers belong together only while nobody commits, which is why check_database_usable calls this
// inside a transaction.
bool size_matches_header(dao::Database& db)
{
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLong();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLong();
    return pages * pageSize == QFileInfo(db.path()).size();
}

void check_database_usable(dao::Database& db)
{
    const QString path = db.path(), name = QFileInfo(path).fileName();
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();        // 读锁：别的电脑这时提交不了，文件的大小与页数是同一刻的
    try {
        dao::Database reader = engine.openDatabase(path, false, true, dao::Engine::defaultConnect());
        if (reader.tableNames().isEmpty())
            throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 是空的或已损坏。").arg(name));
        if (!size_matches_header(reader))
            throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 已损坏：文件的大小与库头记的页数不符。").arg(name));
        // 每个表（连同 SQLite 自己的）从根页到第一行与最后一行的页
        dao::Recordset tables = reader.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), dao::dbOpenSnapshot);
        for (; !tables.eof(); tables.moveNext()) {
            const QString table = '"' + tables.field(0).toString().replace('"', QStringLiteral("\"\"")) + '"';
            // The values are not used. Asking for one row from each end walks down the two edges
            // of the b-tree, so the cost follows its depth rather than its row count, and a page
            // that cannot be read shows up as an exception.
            reader.scalar(QStringLiteral("SELECT (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1),"
                                         "(SELECT rowid FROM %1 ORDER BY rowid DESC LIMIT 1)").arg(table));
        }
        tables.close();
        reader.close();
        engine.commitTrans();
    } catch (...) {
        // Nothing was written, so the rollback serves to end the transaction and its lock before
        // the error goes on.
        engine.rollback();
        throw;
    }
}

bool make_sjzl(bool interactive, const std::function<bool()>& backup, SjzlFailure onFailure, QString* why,
               QString* lossMessage, const SjzlRepair& repair, SjzlOutcome* outcome)
{
    SjzlOutcome unused;
    // Callers may pass no outcome; the local one lets the code below fill it in without testing
    // for null.
    if (!outcome) outcome = &unused;
    *outcome = {};
    const WorkFiles f(g_sjk_lj);
    if (!writers_kept_or_agreed(f.main, repair.damageFound ? QStringLiteral("修复") : QStringLiteral("整理"))) {
        outcome->fault = SjzlFault::Declined;
        return false;
    }
    // Only a backup that was asked for and failed stops here. Answering no, or having no backup
    // function, goes on.
    if (interactive
        && ui::msgbox(QStringLiteral("在整理数据库之前请先备份,并且终止所有的业务操作,你现在要备份吗？"), ui::vbYesNo,
                      QStringLiteral("提示")) == ui::vbYes
        && backup && !backup())
        return false;

    dao::Engine& engine = dao::DBEngine();
    const auto report = [&](SjzlProgress::Phase phase, const SalvageProgress& copied = {}) {
        if (repair.progress) repair.progress({phase, copied});
    };
    WaitCursor cursor;
    // These flags tell the catch block how far things got: whether the original now lies at
    // f.setAside, whether the new file passed, and whether f.compacted may be deleted.
    bool movedAside = false, verified = false, compactedOurs = false, salvaging = false;
    SalvageReport salvaged;
    QStringList remade;     // 修复后重建了的一行表
    QString keptAs;
    try {
        if (engine.transactionLevel() > 0)
            throw dao::DaoError(dao::err::DatabaseLocked, QStringLiteral("数据库正在事务中，不能整理。"));
        const QString leftoverNote = clear_leftovers(g_sjk_lj);
        // When the file was cut short, f.main is from here on the padded copy, and cutKept names
        // the untouched original.
        const QString cutKept = cut_short(f.main) ? padCutShort(f) : QString();
        QStringList tables;
        {
            // 独自打开：别的电脑开着本系统时不整理；整理与改名期间别的电脑不能写入旧文件
            dao::Database held = dao::DBEngine().openAlone(f.main, dao::Engine::defaultConnect());
            tables = held.tableNames();
            if (tables.isEmpty())       // 零长度的文件 SQLite 当作空库：没有可整理、可修复的
                throw dao::DaoError(dao::err::Damaged,
                                    QStringLiteral("数据库 '%1' 里没有表。").arg(QFileInfo(f.main).fileName()));
            schema::checkOwnObjects(held, QStringLiteral("main"));      // 不把别人放进来的触发器、视图带进新库
            check_writable_folder(g_sjk_lj, 0);     // 建不了新库时说是权限（或空间），不是“找不到文件”
            step(CompactStep::Compact);
            compactedOurs = !exists(f.compacted);
            // 查出了损坏的库不压缩：压缩读得过去的坏内容会不声不响地进新库
            salvaging = repair.damageFound;
            if (!salvaging) {
                report(SjzlProgress::Compacting);
                salvaging = !compactedSoundly(f);
            }
            if (salvaging) {
                step(CompactStep::Salvage);
                report(SjzlProgress::Copying);
                // The last argument is the length of the file before padding, or -1 when nothing
                // was padded.
                salvaged = salvage_database(f.main, f.compacted, [&](const SalvageProgress& p) { report(SjzlProgress::Copying, p); },
                                            cutKept.isEmpty() ? -1 : QFileInfo(cutKept).size());
                // The stamp, the rebuilt one-row tables and any added staff are all written before
                // checkSalvaged, so the check sees the file as it will be put in place.
                outcome->repairId = stamp_repair_id(f.compacted, f.main);
                remade = remake_single_rows(f.compacted, f.main, backup_folder(), &salvaged);
                requireStaff(f.compacted, repair, salvaged);
                checkSalvaged(f.compacted, schemaObjects(held), salvaged, repair.progress);
                step(CompactStep::SetAside);
                report(SjzlProgress::Replacing);
                keptAs = damaged_name(f.main);
                dao::putInPlace(f.compacted, f.main, keptAs, [] { step(CompactStep::PutInPlace); });
                if (!cutKept.isEmpty()) {       // 补足了的副本用不着了：留着的坏库是原来的文件
                    dao::removeWithJournal(keptAs);
                    keptAs = cutKept;
                }
                outcome->keptAs = keptAs;
            } else {
                // 放一边要用的名字上有不是本系统的东西：说它，不整理
                if (platform::taken(f.setAside) && !leftoverNote.isEmpty()) throw dao::DaoError(dao::err::NotOwnFile, leftoverNote);
                step(CompactStep::SetAside);
                report(SjzlProgress::Replacing);
                // 独自用着换上：换的时候别的程序打不开新旧两个文件
                dao::putInPlace(f.compacted, f.main, f.setAside, [] { step(CompactStep::PutInPlace); });
                // Set only once putInPlace has returned; if it throws, the catch block does not
                // try to move the original back itself.
                movedAside = true;
            }
        }
        // The block above has ended and closed held, so checkCompacted can open the new file
        // exclusively.
        if (!salvaging) {
            step(CompactStep::Verify);
            checkCompacted(f.main, tables);
            // From here a failure to delete f.setAside no longer undoes the swap: the catch block
            // leaves the checked new file in place.
            verified = true;
            step(CompactStep::CleanUp);
            removeOrThrow(f.setAside);
        }
        cursor.restore();
        if (salvaged.toTell()) {
            // The backup is compared only when rows were lost or content is in doubt, and only if
            // there is one.
            if (const std::optional<FoundBackup> b = latest_backup(backup_folder()); b && (salvaged.lostRows() || salvaged.contentInDoubt()))
                outcome->backupWorth = backup_brings_back(salvaged, b->path) == BackupGain::BringsBack;
            const QString lost = salvage_loss_message(salvaged, keptAs, backup_folder(), write_salvage_list(salvaged, keptAs))
                                 + remade_lines(remade);
            if (lossMessage) *lossMessage = lost;
            else ui::msgbox(lost, ui::vbExclamation, QStringLiteral("提示"));
        } else if (!remade.isEmpty()) {     // 只重建了一行表：不算丢失，不必换上备份；启动时由启动一并说明
            outcome->remade = remade;
            if (!lossMessage) ui::msgbox(remade_only_message(remade), ui::vbInformation, QStringLiteral("提示"));
        } else if (interactive)
            ui::msgbox(QStringLiteral("数据整理成功！"), ui::vbInformation, QStringLiteral("提示"));
        return true;
    } catch (const dao::DaoError& e) {
        cursor.restore();
        if (movedAside && exists(f.setAside)) {
            // QFile::rename does not overwrite, so the unverified new file must be gone before the
            // original can take its name back.
            if (!verified && exists(f.main)) QFile::remove(f.main);       // 未通过检查的新库
            if (!exists(f.main)) QFile::rename(f.setAside, f.main);         // 原库放回
        }
        outcome->fault = sjzl_fault_of(e);
        if (outcome->fault == SjzlFault::NoSetupStaff) {
            // 除了员工都在的修复后的库留在坏库旁边
            try {
                outcome->keptAs = keepUnusedRepair(f);
            } catch (const dao::DaoError&) {
            }
        }
        // After keepUnusedRepair succeeds the file has already moved to its kept name, so this
        // deletes only what is still lying at f.compacted.
        if (compactedOurs) dao::removeWithJournal(f.compacted);
        const QString reason = QString::number(e.number()) + '\r' + e.description();
        if (why) *why = reason;
        // With SjzlFailure::Return the caller handles the failure through why and outcome.
        // Otherwise the user is told here and the program ends with code 1.
        if (onFailure == SjzlFailure::Return) return false;
        ui::msgbox(QStringLiteral("数据整理失败！") + '\r' + reason, ui::vbInformation, QStringLiteral("提示"));
        ui::endProgram(1);
        return false;
    }
}

// When named is given, both the folder and the base name of the new file come from it, while the
// file moved is still path.
QString keep_damaged_aside(const QString& path, const QString& named, AsideKind kind)
{
    const QString aside = damaged_name(named.isEmpty() ? path : named, kind);
    move_with_journal(path, aside);
    return aside;
}

bool copy_file(const QString& from, const QString& to)
{
    const QFileInfo target(to);
    // A folder skips the question about replacing and is refused with its own message below.
    if (target.exists() && !target.isDir()) {
        if (ui::msgbox(QStringLiteral("目标文件已存在：") + '\r' + to + '\r' + QStringLiteral("要替换它吗？"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
            ui::msgbox(QStringLiteral("操作失败：目标文件没有替换。"), ui::vbCritical);
            return false;
        }
    }
    const QString error = target.isDir() ? QStringLiteral("'%1' 是一个文件夹。").arg(to) : copyThenRename(from, to);
    if (error.isEmpty()) return true;
    ui::msgbox(error, ui::vbCritical);
    return false;
}
