/*
 * Sums purchase and return lines per goods and shows one row for each. goods_purchases groups the
 * lines in an inner query, joins the goods data outside it, and converts the quantities to the
 * smallest unit. read_goods and quantity_text work on a single GoodsPurchase, and read_goods can
 * serve other queries that select the same goods columns. The window passes its boxes as a
 * PurchaseFilter, and the detail button copies the same boxes into the detail window before
 * running it.
 */
#include "reports/frmspcghzb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "reports/frmspcgmxb.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace margin {

std::vector<GoodsPurchase> goods_purchases(dao::Database& db, const Period& p, const PurchaseFilter& f)
{
    dao::Params params;
    // Every %1 receives the same condition, which guards the quantities but not the amounts, so a
    // line failing it still adds its money. A CASE without ELSE yields NULL, which sum skips. The
    // filter text is appended after arg and so stays out of the substitution.
    const QString inner =
        QStringLiteral("SELECT l.[商品编号] AS bh,"
                       "sum(CASE WHEN h.[退货]=0 THEN l.[金额] END) AS je0,sum(CASE WHEN h.[退货]=1 THEN l.[金额] END) AS je1,"
                       "sum(CASE WHEN h.[退货]=0 AND %1 THEN l.[数量1] END) AS a1,sum(CASE WHEN h.[退货]=0 AND %1 THEN l.[数量2] END) AS a2,"
                       "sum(CASE WHEN h.[退货]=0 AND %1 THEN l.[数量3] END) AS a3,sum(CASE WHEN h.[退货]=1 AND %1 THEN l.[数量1] END) AS b1,"
                       "sum(CASE WHEN h.[退货]=1 AND %1 THEN l.[数量2] END) AS b2,sum(CASE WHEN h.[退货]=1 AND %1 THEN l.[数量3] END) AS b3 "
                       "FROM [进货明细表] l JOIN [进货总表] h ON h.[进货单编号]=l.[进货单编号] WHERE 1=1")
            .arg(kCountsQuantity) +
        purchase_where(p, f, params) + QStringLiteral(" GROUP BY l.[商品编号]");
    // Grouping is finished before the goods are joined, so goods and unit columns need not take
    // part in the GROUP BY.
    const QString sql = QStringLiteral("SELECT s.*,") + kGoodsColumns + QStringLiteral(" FROM (") + inner +
                        QStringLiteral(") s") + goods_join(QStringLiteral("s.bh")) + QStringLiteral(" ORDER BY s.bh");
    std::vector<GoodsPurchase> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        GoodsPurchase g;
        g.code = rs.field(QStringLiteral("bh")).toString();
        // Must run before the quantities below, because smallest multiplies by the factors it
        // stores in g.
        read_goods(rs, g);
        g.bought = money(rs.field(QStringLiteral("je0")));
        g.returned = money(rs.field(QStringLiteral("je1")));
        // Folds three summed counts into unit 1: with f1 = 10 and f2 = 5, sums of 3, 2 and 1
        // become 3 + 20 + 50 = 73.
        auto smallest = [&](const char* c1, const char* c2, const char* c3) {
            return money(rs.field(QString::fromUtf8(c1))) + money(rs.field(QString::fromUtf8(c2))) * g.f1 +
                   money(rs.field(QString::fromUtf8(c3))) * g.f1 * g.f2;
        };
        g.boughtQty = smallest("a1", "a2", "a3");
        g.returnedQty = smallest("b1", "b2", "b3");
        // A goods whose four sums are all zero is left out, for example when a line of 100 and one
        // of -100 cancel and the quantities do too. One nonzero sum is enough to keep it.
        if (g.bought.isZero() && g.returned.isZero() && g.boughtQty.isZero() && g.returnedQty.isZero()) continue;
        out.push_back(std::move(g));
    }
    return out;
}

// Fields are read by name, so the query may put other columns before the goods columns. The code
// and the sums in g are left untouched, and the caller sets them.
void read_goods(const dao::Recordset& rs, GoodsPurchase& g)
{
    g.name = rs.field(QStringLiteral("商品名称")).toString();
    g.spec = rs.field(QStringLiteral("规格型号")).toString();
    g.category = rs.field(QStringLiteral("类别")).toString();
    g.units = {rs.field(QStringLiteral("单位1")).toString(), rs.field(QStringLiteral("单位2")).toString(),
               rs.field(QStringLiteral("单位3")).toString()};
    g.f1 = money(rs.field(QStringLiteral("单位1换算")));
    g.f2 = money(rs.field(QStringLiteral("单位2换算")));
    g.f3 = money(rs.field(QStringLiteral("单位3换算")));
    g.packing = spbz_text(rs);
}

QString quantity_text(const GoodsPurchase& g, dao::Money qty, bool multiUnit)
{
    // value(0) gives an empty string when the unit list is empty, so the number then appears
    // without a unit.
    if (!multiUnit) return dwsl_text(qty) + g.units.value(0);
    dao::Money c1, c2, c3;
    // The quantity is split again from the converted total, so the text may group units
    // differently from the documents: ten single pieces can appear as one larger unit.
    conv_dwsl(qty, g.f1, g.f2, g.f3, c1, c2, c3);
    return make_dwsl(g.units, c1, c2, c3);
}

} // namespace margin

