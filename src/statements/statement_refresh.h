/*
 * Runs one statement from chart to finished figures: the caller supplies one function that lays
 * out the rows and one that fills them. The fill runs inside the guarded read with a single
 * SumReader, so sums asked twice in one refresh are queried once.
 */
#pragma once
// 一张报表的一次刷新：重新载入科目表，排出各行（lines），按约定（dao::guarded，只读）算出各数（fill）。
// 失败时已提示（在事务里时等事务结束之后），为假，t 里只有排好的各行，没有数。月份框读不成月份时说月份该怎样写；年结存删掉的月份
// 没有要用的月结存表时说明原因（StatementRefused）。
#include "data/db.h"
#include "data/lists_kjkm.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "statements/chart.h"
#include "statements/period_sums.h"
#include "statements/statement_period.h"
#include "statements/sumreader.h"

template <class T>
bool refresh_statement(T& t, T (*lines)(const Chart&), void (*fill)(T&, const Chart&, SumReader&, const StatementPeriod&),
                       const QString& monthText, bool firstClosing)
{
    t = {};
    if (!load_kjkm()) return false;
    const Chart chart = Chart::cached();
    t = lines(chart);
    if (!month_of(monthText).isValid()) {
        dao::tellAfterTransaction(kMonthHint, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return false;
    }
    // The figures go into a copy. If the fill stops halfway, t still holds the bare rows and no
    // partial numbers.
    T filled = t;
    QString refused;
    if (!dao::guarded(dao::Reads, [&] {
            dao::Database db = openMain();
            SumReader s(db);
            const StatementPeriod p = statement_period(monthText, firstClosing);
            // A refusal is caught inside the guarded block, so it doesn't count there as a
            // database error, and its reason is shown once the block has ended.
            try {
                fill(filled, chart, s, p);
            } catch (const StatementRefused& r) {
                refused = r.why;
            }
        }))
        return false;
    if (!refused.isEmpty()) {
        dao::tellAfterTransaction(refused, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return false;
    }
    t = std::move(filled);
    return true;
}
