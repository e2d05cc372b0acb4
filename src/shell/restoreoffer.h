#pragma once
// 主库坏了、数据整理做不出能用的库时（启动时与菜单的整理数据）：说明，提供用备份文件夹里最新的、能用的备份恢复，
// 要有“系统设置”权限的员工登录（员工在主库的员工表里找，读不出、没有人有这项权限时在备份的员工表里找），然后恢复，
// 损坏的库改名留在数据文件夹里。不要、没有备份、登录没通过、恢复不了时说明能怎么办并结束程序。
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include <QString>
#include <functional>
#include <optional>


// 用 folder 里的备份换掉数据文件夹 dataFolder 里坏了的（kind：或修复后的）主库（settings/restore.h 的 restore_damaged_main，
// 由设置层登记：低层不能直接调用高层）。没有登记时不提供恢复
using DamagedMainRestore =
    std::function<bool(const QString& folder, const QString& dataFolder, AsideKind kind, QString* keptAs, QString* why)>;
void set_damaged_main_restore(DamagedMainRestore restore);

// 查一份备份（或建店时的空数据库）能不能用，与恢复、取回员工时查的一样（整个文件，不只是启动查的头尾），不能用时抛出
// （settings/restore.h 的 check_backup，由设置层登记）。提供恢复、取回员工时按它挑备份；没有登记时哪份也不提供
using BackupCheck = std::function<void(const QString& bak)>;
void set_backup_check(BackupCheck check);

// 从备份 bak 取回员工信息表的行到修复后的库 salvaged（settings/restore.h 的 take_backup_staff，由设置层登记）：
// 返回取回的员工数；失败时抛出
using BackupStaffTake = std::function<int(const QString& bak, const QString& salvaged)>;
void set_backup_staff_take(BackupStaffTake take);

// 运行中遇到损坏时怎么办的那段话：接在引擎错误的说明后面（启动登记的 dao::setDamageListener 给出）
const QString& damage_advice();
// 说明里接上的那段话去掉（启动时与整理失败后另有说明）
QString without_damage_advice(QString text);

