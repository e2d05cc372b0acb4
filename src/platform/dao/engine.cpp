// 连接与事务
//
// - 每个文件一个 SQLite 连接（该文件是连接的 main 库），同一文件的句柄都用它，所以不带库名的
//   表名总是指句柄自己的文件。只读、独占是句柄的属性：连接总以读写方式打开，只读句柄不许写；
//   有独占句柄时连接处于 locking_mode=EXCLUSIVE，最后一个独占句柄关闭且事务结束后恢复普通锁。
// - 事务全引擎、可嵌套：文件在某层第一次被访问时加入。最外层是连接上的事务：可写的句柄用
//   BEGIN IMMEDIATE 开始，一开始就取得写锁（RESERVED），所以先读后写的保存遇到别的工作站在写时
//   等它写完，而不是读完之后拿不到写锁就立即失败。写锁不挡别人读（回滚日志方式下读只要共享锁），
//   只让别的写者等。只读句柄与写保护的文件不会写，用 BEGIN 开始，只取读锁；同一事务里先经只读
//   句柄读、再经可写句柄写同一文件时，写锁到写的时候才取，别人在写就立即报锁错误。
//   第 n 层（n>1）是 SAVEPOINT spn；内层的提交与回滚只动保存点。
// - 一个文件的最外层提交就是 COMMIT。几个文件的最外层提交先对每个文件 sqlite3_db_cacheflush：
//   取得排它锁，写好并同步回滚日志，把改过的页写进文件；哪个文件在这一步遇到锁或错误，调用方
//   回滚全部。然后按 jointcommit.h 一起提交：全有或全无，进程在任何一步被杀也一样。
//   commitTrans(first) 的 first 排在最前（超级日志建在它旁边），其余按加入事务的次序。
// - 提交或回滚失败之后，结束了的连接一定回到自动提交（sqlite3_get_autocommit）：否则再发
//   ROLLBACK，仍不行就关闭连接。SQLite 自己结束了事务（I/O 错误、内存不足、磁盘满）时记下，
//   此后该事务里的每个操作和提交都报错，直到各层回滚；后面的语句决不会逐条自动提交。
#include "platform/dao/aggregates.h"
#include "platform/dao/compensated_sum.h"
#include "platform/dao/connection.h"
#include "platform/dao/files.h"
#include "platform/dao/holdvfs.h"
#include "platform/dao/jointcommit.h"
#include "platform/dao/password.h"
#include "platform/dao/presence.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <cmath>
#include <unistd.h>

namespace dao {

namespace {

// 文件夹换成规范的路径（其中的链接照跟），文件的名字不换：那里是链接时不打开它指着的文件（holdvfs.h）
QString canonicalPath(const QString& path)
{
    QFileInfo fi(QDir::fromNativeSeparators(path));
    // canonicalFilePath is empty for a folder that does not exist; the plain absolute path is used
    // then.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? fi.absoluteFilePath() : QDir(folder).filePath(fi.fileName());
}

bool looksLikeSql(const QString& text)
{
    // 第一个词是 select / with / pragma 且后面还有别的：SQL；否则是表名
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    qsizetype start = i;
    while (i < n && !text[i].isSpace()) ++i;
    // Nothing follows the first word, so a lone "select" counts as a table name, as does empty
    // text.
    if (i >= n) return false;
    QStringView w = QStringView(text).mid(start, i - start);
    // "SELECT 1" matches whatever its case; "order details" does not, so a table name with a space
    // in it still works.
    return w.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
        || w.compare(QLatin1String("with"), Qt::CaseInsensitive) == 0
        || w.compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
}

// 语句与内层事务（保存点）的回滚记录在这么大以内留在内存里；SQLite 缺省过了 64 KB 就写临时文件，
// 导入里改一批行的语句要把改前的页写出去再读回来
constexpr int kStatementJournalInMemory = 8 << 20;

// 程序一开始就装好：之后打开的每个文件都经过它（测试包在缺省 VFS 外的几层也包在它外面）。
// 在那之前关掉 SQLite 的内存统计（程序不读它）：每次分配少一把全局锁
const bool holdInstalled = (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0),
                            sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory), holdvfs::install(), true);

} // namespace

