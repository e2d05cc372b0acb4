#pragma once
// 修复丢了行之后，换上备份值不值：备份里要有修复丢了的行，换上它才找得回什么（备份之后的业务要重新录入）。
// 建店时的空数据库（korvi_back_EMP.mdb 改名当作备份放着的）里一行也没有，换上它只丢东西。
#include "data/dbfile/salvage.h"
#include <QString>

// 备份 backup 里有 report 丢了的行（BringsBack）：丢了编号的表里有其中一个编号，或者（说不出编号的表）行比修复保留的多；
// 或有改动可能丢了的表（修复说不出备份里是改动之前还是之后的）。打不开、读不出的备份看不出有没有（Unread，why 得到原因），
// 从不说成没有
enum class BackupGain { BringsBack, Lacks, Unread };
BackupGain backup_brings_back(const SalvageReport& report, const QString& backup, QString* why = nullptr);
