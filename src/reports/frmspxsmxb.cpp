/*
 * Lists each wholesale line and retail record of a period under its goods item, with a subtotal
 * per item and a grand total. spxs_lines reads all rows first, numbering goods as they turn up,
 * then renumbers them by the filtered goods list and sorts pointers to the rows into display
 * order. fill walks that order once, in step with the goods, and writes the cells. A click on the
 * button or a double click reads the document number and customer text back from the grid, so the
 * column layout binds fill and cmddj_Click.
 */
#include "reports/frmspxsmxb.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "reports/query_drill.h"
#include <QLineEdit>
#include <QPushButton>
#include <QHash>
#include <algorithm>
#include <tuple>

using dao::Money;
using namespace report;

// Works in three passes: read wholesale and retail rows, map the provisional goods numbers to
// final ones, then bucket and sort. Goods are matched through goods_key, so the spelling of a code
// in a document may differ from the one in the goods table as far as that key ignores it.
SpxsDetail spxs_lines(dao::Database& db, const staff::SalesFilters& f)
{
    SpxsDetail out;
    // 期间里有批发明细或零售记录的商品（大写）→ 先见的次序；每行先记这个次序，读完商品再换成列出的次序
    QHash<QString, int> listed;
    // Gives a new key the next free number and a known key its old one: the first code gets 0, the
    // second 1, and the first again 0. The numbers therefore run without gaps and can index shown.
    auto seen = [&](const QString& code) {
        const QString key = staff::goods_key(code);
        auto it = listed.constFind(key);
        return it != listed.cend() ? *it : *listed.insert(key, int(listed.size()));
    };
    {
        dao::Params p;
        QString sql = QStringLiteral(
                          "SELECT d.[商品编号],CASE WHEN h.[退货] IN (0,1) THEN h.[退货] END,h.[单据类型],h.[日期],"
                          "h.[客户编号],h.[机器编号],h.[客户流水号],h.[当日流水号],h.[批发单编号],d.[单价],d.[金额],"
                          "d.[数量1],d.[数量2],d.[数量3] "
                          "FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] WHERE ") +
                      staff::docs_cond(f, true, p);
        if (!f.ck.isEmpty()) sql += QStringLiteral(" AND d.[仓库]=?"), p.push_back(f.ck);
        dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
        for (; !rs.eof(); rs.moveNext()) {
            SpxsLine l;
            l.spbh = rs.field(0).toString();
            l.goods = seen(l.spbh);
            if (rs.field(1).isNull()) continue;   // 退货不是 0、1 的单据只让商品列出
            l.th = rs.field(1).toLong() == 1;
            l.tj = rs.field(2).toString() == QStringLiteral("调价");
            const dao::Value rq = rs.field(3);
            l.day = rq.toDate();
            l.clock = rq.toClock();
            l.khbh = rs.field(4).toString();
            l.jqbh = rs.field(5).toString();
            l.khlsh = rs.field(6).toLong();
            l.drlsh = rs.field(7).toLong();
            l.djbh = rs.field(8).toLong();
            l.dj = rs.field(9).toMoney();
            l.je = rs.field(10).toMoney();
            for (int k = 0; k < 3; ++k) l.q[k] = rs.field(11 + k).toMoney();
            out.lines.push_back(std::move(l));
        }
    }
    if (f.retail) {
        dao::Params p;
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [商品编号],[内容],[时间],[机器编号],[单据编号],[单价],[金额],[数量1],[数量2],[数量3] "
                           "FROM [零售记录] WHERE ") +
                staff::retail_cond(f, p),
            dao::dbOpenSnapshot, p);
        for (; !rs.eof(); rs.moveNext()) {
            SpxsLine l;
            l.retail = true;
            l.spbh = rs.field(0).toString();
            // Registered before the kind is tested, so a record that is neither 销售 nor 退货 still
            // gets its goods listed although it yields no line.
            l.goods = seen(l.spbh);
            const QString kind = rs.field(1).toString();
            if (kind != QStringLiteral("销售") && kind != QStringLiteral("退货")) continue;
            l.th = kind == QStringLiteral("退货");
            const dao::Value rq = rs.field(2);
            l.day = rq.toDate();
            l.clock = rq.toClock();
            l.jqbh = rs.field(3).toString();
            l.djbh = rs.field(4).toLong();
            l.dj = rs.field(5).toMoney();
            l.je = rs.field(6).toMoney();
            for (int k = 0; k < 3; ++k) l.q[k] = rs.field(7 + k).toMoney();
            out.lines.push_back(std::move(l));
        }
    } else {
        // Retail rows are not shown in this case, yet goods with retail records are still
        // registered; they appear with a subtotal and no retail lines.
        dao::Params p;
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT DISTINCT [商品编号] FROM [零售记录] WHERE ") + staff::retail_cond(f, p), dao::dbOpenSnapshot, p);
        for (; !rs.eof(); rs.moveNext()) seen(rs.field(0).toString());
    }
    std::vector<int> shown(listed.size(), -1);   // 先见的次序 → 列出的次序（不列出的 -1）
    {
        dao::Params p;
        dao::Recordset rs = db.openRecordset(staff::goods_sql(f, QStringLiteral("i.[商品编号]"), p), dao::dbOpenSnapshot, p);
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.field(0).toString();
            const auto it = listed.constFind(staff::goods_key(code));
            if (it == listed.cend()) continue;
            // The size before the append is the position this code is about to take in goods, so
            // shown and goods stay in step.
            shown[size_t(*it)] = int(out.goods.size());
            out.goods << code;
        }
    }
    // 只排要列出的商品的行：按商品分桶（桶里是读的次序），桶里再批发在前、销售在前、单号，稳定地排
    std::vector<int> start(size_t(out.goods.size()) + 1);
    for (SpxsLine& l : out.lines) {
        l.goods = shown[size_t(l.goods)];
        if (l.goods >= 0) ++start[size_t(l.goods) + 1];
    }
    for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    out.order.resize(size_t(start.back()));
    std::vector<int> next(start.begin(), start.end() - 1);
    // Takes addresses of elements in out.lines, so nothing may be erased from it after this point.
    for (const SpxsLine& l : out.lines)
        if (l.goods >= 0) out.order[size_t(next[size_t(l.goods)]++)] = &l;
    // false sorts before true, which puts wholesale before retail and sales before returns.
    // Wholesale sale 12, wholesale return 5 and a retail sale give (0,0,12), (0,1,5) and (1,0,0),
    // in that order. Retail rows share 0 as the last part, so only the stable sort keeps them in
    // the order read.
    auto key = [](const SpxsLine* l) { return std::tuple(l->retail, l->th, l->retail ? 0 : l->djbh); };
    for (size_t g = 0; g + 1 < start.size(); ++g)
        std::stable_sort(out.order.begin() + start[g], out.order.begin() + start[g + 1],
                         [&](const SpxsLine* a, const SpxsLine* b) { return key(a) < key(b); });
    return out;
}

