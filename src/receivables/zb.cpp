/*
 * Computes the ledger rows for many partners without a query per partner. book_rows selects the
 * partners, fetches grouped sums for the period and for the stretch between the snapshot and the
 * period, and merges them into one hash by code. The rows are then produced in the order of the
 * cached list.
 */
#include "receivables/zb.h"
#include "receivables/snapshot.h"

namespace receivables {

namespace {

// 过滤后的列表序号，按缓存列表的顺序
std::vector<int> chosen(Side side, const BookFilter& f)
{
    // A code takes precedence and the category is then ignored; an unknown code gives an empty
    // selection.
    if (!f.code.isEmpty()) {
        const int i = find_partner(side, f.code);
        return i ? std::vector<int>{i} : std::vector<int>{};
    }
    std::vector<int> out;
    for (int i = 1; i <= partner_count(side); ++i) {
        if (!f.category.isEmpty() &&
            category_name(side, partner_category(side, i).toUpper()).compare(f.category, Qt::CaseInsensitive) != 0)
            continue;
        out.push_back(i);
    }
    return out;
}

} // namespace

std::vector<BookRow> book_rows(dao::Database& db, Side side, const QDate& d1, const QDate& d2, const BookFilter& f)
{
    const std::vector<int> ids = chosen(side, f);
    // Nobody selected means none of the sums below are needed.
    if (ids.empty()) return {};
    const bool ys = side == Side::Receivable;
    const OpeningBase base = opening_base(db, side, d1);
    // d0 to dp is the gap between the snapshot and the period. Together with d1 to d2 it covers
    // each day once.
    const QDate d0 = base.from, dp = d1.addDays(-1);
    const PartnerSums s = ys ? calc_kh_xsje_all(db, d1, d2, true) : calc_gys_jhje_all(db, d1, d2, true);
    const PartnerSums q = calc_qlje_all(db, side_text(side).kind, d1, d2);
    const PartnerSums r = ys ? calc_kh_skje_all(db, d1, d2) : calc_gys_fkje_all(db, d1, d2);
    // 期初的去零按去零记录的日期减，与本期和月结存一样（结算时给的去零记在结算那天，单据上的去零是现在的和）
    const PartnerSums docs = ys ? calc_kh_xsje_all(db, d0, dp, true) : calc_gys_jhje_all(db, d0, dp, true);
    const PartnerSums rounding = calc_qlje_all(db, side_text(side).kind, d0, dp);
    const PartnerSums paid = ys ? calc_kh_skje_all(db, d0, dp) : calc_gys_fkje_all(db, d0, dp);
    const PartnerSums p = snapshot_all(db, side, base);

    // 各合计先并到一张表上（每个编号一项），每个单位只查一次
    struct Sums {
        dao::Money o, s, r, q;
    };
    QHash<QString, Sums> by;
    by.reserve(p.size() + s.size());
    // Creates the entry when a code first appears, so a partner found in just one of the sums is
    // kept. less subtracts instead of adding.
    const auto merge = [&by](const PartnerSums& from, dao::Money Sums::*field, bool less) {
        for (auto it = from.cbegin(); it != from.cend(); ++it) {
            dao::Money& v = by[it.key()].*field;
            v = less ? v - it.value() : v + it.value();
        }
    };
    merge(s, &Sums::s, false);
    merge(r, &Sums::r, false);
    merge(q, &Sums::q, false);
    // The opening gathers four sums: snapshot 100, documents 50, rounding 1 and payments 40 give
    // 100 + 50 - 1 - 40 = 109.
    merge(p, &Sums::o, false);
    merge(docs, &Sums::o, false);
    merge(rounding, &Sums::o, true);
    merge(paid, &Sums::o, true);

    std::vector<BookRow> rows;
    rows.reserve(ids.size());
    const Sums none;
    for (int i : ids) {
        const QString& code = partner_code(side, i);
        // Looked up in upper case, so the merged sums must use upper-case keys, as snapshot_all
        // does.
        const auto found = by.constFind(code.toUpper());
        const Sums& t = found == by.cend() ? none : *found;
        // The opening is not tested: a partner who owes 500 but had no movement in the period is
        // hidden too.
        if (f.hideIdle && t.s.isZero() && t.r.isZero() && t.q.isZero()) continue;
        // Continuing from an opening of 109, sales of 30, receipts of 20 and rounding of 2 close
        // at 117.
        rows.push_back({code, partner_name(side, i), t.o, t.s, t.r, t.q, t.o + t.s - t.r - t.q});
    }
    return rows;
}

} // namespace receivables
