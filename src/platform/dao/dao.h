/*
 * Declares the working types for data code: the Engine opens files and runs transactions, Database
 * handles run SQL, and a Recordset walks and edits rows. Handles on one file share a Connection
 * through shared_ptr, so closing one leaves the others working. beginTrans only raises a level; a
 * file enters the transaction when a statement is run through one of its handles. Closing a handle
 * inside a transaction does not end that file's part in it.
 */
#pragma once
// DAO 式的数据访问层，建在 SQLite 之上。
//
// Engine（每进程一个）按文件保持一个 SQLite 连接，交给各处理程序的 Database 句柄都指向它；
// 事务是全引擎的、可嵌套：某文件在某层第一次被访问时加入该层（最外层可写时一开始就取写锁），
// 提交或回滚一层作用于加入该层的每个文件，几个文件的提交全有或全无。于是调用方事务内打开的
// “自己的”句柄能看到调用方未提交的行，内层回滚只撤销内层。
//
// 语句一律绑定参数；SQL 文本里不放用户或文件提供的值。
#include "platform/dao/error.h"
#include "platform/dao/money.h"
#include "platform/dao/value.h"
#include "platform/dao/retry.h"
#include <QString>
#include <QHash>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// Forward declarations keep sqlite3.h out of the code that includes this header.
struct sqlite3;
struct sqlite3_stmt;

namespace dao {

// SQL 里的表名、字段名加双引号（名称里的引号双写）；名称都来自代码，不来自输入
QString quoteName(const QString& name);

enum RecordsetKind { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };

using Params = std::vector<Value>;

// Database::sumsByKey 的结果：各键（次序不定）与每个键的几个和
struct KeySums {
    // Zero when the statement has a key column only; keys is then filled and sums stays empty.
    int values = 0;                 // 每个键几个和（语句的列数减一）
    std::vector<QString> keys;
    std::vector<double> sums;       // 第 k 个键的第 v 个和在 k × values + v
    // With values = 3, key 2 and value 1 read sums[7]. Neither argument is range-checked.
    double sum(size_t key, int value) const { return sums[key * size_t(values) + size_t(value)]; }
};

class Connection;
class Recordset;

// Handles can be moved but not copied, because the exclusive count and the presence mark belong to
// one handle and must be given back once.
class Database {
public:
    Database() = default;
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // False for a default-constructed, closed or moved-from handle; running SQL on such a handle
    // throws 3420.
    bool isOpen() const { return bool(conn_); }
    QString path() const;

    // 表名或 SQL；表名打开整张表（可编辑）；动态集可编辑，快照只读（逐行读取）
    Recordset openRecordset(const QString& tableOrSql, RecordsetKind kind = dbOpenDynaset,
                            const Params& params = {});
    // 执行 delete/update/insert/DDL，返回受影响的行数
    int execute(const QString& sql, const Params& params = {});
    // 单值查询，没有行时给 Null
    Value scalar(const QString& sql, const Params& params = {});
    // 按键合计：sql 选出 键, 数[, 数 …] 的各行，按键（第一列的文字，照存的大小写；Null 为空文字）把各列的数与
    // sum() 一样补偿相加（KeySums）。SQLite 按一列分组时要么顺着那一列的索引逐行回表，要么把全部行排一次序；
    // 这里只走一遍语句的行，整张表的合计就顺着存的次序读一遍
    KeySums sumsByKey(const QString& sql, const Params& params = {});
    // The number belongs to the connection, so an insert through another handle on the same file
    // changes it too. Read it right after the insert; a closed handle gives 0.
    int64_t lastInsertId() const;
    // Calling it again does nothing, since the first call empties conn_.
    void close();

    // 结构：表与字段（相当于 TableDefs）
    bool tableExists(const QString& table);
    // Ignores case. A missing table throws TableNotFound instead of giving false.
    bool fieldExists(const QString& table, const QString& field);
    // Leaves out views and names that start with "sqlite_" or an underscore, though tableExists
    // finds both.
    QStringList tableNames();
    QStringList fieldNames(const QString& table);

