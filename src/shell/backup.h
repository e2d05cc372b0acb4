#pragma once
// 备份：主数据库与系统数据库复制到备份文件夹（设置窗口的备份按钮 cmdbak 做的事）。
// 复制持读锁原样复制文件（data/dbbackup.h：一致的副本，读回检查通过才换名），进度窗口显示复制与检查，
// 挡住别的窗口，可以取消；复制失败或取消时旧的备份还在。用自己的问题与消息报告，从不结束程序。
#include <QString>

namespace platform {
class OwnFolder;
}

enum class BackupOutcome { NotMade, Made, Damaged };   // Damaged：库坏了，没有备份，旧的备份不变

// folder：备份路径框的文字（结尾的分隔符去掉后写回）；dated：按日期创建新备份（在 folder 下建
// 年月日时分秒十四位数字的子文件夹，没备份成时删掉这个空文件夹），否则覆盖备份；dataFolder：数据库路径
// （主数据库所在的文件夹）。两个文件都写好时为 Made；库坏了时说库坏了、旧的备份还在、用数据整理或恢复
BackupOutcome backup_sjk(QString& folder, bool dated, const QString& dataFolder);

// 以给定的文件名把工作中的主数据库（g_sjk_lj）复制到备份文件夹 folder（年结前的备份）；写好时为真
bool save_bf(QString& folder, const QString& fileName);
// 同上，写进打开着的文件夹（经它的句柄，不经名字）；写好后它的名字被换掉了时不算写好
bool save_bf_into(const platform::OwnFolder& folder, const QString& fileName);

// 逐级建立文件夹；已存在或建好时为真。不含分隔符的路径为真且什么也不建
bool make_ml(const QString& path);

// 设置窗口的备份按钮：设置窗口已登记时载入它（不显示）并按 cmdbak，为此才载入的用完卸载；
// 没有设置窗口时按保存的设置（备份数据库路径、备份方式、数据库路径）备份。
// 设置窗口的 cmdbak 把 backup_sjk 的结果（int）记在按钮的 kBackupOutcome 属性上
BackupOutcome press_cmdbak();
inline constexpr const char* kBackupOutcome = "backupOutcome";
// 设置窗口“数据库”页里备份路径框的标签；没输入备份路径时的提示说在哪里填
inline constexpr const char* kBackupFolderCaption = "备份数据存放路径：";

// 用户要求的备份：备份，没备份成时问 "备份没有完成。仍要不备份就<做什么>吗？"（缺省为否）；
// 库坏了时 IfDamaged::Stop 不问，不做（清空不在坏了的库上接着做；整理要修的正是它，照样问）。
// 备份好了或用户仍要继续时为真
enum class IfDamaged { Ask, Stop };
bool backup_or_confirm(const QString& what, IfDamaged ifDamaged);