// Lets the message-box code ask whether a transaction is open, without knowing the engine.
Engine::Engine()
{
    ui::setTransactionProbe([this] { return level_ > 0; });
}

Engine& Engine::instance()
{
    // Built on first use, so it is ready even for static objects initialised early in other files.
    static Engine e;
    return e;
}

QString Engine::defaultConnect() { return QStringLiteral(";pwd=") + databasePassword(); }

QString Engine::normalise(const QString& rawPath)
{
    auto it = canonical_.constFind(rawPath);
    if (it != canonical_.constEnd()) return *it;
    QString c = canonicalPath(rawPath);
    // Only existing files are remembered. A path whose folder is still missing may resolve
    // differently once the folder is there.
    if (QFileInfo::exists(c)) {
        // The cache is emptied as a whole; an entry costs just one new lookup.
        if (canonical_.size() > 256) canonical_.clear();
        canonical_.insert(rawPath, c);
    }
    return c;
}

// Finds the open connection for a normalised path, clearing expired entries on the way. Two tests
// follow: whether the path still leads to the file that was opened, and whether an unused
// connection's file has changed since it was left.
std::shared_ptr<Connection> Engine::live(const QString& path)
{
    std::shared_ptr<Connection> found;
    for (auto it = conns_.begin(); it != conns_.end();) {
        auto c = it->lock();
        if (!c) { it = conns_.erase(it); continue; }
        if (c->path == path && !found) found = c;
        ++it;
    }
    if (!found) return nullptr;
    // 别的工作站（或本程序）把另一个文件换到了这个路径上：连接还指着旧文件，不再交出去，
    // 下一次打开的是新文件。还拿着旧连接的句柄写不进旧文件（SQLite 认出文件已被移走，见 errorFor）
    Connection::FileStamp now;
    const bool there = Connection::stampOf(path, now);
    // A joined connection is still handed out, so one transaction does not end up working on two
    // different files under the same path.
    if (found->joined == 0 && (!there || !now.sameFile(found->opened))) {
        forget(*found);
        return nullptr;
    }
    auto idle = std::find(idle_.begin(), idle_.end(), found);
    // With a handle open the count is at least 3. Changes are then expected, and the idle stamp
    // says nothing about them.
    if (idle != idle_.end() && found.use_count() == 2 && !(now == found->idleStamp)) {   // 只有 idle_ 与 found 持有
        forget(*found);                                       // 闲置中文件改过：不再用它
        return nullptr;
    }
    return found;
}

std::shared_ptr<Connection> Engine::reuse(const QString& path, const QString& pwd)
{
    std::shared_ptr<Connection> found = live(path);
    if (!found) return nullptr;
    if (found->password != pwd) {
        int prc = SQLITE_OK;
        // The new password is tested against the database but not stored, so the connection keeps
        // the one it was opened with.
        bool ok = passwordMatches(found->db, pwd, &prc);
        // Checked before ok, so that a lock or read error is not reported as a wrong password.
        if (prc != SQLITE_OK) found->fail(prc);
        if (!ok) throw DaoError(err::BadPassword, QStringLiteral("不是有效的密码。"));
    }
    // The engine's timeout may have changed since this connection was opened.
    found->setBusyTimeout(busyTimeoutMs_);
    return found;
}

// The two references are the caller's pointer and the one in idle_. Taking c by reference matters:
// a copy would make three and no stamp would be recorded.
void Engine::released(const std::shared_ptr<Connection>& c)
{
    // 最后一个句柄放开一个闲置连接时记下文件的样子
    if (c && c.use_count() == 2 && std::find(idle_.begin(), idle_.end(), c) != idle_.end())
        Connection::stampOf(c->path, c->idleStamp);
}

namespace {

// 新库先独占地建成空文件（不跟着那里的链接，那里已有任何东西时 3012），SQLite 再打开它
void createEmpty(const QString& path, NewDatabase rights)
{
    platform::NewFile made(path, rights == NewDatabase::OwnerOnly ? platform::kOwnerOnly : 0666);
    if (!made.ok() && platform::taken(path))
        throw DaoError(err::ObjectExists, QStringLiteral("数据库 '%1' 已存在。").arg(path));
    if (!made.ok() || !made.keep())
        throw DaoError(err::FileAccess, QStringLiteral("不能建立数据库 '%1'：%2").arg(path, made.why()));
    // 新库没有自己的回滚日志：那个名字上的东西（旧的日志，别人放的链接、FIFO）SQLite 会打开、跟着写，先去掉
    if (!removeJournal(path)) {
        ::unlink(QFile::encodeName(path).constData());
        // The empty file is removed before this, so the name is free for another try.
        throw notRemoved(journalOf(path));
    }
}

} // namespace