    // Null once the handle is closed. Statements run on it directly skip join, the read-only check
    // and the lock retries.
    sqlite3* raw() const;                   // 只给基准与特殊用途

private:
    friend class Engine;
    friend class Recordset;
    friend class BatchWrite;
    // Defined in engine.cpp and therefore usable only there; batch code goes through executeBound.
    template <class B, class F> auto run(const QString& sql, B bind, F step);
    // 执行 sql，参数由 bind 绑定（锁重试时再绑一遍）
    int executeBound(const QString& sql, const std::function<void(Connection&, sqlite3_stmt*)>& bind);
    std::shared_ptr<Connection> conn_;
    bool exclusive_ = false;                // 这个句柄要求独占
    bool alone_ = false;                    // 这个句柄独自用数据库（presence.h 的标记换成了排它锁）
    // Checked against each statement that run prepares, so a write is refused before it starts.
    bool readOnly_ = false;                 // 这个句柄只读（连接本身总是可写的）
};

// Move-only, with its state behind Impl, so including code does not depend on how rows are held.
class Recordset {
public:
    Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // 已访问到的行数；moveLast 之后是准确的总数
    int recordCount() const;
    // 从第一行起找满足条件的行；找不到时 noMatch() 为真且当前行不变
    bool findFirst(const std::function<bool(const Recordset&)>& pred);
    bool findFirst(const QString& field, const Value& value);   // 相等（文本不分大小写）
    bool noMatch() const;

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;                  // 没有时 -1
    Value field(const QString& name) const;                     // 没有的字段：3265
    Value field(int i) const;
    Value operator[](const QString& name) const { return field(name); }

    void edit();
    void addNew();
    void setField(const QString& name, const Value& v);
    void update();
    void cancelUpdate();
    void deleteRow();                                           // DAO 的 Delete
    void close();
    bool isOpen() const;

    struct Impl;

private:
    friend class Database;
    friend class BatchWrite;
    // 逐行模式下停在当前行的语句（字段 c 在语句的第 c + offset 列）；别的时候 nullptr，改用 field(c)
    sqlite3_stmt* currentRow(int& offset) const;
    std::unique_ptr<Impl> d;
};

// 新建的库建的时候谁能用：Shared 照 umask 与文件夹（新的一套数据、交换文件）；OwnerOnly 只有这个账号
// （要换上数据库的位置的库：写好了才取得数据库的写的人，见 files.h 的 putInPlace）
enum class NewDatabase { Shared, OwnerOnly };

// One level counter covers all files. Connections are opened with SQLITE_OPEN_NOMUTEX and the
// engine has no lock of its own, so use from several threads at once is not allowed for.
class Engine {
public:
    static Engine& instance();

    // connect 形如 ";pwd=..."；exclusive 时其他进程在关闭前都打不开
    Database openDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                          const QString& connect = QString());
    // 独自打开：独占，并且没有别的程序标记着在用这个文件（presence.h）；有时不等待，抛出 DatabaseLocked。
    // 句柄关闭前别的程序打不开这个文件
    Database openAlone(const QString& path, const QString& connect = QString());
    // 新建带密码的空库；已存在时 3010
    Database createDatabase(const QString& path, const QString& connect = QString(), NewDatabase made = NewDatabase::Shared);
    // 压缩：把 source 整理成新文件 target（VACUUM INTO，target 只有这个账号能用），target 带同一密码
    void compactDatabase(const QString& source, const QString& target, const QString& connect = QString());

    // Touches no file; join catches up later, file by file.
    void beginTrans();
    // 提交当前层。最外层跨几个文件时一起提交，全有或全无（first 的文件排在最前，见 engine.cpp）；
    // 出错时哪个文件也没提交，这一层还开着，调用方回滚
    void commitTrans(const Database& first = Database());
    // Undoes the innermost level only; throws NoTransaction when none is open.
    void rollback();
    int transactionLevel() const { return level_; }
    // 事务都结束（最外层提交或回滚）之后做 fn，没有事务开着时立即做，按交来的次序。事务里发现、要告诉人的事经它：
    // 写事务扣着写锁，提示在事务里等人回答时别的电脑保存不了（ui::setTransactionProbe）
    void afterTransaction(std::function<void()> fn);

