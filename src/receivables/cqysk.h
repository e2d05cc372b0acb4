/*
 * Offers the overdue test as a full list or as a yes or no answer. The caller supplies the
 * database and the day, so results do not depend on the clock.
 */
#pragma once
// 超期的单据：收（付）款期限早于今天、应收（付）款不为 0、没有作废的批发单（进货单），
// 按期限（读成日期）、日期、当日流水号排。期限认程序存过的每一种样子（stored_date）；
// 读不成日期的期限不算超期。
#include "receivables/side.h"
#include <QDate>
#include <vector>

namespace receivables {

struct OverdueRow {
    qint64 number = 0;           // 单据编号
    QString code;                // 客户（供应商）编号
    qint64 serial = 0, daily = 0;// 客户（供应商）流水号、当日流水号
    dao::Money due;
    // Kept as stored text for display; do not compare these as dates.
    QString term, date;          // 期限与日期：表里的文字
    bool ret = false;            // 退货
};

std::vector<OverdueRow> overdue_rows(dao::Database& db, Side side, const QDate& today);
// 有没有超期的单据（启动提示用：遇到第一张就停）
bool overdue_exists(dao::Database& db, Side side, const QDate& today);

} // namespace receivables
