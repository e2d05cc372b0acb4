#include "receivables/zb.h"
#include "receivables/snapshot.h"

namespace receivables {

namespace {

// 过滤后的列表序号，按缓存列表的顺序
std::vector<int> chosen(Side side, const BookFilter& f)
{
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
    if (ids.empty()) return {};
    const bool ys = side == Side::Receivable;
    const QDate d0(d1.year(), d1.month(), 1), dp = d1.addDays(-1);
    const PartnerSums s = ys ? calc_kh_xsje_all(db, d1, d2, true, false) : calc_gys_jhje_all(db, d1, d2, true, false);
    const PartnerSums q = calc_qlje_all(db, side_text(side).kind, d1, d2);
    const PartnerSums r = ys ? calc_kh_skje_all(db, d1, d2) : calc_gys_fkje_all(db, d1, d2);
    const PartnerSums docs = ys ? calc_kh_xsje_all(db, d0, dp, true, true) : calc_gys_jhje_all(db, d0, dp, true, true);
    const PartnerSums paid = ys ? calc_kh_skje_all(db, d0, dp) : calc_gys_fkje_all(db, d0, dp);
    const PartnerSums p = snapshot_all(db, side, d1);

    std::vector<BookRow> rows;
    rows.reserve(ids.size());
    for (int i : ids) {
        const QString key = partner_code(side, i).toUpper();
        BookRow row{partner_code(side, i), partner_name(side, i), {}, s.value(key), r.value(key), q.value(key), {}};
        if (f.hideIdle && row.s.isZero() && row.r.isZero() && row.q.isZero()) continue;
        row.o = p.value(key) + docs.value(key) - paid.value(key);
        row.c = row.o + row.s - row.r - row.q;
        rows.push_back(row);
    }
    return rows;
}

} // namespace receivables
