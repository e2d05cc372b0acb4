/*
 * Finds documents whose payment term lies before a given day. SQL narrows the rows by amount,
 * status and presence of a term, but the date comparison is done in C++ because the term is stored
 * as text in several formats. overdue_rows collects, sorts and returns the matches, while
 * overdue_exists applies the same two tests and stops at the first hit. A change to what counts as
 * overdue must reach both.
 */
#include "receivables/cqysk.h"
#include "common/dateformats.h"
#include <algorithm>

namespace receivables {

namespace {

// 期限以外的条件：应收（付）款不为 0、没有作废、有期限
QString candidates_where(const SideText& t)
{
    // The leading space lets callers append this directly after the table name.
    return QStringLiteral(" WHERE [%1]<>0 AND [状态]<>'作废' AND [%2] IS NOT NULL").arg(t.due, t.term);
}

// 期限读成日期（存的每一种样子）；读不成的不算超期。最常见的 "yyyy年MM月dd日" 直接读数字
// （与 stored_date 读出的相同，不必经过格式解析），别的样子交给 stored_date
QDate due_day(const dao::Value& term)
{
    const QString s = term.toString();
    // Fixed positions: digits at 0-3, 5-6 and 8-9. "2024年03月05日" gives n = {2024, 3, 5}. A term
    // with the right shape but an impossible date yields an invalid QDate, which both callers
    // skip.
    if (s.size() == 11 && s[4] == u'年' && s[7] == u'月' && s[10] == u'日') {
        int n[3] = {0, 0, 0};
        bool digits = true;
        for (int k = 0; k < 10 && digits; ++k) {
            if (k == 4 || k == 7) continue;
            const char16_t c = s[k].unicode();
            digits = c >= u'0' && c <= u'9';
            int& part = n[k < 4 ? 0 : k < 7 ? 1 : 2];
            part = part * 10 + (c - u'0');
        }
        if (digits) return QDate(n[0], n[1], n[2]);
    }
    return stored_date(s);
}

} // namespace

std::vector<OverdueRow> overdue_rows(dao::Database& db, Side side, const QDate& today)
{
    const SideText& t = side_text(side);
    // 未结清的单据少：整表读一遍再排（"+"），不按日期的索引逐张取全部单据；日期与流水号都相同的按写进去的先后
    const QString sql = QStringLiteral("SELECT [%1],[%2],[%3],[当日流水号],[%4],[%5],[日期],[退货] FROM [%6]")
                            .arg(t.key, t.partnerField, t.serial, t.due, t.term, t.head) +
                        candidates_where(t) + QStringLiteral(" ORDER BY +[日期],[当日流水号],rowid");
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot);
    // The parsed day travels beside the row as the sort key, since the term text in mixed formats
    // does not sort by date.
    std::vector<std::pair<QDate, OverdueRow>> found;
    for (; !rs.eof(); rs.moveNext()) {
        const QDate day = due_day(rs.field(5));
        // A term that falls today is not overdue yet; with today on the 10th, the 9th is the
        // latest day that counts.
        if (!day.isValid() || day >= today) continue;
        found.push_back({day, {rs.field(0).toLong(), rs.field(1).toString(), rs.field(2).toLong(), rs.field(3).toLong(),
                               rs.field(4).toMoney(), rs.field(5).toString(), rs.field(6).toString(),
                               rs.field(7).toLong() == 1}});
    }
    // 期限早的在前；同一天的按日期、当日流水号（读出的次序）
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OverdueRow> rows;
    rows.reserve(found.size());
    for (auto& f : found) rows.push_back(std::move(f.second));
    return rows;
}

bool overdue_exists(dao::Database& db, Side side, const QDate& today)
{
    const SideText& t = side_text(side);
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(t.term, t.head) + candidates_where(t),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        // Field 0 here, because this query selects only the term; overdue_rows reads it from field
        // 5.
        const QDate day = due_day(rs.field(0));
        if (day.isValid() && day < today) return true;
    }
    return false;
}

} // namespace receivables