frmspxsmxb::frmspxsmxb(QWidget* parent) : SalesReport(QStringLiteral("frmspxsmxb"), QStringLiteral("商品销售明细表"), parent)
{
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1005);
    place_print(1965);
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
}

Columns frmspxsmxb::grid_columns() const
{
    return {Column::date(QStringLiteral("日期"), 1000),       Column::text(QStringLiteral("商品编号"), 1200),
            Column::text(QStringLiteral("商品名称"), 2500),   Column::text(QStringLiteral("规格型号"), 1000),
            Column::text(QStringLiteral("类别"), 1000),       Column::text(QStringLiteral("客户"), 1000),
            Column::text(QStringLiteral("客户流水号"), 1000), Column::text(QStringLiteral("当日流水号"), 1000),
            Column::money(QStringLiteral("单价"), 1000, false), Column::number(QStringLiteral("销售数量"), 1100),
            Column::money(QStringLiteral("销售金额"), 1000),  Column::number(QStringLiteral("退货数量"), 1100),
            Column::money(QStringLiteral("退货金额"), 1000),  Column::text(QStringLiteral("箱装比率"), 1400),
            Column::text(QStringLiteral("机器编号"), 1000),   Column::text(QStringLiteral("批发单编号"), 1000)};
}

void frmspxsmxb::fill(FillRun& run)
{
    staff::SalesFilters f = take_filters();
    const auto period = period_or_refuse();
    if (!period) return;
    std::tie(f.from, f.to) = *period;
    // Retail rows carry no customer, so choosing a customer or a customer category leaves only
    // wholesale lines.
    f.retail = f.khbh.isEmpty() && f.khlb.isEmpty();
    dao::Database db = openMain();
    const SpxsDetail d = spxs_lines(db, f);
    if (d.goods.isEmpty()) {
        ui::msgbox(QStringLiteral("商品在此期间无销售记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const auto goods = staff::goods_info(db, d.goods);
    auto qtyText = [](const staff::GoodsInfo& g, Money t) { return dwsl_text(t) + g.units[0]; };
    run.start(int(d.goods.size()));
    // Runs on across goods and is not reset: order is grouped by goods number, so the inner loop
    // stops exactly where the next item begins. An item without lines skips the loop and still
    // gets its subtotal.
    size_t li = 0;
    for (int i = 1; i <= d.goods.size(); ++i) {
        if (!run.step(i)) break;
        const staff::GoodsInfo& g = goods[size_t(i - 1)];
        // The first index is l.th: 0 for sales, 1 for returns.
        Money sums[2][3], amounts[2];
        for (; li < d.order.size() && d.order[li]->goods == i - 1; ++li) {
            const SpxsLine& l = *d.order[li];
            Row row;
            row.date(l.day, general_date_text(l.day, l.clock)).text(l.spbh).text(g.name).text(g.spec)
                .text(g.category);
            if (l.retail)
                row.text(QStringLiteral("前台零售")).text(QStringLiteral("<零售>")).text(djbh_text(l.djbh));
            else
                row.text(get_khmc(l.khbh)).text(djbh_text(l.khlsh))
                    .text(djbh_text(l.drlsh));
            row.money(l.dj);
            const Money t = staff::unit1_total(g, l.q[0], l.q[1], l.q[2]);
            // A 调价 line leaves the quantity cell blank and stays out of the quantity sums below,
            // but its amount is shown and counted.
            auto qty = [&](Row& r) -> Row& { return l.tj ? r.blank() : r.number(t, qtyText(g, t)); };
            // Either branch fills four cells, columns 9 to 12: two for sales, two for returns. An
            // unequal number would shift the packing, machine and document number cells.
            if (l.th) row.blank().blank(), qty(row).money(l.je);
            else qty(row).money(l.je).blank().blank();
            amounts[l.th] += l.je;
            if (!l.tj)
                for (int k = 0; k < 3; ++k) sums[l.th][k] += l.q[k];
            row.text(g.packing).text(l.jqbh);
            row.text(l.retail ? djbh_text(l.djbh) : QString::number(l.djbh));
            add(row);
        }
        Row sub;
        sub.text(QStringLiteral(" 小 计 :"));
        // Column 0 holds the label and these eight blanks cover columns 1 to 8, so the subtotals
        // begin at column 9, 销售数量.
        for (int c = 1; c < 9; ++c) sub.blank();
        for (int side = 0; side < 2; ++side) {
            const Money t = staff::unit1_total(g, sums[side][0], sums[side][1], sums[side][2]);
            sub.number(t, qtyText(g, t)).money(amounts[side]);
        }
        fixed_row(sub.blank(), false);
    }
    total(QStringLiteral(" 合 计 :"));
}

void frmspxsmxb::cmddj_Click()
{
    // Column 15 is 批发单编号, which for a retail row holds the receipt number. Without a key, or with
    // a number that reads as 0, there is nothing to open.
    const auto key = selected_key(15);
    const qint64 n = key ? key->toLongLong() : 0;
    if (n == 0) return;
    const int r = msf->row();
    // Tells the two kinds apart by the text fill puts in column 5; changing it in one place only
    // would send receipts to the wholesale window.
    if (msf->textMatrix(r, 5) == QStringLiteral("前台零售"))
        drill::retail(QString::number(n), txtsj1->text(), txtsj2->text(), txtdqgh->text());
    else
        show_pfd(long(n), txtdqgh->text());
}
