#pragma once
// 数据整理（压缩与修复主数据库）、中断后的收拾与文件复制。
#include "data/dbfile/leftovers.h"
#include "data/dbfile/salvage.h"
#include "platform/dao/dao.h"
#include <QString>
#include <functional>

// 整理做到哪里了（给显示进度的窗口）：压缩、修复时复制行（做完几张表、复制了多少行、有了几个索引）、
// 检查新库（查完几步，共几步：各张表（counted_table，与复制数的一样），最后一步查整个文件每页的着落；
// 检查估计的功夫做了多少、共多少，大表查着时也往前走）、换上
struct SjzlProgress {
    enum Phase { Compacting, Copying, Checking, Replacing } phase = Compacting;
    SalvageProgress copied;     // Copying 时
    int checked = 0, checks = 0;    // Checking 时
    qint64 checkDone = 0, checkWork = 0;
};
using SjzlProgressFn = std::function<void(const SjzlProgress&)>;

// damageFound：主库查出了损坏（整个检查没通过，或引擎报了 3049、3343）。这时不压缩，直接修复：压缩会把读得出
// 却坏了的内容（例如溢出链最后一页上的乱码）不声不响地带进新库，坏库也不留；修复把坏库留着，说出哪些行受了影响。
// progress：给了时在每一步与修复复制行时调用（在整理里面：可以处理界面事件，不能用主库）
// setupStaff：修复后的库里没有有“系统设置”权限的员工时（换上之前，主库还独自用着）调用，给出修复后的库；
// 它补上了员工（只写员工表，一个事务）为真，修复接着检查、换上。没给或为假时修复算没成（SjzlFault::NoSetupStaff）
struct SjzlRepair {
    bool damageFound = false;
    SjzlProgressFn progress;
    std::function<bool(const QString& salvaged)> setupStaff = {};
};

// 整理没成的原因的种类：库坏了（修复不了）；一会儿就过去的（别的电脑在用主库、磁盘空间不够、文件夹或文件不让写、
// 要用的名字上有不是本系统的东西：删除它），这时原库没动，过后再整理就是；修复后的库里没有能设置本系统的员工（修复后的库改名留在坏库旁边）；
// 换上的库会少了能写它的账号，问过之后选了不做（writerslost.h，什么也没动）
enum class SjzlFault { None, Damage, InUse, DiskFull, NoAccess, NotOwnFile, NoSetupStaff, Declined };
// 整理没成的错误的种类（NoSetupStaff 由修复自己定，不从错误看）
SjzlFault sjzl_fault_of(const dao::DaoError& e);
inline bool sjzl_fault_passes(SjzlFault f)
{
    return f == SjzlFault::InUse || f == SjzlFault::DiskFull || f == SjzlFault::NoAccess || f == SjzlFault::NotOwnFile;
}
// 整理的结果（make_sjzl 的 outcome）：没成时的种类；修复后留下的文件（修复换上了：改了名的坏库；
// NoSetupStaff：没换上的修复后的库 korvi_back_修复后_未换上.mdb）
struct SjzlOutcome {
    SjzlFault fault = SjzlFault::None;
    QString keptAs;
    QStringList remade;     // 修复时重建了的一行表的说明（remake_single_rows），不算丢失
    bool backupWorth = false;   // 丢了行，最新的备份里有丢了的行（换上它找得回东西，backup_gain.h）
    qint32 repairId = 0;        // 修复写在修复后的库上的记号（repairid.h）；压缩时为 0
};

