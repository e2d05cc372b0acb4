#pragma once
// 修复丢了行时的消息：哪些表丢了多少行（估计的说是估计）、哪些行内容坏了没有复制，坏库留在哪里，可以用哪个备份（何时的）“恢复”。
#include "data/dbfile/salvage.h"
#include <QString>

// keptAs：留下的坏库；backupFolder：设置里的备份路径（在那里找最新的备份，见 latest_backup）
QString salvage_loss_message(const SalvageReport& report, const QString& keptAs, const QString& backupFolder);
// 一张表丢失的一行说明（缩进四格："    表：丢失 n 行，保留 m 行"）
QString salvage_loss_line(const SalvagedTable& table);
