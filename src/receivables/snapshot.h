#pragma once
// 帐簿与明细的期初：起始日期 d1 所在月之前最近一张可用的月结存表 应收款(M) / 应付款(M)
// （closing::nearest_snapshot_before）里的数，加上 M 以后到 d1 前一天的应收（付）款变动（calc_kh_ysk、calc_gys_yfk：
// 单据减去这些日子的去零记录与收（付）款；结算时给的去零记在结算那天，与本期、月结存、资产负债表一样按这个日期算）；
// 没有可用的表时从记帐起点算全部的单据与款。
#include "common/month_tables.h"
#include "receivables/side.h"
#include "statements/period_sums.h"
#include <QDate>

namespace receivables {

struct OpeningBase {
    std::optional<closing::SnapshotBase> snapshot;   // 没有时从头
    QDate from;                                      // 单据与款从这天算起
};
OpeningBase opening_base(dao::Database& db, Side s, const QDate& d1);

// 起点的表整张一次读出：大写编号 → 应收（付）款（同一编号取第一行）；没有起点时空
PartnerSums snapshot_all(dao::Database& db, Side s, const OpeningBase& b);

// 一个单位的期初
dao::Money opening_balance(dao::Database& db, Side s, const QDate& d1, const QString& code);

} // namespace receivables
