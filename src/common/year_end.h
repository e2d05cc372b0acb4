#pragma once
// 年结存删掉的日子：做过年结存的最后一个月份 M 的月底及以前的单据与记录都已删除（期初单据与期初收款的日期
// 是 M 的最后一天）。要用这些单据的报表落在这些日子里时算不出真实的数，用 year_end_refusal 的话拒绝。
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>

// 做过年结存的最后一个月份（"2026年12月"）；没做过时为空。错误抛出
QString last_year_end_month(dao::Database& db);
// 年结存前的备份放在备份路径 folder 下的这个文件夹里（文件名 korvi_back.bak）
QString year_end_backup_folder(const QString& folder, const QString& month);
// 月份 month 的年结存前的备份：本机的备份路径下有这个文件时是它的完整路径，否则说它在哪个文件夹里
QString year_end_backup_text(const QString& month);
// 日期 from 及以后的报表要用的单据有一部分已由年结存删除时的说明（哪个月的年结存、删到哪天、从哪天起的报表
// 不受影响、删除的单据在哪个备份里）；否则为空。错误抛出
QString year_end_refusal(dao::Database& db, const QDate& from);
// 同上，自己共享打开主数据库
QString year_end_refusal(const QDate& from);
