/*
 * Runs SQLite for one file: pools compiled statements, waits for locks, binds and reads values,
 * and turns result codes into DaoError. A statement comes from acquire, is filled by bindOne or
 * bindAll, and goes back through release, which resets it for the next taker. Failures pass
 * through fail, which builds the error with errorFor and, if SQLite has ended a joined transaction
 * by itself, keeps that error in lost. After discard the broken flag stays set, and release then
 * finalizes statements instead of pooling them.
 */
#include "platform/dao/connection.h"
#include "platform/dao/holdvfs.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <chrono>
#include <sys/stat.h>

namespace dao {

Connection::~Connection()
{
    for (auto& list : free_)
        for (sqlite3_stmt* st : list) sqlite3_finalize(st);
    if (!broken) sqlite3_close_v2(db);
}

void Connection::discard()
{
    if (broken) return;
    for (auto& list : free_)
        for (sqlite3_stmt* st : list) sqlite3_finalize(st);
    // The destructor walks free_ again even when broken is set, so pointers left here would be
    // finalized twice.
    free_.clear();
    sqlite3_close_v2(db);          // 还有语句在用时等它们结束再真正关闭
    broken = true;
}

// Autocommit being on while joined is above zero means SQLite no longer has the transaction the
// engine is counting. An error already in lost is kept, so the first cause is the one reported.
bool Connection::noticeLost()
{
    if (joined > 0 && !lost && !broken && sqlite3_get_autocommit(db))
        lost = DaoError(err::DiskIo, QStringLiteral("磁盘或网络错误。事务已被数据库引擎取消，所做的更改没有保存。"));
    return bool(lost);
}

// On failure out keeps its old content, so callers have to look at the result before trusting the
// stamp.
bool Connection::stampOf(const QString& path, FileStamp& out)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    out.dev = st.st_dev;
    out.ino = st.st_ino;
    out.size = (unsigned long long)st.st_size;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    out.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// The statement leaves the pool while in use, so a second taker of the same text compiles its own
// and the two never share a cursor.
sqlite3_stmt* Connection::acquire(const QString& sql)
{
    auto it = free_.find(sql);
    if (it != free_.end() && !it->empty()) {
        sqlite3_stmt* st = it->back();
        it->pop_back();
        return st;
    }
    QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(rc);
    }
    return st;
}

void Connection::release(const QString& sql, sqlite3_stmt* st)
{
    if (!st) return;
    // The handle was closed with sqlite3_close_v2 and lives on until its last statement is
    // finalized.
    if (broken) { sqlite3_finalize(st); return; }
    // Ends the statement's read, so a pooled statement does not go on holding a lock.
    sqlite3_reset(st);
    // A reset keeps bound values; clearing them frees their copies and stops them from reaching
    // the next user.
    sqlite3_clear_bindings(st);
    auto& list = free_[sql];
    // Keeps up to four idle statements per text; a fifth is finalized.
    if (list.size() < 4) list.push_back(st);
    else sqlite3_finalize(st);
}

void Connection::exec(const char* sql)
{
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    // Freed before fail, which throws; fail reads the text from the handle itself.
    sqlite3_free(msg);
    if (rc != SQLITE_OK) fail(rc);
}

void Connection::setBusyTimeout(int ms)
{
    busyMs_ = ms;
    sqlite3_busy_handler(db, waitForLock, this);
}

// 等锁：每隔 1 到 4 毫秒（随机）再试一次，直到等满。SQLite 自带的等法越等隔得越久（到 100 毫秒），
// 几个进程抢同一个文件时，等得久的总抢不过刚开始等的，可能一直等到超时
int Connection::waitForLock(void* self, int count)
{
    auto* c = static_cast<Connection*>(self);
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch()).count();
    // SQLite counts from 0 for each new wait, so the clock restarts here.
    if (count == 0) c->waitingSinceMs_ = now;
    // Returning 0 makes SQLite give up and report the lock to the caller.
    if (now - c->waitingSinceMs_ >= c->busyMs_) return 0;
    unsigned char r = 0;
    sqlite3_randomness(1, &r);
    // r % 4 lies in 0..3; r = 7 sleeps 4 ms.
    sqlite3_sleep(1 + r % 4);
    return 1;
}

