#include "platform/dao/connection.h"
#include "platform/dao/password.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace dao {

namespace {

// 补偿求和（Neumaier）：金额的 sum() 不漂移。全是整数时给整数。
struct SumState {
    double sum, comp;
    sqlite3_int64 isum;
    bool any, allInt, overflow;
};

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return;
    int t = sqlite3_value_numeric_type(argv[0]);
    if (t == SQLITE_NULL) return;
    if (!s->any) { s->any = true; s->allInt = true; }
    if (t == SQLITE_INTEGER && s->allInt && !s->overflow) {
        sqlite3_int64 v = sqlite3_value_int64(argv[0]), r;
        if (__builtin_add_overflow(s->isum, v, &r)) s->overflow = true;
        else { s->isum = r; return; }
    }
    if (s->allInt) {                         // 换成浮点继续
        s->allInt = false;
        s->sum = double(s->isum);
        s->comp = 0;
        if (s->overflow) { s->sum = double(s->isum); }
    }
    double x = sqlite3_value_double(argv[0]);
    double t2 = s->sum + x;
    if (std::fabs(s->sum) >= std::fabs(x)) s->comp += (s->sum - t2) + x;
    else s->comp += (x - t2) + s->sum;
    s->sum = t2;
}

void sumFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) { sqlite3_result_null(ctx); return; }
    if (s->allInt) sqlite3_result_int64(ctx, s->isum);
    else sqlite3_result_double(ctx, s->sum + s->comp);
}

QString canonicalPath(const QString& path)
{
    QFileInfo fi(QDir::fromNativeSeparators(path));
    QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

bool looksLikeSql(const QString& text)
{
    // 第一个词是 select / with / pragma 且后面还有别的：SQL；否则是表名
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    qsizetype start = i;
    while (i < n && !text[i].isSpace()) ++i;
    if (i >= n) return false;
    QStringView w = QStringView(text).mid(start, i - start);
    return w.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
        || w.compare(QLatin1String("with"), Qt::CaseInsensitive) == 0
        || w.compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
}

} // namespace

Engine& Engine::instance()
{
    static Engine e;
    return e;
}

QString Engine::defaultConnect() { return QStringLiteral(";pwd=") + databasePassword(); }

QString Engine::normalise(const QString& rawPath)
{
    auto it = canonical_.constFind(rawPath);
    if (it != canonical_.constEnd()) return *it;
    QString c = canonicalPath(rawPath);
    if (QFileInfo::exists(c)) {
        if (canonical_.size() > 256) canonical_.clear();
        canonical_.insert(rawPath, c);
    }
    return c;
}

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
    auto idle = std::find(idle_.begin(), idle_.end(), found);
    if (idle != idle_.end() && found.use_count() == 2) {       // 只有 idle_ 与 found 持有
        Connection::FileStamp now;
        if (!Connection::stampOf(path, now) || !(now == found->idleStamp)) {
            idle_.erase(idle);                                // 文件换过或改过：不再用它
            conns_.erase(std::remove_if(conns_.begin(), conns_.end(),
                                        [&](auto& w) { return w.lock() == found; }), conns_.end());
            return nullptr;
        }
    }
    return found;
}

std::shared_ptr<Connection> Engine::reuse(const QString& path, bool exclusive, bool readOnly, const QString& pwd)
{
    std::shared_ptr<Connection> found = live(path);
    if (!found) return nullptr;
    auto idle = std::find(idle_.begin(), idle_.end(), found);
    if (found->readOnly && !readOnly) return nullptr;
    if (found->password != pwd) {
        int prc = SQLITE_OK;
        bool ok = passwordMatches(found->db, pwd, &prc);
        if (prc != SQLITE_OK) found->fail(prc);
        if (!ok) throw DaoError(err::BadPassword, QStringLiteral("不是有效的密码。"));
    }
    if (exclusive && !found->exclusive) {
        found->exec("PRAGMA locking_mode=EXCLUSIVE");
        found->exec("BEGIN EXCLUSIVE");
        found->exec("COMMIT");
        found->exclusive = true;
        if (idle != idle_.end()) idle_.erase(idle);
    }
    sqlite3_busy_timeout(found->db, busyTimeoutMs_);
    return found;
}

