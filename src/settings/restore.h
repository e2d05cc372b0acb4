#pragma once
// 恢复：用备份文件夹里的 korvi_back.bak 换掉数据库路径里的主数据库（设置窗口的恢复按钮 cmdresume）。
// chosen：文件对话框选中的文件，只取它的文件夹；空（取消）时什么也不做。
// 确认之后：先检查备份（本系统的库：文件正是库头记的大小；完整性检查；能用数据库密码打开；本系统的表都在，
// 只有本版本或旧版本建的对象，定义相同，结帐的月表也一样），再独占打开主数据库（别的电脑开着它时
// 拒绝，什么也不动，程序照常）；备份复制到数据文件夹，再检查一遍，旧版本的用升级的步骤补成本版本的库；
// 主数据库改名 korvi_back.rrr 放在一边，这个副本换上去，再试开，成功后删掉 korvi_back.rrr。
// 任何一步失败都把原来的主数据库放回原名。运行中报过损坏的主库（main_damage_seen）不删：一步就改成留着它的名字
// （damaged_name），不经 korvi_back.rrr。中断时留下的文件由下次启动收拾（data/dbfile/leftovers.h：恢复做完或撤回）。
// 到了换文件这一步，无论成败程序都结束（ui::endProgram，中途收到了结束信号时以 128 + 信号结束）；程序结束时为真。
#include "data/dbfile/compact.h"
#include <QString>

bool resume_sjk(const QString& chosen, const QString& dataFolder);

// 主库坏了、数据整理做不出能用的库时（启动时与整理数据）：用备份文件夹 folder 里的 korvi_back.bak 换掉数据文件夹的主库，
// 不经文件对话框，不再确认（调用方问过、登录过）。检查与换文件同 resume_sjk；坏了打不开的主库也独自用着换（在用标记的排它锁）。
// 换下来的主库连同回滚日志改名留在数据文件夹里（kind：坏库，或修复丢了行后的库），keptAs 得到它的新路径。不显示成败、不结束程序（升级没做的步骤照样显示）。
// 失败、没有备份、别的电脑在用主库时为假，原来的主库在原名下，why 得到原因
bool restore_damaged_main(const QString& folder, const QString& dataFolder, AsideKind kind, QString* keptAs, QString* why);

// 备份 bak 能用来恢复：本系统的库、通过恢复前的检查（见 resume_sjk）；否则抛出，坏了的说是备份坏了
void check_backup(const QString& bak);

// 修复后的库 salvaged 里没有能设置本系统的员工时：从备份 bak（一份 korvi_back.bak，或建店时的空数据库 korvi_back_EMP.mdb；
// 检查同恢复）取回员工信息表的行，只取工号不在 salvaged 里的（按工号，一个事务），别的表不动。调用方已让 bak 的员工表里
// 有“系统设置”权限的员工登录过。返回取回的行数；没有这个文件、它坏了、写不了时抛出，salvaged 不变
int take_backup_staff(const QString& bak, const QString& salvaged);
