#pragma once
// 帐龄分析：截止日（含）以前的有效单据的未结金额（应收款 / 应付款）按帐龄（截止日减单据日期的天数）
// 分七段：0-30、31-40、41-90、91-180、181-270、271-365、366-100000 天。单据日期带时刻且是截止日当天时不算。
#include "receivables/side.h"
#include "statements/period_sums.h"
#include <QDate>
#include <array>

namespace receivables {

inline constexpr int kAgeBrackets = 7;
using AgeSums = std::array<dao::Money, kAgeBrackets>;
extern const std::array<int, kAgeBrackets> kAgeLow, kAgeHigh;

// 全部单位一次算出：大写编号 → 七段的和
QHash<QString, AgeSums> ageing_sums(dao::Database& db, Side side, const QDate& cutoff);

} // namespace receivables