// Gives back a connection whose password has been checked, reusing an open one if it can. When
// creating, an open connection on the path is an error, and the empty file is made before SQLite
// opens it.
std::shared_ptr<Connection> Engine::connectionFor(const QString& rawPath, const QString& connect, std::optional<NewDatabase> create)
{
    const QString path = normalise(rawPath);
    const QString pwd = passwordFromConnect(connect);
    if (create) {
        if (live(path)) throw DaoError(err::ObjectExists, QStringLiteral("数据库 '%1' 已存在。").arg(path));
    } else if (auto c = reuse(path, pwd)) {
        return c;
    }
    QFileInfo fi(path);
    if (!fi.dir().exists() || (!create && !platform::taken(path))) throw missingFile(path);
    if (create) createEmpty(path, *create);

    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE;      // 只读句柄也用可写的连接（写保护的文件 SQLite 自动只读打开）
    if (create) flags |= SQLITE_OPEN_CREATE;
    // SQLite usually returns a handle even when opening fails. It carries the message and still
    // has to be closed; it can be null when memory ran out, hence the tests on db.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DaoError e = errorFor(rc, db ? sqlite3_extended_errcode(db) : rc,
                              db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(), path, QString());
        sqlite3_close_v2(db);
        throw e;
    }
    // From here on the Connection owns db, so any throw below also closes it.
    auto c = std::make_shared<Connection>(db, path);
    // live compares later against this stamp to see whether the path leads to another file.
    Connection::stampOf(path, c->opened);
    c->password = pwd;
    c->setBusyTimeout(busyTimeoutMs_);
    // Makes result codes carry their detail in the upper bits; errorFor masks them off where it
    // needs the primary code.
    sqlite3_extended_result_codes(db, 1);
    registerAggregates(db);
    if (create) {
        c->exec("PRAGMA journal_mode=DELETE");
        storePasswordHash(db, pwd);
    } else {
        int prc = SQLITE_OK;
        bool ok = passwordMatches(db, pwd, &prc);
        if (prc != SQLITE_OK) c->fail(prc);
        if (!ok) throw DaoError(err::BadPassword, QStringLiteral("不是有效的密码。"));
        if (!sqlite3_db_readonly(db, "main")) {
            // 回滚日志（数据文件夹可能在网络共享上）；只在需要时改，避免为此加锁
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
            // True for any mode other than delete, not just WAL, and false when the query gives no
            // row.
            bool wal = sqlite3_step(st) == SQLITE_ROW
                && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "delete";
            sqlite3_finalize(st);
            if (wal) c->exec("PRAGMA journal_mode=DELETE");
        }
    }
    // Listed only after the password check, so a refused connection is never found by live and
    // closes as c goes away.
    conns_.push_back(c);
    keepIdle(c);
    return c;
}

// A connection already listed keeps its place. A new one goes in front, and the fifth pushes out
// the last; that one closes only if nothing else holds it.
void Engine::keepIdle(const std::shared_ptr<Connection>& c)
{
    if (std::find(idle_.begin(), idle_.end(), c) != idle_.end()) return;
    idle_.insert(idle_.begin(), c);
    if (idle_.size() > 4) idle_.pop_back();
}

void Engine::lockExclusive(Connection& c)
{
    // 独占：取得并一直持有排它锁，其他进程在最后一个独占句柄关闭前打不开。
    // 事务里已加入的连接只改锁模式，排它锁在提交时取得并留住。
    if (c.lockedExclusive) return;
    // BEGIN EXCLUSIVE cannot run inside a transaction, so a joined connection takes the other
    // branch.
    if (c.joined == 0)
        c.lockExclusively();
    else
        c.exec("PRAGMA locking_mode=EXCLUSIVE");
    // Set after the lock succeeded, so that a throw leaves the flag telling the truth.
    c.lockedExclusive = true;
    // Left in idle_, the connection would outlive its last handle and go on holding the exclusive
    // lock.
    idle_.erase(std::remove_if(idle_.begin(), idle_.end(), [&](auto& p) { return p.get() == &c; }), idle_.end());
}