    // 回滚之后通知（参数是回滚掉的层）；缓存列表据此重新载入
    int addRollbackListener(std::function<void(int level)> fn);
    // An unknown id is ignored. Removal during a notification takes effect from the next one, as
    // closeLevel walks a copy.
    void removeRollbackListener(int id);

    // 遇到锁时 SQLite 自身等待的毫秒数（每次尝试）。一次调用最多四次尝试（首次加三次重做），
    // 缺省 700 毫秒，整个重试过程 3 秒内放弃
    void setBusyTimeout(int ms) { busyTimeoutMs_ = ms; }
    // A new value reaches a connection the next time openDatabase hands it out.
    int busyTimeout() const { return busyTimeoutMs_; }

    // 数据库密码的连接串 ";pwd=..."，取自设置（见 password.h）
    static QString defaultConnect();

private:
    friend class Connection;
    friend class Database;
    friend class Recordset;
    Engine();
    // create：新建（建的时候谁能用）；没有时打开已有的
    std::shared_ptr<Connection> connectionFor(const QString& path, const QString& connect, std::optional<NewDatabase> create);
    // 把连接带到当前事务层；writes：经可写的句柄，最外层一开始就取写锁
    void join(const std::shared_ptr<Connection>& c, bool writes);
    void commitOutermost(std::vector<std::shared_ptr<Connection>> members, const Connection* first);
    void closeLevel(bool rolledBack);       // 结束当前层；回滚时通知
    // Lowers joined by one even when the SQL fails, so each call accounts for one level.
    void rollbackLevel(Connection& c);      // 撤销连接的最内一层
    void settle(Connection& c);             // 事务结束后连接回到自动提交，否则关闭
    void lockExclusive(Connection& c);
    void unlockExclusive(const std::shared_ptr<Connection>& c);   // 最后一个独占句柄关闭、事务结束之后
    void keepIdle(const std::shared_ptr<Connection>& c);
    // Only drops the engine's references in conns_ and idle_; open handles and held_ keep the
    // connection alive.
    void forget(const Connection& c);
    // members(1) gives the files that take part in the transaction at any level.
    std::vector<std::shared_ptr<Connection>> members(int fromLevel);   // 加入了该层（及更内层）的连接
    void closing(Database& d);              // 句柄关闭
    // The caller must still hold its own pointer, because the use count is part of the test.
    void released(const std::shared_ptr<Connection>& c);   // 句柄放开连接之前
    void releaseFinished();                                 // 事务结束的连接不再扣住
    std::shared_ptr<Connection> live(const QString& path);   // 仍可用的连接（闲置的先核对文件）
    // Null when nothing reusable is open; a wrong password throws.
    std::shared_ptr<Connection> reuse(const QString& path, const QString& pwd);
    QString normalise(const QString& path);

    // 0 means no transaction, 1 the outermost, and higher numbers are savepoints.
    int level_ = 0;
    int busyTimeoutMs_ = 700;
    // Weak, so this list finds connections without keeping them open.
    std::vector<std::weak_ptr<Connection>> conns_;
    // Joined connections, kept open until their transaction ends even if their handles have
    // closed.
    std::vector<std::shared_ptr<Connection>> held_;
    // 最近用过的几个非独占连接闲置不关，再打开同一文件时省去打开与核对密码；
    // 闲置中文件被换掉或改动过（别的进程写过也算）就关掉重开
    std::vector<std::shared_ptr<Connection>> idle_;
    // From the path as the caller wrote it to its normalised form.
    QHash<QString, QString> canonical_;
    std::vector<std::pair<int, std::function<void(int)>>> rollbackListeners_;
    int nextListener_ = 1;
    // Filled while a level is open and emptied when level_ is back at 0.
    std::vector<std::function<void()>> afterTransaction_;
};

inline Engine& DBEngine() { return Engine::instance(); }


} // namespace dao


