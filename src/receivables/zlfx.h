/*
 * Declares the ageing brackets, the per-partner sums over them, and the check that tells a caller
 * whether those sums can be shown after a year-end closing.
 */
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
// Both tables are indexed by bracket number, the same index as in AgeSums.
extern const std::array<int, kAgeBrackets> kAgeLow, kAgeHigh;

// 全部单位一次算出：大写编号 → 七段的和
QHash<QString, AgeSums> ageing_sums(dao::Database& db, Side side, const QDate& cutoff);
// 截止日的帐龄与没做年结存时不一样之处（都为空时一样）。错误抛出
struct AgeingCaveat {
    // 算不出真实的数、不显示的原因：截止日落在年结存删掉的日子里（year_end_refusal），或 partner（空为全部单位）
    // 有未结清的年结存期初单据而它不在最后一段（它带着的是更早的单据的余额，真实的帐龄只知道不短于它的）
    QString refusal;
    // 显示的数旁边的说明：期初单据没结清的数在最后一段里，那是余额（单据没结清的数减去没有分配到单据的收、付款），
    // 没做年结存时这一段只算单据没结清的数
    QString note;
};
// At most one of the two texts is filled; a refusal means the sums should not be shown.
AgeingCaveat ageing_caveat(dao::Database& db, Side side, const QDate& cutoff, const QString& partner);

} // namespace receivables
