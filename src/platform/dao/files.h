#pragma once
// 数据库文件与它旁边的回滚日志（文件名加 "-journal"）。文件被删掉或换成另一个时日志要一起去掉：
// 留下的日志会在下次打开同名文件时被 SQLite 当作热日志放进新文件（页错误、文件打不开）。
#include "platform/dao/error.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include <QString>
#include <functional>
#include <optional>

namespace dao {

QString journalOf(const QString& path);
// 删掉文件的回滚日志；不在时也算成功。换文件时在新文件就位之前调用
bool removeJournal(const QString& path);
// 删掉文件与它的回滚日志；都不在时也算成功
bool removeWithJournal(const QString& path);
// 同上，删不掉时抛出 notRemoved
void removeWithJournalOrThrow(const QString& path);
// 删不掉 path 时的错误：那里是一个文件夹时说它（NotOwnFile，同 notOwnFile）；否则 70，说为什么（别的账号的文件在只许
// 主人删除的文件夹里，或这个账号没有权限）
DaoError notRemoved(const QString& path);
// 只许文件的主人改名、删除文件的文件夹（粘滞位）里别的账号的 path，这个账号删不掉、换不掉它：给出它的账号
std::optional<uid_t> ownerOnlyHolder(const QString& path);
// 刚才没能把 from 改名为 to（platform::renameNoReplace）时的错误：按 errno 说原因（那里已有东西 58、权限 70、
// 只读 3051、空间 3026，别的 3043），不笼统地说权限
DaoError notRenamed(const QString& from, const QString& to);
// 不打开 path 时的错误（NotOwnFile）：那里是 kind（platform::notOwnFileKind 的说法），说怎么办（notOwnFileRemedy）；
// 不说链接指向哪里
DaoError notOwnFile(const QString& path, const QString& kind);
// 不按它回滚的日志 journal 的错误（NotOwnFile）：能写它（file）的账号里写不了库 db 的每一种 writers（一次都说出来）。
// 不叫人删除它（它可能留着那个账号没做完的修改）。只有它的账号写不了库时说出决定它是不是本店的修改的事实（那个账号的程序
// 停下时能不能写库：库的账号与权限是不是在日志最后改动之后改过，看两个文件的 ctime），与两种回答各自的一步：能写，请管理员
// 让那个账号重新能写库（启动时回滚、检查）；不能写，改名留着（说出新名字）。别的账号也能写它时只改名留着：谁都可能改过它
DaoError foreignJournal(const QString& journal, const std::vector<platform::Writer>& writers, const platform::WriteRights& file,
                        const platform::WriteRights& db);
// 这个账号写不了、不能按它回滚的日志 journal（能写它的账号都能写库）的错误（NotOwnFile）：它（file）是谁的、这个账号不能写它，谁的启动按它回滚（它的账号的，
// 或管理员让这个账号能写它之后这个账号的）；不叫人删除它
DaoError unwritableJournal(const QString& journal, const platform::WriteRights& file);
// 只读地打开别的账号也能写的文件夹里的 path（复制它时）：不跟链接、不等 FIFO，只认普通文件（notOwnFileKind）。
// 那里是别的东西时抛出 notOwnFile，没有时 missingFile，别的打不开时 3043
platform::Fd openOwnFile(const QString& path);

// 本程序写好的 path（不跟链接，经打开的文件）取得数据库 db 的写的人（platform::takeDatabaseRights）：能写数据库的账号
// 照样能用它，别的账号不能写它。设不了时为假
bool takeDatabaseRights(const QString& path, const QString& db);

// 把新文件 fresh 放到 target 的位置上（恢复、整理、清空数据），原来的 target 改名为 aside，
// 由调用方检查过新文件之后删掉（或放回）。新文件取得原文件的写的人（takeDatabaseRights），
// 别的用户照样能写它；本程序独自用着 target 时独自用带到新文件上（presence.h）；target 的旧回滚日志去掉。
// aside 已有任何东西（连链接）时不做；两次改名都不替换已有的名字。afterSetAside 在原文件改了名、新文件还没换上时调用。
// 做不了时抛出，两个文件都在原来的名字下（afterSetAside 抛出时也是）
void putInPlace(const QString& fresh, const QString& target, const QString& aside,
                const std::function<void()>& afterSetAside = {});

} // namespace dao
