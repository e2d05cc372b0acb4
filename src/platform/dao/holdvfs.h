#pragma once
// 包在缺省 VFS 外面的一层（程序启动时装成缺省 VFS）：几个文件一起提交时（jointcommit.h），
// 让 SQLite 的 COMMIT 写好并同步数据文件，却先不删回滚日志、不放开文件锁——“扣住”。
// 扣住期间日志仍在盘上、仍是热日志，锁还在手里，别的进程看不到这个文件的提交；
// 放开时删掉日志（提交生效），或者留下日志（下一个读这个文件的人按日志回滚）。
struct sqlite3;

namespace dao::holdvfs {

void install();                      // 只装一次；之后新打开的文件都经过它

// 扣住 db 的主文件：COMMIT 对日志的删除与解锁都记下不做。连接不经过本层时为假
bool hold(sqlite3* db);
// 扣住以来 SQLite 要删日志（提交或回滚写过这个文件）
bool journalKept(sqlite3* db);
// 扣下的日志：remove 时删掉，否则留在盘上；之后不再扣日志
void finishJournal(sqlite3* db, bool remove);
// 不再扣锁：锁降到 SQLite 现在要的级别
void release(sqlite3* db);

} // namespace dao::holdvfs