enum class DamageMet { AtStart, Running };
// 提供的是备份文件夹里通过恢复时的检查（BackupCheck）的备份里最新的一份，比它新、用不了的说出来。
// why：整理失败的原因（错误号 CR 说明）。恢复了为真：启动时接着往下走（主库已是备份的）；运行中已说明并结束了程序
// （窗口里不留换下来的库的数据）。其余情况说明能怎么办、结束程序（ui::endProgram(1)，运行记号留着）并为假
bool offer_backup_restore(const QString& why, DamageMet where);
// 启动时修复丢了行（lost：丢了哪些行的说明）：说明，问要不要换上最新的备份；要时同上登录、恢复。
// 换下来的修复后的库改名为 korvi_back_修复后_<时间>.mdb 留着（修复之后录入的数据在它里面），说明里说出。
// 不要、没有备份、登录没通过、恢复不了时用修复后的库接着启动。总为真
bool offer_backup_after_loss(const QString& lost);
// 修复后的库 salvaged 里没有能设置本系统的员工时（修复的 SjzlRepair::setupStaff）：备份新的在前，第一份通过取回时的检查
// （BackupCheck）、有能设置的员工的，
// 说明并问要不要从它取回员工信息（备份文件夹没设置时在数据文件夹与程序文件夹里找 korvi_back.bak），比它新、用不了的备份说出来；
// 哪份备份也不行时问要不要从程序文件夹里建店时的空数据库 korvi_back_EMP.mdb 取回（建店时的工号与密码）。要时它的员工表里有“系统设置”权限的员工登录，
// 只取员工表的行（工号不在修复后的库里的，一个事务）。
// 取回了为真，said 得到修复之后要说的（取回了几个员工、从哪里）；哪里也没有、不要、登录没通过、取不了时为假
bool take_staff_from_backup(const QString& salvaged, QString* said);
// 没用上的一份备份与为什么
struct PassedOver {
    FoundBackup file;
    QString why;
};
// 挑出的备份：file 是用得上的那份（没有时为空），index 是它在查的备份里的位置（新的在前）；passedOver：比它新的
// （没有 file 时：查过的每一份）、用不了的备份；unreadableFolders：这个账号不能读、没有查的文件夹
struct BackupChoice {
    std::optional<FoundBackup> file;
    int index = -1;
    bool emptyDatabase = false;     // 取回员工时哪份备份也不行，file 是建店时的空数据库
    QList<PassedOver> passedOver;
    QStringList unreadableFolders;
};
// 有“系统设置”权限的员工从备份登录用的备份：同 take_staff_from_backup 查的那些备份、同样的次序（新的在前），从第 from 份起，
// 第一份通过取回时的检查、员工表里有这样的员工、whyNot 又为空的（不算建店时的空数据库）。whyNot 说备份文件为什么不行
BackupChoice setup_staff_backup(const std::function<QString(const QString& file)>& whyNot, int from = 0);
// 提供的备份是哪一份：“备份文件：”与“备份时间：”两行
QString backup_line(const FoundBackup& b);
// 没用上的备份的说明（开头 head，一份一行），再接上这个账号不能读的文件夹；都没有时为空
QString passed_over_lines(const BackupChoice& choice, const QString& head);
// 一份备份也没有看到（没有读不了的文件夹）
bool saw_no_backup(const BackupChoice& choice);
// 修复后的库里没有员工又没从备份取回时（SjzlFault::NoSetupStaff）：说明修复后的库留在哪里（keptAs）、哪些备份不能用；
// 有能取回员工的备份时说下次启动提供从它取回，没有时说把备份放在哪里；运行记号记下原因，结束程序；为假
bool end_without_setup_staff(const QString& keptAs, const QString& why);
// 整理没成的原因一会儿就过去时（sjzl_fault_passes）怎么办：在其他电脑上退出本系统；在数据文件夹 dataFolder 所在的磁盘上
// 腾出多少 MB（按主库的大小算）；让这个账号能写入数据文件夹（只许主人改名的文件夹里主库是别的账号的：这个账号换不掉它）；
// 删除要用的名字上不是本系统的东西；选了不修复时（Declined）说在数据库的主人下启动
QString passing_fault_advice(SjzlFault fault, const QString& dataFolder);
// 整理没成的原因（错误号 CR 说明）：一会儿就过去的那些错误号说成话，放在说明前面（“没有权限（错误 70）：…”）；名字上不是
// 本系统的东西（3055）只要说明；别的原样
QString cause_in_words(const QString& why);
// 主库的名字上不是普通文件（命名管道、链接、文件夹……，打开它时已说了是什么）：本店的数据库不在这个名字上了，说它可能在
// 哪里（被移走、改了名：放回来；找不到时用最新的备份恢复，说出是哪一份）。名字上是普通文件或什么也没有时为空
QString main_not_at_its_name(const QString& dataFolder);
// 启动时的修复因为一会儿就过去的原因没成（或选了不修复）：不提供备份，说原因（why）与怎么办，坏库原样留着，运行记号记下原因
// （下次启动整个检查、修复；数据文件夹里的损坏记号已由查出损坏的一步留下），结束程序；为假。主库是别的账号的、这个账号
// 换不掉时说下次在那个账号下启动时检查并修复（损坏记号记不下时说记不下）
bool end_on_passing_fault(SjzlFault fault, const QString& why);
// 修复什么也没丢：一行说明磁盘上的主库坏了、已修复没有丢失、坏了的文件（keptAs）在哪里（可以删除），
// 再接上重建了的一行表（remade，见 remade_lines）。没有 keptAs 时不说
void tell_repaired_without_loss(const QString& keptAs, const QStringList& remade = {});
// 它说的文字
QString repaired_without_loss_text(const QString& keptAs, const QStringList& remade);

// 不能用坏了的主库又没有恢复时的消息的开头
inline const QString kDamagedMainEnds = QStringLiteral("主数据库已损坏，本系统不能使用它，程序将结束。");
// 不能用坏了的主库又没有恢复时：说明坏库在哪、备份在哪（能用的一份，与比它新、用不了的；有能用的时不叫人再放一份）、能怎么办，运行记号记下原因（where：启动时没修复成，或运行中遇到了损坏），
// 结束程序；为假
bool end_on_damaged_main(const QString& why, DamageMet where = DamageMet::AtStart);
