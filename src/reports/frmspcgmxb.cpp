/*
 * Lists purchase and return lines under their goods, with subtotals and a grand total.
 * goods_purchase_lines reads the sorted lines and cuts them into groups, setting the raw counts
 * aside. A second query then fetches the goods data once per goods, and only after that are
 * quantities converted and summed. fill writes each group followed by its subtotal, and the
 * document number in the last column is what cmddj_Click uses to open the document.
 */
#include "reports/frmspcgmxb.h"
#include "common/json_list.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "documents/documents_windows.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace margin {

namespace {

// 列出的商品的资料与单位，每个商品查一次（不在每一行上连接商品表），按编号在数组里的位置放进各组的 goods
void fill_goods(dao::Database& db, std::vector<GoodsLines>& list)
{
    // The codes go in list order, because their position is the key by which the results come
    // back.
    QStringList codes;
    for (const GoodsLines& g : list) codes << g.goods.code;
    // json_each turns one bound array into rows: for A and B it gives key 0 with A and key 1 with
    // B. The statement keeps a single parameter however many goods there are.
    const QString sql = QStringLiteral("SELECT c.key AS n,") + kGoodsColumns + QStringLiteral(" FROM json_each(?) c") +
                        goods_join(QStringLiteral("c.value"));
    const dao::Params params{json_list(codes)};
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        const auto n = size_t(rs.field(0).toLong());
        // n indexes the list directly, without comparing codes. The bound check also rejects a
        // negative key, which becomes a huge value as size_t.
        if (n < list.size()) read_goods(rs, list[n].goods);
    }
}

} // namespace

std::vector<GoodsLines> goods_purchase_lines(dao::Database& db, const Period& p, const PurchaseFilter& f)
{
    dao::Params params;
    // Columns are read by number below, so their order matters. The condition on the return flag
    // leaves just 0 and 1, which makes isReturn a complete choice, and a NULL quantity condition
    // counts as no quantity. The sort puts the lines of one goods together, purchases before
    // returns.
    const QString sql = QStringLiteral("SELECT l.[商品编号],l.[进货单编号],h.[日期],h.[供应商流水号],h.[当日流水号],"
                                       "h.[退货],ifnull(%1,0),l.[单价],l.[金额],l.[数量1],l.[数量2],l.[数量3]"
                                       " FROM [进货明细表] l JOIN [进货总表] h ON h.[进货单编号]=l.[进货单编号]"
                                       " WHERE h.[退货] IN (0,1)")
                            .arg(kCountsQuantity) +
                        purchase_where(p, f, params) +
                        QStringLiteral(" ORDER BY l.[商品编号],h.[退货],l.[进货单编号],l.[id]");
    std::vector<GoodsLines> out;
    std::vector<std::array<dao::Money, 3>> counts;   // 各行的三个计数，按行的次序；商品的换算读到后才折成最小单位
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        const QString code = rs.field(0).toString();
        // A change of code opens a new group, which relies on the sorting. Neighbouring codes that
        // differ only in case, such as a01 and A01, share one group under the spelling that came
        // first.
        if (out.empty() || out.back().goods.code.compare(code, Qt::CaseInsensitive) != 0) {
            out.emplace_back();
            out.back().goods.code = code;
        }
        PurchaseLine l;
        l.number = rs.field(1).toLong();
        l.date = rs.field(2);
        l.gyslsh = rs.field(3).toLong();
        l.drlsh = rs.field(4).toLong();
        l.isReturn = rs.field(5).toLong() == 1;
        l.hasQuantity = rs.field(6).toLong() != 0;
        l.price = money(rs.field(7));
        l.amount = money(rs.field(8));
        // Exactly one entry is pushed per line, so counts and the lines of all groups stay in
        // step.
        counts.push_back({money(rs.field(9)), money(rs.field(10)), money(rs.field(11))});
        out.back().lines.push_back(std::move(l));
    }
    // Has to come before the loop below, which multiplies by the factors loaded here.
    fill_goods(db, out);
    // Runs on across group boundaries: if the first group has 3 lines, the second starts at
    // counts[3]. Sorting or dropping lines before this loop would pair them with the wrong counts.
    size_t at = 0;
    for (GoodsLines& g : out) {
        for (PurchaseLine& l : g.lines) {
            // The index advances for lines without a quantity as well, since they also have an
            // entry.
            const std::array<dao::Money, 3>& c = counts[at++];
            // With f1 = 10 and f2 = 5, counts of 3, 2 and 1 become 73. A line without a quantity
            // keeps zero, so it adds its amount to the group but nothing to the quantity sum.
            if (l.hasQuantity) l.qty = c[0] + c[1] * g.goods.f1 + c[2] * g.goods.f1 * g.goods.f2;
            (l.isReturn ? g.goods.returned : g.goods.bought) += l.amount;
            (l.isReturn ? g.goods.returnedQty : g.goods.boughtQty) += l.qty;
        }
    }
    return out;
}

} // namespace margin

using namespace report;
using dao::Money;

namespace {
// Position of the document number in grid_columns, counted from 0; it has to follow any change of
// the columns.
constexpr int cgmxNumberCol = 13;
}