void Engine::unlockExclusive(const std::shared_ptr<Connection>& c)
{
    // Called both when a handle closes and when a transaction ends; whichever comes last finds the
    // conditions met and does the work.
    if (c->broken || !c->lockedExclusive || c->exclusiveHandles > 0 || c->joined > 0) return;
    // 回到普通锁模式后，锁在下一次访问文件时才放开
    sqlite3_exec(c->db, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(c->db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    c->lockedExclusive = false;
    keepIdle(c);
}

Database Engine::openDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect)
{
    // A lock error repeats the whole opening. d is local to the attempt, so a failed one leaves no
    // handle behind.
    return withRetry([&] {
        Database d;
        d.conn_ = connectionFor(path, connect, std::nullopt);
        d.readOnly_ = readOnly;
        if (exclusive) {
            lockExclusive(*d.conn_);
            // Counted after the lock is held. If lockExclusive throws, exclusive_ is still false
            // and closing d does not lower the count.
            ++d.conn_->exclusiveHandles;
            d.exclusive_ = true;
        }
        return d;
    });
}

Database Engine::openAlone(const QString& path, const QString& connect)
{
    Database d = openDatabase(path, true, false, connect);
    // If claim throws, d closes and gives up the exclusive lock, while alone_ is still false, so
    // no mark is yielded that was not taken.
    presence::claim(d.path());          // 不重试：别的程序开着就是开着
    d.alone_ = true;
    return d;
}

Database Engine::createDatabase(const QString& path, const QString& connect, NewDatabase made)
{
    Database d;
    d.conn_ = connectionFor(path, connect, made);
    return d;
}

void Engine::compactDatabase(const QString& source, const QString& target, const QString& connect)
{
    Database src = openDatabase(source, false, false, connect);
    createEmpty(normalise(target), NewDatabase::OwnerOnly);      // VACUUM INTO 写进空文件
    Connection& c = *src.conn_;
    // Runs on the connection directly and not through run, which would join the open transaction;
    // SQLite refuses VACUUM inside one.
    sqlite3_stmt* st = c.acquire(QStringLiteral("VACUUM INTO ?"));
    QByteArray t = normalise(target).toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    c.release(QStringLiteral("VACUUM INTO ?"), st);
    if (rc != SQLITE_DONE) {
        // Clears away a partly written target before fail throws.
        QFile::remove(target);
        c.fail(rc);
    }
}

// Brings a connection up to the engine's level. With level_ 3 and joined 0 it runs BEGIN,
// SAVEPOINT sp2 and SAVEPOINT sp3; with level_ 0 it opens nothing and the statement commits by
// itself.
void Engine::join(const std::shared_ptr<Connection>& c, bool writes)
{
    if (c->broken)
        throw DaoError(err::DiskIo, QStringLiteral("磁盘或网络错误。数据库连接已关闭。"));
    // Without this test, statements after a lost transaction would commit one by one.
    if (c->noticeLost()) throw *c->lost;
    while (c->joined < level_) {
        if (c->joined == 0) {
            // 写保护的文件取不到写锁，也写不了：只读
            c->exec(writes && !sqlite3_db_readonly(c->db, "main") ? "BEGIN IMMEDIATE" : "BEGIN");
        } else {
            QByteArray sp = "SAVEPOINT sp" + QByteArray::number(c->joined + 1);
            c->exec(sp.constData());
        }
        // Raised only after the SQL succeeded, so a retry after a lock goes on at the level still
        // missing.
        ++c->joined;
        // 事务未结束时连接不关闭
        if (std::find(held_.begin(), held_.end(), c) == held_.end()) held_.push_back(c);
    }
}

// Returns a copy of the pointers, so callers can end levels or release connections while looping.
std::vector<std::shared_ptr<Connection>> Engine::members(int fromLevel)
{
    std::vector<std::shared_ptr<Connection>> out;
    for (auto& c : held_)
        if (c->joined >= fromLevel) out.push_back(c);
    return out;
}

void Engine::beginTrans() { ++level_; }

void Engine::commitTrans(const Database& first)
{
    if (level_ == 0)
        throw DaoError(err::NoTransaction, QStringLiteral("没有事务就提交或回滚。"));
    // 事务里任何一个文件的事务已被 SQLite 结束：哪一层也不能报提交成功
    for (auto& c : members(1))
        if (c->noticeLost()) throw *c->lost;
    // A file that joined only an outer level has no savepoint here and is left alone.
    auto here = members(level_);
    if (level_ == 1) {
        commitOutermost(here, first.conn_.get());
    } else {
        // RELEASE folds the changes into the enclosing level; an outer rollback can still undo
        // them.
        QByteArray sp = "RELEASE sp" + QByteArray::number(level_);
        for (auto& c : here)
            withRetry([&] { c->exec(sp.constData()); --c->joined; });
    }
    // Reached only when nothing above threw; otherwise level_ stays as it was and the caller has
    // to roll back.
    closeLevel(false);
}

void Engine::commitOutermost(std::vector<std::shared_ptr<Connection>> here, const Connection* first)
{
    if (here.empty()) return;
    // Stable, so the other files keep their joining order: A, B, C with first C becomes C, A, B. A
    // null first changes nothing.
    std::stable_partition(here.begin(), here.end(), [&](auto& c) { return c.get() == first; });
    if (here.size() == 1) {
        withRetry([&] {
            here.front()->exec("COMMIT");
            // Inside the retry but after COMMIT, so a commit that met a lock still counts as
            // joined.
            here.front()->joined = 0;
        });
        return;
    }
    // 先让每个文件拿到排它锁并写好日志与数据页：遇到锁时哪个文件也还没提交
    for (auto& c : here)
        withRetry([&] {
            int rc = sqlite3_db_cacheflush(c->db);
            if (rc != SQLITE_OK) c->fail(rc);
            if (c->noticeLost()) throw *c->lost;
        });
    commitTogether(here);
}

void Engine::rollback()
{
    if (level_ == 0)
        throw DaoError(err::NoTransaction, QStringLiteral("没有事务就提交或回滚。"));
    for (auto& c : members(level_)) rollbackLevel(*c);
    closeLevel(true);
}

void Engine::closeLevel(bool rolledBack)
{
    // The level drops before anything is called, so listeners and waiting functions already see
    // the new depth.
    int level = level_--;
    // Comes before the listeners, which may open the same files again and should find finished
    // connections let go.
    releaseFinished();
    if (rolledBack) {
        // A copy, so a listener can add or remove listeners without disturbing the loop.
        auto listeners = rollbackListeners_;
        for (auto& [id, fn] : listeners) fn(level);
    }
    // The queue is swapped out before it runs, so functions queued by a transaction started in one
    // of them wait for that one.
    if (level_ == 0)
        for (const auto& fn : std::exchange(afterTransaction_, {})) fn();
}

void Engine::afterTransaction(std::function<void()> fn)
{
    if (level_ > 0) afterTransaction_.push_back(std::move(fn));
    else fn();
}

void Engine::rollbackLevel(Connection& c)
{
    if (!c.broken && !c.noticeLost()) {
        QByteArray n = QByteArray::number(c.joined);
        // With joined 3 this is "ROLLBACK TO sp3; RELEASE sp3". ROLLBACK TO undoes the changes but
        // leaves the savepoint open, so RELEASE has to follow.
        QByteArray sql = c.joined == 1 ? QByteArray("ROLLBACK") : "ROLLBACK TO sp" + n + "; RELEASE sp" + n;
        if (sqlite3_exec(c.db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK && c.joined > 1) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);   // 内层撤销不了：整个事务作废
            // Records the loss, so outer levels fail on their next operation instead of working
            // without a transaction.
            c.noticeLost();
        }
    }
    // Counts down even for a broken or lost connection. The lost error is cleared only with the
    // last level, so no outer level can commit before that.
    if (--c.joined == 0) {
        c.lost.reset();
        settle(c);
    }
}

