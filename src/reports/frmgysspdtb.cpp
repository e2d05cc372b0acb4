/*
 * Fetches what one supplier's goods bought, sold and earned in a period and shows it as a grid
 * with a total. supplier_goods() does the counting in a single SQL statement and returns finished
 * rows; fill() checks the period, writes the rows, accumulates them in one more SupplierGoods and
 * ends with that as a fixed row. figures() writes the numeric cells for data rows and total alike,
 * so both stay in step with grid_columns(). The two drill buttons copy this window's filters into
 * another report and then trigger its refresh, the sales one also passing the goods codes now in
 * the grid.
 */
#include "reports/frmgysspdtb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include "reports/frmspcghzb.h"
#include "reports/margin_rows.h"
#include "reports/staff_sales_report.h"
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace margin {

std::vector<SupplierGoods> supplier_goods(dao::Database& db, const Period& p, const QString& supplier)
{
    // 进货（这个供应商的）、批发与零售（所有人的）的行带符号并在一起，按商品合计；批发与零售先只取这个供应商
    // 有进价的商品（按商品编号索引找），不合计全部商品再丢掉
    const QString supplied = QStringLiteral("[商品编号] IN (SELECT [商品编号] FROM [kv进货单价] WHERE [供应商编号]=?)");
    // Placeholders are bound by position, so values must be pushed in the order their question
    // marks appear in the text: supplier and dates for purchases, the same for wholesale, the same
    // for retail, and the supplier once more for the outer WHERE. Moving a branch of the union
    // means moving its pushes with it.
    dao::Params params;
    // Purchases of 100 and a return of 20 add up to 80, because the return flag turns the sign. A
    // flag other than 0 or 1 gives NULL, which sum() skips. The NULL columns give the three
    // branches the same five value columns, and UNION ALL keeps lines that happen to be identical,
    // where a plain UNION would merge them.
    QString moves = QStringLiteral("SELECT l.[商品编号] AS bh,CASE h.[退货] WHEN 0 THEN l.[金额] WHEN 1 THEN -l.[金额] END AS pj,"
                                   "CASE h.[退货] WHEN 0 THEN l.[数量小计] WHEN 1 THEN -l.[数量小计] END AS pq,"
                                   "NULL AS sj,NULL AS sq,NULL AS sc "
                                   "FROM [进货明细表] l JOIN [进货总表] h ON h.[进货单编号]=l.[进货单编号] "
                                   "WHERE h.[状态]<>'作废' AND h.[供应商编号]=?");
    params.push_back(supplier);
    moves += days(QStringLiteral("h.[日期]"), p, params);
    // Sales are tied to the goods, not to where the sold piece came from: if two suppliers have a
    // price for the same goods, its full sales appear in the table of both. The cost is summed as
    // stored, without multiplying by the quantity.
    moves += QStringLiteral(" UNION ALL SELECT m.[商品编号],NULL,NULL,"
                            "CASE h.[退货] WHEN 0 THEN m.[金额] WHEN 1 THEN -m.[金额] END,"
                            "CASE h.[退货] WHEN 0 THEN m.[数量小计] WHEN 1 THEN -m.[数量小计] END,"
                            "CASE h.[退货] WHEN 0 THEN m.[成本价] WHEN 1 THEN -m.[成本价] END "
                            "FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] WHERE h.[状态]<>'作废' "
                            "AND m.") + supplied;
    params.push_back(supplier);
    moves += days(QStringLiteral("h.[日期]"), p, params);
    moves += QStringLiteral(" UNION ALL SELECT [商品编号],NULL,NULL,"
                            "CASE [内容] WHEN '销售' THEN [金额] WHEN '退货' THEN -[金额] END,"
                            "CASE [内容] WHEN '销售' THEN [数量小计] WHEN '退货' THEN -[数量小计] END,"
                            "CASE [内容] WHEN '销售' THEN [成本价] WHEN '退货' THEN -[成本价] END "
                            "FROM [零售记录] WHERE ") + supplied;
    params.push_back(supplier);
    moves += days(QStringLiteral("[时间]"), p, params);
    params.push_back(supplier);
    // Movements are grouped per goods before the join, and min(rowid) picks a single stock row, so
    // a second stock row cannot double a line. Both joins are LEFT, so goods with a price but no
    // movement in the period are still listed. The loop below reads fields by position, so the
    // SELECT order must match it.
    const QString sql =
        QStringLiteral("SELECT g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],u.[单位1],u.[单位2],u.[单位3],u.[单位1换算],"
                       "u.[单位2换算],u.[单位3换算],u.[数量1],u.[数量2],u.[数量3],s.pj,s.pq,s.sj,s.sq,s.sc "
                       "FROM [商品信息] g LEFT JOIN (SELECT bh,sum(pj) AS pj,sum(pq) AS pq,sum(sj) AS sj,sum(sq) AS sq,"
                       "sum(sc) AS sc FROM (") +
        moves +
        QStringLiteral(") GROUP BY bh) s ON s.bh=g.[商品编号] LEFT JOIN [商品数量] u ON u.rowid=(SELECT min(ui.rowid) "
                       "FROM [商品数量] ui WHERE ui.[商品编号]=g.[商品编号]) "
                       "WHERE g.") + supplied + QStringLiteral(" ORDER BY g.[类别],g.[商品编号]");
    std::vector<SupplierGoods> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        SupplierGoods g;
        g.code = rs.field(0).toString();
        g.name = rs.field(1).toString();
        g.spec = rs.field(2).toString();
        g.category = rs.field(3).toString();
        g.packing = spbz_text(rs);
        const dao::Money f1 = money(rs.field(7)), f2 = money(rs.field(8));
        // Converts the three stock counts to unit 1. With factors 10 and 5 and counts 3, 2 and 1,
        // the stock is 3 + 2*10 + 1*10*5 = 73.
        g.stock = money(rs.field(10)) + money(rs.field(11)) * f1 + money(rs.field(12)) * f1 * f2;
        g.bought = money(rs.field(13));
        g.boughtQty = money(rs.field(14));
        g.sold = money(rs.field(15));
        g.soldQty = money(rs.field(16));
        g.cost = money(rs.field(17));
        out.push_back(std::move(g));
    }
    return out;
}

} // namespace margin