void Engine::released(const std::shared_ptr<Connection>& c)
{
    // 最后一个句柄放开一个闲置连接时记下文件的样子
    if (c && c.use_count() == 2 && std::find(idle_.begin(), idle_.end(), c) != idle_.end())
        Connection::stampOf(c->path, c->idleStamp);
}

std::shared_ptr<Connection> Engine::connectionFor(const QString& rawPath, bool exclusive, bool readOnly,
                                                  const QString& connect, bool create)
{
    const QString path = normalise(rawPath);
    const QString pwd = passwordFromConnect(connect);
    if (create) {
        if (live(path)) throw DaoError(err::ObjectExists, QStringLiteral("数据库 '%1' 已存在。").arg(path));
    } else if (auto c = reuse(path, exclusive, readOnly, pwd)) {
        return c;
    }
    QFileInfo fi(path);
    if (!fi.dir().exists())
        throw DaoError(err::PathNotFound, QStringLiteral("'%1' 不是一个有效的路径。请确认路径名称拼写是否正确，以及是否连接到文件所在的服务器。").arg(fi.absolutePath()));
    if (create && fi.exists())
        throw DaoError(err::ObjectExists, QStringLiteral("数据库 '%1' 已存在。").arg(path));
    if (!create && !fi.exists())
        throw DaoError(err::FileNotFound, QStringLiteral("找不到文件 '%1'。").arg(path));
    if (!create && fi.isDir())
        throw DaoError(err::Unrecognised, QStringLiteral("不可识别的数据库格式 '%1'。").arg(path));

    sqlite3* db = nullptr;
    int flags = (readOnly && !create) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create) flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DaoError e = errorFor(rc, db ? sqlite3_extended_errcode(db) : rc,
                              db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(), path, QString());
        sqlite3_close_v2(db);
        throw e;
    }
    auto c = std::make_shared<Connection>(db, path, exclusive);
    c->readOnly = readOnly && !create;
    c->password = pwd;
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_create_function_v2(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               sumStep, sumFinal, nullptr);
    if (create) {
        c->exec("PRAGMA journal_mode=DELETE");
        storePasswordHash(db, pwd);
    } else {
        int prc = SQLITE_OK;
        bool ok = passwordMatches(db, pwd, &prc);
        if (prc != SQLITE_OK) c->fail(prc);
        if (!ok) throw DaoError(err::BadPassword, QStringLiteral("不是有效的密码。"));
        if (!readOnly) {
            // 回滚日志（数据文件夹可能在网络共享上）；只在需要时改，避免为此加锁
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
            bool wal = sqlite3_step(st) == SQLITE_ROW
                && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "delete";
            sqlite3_finalize(st);
            if (wal) c->exec("PRAGMA journal_mode=DELETE");
        }
    }
    if (exclusive) {
        // 独占：取得并一直持有排它锁，其他进程在关闭前打不开
        c->exec("PRAGMA locking_mode=EXCLUSIVE");
        c->exec("BEGIN EXCLUSIVE");
        c->exec("COMMIT");
    }
    conns_.push_back(c);
    if (!exclusive) {
        idle_.insert(idle_.begin(), c);
        if (idle_.size() > 4) idle_.pop_back();
    }
    return c;
}

Database Engine::openDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect)
{
    return withRetry([&] {
        Database d;
        d.conn_ = connectionFor(path, exclusive, readOnly, connect, false);
        return d;
    });
}

Database Engine::createDatabase(const QString& path, const QString& connect)
{
    Database d;
    d.conn_ = connectionFor(path, false, false, connect, true);
    return d;
}

void Engine::compactDatabase(const QString& source, const QString& target, const QString& connect)
{
    if (QFileInfo::exists(target))
        throw DaoError(err::ObjectExists, QStringLiteral("数据库 '%1' 已存在。").arg(target));
    Database src = openDatabase(source, false, false, connect);
    Connection& c = *src.conn_;
    sqlite3_stmt* st = c.acquire(QStringLiteral("VACUUM INTO ?"));
    QByteArray t = normalise(target).toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    c.release(QStringLiteral("VACUUM INTO ?"), st);
    if (rc != SQLITE_DONE) {
        QFile::remove(target);
        c.fail(rc);
    }
}