void Engine::settle(Connection& c)
{
    if (c.broken || sqlite3_get_autocommit(c.db)) return;
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sqlite3_get_autocommit(c.db)) return;
    // Forgotten first, so the next opening of this path builds a new connection instead of finding
    // the closed one.
    forget(c);
    c.discard();
}

void Engine::forget(const Connection& c)
{
    auto same = [&](auto& p) { return p.get() == &c; };
    conns_.erase(std::remove_if(conns_.begin(), conns_.end(), [&](auto& w) { return w.lock().get() == &c; }),
                 conns_.end());
    idle_.erase(std::remove_if(idle_.begin(), idle_.end(), same), idle_.end());
}

void Engine::releaseFinished()
{
    for (auto it = held_.begin(); it != held_.end();) {
        if ((*it)->joined == 0) {
            // Moved out before the erase, which keeps the connection alive and the use count free
            // of held_ for the test in released.
            auto c = std::move(*it);
            it = held_.erase(it);
            unlockExclusive(c);
            released(c);              // c 与 idle_ 各持一份时记下文件的样子
        } else {
            ++it;
        }
    }
}

int Engine::addRollbackListener(std::function<void(int)> fn)
{
    rollbackListeners_.emplace_back(nextListener_, std::move(fn));
    // Ids only go up, so the id of a removed listener is not given out again.
    return nextListener_++;
}