void Connection::lockExclusively()
{
    exec("PRAGMA locking_mode=EXCLUSIVE");
    try {
        exec("BEGIN EXCLUSIVE");
        exec("COMMIT");
    } catch (const DaoError&) {
        // A failed COMMIT can leave the transaction open. Results are ignored here so that the
        // first error is the one rethrown.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // 回到普通锁模式后要再访问一次文件，才放开没取到排它锁时留下的锁（留着的话别人连读也不行）
        sqlite3_exec(db, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::fail(int rc, const QString& what)
{
    DaoError e = errorFor(rc, sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), path, what);
    // Storing this error keeps the real cause; noticeLost would later have only its general disk
    // message.
    if (joined > 0 && !lost && sqlite3_get_autocommit(db)) lost = e;
    throw e;
}

DaoError errorFor(int rc, int extended, const QString& msg, const QString& path, const QString& what)
{
    const QString file = QFileInfo(path).fileName();
    // An optional schema prefix is skipped: "no such table: main.orders" captures "orders".
    static const QRegularExpression noTable(QStringLiteral("no such table: (?:\\w+\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("no such column: (.+)$"));
    static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: [^.]+\\.(.+)$"));
    // 打不开、读写错，是因为名字上不是本程序的文件（holdvfs 没有打开它）：说那里是什么。写不了的库旁边的热日志
    // 没打开时也说它（SQLite 看不了它就当它是热日志，再因为写不了库不回滚）
    if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_IOERR || extended == SQLITE_READONLY_ROLLBACK)
        if (auto refused = holdvfs::takeRefusal()) return *refused;
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, becomes 19,
    // SQLITE_CONSTRAINT. The finer cases look at extended.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        return DaoError(err::UpdateLocked, QStringLiteral("无法更新；当前被另一用户锁定。"));
    case SQLITE_LOCKED:
        return DaoError(err::TableLocked, QStringLiteral("表被另一用户以独占方式锁定，或者它正被用户界面打开，无法锁定表。"));
    case SQLITE_CORRUPT:
        return DaoError(err::Damaged, QStringLiteral("不能打开数据库 '%1'。它可能不是本程序能识别的数据库，或者文件已损坏。").arg(file)
                                          + noteDamage(path));
    case SQLITE_NOTADB:
        return DaoError(err::Unrecognised, QStringLiteral("不可识别的数据库格式 '%1'。").arg(path) + noteDamage(path));
    case SQLITE_FULL:
        return DaoError(err::DiskFull, QStringLiteral("磁盘空间不够。"));
    case SQLITE_IOERR:
        return DaoError(err::DiskIo, QStringLiteral("磁盘或网络错误。"));
    case SQLITE_READONLY:
        if (extended == SQLITE_READONLY_DBMOVED)
            return DaoError(err::ReadOnly, QStringLiteral("数据库文件 '%1' 已被换掉（恢复、整理或清空了数据），没有写入旧文件。请关闭窗口后重新打开，或退出本系统后重新进入。").arg(file));
        [[fallthrough]];
    case SQLITE_PERM:
        return DaoError(err::ReadOnly, QStringLiteral("无法打开文件 '%1'，它已经被别的用户以独占方式打开，或者没有写入数据的权限。").arg(file));
    case SQLITE_CANTOPEN:
        return DaoError(err::FileNotFound, QStringLiteral("找不到文件 '%1'。").arg(path));
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            return DaoError(err::DuplicateKey, QStringLiteral("由于将在索引、主关键字或关系中创建重复的值，请求对表的改变没有成功。"));
        if (extended == SQLITE_CONSTRAINT_NOTNULL) {
            auto m = notNull.match(msg);
            return DaoError(err::NullNotAllowed, QStringLiteral("字段 '%1' 不能包含 Null 值。").arg(m.hasMatch() ? m.captured(1) : what));
        }
        return DaoError(err::NullNotAllowed, QStringLiteral("违反了字段的有效性规则。"));
    case SQLITE_ERROR: {
        // SQLITE_ERROR covers many causes, so only the message text can tell a missing table or
        // column from bad syntax.
        auto t = noTable.match(msg);
        if (t.hasMatch())
            return DaoError(err::TableNotFound, QStringLiteral("找不到输入表或查询 '%1'。确定它是否存在，以及它的名称的拼写是否正确。").arg(t.captured(1)));
        auto c = noColumn.match(msg);
        if (c.hasMatch())
            return DaoError(err::TooFewParameters, QStringLiteral("参数不足，期待是 1。（%1）").arg(c.captured(1)));
        if (msg.contains(QLatin1String("already exists")))
            return DaoError(err::ObjectExists, QStringLiteral("对象已存在。（%1）").arg(what.isEmpty() ? msg : what));
        return DaoError(err::SyntaxError, QStringLiteral("查询表达式中的语法错误。（%1）").arg(msg));
    }
    default:
        // SQLITE_NOMEM, 7, becomes 3007, for example.
        return DaoError(3000 + (rc & 0xff), QStringLiteral("数据库引擎错误。（%1）").arg(msg));
    }
}

void bindOne(Connection& c, sqlite3_stmt* st, int i, const Value& v)
{
    const auto& s = v.storage();
    int rc = SQLITE_OK;
    // The case numbers are positions in the Value storage variant; reordering its types would
    // break this switch.
    switch (s.index()) {
    case 0: rc = sqlite3_bind_null(st, i); break;
    case 1: rc = sqlite3_bind_int64(st, i, std::get<int64_t>(s)); break;
    case 2: rc = sqlite3_bind_double(st, i, std::get<double>(s)); break;
    // u dies at the end of this block, hence SQLITE_TRANSIENT, which makes SQLite copy the bytes.
    case 3: { QByteArray u = std::get<QString>(s).toUtf8();
              rc = sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT); break; }
    case 4: { const QByteArray& b = std::get<QByteArray>(s);
              rc = sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT); break; }
    }
    if (rc != SQLITE_OK) c.fail(rc);
}

// SQLite treats an unbound parameter as NULL without complaint, so a wrong count is refused before
// anything runs.
void needParameters(sqlite3_stmt* st, size_t given)
{
    const int n = sqlite3_bind_parameter_count(st);
    if (int(given) != n) throw DaoError(err::TooFewParameters, QStringLiteral("参数不足，期待是 %1。").arg(n));
}

void bindAll(Connection& c, sqlite3_stmt* st, const Params& params)
{
    needParameters(st, params.size());
    // SQLite numbers parameters from 1: params[0] goes to the first one.
    for (size_t i = 0; i < params.size(); ++i) bindOne(c, st, int(i) + 1, params[i]);
}

Value columnValue(sqlite3_stmt* st, int i) { return columnValue(st, i, sqlite3_column_type(st, i)); }

// The type must be read before the value, because SQLite leaves it undefined after a conversion.
Value columnValue(sqlite3_stmt* st, int i, int type)
{
    switch (type) {
    case SQLITE_INTEGER: return Value((long long)sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        // Fetch the text first: sqlite3_column_bytes then gives the length of this UTF-8 form.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return Value(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return Value(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default: return Value();
    }
}

} // namespace dao
