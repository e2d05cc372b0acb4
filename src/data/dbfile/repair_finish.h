#pragma once
// 修复后的库在检查、换上之前补齐本系统离不了的：
//   - 各只有一行的表（表结构里新库带着起始行的：[系统设置]、[后台系统设置]、[后台编号表]）丢了那一行、或修复后多出了行
//     （别的表的页混了进来）时照起始行重建，
//     编号表的各个编号接着现有单据的最大编号往下编（不然之后每张收款、付款、费用、凭证都是 3021 无当前记录），
//     也不小于坏库与最新备份的编号表里的（删除了的单据的编号只有编号表记着，不再发出去）；
//   - 有“系统设置”权限的员工：一个也没有时谁也不能登录设置本系统、恢复备份，这份库不能用。
#include "data/dbfile/salvage.h"
#include "platform/dao/dao.h"
#include <QStringList>

// 表结构里新库带着起始行的表与插入它的语句（database："main" 或 "sys"），按表结构的次序
QList<std::pair<QString, QString>> start_rows(const QString& database);

// 在修复后的库 repaired 里重建丢了行（或多出了行）的一行表（一个事务）。damaged：原来的坏库，它的索引读得出时，
// 里面的编号也算在用（丢了的单据的编号不再发出去），它的编号表读得出时那里的编号也算；backupFolder：设置里的
// 备份路径，那里最新的备份（latest_backup）的编号表里的编号也算。report 给了时重建了的表在里面记为 remade（不算丢失）。
// 返回重建了的表的说明，每张一行（编号表的说出读了哪些来处、哪些读不出，读不出坏库的编号表时删除了的单据的编号可能再发出去，
// 各个下一个编号与它的来处）；都好好的时为空
QStringList remake_single_rows(const QString& repaired, const QString& damaged, const QString& backupFolder,
                               SalvageReport* report = nullptr);
// 丢失说明后面接上的那段（remade 空时为空）
QString remade_lines(const QStringList& remade);
// 只重建了一行表、什么也没丢时的说明
QString remade_only_message(const QStringList& remade);

// 员工表里有人有“系统设置”权限；读不出时抛出
bool staff_can_set_up(dao::Database& db);
// 修复后的库里没有能设置本系统的员工（号码是 3049）
class NoSetupStaff : public dao::DaoError {
public:
    explicit NoSetupStaff(QString description) : dao::DaoError(dao::err::Damaged, std::move(description)) {}
};
// 修复后的库 repaired 里没有这样的员工时抛出 NoSetupStaff：修复算没成，坏库留在原处（调用方可以从备份补上员工再查）
void require_setup_staff(const QString& repaired);
