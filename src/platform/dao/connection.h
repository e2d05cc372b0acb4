/*
 * Carries the state that the engine and its handles share for one open file. The public fields say
 * how many transaction levels the connection has joined, whether SQLite ended them, who wants it
 * exclusively, and what the file looked like on disk. The engine reads and changes them directly,
 * while statements go through acquire and release.
 */
#pragma once
// 引擎内部：一个文件一个 SQLite 连接，带语句缓存与事务层次。
#include "platform/dao/dao.h"
#include <sqlite3.h>
#include <QHash>
#include <optional>
#include <vector>

namespace dao {

class Connection {
public:
    // Takes over db, which the destructor or discard closes.
    Connection(sqlite3* db, QString path) : db(db), path(std::move(path)) {}
    ~Connection();

    // 取一个空闲的已编译语句（同一文本可同时有多个在用）
    sqlite3_stmt* acquire(const QString& sql);
    // sql must be the text given to acquire, since it is the key of the pool.
    void release(const QString& sql, sqlite3_stmt* st);

    // 把 rc 变成 DaoError（what 用于表名等说明）；事务因此被 SQLite 结束时记下
    [[noreturn]] void fail(int rc, const QString& what = QString());
    void exec(const char* sql);               // 不带参数的内部语句
    // 遇到锁时等多久（每次尝试）；见 connection.cpp 的 waitForLock
    void setBusyTimeout(int ms);
    // 不在事务中时取得并留住排它锁（locking_mode=EXCLUSIVE）；取不到时回到普通锁方式并抛出
    void lockExclusively();
    // 加入了事务却已回到自动提交：SQLite 自己结束了事务（I/O 错误、内存不足、磁盘满）
    bool noticeLost();
    // 出错后放弃（紧急关闭）：不再复用，还在用的语句结束后连接释放
    void discard();

    sqlite3* db;
    QString path;
    // Engine::reuse compares against it, so opening again with the same password skips the check
    // in the database.
    QString password;                         // 打开时核对过的密码
    int joined = 0;                           // 已开的 SAVEPOINT 层数
    std::optional<DaoError> lost;             // 事务被 SQLite 结束：直到各层回滚前，每个操作都报这个错误
    bool broken = false;                      // 回不到自动提交，已关闭
    int exclusiveHandles = 0;                 // 以独占方式打开的句柄数
    bool lockedExclusive = false;             // 连接处于 locking_mode=EXCLUSIVE
    // 闲置时文件的样子（设备、节点、大小、修改时间）；再用前核对，文件被换掉或改过就不再用
    struct FileStamp {
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
        // A file written in place is still the same file, though its size or time make it unequal
        // under ==.
        bool sameFile(const FileStamp& o) const { return dev == o.dev && ino == o.ino; }
    } idleStamp;
    FileStamp opened;                         // 打开时的文件：路径上换成了另一个文件（恢复、整理）就不再交出这个连接
    static bool stampOf(const QString& path, FileStamp& out);

private:
    static int waitForLock(void* self, int count);
    QHash<QString, std::vector<sqlite3_stmt*>> free_;
    int busyMs_ = 0;
    // Steady-clock milliseconds at the first try of the present wait.
    long long waitingSinceMs_ = 0;
};

void bindOne(Connection& c, sqlite3_stmt* st, int i, const Value& v);     // i 从 1 起
void needParameters(sqlite3_stmt* st, size_t given);                       // 个数不符：3061
void bindAll(Connection& c, sqlite3_stmt* st, const Params& params);
Value columnValue(sqlite3_stmt* st, int i);
Value columnValue(sqlite3_stmt* st, int i, int type);                     // type：已取的 sqlite3_column_type
DaoError errorFor(int rc, int extended, const QString& sqliteMsg, const QString& path, const QString& what);

} // namespace dao