// 整理数据文件夹里的 korvi_back.mdb：先收拾上次中断留下的文件（clear_leftovers 的规则，
// 收拾不了时算失败）；独自打开主库，引擎压缩成 korvi_back_c.mdb，它通过完整性检查（PRAGMA integrity_check，
// 连索引与行是否相符）后原库改名 korvi_back.rrr 放在一边，
// 压缩后的库取得原库的权限（与属主）改名成 korvi_back.mdb（dao::putInPlace，一步到位，不会有复制了一半的主库），
// 核对过（密码打得开、表与原库相同）后才删掉 korvi_back.rrr。
// 引擎因为坏了的页压缩不了时，或压缩出的库检查不过时（引擎读得过去的坏：叶页被父页指了两次、两个叶页对调、
// 行与索引不符的旧页，压缩后还在新库里），删掉它修复（data/salvage.h）：读得出的都复制进 korvi_back_c.mdb，完整性检查与表结构的比较都通过后
// 才换上，坏库改成说明它坏了的名字留着（见 keep_damaged_aside），从不删掉。丢了行时（两种方式都）显示哪些表丢了多少行、
// 坏库留在哪里、可以用哪个备份“恢复”；什么也没丢时与压缩一样。修复后的库检查之前补上丢了的一行表（data/repair_finish.h，
// 说明里列出）；里面没有有“系统设置”权限的员工时由 repair.setupStaff 补上（员工信息的丢失不再说），补不上时修复算失败
// （坏库留在原处，修复后的库改名为 korvi_back_修复后_未换上.mdb 留在旁边，换掉上次留下的），谁也不能用它。
// 换上的库会少了能写它的账号时先问（writers_kept_or_agreed），不做时返回 false，why 为空，outcome 是 Declined。
// interactive：用户从菜单要求的整理（先问是否备份，是则调用 backup：它为假时什么也不做，返回 false，
// 不结束程序；成功时显示“数据整理成功！”）；否则是启动时的静默整理。失败时把原库放回 korvi_back.mdb，
// 返回 false；onFailure 为 EndProgram 时先显示“数据整理失败！”并结束程序（ui::endProgram），
// 为 Return 时不显示、不结束，why 得到失败的原因（错误号与说明；不备份而没整理时为空），由调用方接着处理。
// lossMessage：给了时修复丢了行（或有要核对的行，salvage_message.h）的说明不显示，放在这里（调用方显示它，可以接着提供用备份恢复）。
// outcome：给了时得到没成的原因的种类与修复留下的文件（见 SjzlOutcome）。
// 任何情况下原库都不会被删掉，除非一个检查过的新库已在它的位置上。
// repair：调用方知道的主库的损坏与要的进度（见 SjzlRepair）。
enum class SjzlFailure { EndProgram, Return };
bool make_sjzl(bool interactive, const std::function<bool()>& backup = {},
               SjzlFailure onFailure = SjzlFailure::EndProgram, QString* why = nullptr, QString* lossMessage = nullptr,
               const SjzlRepair& repair = {}, SjzlOutcome* outcome = nullptr);

// 整理的各步，按次序。观察者在每步开始之前被调用（测试在某一步杀掉进程）。压缩时 SetAside 之前新库已检查过；修复时是
// Compact、Salvage、SetAside（新库已检查过）、PutInPlace（坏库已改名、新库还没换上）
enum class CompactStep { Compact, Salvage, SetAside, PutInPlace, Verify, CleanUp };
void set_compact_observer(std::function<void(CompactStep)> observer);


// 数据库可用，读遍整个文件：完整性检查（PRAGMA quick_check；rows 为 WithIndexes 时 PRAGMA integrity_check，连索引与行
// 是否相符，慢得多）通过且有表；否则抛出 3049（文件损坏）。零长度的文件 SQLite 当作空库打开，没有表，也算损坏。
// 给了 progress 时先顺着读一遍文件，读与检查中常常给出进度（0 到 100，读完是 50，同一个数会重复）：检查中是 SQLite
// 从文件读了多少页（估计的读页数来自顺着读时数的页）。progress 为假时停下（打断 SQLite 的检查），返回 false
enum class CheckRows { Quick, WithIndexes };
bool check_database(dao::Database& db, const std::function<bool(int percent)>& progress = {}, CheckRows rows = CheckRows::Quick);
// 文件的大小正是库头记的页数乘页大小（补长的、截短的文件不是）。库头的页数不可信时 SQLite 按文件的大小算，总是相符。
// 别的程序这时可能在写时，调用方先持读锁
bool size_matches_header(dao::Database& db);
// 启动要的检查，不读整个文件：有表、文件的大小与库头记的页数相符（SQLite 自己也拒绝比库头短的文件）、
// 表结构读得出、每个表的第一行与最后一行读得出（坏了的根页、头尾的页）。都在一个读事务里。
// 否则抛出 3049；打不开时是打开的错误
void check_database_usable(dao::Database& db);

// 把损坏的库文件连同它的回滚日志改名，留在原来的文件夹里：名字说明它坏了，例如
// korvi_back.mdb → korvi_back_损坏_20261215_153000.mdb（同名已有时加 _2、_3…）。返回新的路径；改不了名时抛出 3043。
// 坏库从不删掉：修复丢了行时、换上备份时都留着它。named：新名字照它取（已放在一边的 korvi_back.rrr 按 korvi_back.mdb 取名）。
// kind 为 Repaired 时换下来的是修复后的库（修复之后录入的数据在它里面）：名字里是 _修复后_，例如 korvi_back_修复后_20261215_153013.mdb
enum class AsideKind { Damaged, Repaired };
QString keep_damaged_aside(const QString& path, const QString& named = {}, AsideKind kind = AsideKind::Damaged);
// keep_damaged_aside 用的名字（它与它的回滚日志的名字都空着）
QString damaged_name(const QString& path, AsideKind kind = AsideKind::Damaged);
// 文件连同回滚日志改名，都不替换已有的名字（日志先走：它属于这个文件，不能留给以后放在原名上的库）；改不了时抛出 dao::notRenamed
void move_with_journal(const QString& path, const QString& to);

// 把 from 复制成 to。目标已存在时先问是否替换；复制先写临时文件再换名，失败时原目标不变。
// 失败（或不替换）时显示消息并返回 false。
bool copy_file(const QString& from, const QString& to);
