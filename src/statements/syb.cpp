/*
 * Lays out the income statement from the chart of accounts and computes its figures. Amounts are
 * calculated only for accounts without children, then added to every ancestor row and to the
 * income or expense total. Class rows, the profit row and the expense ratios follow from those
 * totals, so they must come last.
 */
#include "statements/syb.h"
#include "statements/line_sums.h"
#include "statements/period_sums.h"
#include "statements/statement_refresh.h"
#include <QHash>

using dao::Money;

namespace {

void take(std::vector<SybLine>& lines, const Chart& chart, const QString& head, bool zc)
{
    // The branch order of the chart becomes the row order, and k is stored so that the fill can
    // find the account again.
    for (int k : chart.branch(head)) {
        const Lb& e = chart.at(k);
        lines.push_back({indented_name(e), e.bh, e.cc, k, zc, {}, {}, {}});
    }
}

// 一行在 from..月末 的发生额：记帐凭证（收入为贷方减借方，支出为借方减贷方）加内建科目与类别的数
Money movement(SumReader& s, const Chart& chart, const SybLine& l, const QDate& from, const StatementPeriod& p)
{
    const QString& code = l.bh;
    const QDate e = p.last();
    const QString path = chart.path(l.entry);
    if (!l.zc) {
        // The sign is turned for income: debits of 20 and credits of 100 come back as -80 and
        // count as 80. This sum ends before p.next, while the document sums below take the last
        // day itself.
        Money m = -calc_kmje_jd(s, code, from, p.next);
        const auto otherIncome = [&] {
            // The lookup runs only for accounts whose path lies under other income; elsewhere it
            // adds zero.
            return path.contains(QStringLiteral("其它收入")) ? calc_qtsr_je(s, code.trimmed(), from, e) : Money();
        };
        if (code == QStringLiteral("__销售收入")) return m + calc_kh_xsje(s, {}, from, e, false) + calc_ls_je(s, from, e, 1);
        if (code == QStringLiteral("__商品报溢收入")) return m + calc_pd_yk(s, from, e, 1);
        if (code == QStringLiteral("__商品获赠收入")) return m + calc_sphz_je(s, from, e);
        if (code == QStringLiteral("__去零金额_采购")) return m + calc_qlje(s, {}, QStringLiteral("供应商"), from, e);
        if (code == QStringLiteral("__成本调价收入")) return m + calc_chtj_je(s, from, e) + otherIncome();
        return m + otherIncome();
    }
    Money m = calc_kmje_jd(s, code, from, p.next);
    const auto category = [&] {
        return path.contains(QStringLiteral("费用合计")) ? calc_fyzc_je(s, code.trimmed(), from, e) : Money();
    };
    if (code == QStringLiteral("__销售成本")) return m + calc_pf_cb(s, {}, from, e) + calc_ls_je(s, from, e, -1);
    if (code == QStringLiteral("__商品报损")) return m + calc_pd_yk(s, from, e, -1);
    if (code == QStringLiteral("__商品赠出")) return m + calc_spzs_je(s, from, e);
    if (code == QStringLiteral("__去零金额_销售")) return m + calc_qlje(s, {}, QStringLiteral("客户"), from, e) + category();
    return m + category();
}

QString without_blanks(QString s) { return s.remove(' '); }

// 本月费用比率：“费用合计”一行与它下面各行（到下一个深一层以内的行为止）
void expense_ratios(Syb& t)
{
    std::optional<Money> sales;
    // The first row with this name supplies the divisor. Without one, sales stays empty and no
    // ratio is set.
    for (const SybLine& l : t.lines)
        if (without_blanks(l.mc) == QStringLiteral("销售收入")) {
            sales = l.by;
            break;
        }
    const auto start = std::find_if(t.lines.begin(), t.lines.end(),
                                     [](const SybLine& l) { return without_blanks(l.mc) == QStringLiteral("费用合计"); });
    for (auto it = start; it != t.lines.end(); ++it) {
        // The block ends at the first later row above level 3: with levels 3, 4, 3, 2 after the
        // heading, the last is left out.
        if (it != start && it->cc < 3) break;
        const Money x = it->by.value_or(Money());
        if (!x.isZero() && sales && !sales->isZero()) it->fybl = x.ratio(*sales);
    }
}

} // namespace

