#pragma once
// 包在缺省 VFS 外面的一层（程序启动时装成缺省 VFS）：几个文件一起提交时（jointcommit.h），
// 让 SQLite 的 COMMIT 写好并同步数据文件，却先不删回滚日志、不放开文件锁——“扣住”。
// 扣住期间日志仍在盘上、仍是热日志，锁还在手里，别的进程看不到这个文件的提交；
// 放开时删掉日志（提交生效），或者留下日志（下一个读这个文件的人按日志回滚）。
// 另外能看着一个连接的主文件被读（整个检查一个库时的进度：SQLite 的检查是一步，中间不回到语句里）。
// 经过本层打开的每个有名字的文件（库、回滚日志、超级日志）都不跟链接、不等（FIFO）地打开，只认普通文件（有第二个名字的
// 也是它本身，platform::notOwnFileKind）：别的东西（别的账号在共享文件夹里放的链接、文件夹、FIFO）不打开，记下来（takeRefusal）。库的名字的最后一级
// 不换成链接指着的（SQLite 自己会换），日志的名字因此也在库的文件夹里。已有的回滚日志只在能写它的账号都能写库时用；
// 这个账号要按它回滚却写不了它时也记下来；按别的账号写的日志回滚了的库记着（takeForeignRollback）。
#include "platform/dao/error.h"
#include <functional>
#include <optional>
#include <sys/types.h>

struct sqlite3;

namespace dao::holdvfs {

void install();                      // 只装一次；之后新打开的文件都经过它

// 本线程上一次没有打开的名字（不是普通文件；能写它的账号不都能写库、或这个账号写不了的回滚日志）：说它的错误
// （err::NotOwnFile），并清掉；没有时为空。SQLite 因此报的错误（打不开、读写错误）换成它
std::optional<DaoError> takeRefusal();

// 这个进程打开以来按别的账号写的、或别的账号也能写的回滚日志回滚过库 db（照文件认，不照名字）时给出日志的账号，
// 并忘掉它；没有时为空。那样的日志不一定是库自己没做完的修改：调用方随后检查整个库
std::optional<uid_t> takeForeignRollback(const QString& db);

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