void Engine::removeRollbackListener(int id)
{
    rollbackListeners_.erase(std::remove_if(rollbackListeners_.begin(), rollbackListeners_.end(),
                                            [id](auto& p) { return p.first == id; }),
                             rollbackListeners_.end());
}

// ---- Database ----

void Engine::closing(Database& d)
{
    if (!d.conn_) return;
    // Emptying d first makes a second close return at once, and leaves c as this handle's single
    // reference for the count in released.
    std::shared_ptr<Connection> c = std::move(d.conn_);
    if (d.alone_) {
        d.alone_ = false;
        presence::yield(c->path);
    }
    if (d.exclusive_) {
        d.exclusive_ = false;
        // Must come before unlockExclusive, which does nothing while the count is above zero. That
        // call may put the connection back into idle_, which is why released comes last.
        --c->exclusiveHandles;
        unlockExclusive(c);
    }
    released(c);
}

Database::Database(Database&& o) noexcept
    : conn_(std::move(o.conn_)), exclusive_(o.exclusive_), alone_(o.alone_), readOnly_(o.readOnly_)
{
    // Ownership of the exclusive count and the mark has moved; the source must not give them back.
    o.exclusive_ = false;
    o.alone_ = false;
}

Database& Database::operator=(Database&& o) noexcept
{
    // On self-assignment close would drop the very connection that is to be kept.
    if (this != &o) {
        close();
        conn_ = std::move(o.conn_);
        exclusive_ = o.exclusive_;
        alone_ = o.alone_;
        readOnly_ = o.readOnly_;
        o.exclusive_ = false;
        o.alone_ = false;
    }
    return *this;
}

Database::~Database() { Engine::instance().closing(*this); }

QString Database::path() const { return conn_ ? conn_->path : QString(); }
sqlite3* Database::raw() const { return conn_ ? conn_->db : nullptr; }
void Database::close() { Engine::instance().closing(*this); }

static Connection& need(const std::shared_ptr<Connection>& c)
{
    if (!c) throw DaoError(3420, QStringLiteral("对象无效或不再被设置。"));
    return *c;
}

// 在当前事务层里执行一条语句：取缓存的语句、绑定参数、交给 step，用完放回；锁错误按约定重做
template <class B, class F>
auto Database::run(const QString& sql, B bind, F step)
{
    Connection& c = need(conn_);
    return withRetry([&] {
        // Inside the retry, because BEGIN IMMEDIATE can already meet a lock.
        Engine::instance().join(conn_, !readOnly_);
        sqlite3_stmt* st = c.acquire(sql);
        // Returns the statement on every way out, exceptions included. fail has read SQLite's
        // message by then, before release resets the statement.
        struct Back { Connection& c; const QString& s; sqlite3_stmt* st; ~Back() { c.release(s, st); } } back{c, sql, st};
        // The connection is opened for writing even for read-only handles, so SQLite itself would
        // let the statement through.
        if (readOnly_ && !sqlite3_stmt_readonly(st))
            throw DaoError(err::NotUpdatable, QStringLiteral("数据库或对象为只读。"));
        bind(c, st);
        return step(c, st);
    });
}