frmspcgmxb::frmspcgmxb(QWidget* parent) : ReportWindow(QStringLiteral("frmspcgmxb"), QStringLiteral("商品采购明细表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    // Sorting by header is off because rows must stay above the subtotal of their own goods.
    header_sort = false;
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025, 1770);
    goods = margin::add_goods_boxes(this, 1170, 1170, 5370, QStringLiteral("商品采购明细表"));
    cmbsplb = margin::add_goods_category(this, 9675, 1170, QStringLiteral("商品采购明细表"));
    add_partner(Partner::Supplier, 1485, 1170, 5370, QStringLiteral("商品采购明细表"));
    add_category(Partner::Supplier, "cmbgyslb", QStringLiteral("供应商类别："), 9675, 1530, true,
                 QStringLiteral("商品采购明细表"));
    add_dates(1845, QStringLiteral("起始日期："), 1170, QStringLiteral("终止日期："), 5370);
    set_grid_top(2250);
    set_header(msf, grid_columns());
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
}

Columns frmspcgmxb::grid_columns() const
{
    // Fourteen columns, numbered 0 to 13; the blanks counted in fill depend on this order.
    return {Column::text(QStringLiteral("日期"), 1000),       Column::text(QStringLiteral("商品编号"), 1200),
            Column::text(QStringLiteral("商品名称"), 2500),   Column::text(QStringLiteral("规格型号"), 1000),
            Column::text(QStringLiteral("类别"), 1000),       Column::text(QStringLiteral("供应商流水号"), 1000),
            Column::text(QStringLiteral("当日流水号"), 1000), Column::money(QStringLiteral("单价"), 1000, false),
            Column::number(QStringLiteral("采购数量"), 1100), Column::money(QStringLiteral("采购金额"), 1000),
            Column::number(QStringLiteral("退货数量"), 1100), Column::money(QStringLiteral("退货金额"), 1000),
            Column::text(QStringLiteral("箱装比率"), 1400),   Column::number(QStringLiteral("进货单编号"), 1000)};
}

void frmspcgmxb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto list = margin::goods_purchase_lines(
        db, {p->first, p->second},
        {goods.txtspbh->text(), goods.txtsp->text(), cmbsplb->currentText(), partner_code(), cmblb->currentText()});
    if (list.empty()) {
        ui::msgbox(QStringLiteral("商品在此期间无采购记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    // Progress counts goods, not lines, so a goods with many lines is one step.
    run.start(int(list.size()));
    Money bought, returned;
    for (int i = 0; i < int(list.size()); ++i) {
        // A stop falls between goods, so each group already written has its subtotal, and the
        // grand total covers those groups.
        if (!run.step(i + 1)) break;
        const margin::GoodsPurchase& g = list[i].goods;
        const QString unit = g.units.value(0);
        // Looked up once per goods and reused for all its lines.
        const QString category = get_splbmc(g.category);
        for (const margin::PurchaseLine& l : list[i].lines) {
            Row row;
            // These eight cells fill columns 0 to 7, which purchases and returns have in common.
            row.text(margin::date_shown(l.date)).text(g.code).text(g.name).text(g.spec).text(category)
                .text(djbh_text(l.gyslsh)).text(djbh_text(l.drlsh)).money(l.price);
            // Returns the row it was given so the call can be chained; a line without a quantity
            // gets an empty cell instead of a zero.
            auto qty = [&](Row& r) -> Row& { return l.hasQuantity ? r.number(l.qty, dwsl_text(l.qty) + unit) : r.blank(); };
            // A return skips columns 8 and 9 and fills 10 and 11. A purchase does the reverse, so
            // both write four cells.
            if (l.isReturn)
                qty(row.blank().blank()).money(l.amount);
            else
                qty(row).money(l.amount).blank().blank();
            add(row.text(g.packing).number(Money::fromInt(l.number), QString::number(l.number)));
        }
        Row sub;
        sub.text(margin::kSubtotal);
        // The label plus seven blanks puts the purchase quantity in column 8.
        for (int c = 1; c <= 7; ++c) sub.blank();
        sub.number(g.boughtQty, dwsl_text(g.boughtQty) + unit).money(g.bought)
            .number(g.returnedQty, dwsl_text(g.returnedQty) + unit).money(g.returned).blank().blank();
        add_fixed(sub, margin::kLightBlue);
        bought += g.bought;
        returned += g.returned;
    }
    Row total;
    total.text(margin::kTotal);
    // Quantities of different goods are not added up, so one blank more than in the subtotal leads
    // straight to the purchase amount in column 9.
    for (int c = 1; c <= 8; ++c) total.blank();
    add_fixed(total.money(bought).blank().money(returned).blank().blank(), kTotalColour);
}

void frmspcgmxb::cmddj_Click()
{
    // Without a usable data row the click does nothing.
    const auto r = data_row(msf, marks(), cgmxNumberCol);
    if (!r) return;
    const auto number = qint64(msf->cellMoney(*r, cgmxNumberCol).toDouble());
    // Zero means the cell gave no document number, so nothing is opened.
    if (number != 0) show_jhd(long(number), txtdqgh->text());
}
