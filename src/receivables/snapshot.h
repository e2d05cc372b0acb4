#pragma once
// 月结存的应收款(YYYY年MM月) / 应付款(YYYY年MM月)：起始日期所在月的上个月的那张表。
// 没有这张表（那个月没结帐或结帐已撤销）时各单位都是 0，更早的发生不算进期初。
#include "receivables/side.h"
#include "statements/period_sums.h"
#include <QDate>

namespace receivables {

// 起始日期 d1 的上个月的月结存表名，如 2007-01-15 → 应收款(2006年12月)
QString snapshot_table(Side s, const QDate& d1);
// 一个单位在那张表里的应收（付）款；没有表或没有这一行时 0
dao::Money snapshot_of(dao::Database& db, Side s, const QDate& d1, const QString& code);
// 整张表一次读出：大写编号 → 应收（付）款（同一编号取第一行）；没有表时空
PartnerSums snapshot_all(dao::Database& db, Side s, const QDate& d1);

// 期初：月结存的数加上 d1 所在月第一天到 d1 前一天的单据（减去零）减收（付）款
dao::Money opening_balance(dao::Database& db, Side s, const QDate& d1, const QString& code);

} // namespace receivables