using namespace report;
using dao::Money;

namespace {

// Returns the row it was given, as fixed2() does, so that calls can be nested in figures().
Row& plain(Row& row, Money v) { return row.number(v, dwsl_text(v)); }
Row& fixed2(Row& row, Money v) { return row.number(v, platform::formatNumber(v, QStringLiteral("0.00"))); }

// 一行的七个数与毛利率
Row& figures(Row& row, const margin::SupplierGoods& g)
{
    // Nested calls append from the inside out: purchase quantity and amount here, then sold
    // quantity, sold amount, stock and cost, and last margin and rate. That fills columns 5 to 12,
    // so the nesting order is the column order.
    fixed2(plain(row, g.boughtQty), g.bought);
    fixed2(plain(fixed2(plain(row, g.soldQty), g.sold), g.stock), g.cost);
    return margin::rate_cell(fixed2(row, g.margin()), g.ratio());
}

} // namespace

frmgysspdtb::frmgysspdtb(QWidget* parent)
    : ReportWindow(QStringLiteral("frmgysspdtb"), QStringLiteral("供应商商品动态表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    alternating_sort = true;
    cmdcgmxb = add_button("cmdcgmxb", QStringLiteral("&S采购明细"), 1035);
    cmdxsmxb = add_button("cmdxsmxb", QStringLiteral("&X销售明细"), 2025);
    place_print(3015, 1770);
    cmdclose = add_button("cmdclose", QStringLiteral("&C关 闭"), 4815);
    add_partner(Partner::Supplier, 1125, 1215, 5175, QStringLiteral("供应商商品动态表"));
    add_dates(1530, QStringLiteral("起始日期："), 1215, QStringLiteral("终止日期："), 5175);
    set_grid_top(1935);
    set_header(msf, grid_columns());
    // The button pointers must be set before these connects use them. Passing this as context ends
    // the connections when the window is destroyed.
    connect(cmdcgmxb, &QPushButton::clicked, this, [this] { cmdcgmxb_Click(); });
    connect(cmdxsmxb, &QPushButton::clicked, this, [this] { cmdxsmxb_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
}

Columns frmgysspdtb::grid_columns() const
{
    // Other methods use these positions as plain numbers: fill() blanks columns 8 to 11 and
    // cmdxsmxb_Click() reads the code from column 1. Inserting a column means changing those and
    // the cell order in figures().
    return {Column::number(QStringLiteral("序号"), 600),    Column::text(QStringLiteral("商品编号"), 1200),
            Column::text(QStringLiteral("商品名称"), 2500), Column::text(QStringLiteral("规格型号"), 1000),
            Column::text(QStringLiteral("类别"), 1000),     Column::number(QStringLiteral("采购数量"), 1200),
            Column::number(QStringLiteral("采购金额"), 1000), Column::number(QStringLiteral("销售数量"), 1000),
            Column::number(QStringLiteral("销售实洋"), 1000), Column::number(QStringLiteral("当前库存"), 1000),
            Column::number(QStringLiteral("销售成本"), 1000), Column::number(QStringLiteral("销售毛利"), 1000),
            Column::number(QStringLiteral("毛利率"), 1000), Column::text(QStringLiteral("箱装比率"), 1400)};
}

bool frmgysspdtb::may_refresh()
{
    // Tests only that name and code are filled in. A code without priced goods gets past this and
    // ends at the empty-list message in fill().
    if (!cmbmc->currentText().isEmpty() && !cmbbh->currentText().isEmpty()) return true;
    ui::msgbox(QStringLiteral("请先选择供应商!"), ui::vbOKOnly);
    return false;
}

void frmgysspdtb::fill(FillRun& run)
{
    // Upper-cased so that a code typed in small letters is bound as the same value in the query.
    const QString supplier = partner_code().toUpper();
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto list = margin::supplier_goods(db, {p->first, p->second}, supplier);
    if (list.empty()) {
        ui::msgbox(QStringLiteral("不能找到供应商的商品！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    run.start(int(list.size()));
    margin::SupplierGoods sum;
    for (int i = 0; i < int(list.size()); ++i) {
        // Stopping here still leads to the total row below, which then covers just the rows
        // already added.
        if (!run.step(i + 1)) break;
        const margin::SupplierGoods& g = list[i];
        Row row;
        // Row 0 is the header, so the row count before adding is also the next serial number: with
        // the header alone it is 1.
        row.number(Money::fromInt(msf->rows()), QString::number(msf->rows())).text(g.code).text(g.name).text(g.spec)
            .text(get_splbmc(g.category));
        add(figures(row, g).text(g.packing));
        // Only the base figures are added up; the total's margin and rate are derived from the
        // sums. Goods sold for 100 at cost 50 and for 300 at cost 270 give 80/400 = 20%, not the
        // 30% that averaging their rates would give.
        sum.boughtQty += g.boughtQty, sum.bought += g.bought, sum.soldQty += g.soldQty, sum.sold += g.sold;
        sum.stock += g.stock, sum.cost += g.cost;
    }
    // Taken before the total is added, so it is the index of the total row, and the blanking loop
    // below stops short of it and leaves its zeros visible.
    const int last = msf->rows();
    Row total;
    // Five cells for columns 0 to 4, so that figures() starts at the purchase quantity as it does
    // in a data row.
    total.blank().text(margin::kTotal).blank().blank().blank();
    add_fixed(figures(total, sum).blank(), margin::kLightBlue);
    // 数据行的销售实洋、库存、成本、毛利为零时空着
    for (int r = 1; r < last; ++r)
        for (int c = 8; c <= 11; ++c)
            if (msf->cellMoney(r, c).isZero()) msf->setTextMatrix(r, c, QString());
}

void frmgysspdtb::cmdcgmxb_Click()
{
    // A null result, whether from opening or from the cast, ends the click without a message. The
    // filters must be in place before cmdref_Click(), which starts the refresh.
    auto* w = dynamic_cast<frmspcghzb*>(open_drill(QStringLiteral("frmspcghzb")));
    if (!w) return;
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    w->cmbmc->setEditText(cmbmc->currentText());
    w->cmbbh->setEditText(cmbbh->currentText());
    w->txtdqgh->setText(txtdqgh->text());
    w->cmdref_Click();
    w->raise();
}

void frmgysspdtb::cmdxsmxb_Click()
{
    // While a fill is running the grid holds only part of the goods, so the list of codes would be
    // cut short.
    if (filling()) return;
    // 表里（照现在的次序）的商品编号，合计行除外，交给商品销售汇总表
    QStringList codes;
    for (int r = 1; r < msf->rows(); ++r)
        if (!marks().isFixed(r)) codes << msf->textMatrix(r, 1);
    auto* w = dynamic_cast<staff::SalesReport*>(platform::loadWindow(QStringLiteral("frmspxshzb")));
    if (!w) return;
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    w->txtdqgh->setText(txtdqgh->text());
    // The list has to be handed over before cmdref_Click(), or that refresh would run without it.
    // The window is brought to the front once the refresh has been called.
    w->take_goods_list(codes);
    w->cmdref_Click();
    platform::showWindow(w, platform::Raise::Yes);
}

bool frmgysspdtb::event(QEvent* e)
{
    // Takes over the staff number when the window becomes active. The event still goes on to the
    // base class, which needs it for its own handling.
    if (e->type() == QEvent::WindowActivate) platform::copyStaffNumber(this);
    return ReportWindow::event(e);
}
