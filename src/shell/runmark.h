/*
 * Declares the state words and the calls that store and read them. The program holding the lock
 * calls open(), acts on Found, then reports each stage with write() and an empty state at a normal
 * end, while one without the lock uses peek(). openAt(), readAt() and writeTo() do the same work
 * for a mark at another path.
 */
#pragma once
// 运行的记号：程序文件夹里的 korviback_session.mark。取得单实例锁的程序写上它在做什么（kRunning、kChecking），
// 正常结束时清空，运行中主库报了损坏时写 kDamaged；取锁时它不是空的，说明上一次没有正常结束（或遇到了损坏）。
// 它带着旁边的系统数据库的写权限（组、权限位与 ACL，经打开的描述符设）：能写系统数据库的账号都记得上，程序文件夹不让
// 建、删文件的也一样；能写它的账号都能写系统数据库，别的账号就不能拿它当回滚日志、放在一边的库（硬链接）。也要当它是
// 别人摆的：不跟符号链接、不等（FIFO）、只认只有这一个名字的普通文件（不写进别人的文件的硬链接）、只读开头几个字节。
// 别的东西（链接、硬链接、FIFO、文件夹、读不了的）都算上次没有正常结束；文件夹允许时换成普通文件。换不掉时（别的账号建的
// 文件夹从不删）改用旁边的 korviback_session.spare.mark，所以只在第一次整个检查，之后照常；旁边的也用不了时每次都算没有
// 正常结束。这个账号只能读的记号（它不能写系统数据库）照它说的，这个账号的运行记在旁边的记号上（记不下时不记）。
#include <QByteArray>
#include <QString>
#include <optional>

namespace runmark {

// These words are stored on disk and compared whole, so after a change of spelling a mark left by
// an earlier run falls to the general sentence in reason().
inline const QByteArray kRunning = QByteArrayLiteral("running");
inline const QByteArray kChecking = QByteArrayLiteral("checking");
inline const QByteArray kDamaged = QByteArrayLiteral("damaged");
inline const QByteArray kRepairing = QByteArrayLiteral("repairing");
// 启动时查出主库坏了、没有修复成就结束了的原因（下次启动整个检查、修复）：没修复成也没恢复；其他电脑在用；磁盘满；
// 数据文件夹写不了；修复后的库里没有能设置本系统的员工
inline const QByteArray kUnrepaired = QByteArrayLiteral("unrepaired");
inline const QByteArray kRepairInUse = QByteArrayLiteral("repair-inuse");
inline const QByteArray kRepairDiskFull = QByteArrayLiteral("repair-diskfull");
inline const QByteArray kRepairNoAccess = QByteArrayLiteral("repair-noaccess");
inline const QByteArray kRepairNoStaff = QByteArrayLiteral("repair-nostaff");

QString path();        // 当前程序文件夹里的记号
QString sparePath();   // 记号的位置被占了、换不掉时用的

// 打开记号时看到的
struct Found {
    std::optional<QByteArray> said;   // 记号上写的（空为正常结束）；没有可读的普通文件时没有值
    // Stays set when the spare took over, so it can be filled while kept is true.
    QString blocked;                  // 记号的位置上是本程序用不了也换不掉的东西时，它的路径
    bool kept = true;                 // 有打开的记号记下这次运行（否则下次启动又看不出）
    bool cleanEnd() const { return said && said->isEmpty(); }
};

// 取得锁的程序打开记号（一直开着，直到进程结束或再次打开：换了程序文件夹），写上 kRunning。
// 还没有记号时（第一次从这里启动）算正常结束
Found open();
// 改写打开的记号（kRunning、kChecking、kRepairing、kDamaged；空为正常结束）；没有打开的记号时什么也不做
void write(const QByteArray& state);
// 这次运行最后写上的（没有打开的记号时也记着）
QByteArray written();
// 记号上写的（said）说的上次怎样结束：整个检查的窗口上的原因，每个记号一句；不认识的算被结束、死机或断电
QString reason(const QByteArray& said);
// 没取到锁的程序看一眼别人的记号在说什么（最多读几个字节；不是普通文件时看旁边的）
QByteArray peek();

// 别的账号也能建、删文件的文件夹里一个这样的记号 native（数据文件夹里的损坏记号也是）：打开着的描述符（用不了也换不掉时、
// 这个账号只能读时为 -1），上面写的（不是可读的普通文件时没有值），是否新建的。没有时新建（O_EXCL），取得参照的数据库
// like 的写权限（这个账号的记号每次打开都取得），是别的东西时文件夹允许的话换成新的
struct Opened {
    // The caller owns this descriptor and has to close it; nothing here does so on destruction.
    int fd;
    std::optional<QByteArray> said;
    // True when nothing was at the name, even if creating the mark failed and fd is -1.
    bool created;
};
Opened openAt(const QByteArray& native, const QString& like);
// 记号 native 上写的（最多读几个字节）；没有、不是普通文件、读不了时没有值
std::optional<QByteArray> readAt(const QByteArray& native);
// 改写打开的记号 fd（空为清空）；写不了时为假
bool writeTo(int fd, const QByteArray& state);

} // namespace runmark