Syb syb_lines(const Chart& chart)
{
    Syb t;
    take(t.lines, chart, QStringLiteral("__收入类"), false);
    take(t.lines, chart, QStringLiteral("__支出类"), true);
    // The profit row has no account, hence entry -1. It must remain last, because syb_fill writes
    // the profit into the last row.
    t.lines.push_back({QStringLiteral("利润"), {}, 1, -1, false, {}, {}, {}});
    return t;
}

void syb_fill(Syb& t, const Chart& chart, SumReader& s, const StatementPeriod& p)
{
    QHash<int, size_t> lineOf;              // 科目表的下标 → 行
    for (size_t i = 0; i < t.lines.size(); ++i)
        if (t.lines[i].entry >= 0) lineOf.insert(t.lines[i].entry, i);

    // This check comes before any figure is computed, so a missing snapshot refuses the whole
    // statement.
    if (p.yearEnded) require_year_end_snapshots(s, p, true);
    Money sr[2], zc[2];                     // 收入、支出的本月与累计
    for (SybLine& l : t.lines) {
        // Skips the profit row, the class rows and accounts with children; they get their figures
        // from the leaves, and computing them here would count amounts twice.
        if (l.entry < 0 || l.cc == 1 || chart.hasChildren(l.entry)) continue;
        Money m, c;
        if (p.yearEnded) {
            // 单据已删除：累计是本月的月结存数，本月是它减上月的（上月做过年结存时累计重新起算，减 0）
            c = get_km_jz(s, l.bh, p.year(), p.mon(), 0, false);
            // With 500 stored for March and 300 for February, March itself is 200.
            m = c - get_km_jz(s, l.bh, p.year(), p.mon(), 1, true);
        } else {
            // 累计：快照方式先看本月的月结存数；否则 p.start() 以后的发生加起点的月结存数（从头算时不加期初值）
            m = movement(s, chart, l, p.month, p);
            if (p.snapshot) c = get_km_jz(s, l.bh, p.year(), p.mon(), 0, true);
            // A stored zero is treated like no stored value, and the figure is summed instead.
            // When the starting snapshot is the previous month, p.start() equals p.month and m is
            // reused, which saves asking the same sums again.
            if (c.isZero())
                c = get_km_before(s, l.bh, p, true) + (p.start() == p.month ? m : movement(s, chart, l, p.start(), p));
        }
        l.by = m;
        l.lj = c;
        Money* total = l.zc ? zc : sr;
        total[0] += m;
        total[1] += c;
        // 上级各行（有下级的科目与类的行）加上它
        for (int up = chart.parent(l.entry); up >= 0; up = chart.parent(up)) {
            const auto it = lineOf.constFind(up);
            // An ancestor without a row in the statement is passed over, but the climb goes on to
            // those above it.
            if (it == lineOf.cend()) continue;
            SybLine& parent = t.lines[*it];
            parent.by = parent.by.value_or(Money()) + m;
            parent.lj = parent.lj.value_or(Money()) + c;
        }
    }
    // 类的行是类的合计（类下面没有科目时为零）
    for (SybLine& l : t.lines) {
        // Class rows are overwritten from the totals, so a class without accounts shows zero and
        // not an empty cell.
        if (l.entry < 0 || l.cc != 1) continue;
        l.by = l.zc ? zc[0] : sr[0];
        l.lj = l.zc ? zc[1] : sr[1];
    }
    t.lrBy = sr[0] - zc[0];
    t.lrLj = sr[1] - zc[1];
    t.lines.back().by = t.lrBy;
    t.lines.back().lj = t.lrLj;
    // The expense heading is itself a sum of its children, so the ratios can only be taken after
    // all leaves have been added.
    expense_ratios(t);
}

bool syb_refresh(Syb& t, const QString& monthText, bool firstClosing)
{
    return refresh_statement(t, &syb_lines, &syb_fill, monthText, firstClosing);
}