static int stepToEnd(Connection& c, sqlite3_stmt* st)
{
    int rc;
    // Rows are passed over, so a statement that returns some still runs to its end.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) c.fail(rc);
    // SQLite counts only INSERT, UPDATE and DELETE here; after DDL the number is that of an
    // earlier statement.
    return sqlite3_changes(c.db);
}

int Database::execute(const QString& sql, const Params& params)
{
    return run(sql, [&](Connection& c, sqlite3_stmt* st) { bindAll(c, st, params); }, stepToEnd);
}

int Database::executeBound(const QString& sql, const std::function<void(Connection&, sqlite3_stmt*)>& bind)
{
    return run(sql, bind, stepToEnd);
}

Value Database::scalar(const QString& sql, const Params& params)
{
    return run(sql, [&](Connection& c, sqlite3_stmt* st) { bindAll(c, st, params); }, [](Connection& c, sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        // Reads the first column of the first row. A stored Null and a missing row give the same
        // result.
        if (rc == SQLITE_ROW) return columnValue(st, 0);
        if (rc != SQLITE_DONE) c.fail(rc);
        return Value();
    });
}

KeySums Database::sumsByKey(const QString& sql, const Params& params)
{
    return run(sql, [&](Connection& c, sqlite3_stmt* st) { bindAll(c, st, params); }, [](Connection& c, sqlite3_stmt* st) {
        // 键先按存的字节找（不逐行转成 QString），读完再转；和挨着放，每个键 values 个
        const size_t values = size_t(std::max(sqlite3_column_count(st) - 1, 0));
        // Maps each key to its number in order of first appearance. Map and sums are local to the
        // step, so a retry starts from nothing.
        std::unordered_map<std::string, size_t> index;
        std::vector<CompensatedSum> sums;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto [at, added] =
                index.try_emplace(key ? std::string(key, size_t(sqlite3_column_bytes(st, 0))) : std::string(), index.size());
            // Must come before row is taken, since growing the vector can move its storage.
            if (added) sums.resize(sums.size() + values);
            // With two values per key, key number 3 starts at sums[6].
            CompensatedSum* row = sums.data() + at->second * values;
            for (size_t i = 0; i < values; ++i)
                if (sqlite3_column_type(st, int(i) + 1) != SQLITE_NULL) row[i].add(sqlite3_column_double(st, int(i) + 1));
        }
        if (rc != SQLITE_DONE) c.fail(rc);
        KeySums out;
        out.values = int(values);
        // The map's order is arbitrary, so each key is placed by its number k to match its sums.
        out.keys.resize(index.size());
        for (const auto& [key, k] : index) out.keys[k] = QString::fromUtf8(key.data(), qsizetype(key.size()));
        out.sums.reserve(sums.size());
        for (const CompensatedSum& s : sums) out.sums.push_back(s.value());
        return out;
    });
}

int64_t Database::lastInsertId() const { return conn_ ? sqlite3_last_insert_rowid(conn_->db) : 0; }

bool Database::tableExists(const QString& table)
{
    // NOCASE folds ASCII letters only; other letters must match exactly.
    return !scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"),
                   {table}).isNull();
}

QStringList Database::tableNames()
{
    QStringList out;
    // LIKE reads a bare underscore as any one character, so unescaped '_%' would shut out every
    // table. The backslash makes it literal.
    Recordset rs = openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE '\\_%' ESCAPE '\\' ORDER BY name"),
                                 dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
    return out;
}

QStringList Database::fieldNames(const QString& table)
{
    if (!tableExists(table))
        throw DaoError(err::TableNotFound, QStringLiteral("找不到输入表或查询 '%1'。确定它是否存在，以及它的名称的拼写是否正确。").arg(table));
    QStringList out;
    Recordset rs = openRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?)"), dbOpenSnapshot, {table});
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
    return out;
}

bool Database::fieldExists(const QString& table, const QString& field)
{
    for (const QString& f : fieldNames(table))
        if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Makes the test, which is local to this file, callable from others.
bool isSqlText(const QString& text) { return looksLikeSql(text); }

} // namespace dao
