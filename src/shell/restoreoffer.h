#pragma once
// 主库坏了、数据整理做不出能用的库时（启动时与菜单的整理数据）：说明，提供用备份文件夹里最新的备份恢复，
// 要有“系统设置”权限的员工登录（员工在主库的员工表里找，读不出、没有人有这项权限时在备份的员工表里找），然后恢复，
// 损坏的库改名留在数据文件夹里。不要、没有备份、登录没通过、恢复不了时说明能怎么办并结束程序。
#include "data/dbfile/compact.h"
#include <QString>
#include <functional>
#include <optional>


// 用 folder 里的备份换掉数据文件夹 dataFolder 里坏了的（kind：或修复后的）主库（settings/restore.h 的 restore_damaged_main，
// 由设置层登记：低层不能直接调用高层）。没有登记时不提供恢复
using DamagedMainRestore =
    std::function<bool(const QString& folder, const QString& dataFolder, AsideKind kind, QString* keptAs, QString* why)>;
void set_damaged_main_restore(DamagedMainRestore restore);

enum class DamageMet { AtStart, Running };
// why：整理失败的原因（错误号 CR 说明）。恢复了为真：启动时接着往下走（主库已是备份的）；运行中已说明并结束了程序
// （窗口里不留换下来的库的数据）。其余情况说明能怎么办、结束程序（ui::endProgram(1)，运行记号留着）并为假
bool offer_backup_restore(const QString& why, DamageMet where);
// 启动时修复丢了行（lost：丢了哪些行的说明）：说明，问要不要换上最新的备份；要时同上登录、恢复。
// 换下来的修复后的库改名为 korvi_back_修复后_<时间>.mdb 留着（修复之后录入的数据在它里面），说明里说出。
// 不要、没有备份、登录没通过、恢复不了时用修复后的库接着启动。总为真
bool offer_backup_after_loss(const QString& lost);
// 不能用坏了的主库又没有恢复时的消息的开头
inline const QString kDamagedMainEnds = QStringLiteral("主数据库已损坏，本系统不能使用它，程序将结束。");
// 不能用坏了的主库又没有恢复时：说明坏库在哪、备份在哪、能怎么办，结束程序；为假
bool end_on_damaged_main(const QString& why);
