#pragma once
// 包在缺省 VFS 外面的一层（程序启动时装成缺省 VFS）：几个文件一起提交时（jointcommit.h），
// 让 SQLite 的 COMMIT 写好并同步数据文件，却先不删回滚日志、不放开文件锁——“扣住”。
// 扣住期间日志仍在盘上、仍是热日志，锁还在手里，别的进程看不到这个文件的提交；
// 放开时删掉日志（提交生效），或者留下日志（下一个读这个文件的人按日志回滚）。
// 另外能看着一个连接的主文件被读（整个检查一个库时的进度：SQLite 的检查是一步，中间不回到语句里）。
#include <functional>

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

// db 的主文件每读一次（一页或几页）调用 onRead，直到给了空的 onRead；同时只看一个连接。
// onRead 在 SQLite 里面被调用：不能用这个连接（可以 sqlite3_interrupt）。连接不经过本层时为假
bool watchReads(sqlite3* db, std::function<void()> onRead);

} // namespace dao::holdvfs