using namespace report;
using dao::Money;

frmspcghzb::frmspcghzb(QWidget* parent) : ReportWindow(QStringLiteral("frmspcghzb"), QStringLiteral("商品采购汇总表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    cmdmxb = add_button("cmdmxb", QStringLiteral("&L明细表"), 1035);
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 2025);
    place_print(3015, 1770);
    goods = margin::add_goods_boxes(this, 1170, 1170, 5370, QStringLiteral("商品采购汇总表"));
    cmbsplb = margin::add_goods_category(this, 9675, 1170, QStringLiteral("商品采购汇总表"));
    add_partner(Partner::Supplier, 1485, 1170, 5370, QStringLiteral("商品采购汇总表"));
    add_category(Partner::Supplier, "cmbgyslb", QStringLiteral("供应商类别："), 9675, 1530, true,
                 QStringLiteral("商品采购汇总表"));
    add_dates(1845, QStringLiteral("起始日期："), 1170, QStringLiteral("终止日期："), 5370);
    optdw[0] = platform::addControl<QRadioButton>(this, "optdw_0", 8000, 1845, 2000, 270);
    optdw[0]->setText(QStringLiteral("数量显示（多单位）"));
    optdw[1] = platform::addControl<QRadioButton>(this, "optdw_1", 10000, 1845, 2000, 270);
    optdw[1]->setText(QStringLiteral("数量显示（单单位）"));
    // Single-unit display is the default; fill asks only whether optdw[0] is checked.
    optdw[1]->setChecked(true);
    set_grid_top(2700);
    set_header(msf, grid_columns());
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    connect(cmdtb, &QPushButton::clicked, this, [this] {
        // 5 and 7 are the positions of the two amount columns in grid_columns and must follow if
        // columns are inserted or moved.
        chart(true, QStringLiteral("商品采购排行榜"), {5, 7}, {QStringLiteral("采购金额"), QStringLiteral("退货金额")});
    });
}

Columns frmspcghzb::grid_columns() const
{
    // fill writes its nine cells in this same order.
    return {Column::text(QStringLiteral("商品编号"), 1200),  Column::text(QStringLiteral("商品名称"), 2500),
            Column::text(QStringLiteral("规格型号"), 1000),  Column::text(QStringLiteral("类别"), 1000),
            Column::number(QStringLiteral("采购数量"), 1200), Column::money(QStringLiteral("采购金额"), 1000),
            Column::number(QStringLiteral("退货数量"), 1200), Column::money(QStringLiteral("退货金额"), 1000),
            Column::text(QStringLiteral("箱装比率"), 1400)};
}

margin::PurchaseFilter frmspcghzb::filter() const
{
    // The fields are filled by position. cmbsplb holds the goods category, while the inherited
    // cmblb holds the supplier category.
    return {goods.txtspbh->text(), goods.txtsp->text(), cmbsplb->currentText(), partner_code(), cmblb->currentText()};
}

void frmspcghzb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    // Without an accepted period nothing is queried.
    if (!p) return;
    dao::Database db = openMain();
    const auto list = margin::goods_purchases(db, {p->first, p->second}, filter());
    if (list.empty()) {
        ui::msgbox(QStringLiteral("商品在此期间无采购记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const bool multi = optdw[0]->isChecked();
    run.start(int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        // Leaving the loop early still runs the total below.
        if (!run.step(i + 1)) break;
        const margin::GoodsPurchase& g = list[i];
        // The numeric cell value is in the smallest unit in both modes; the radio choice changes
        // only the text. The stored category is turned into its display name here.
        add(Row().text(g.code).text(g.name).text(g.spec).text(get_splbmc(g.category))
                .number(g.boughtQty, margin::quantity_text(g, g.boughtQty, multi)).money(g.bought)
                .number(g.returnedQty, margin::quantity_text(g, g.returnedQty, multi)).money(g.returned).text(g.packing));
    }
    total(margin::kTotal);
    // The total row has just been added, so it is the last one.
    colour_row(msf, msf->rows() - 1, margin::kLightBlue);
}

void frmspcghzb::cmdmxb_Click()
{
    // The cast gives null when no window comes back or it has another type, and then nothing is
    // copied.
    auto* w = dynamic_cast<frmspcgmxb*>(open_drill(QStringLiteral("frmspcgmxb")));
    if (!w) return;
    // The filter boxes are copied one by one, so a filter added to this window has to be added
    // here too, or the detail would cover other lines than the summary.
    w->cmbsplb->setEditText(cmbsplb->currentText());
    w->goods.txtsp->setText(goods.txtsp->text());
    w->goods.txtspbh->setText(goods.txtspbh->text());
    w->cmbmc->setEditText(cmbmc->currentText());
    w->cmbbh->setEditText(cmbbh->currentText());
    w->cmblb->setEditText(cmblb->currentText());
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    // The report is started after all filter boxes are copied, since it reads its conditions from
    // them.
    w->cmdref_Click();
    w->txtdqgh->setText(txtdqgh->text());
    w->raise();
}