void Engine::join(Connection& c)
{
    while (c.joined < level_) {
        QByteArray sp = "SAVEPOINT sp" + QByteArray::number(c.joined + 1);
        c.exec(sp.constData());
        ++c.joined;
    }
}

void Engine::beginTrans() { ++level_; }

void Engine::commitTrans()
{
    if (level_ == 0)
        throw DaoError(err::NoTransaction, QStringLiteral("没有事务就提交或回滚。"));
    withRetry([&] {
        for (auto& w : conns_) {
            auto c = w.lock();
            if (!c || c->joined != level_) continue;
            QByteArray sp = "RELEASE sp" + QByteArray::number(level_);
            c->exec(sp.constData());
            --c->joined;
        }
    });
    --level_;
    releaseFinished();
}

void Engine::rollback()
{
    if (level_ == 0)
        throw DaoError(err::NoTransaction, QStringLiteral("没有事务就提交或回滚。"));
    for (auto& w : conns_) {
        auto c = w.lock();
        if (!c || c->joined != level_) continue;
        QByteArray n = QByteArray::number(level_);
        QByteArray sql = "ROLLBACK TO sp" + n + "; RELEASE sp" + n;
        sqlite3_exec(c->db, sql.constData(), nullptr, nullptr, nullptr);
        --c->joined;
    }
    int level = level_--;
    releaseFinished();
    auto listeners = rollbackListeners_;
    for (auto& [id, fn] : listeners) fn(level);
}

void Engine::releaseFinished()
{
    for (auto it = held_.begin(); it != held_.end();) {
        if ((*it)->joined == 0) {
            auto c = std::move(*it);
            it = held_.erase(it);
            released(c);              // c 与 idle_ 各持一份时记下文件的样子
        } else {
            ++it;
        }
    }
}

void Engine::hold(const std::shared_ptr<Connection>& c)
{
    if (c->joined > 0 && std::find(held_.begin(), held_.end(), c) == held_.end())
        held_.push_back(c);
}

int Engine::addRollbackListener(std::function<void(int)> fn)
{
    rollbackListeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void Engine::removeRollbackListener(int id)
{
    rollbackListeners_.erase(std::remove_if(rollbackListeners_.begin(), rollbackListeners_.end(),
                                            [id](auto& p) { return p.first == id; }),
                             rollbackListeners_.end());
}

// ---- Database ----

Database::~Database() { Engine::instance().released(conn_); }

QString Database::path() const { return conn_ ? conn_->path : QString(); }
sqlite3* Database::raw() const { return conn_ ? conn_->db : nullptr; }
void Database::close()
{
    Engine::instance().released(conn_);
    conn_.reset();
}

static Connection& need(const std::shared_ptr<Connection>& c)
{
    if (!c) throw DaoError(3420, QStringLiteral("对象无效或不再被设置。"));
    return *c;
}

// 在当前事务层里执行一条语句：取缓存的语句、绑定参数、交给 step，用完放回；锁错误按约定重做
template <class F>
auto Database::run(const QString& sql, const Params& params, F step)
{
    Connection& c = need(conn_);
    return withRetry([&] {
        Engine::instance().join(c);
        Engine::instance().hold(conn_);
        sqlite3_stmt* st = c.acquire(sql);
        struct Back { Connection& c; const QString& s; sqlite3_stmt* st; ~Back() { c.release(s, st); } } back{c, sql, st};
        bindAll(c, st, params);
        return step(c, st);
    });
}

int Database::execute(const QString& sql, const Params& params)
{
    return run(sql, params, [](Connection& c, sqlite3_stmt* st) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) c.fail(rc);
        return sqlite3_changes(c.db);
    });
}

Value Database::scalar(const QString& sql, const Params& params)
{
    return run(sql, params, [](Connection& c, sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return columnValue(st, 0);
        if (rc != SQLITE_DONE) c.fail(rc);
        return Value();
    });
}

int64_t Database::lastInsertId() const { return conn_ ? sqlite3_last_insert_rowid(conn_->db) : 0; }

bool Database::tableExists(const QString& table)
{
    return !scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"),
                   {table}).isNull();
}

QStringList Database::tableNames()
{
    QStringList out;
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

bool isSqlText(const QString& text) { return looksLikeSql(text); }

} // namespace dao
