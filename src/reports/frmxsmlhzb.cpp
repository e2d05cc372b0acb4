/*
 * Sums sales and cost per product over a period and shows one margin row for each. goods_margins
 * lets SQL merge wholesale and retail lines, add them up by product code and look up the product,
 * then takes returns off sales in C++. fill turns the results into rows while it builds the grand
 * total, and cmdmxb_Click copies the current filters into the detail window and runs it. The SQL
 * uses positional parameters, so pieces of text must be joined in the same order as their values
 * are pushed.
 */
#include "reports/frmxsmlhzb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "reports/frmxsmlmxb.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace margin {

std::vector<GoodsMargin> goods_margins(dao::Database& db, const Period& p, const GoodsFilter& f)
{
    // 批发行（退货单的行记在减的一边）与零售行并在一起，按商品合计
    dao::Params params;
    // A line fills either the sale pair (je1, cb1) or the return pair (je2, cb2). CASE without
    // ELSE leaves the other pair NULL, and sum() skips NULL, so the two directions stay apart
    // until they are netted below.
    QString pf = QStringLiteral("SELECT m.[商品编号] AS bh,"
                                "CASE WHEN h.[退货]=0 THEN m.[金额] END AS je1,CASE WHEN h.[退货]=0 THEN m.[成本价] END AS cb1,"
                                "CASE WHEN h.[退货]=1 THEN m.[金额] END AS je2,CASE WHEN h.[退货]=1 THEN m.[成本价] END AS cb2 "
                                "FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] "
                                "WHERE h.[状态]<>'作废'") +
                 days(QStringLiteral("h.[日期]"), p, params);
    // The warehouse value has to be pushed here, between the dates of the wholesale half and those
    // of the retail half, to match the order of the ? marks in the joined text.
    if (!f.warehouse.isEmpty()) {
        pf += QStringLiteral(" AND m.[仓库]=?");
        params.push_back(f.warehouse);
    }
    // UNION ALL keeps equal lines, whereas UNION would drop one of two identical sales. Columns
    // match by position and take their names from the first SELECT, so the order here must follow
    // it.
    QString ls = QStringLiteral(" UNION ALL SELECT [商品编号],"
                                "CASE WHEN [内容]='销售' THEN [金额] END,CASE WHEN [内容]='销售' THEN [成本价] END,"
                                "CASE WHEN [内容]='退货' THEN [金额] END,CASE WHEN [内容]='退货' THEN [成本价] END "
                                "FROM [零售记录] WHERE 1=1") +
                 days(QStringLiteral("[时间]"), p, params);
    if (!f.warehouse.isEmpty()) {
        ls += QStringLiteral(" AND [仓库]=?");
        params.push_back(f.warehouse);
    }
    // 先按商品编号合计（编号不分大小写），再每个商品连接一次商品表（编号在商品表里唯一）
    QString sql = QStringLiteral("SELECT g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],s.je1,s.cb1,s.je2,s.cb2 FROM "
                                 "(SELECT bh,sum(je1) AS je1,sum(cb1) AS cb1,sum(je2) AS je2,sum(cb2) AS cb2 FROM (") +
                  pf + ls +
                  QStringLiteral(") GROUP BY bh) s JOIN [商品信息] g ON g.[商品编号]=s.bh WHERE ifnull(g.[删除],0)<>1") +
                  contains(QStringLiteral("g.[商品编号]"), f.code, params) +
                  contains(QStringLiteral("g.[商品名称]"), f.name, params) +
                  QStringLiteral(" ORDER BY g.[类别],g.[商品编号]");
    std::vector<GoodsMargin> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        // Sales of 500 with returns of 120 give 380, and costs of 300 and 70 give 230, so the
        // margin becomes 150.
        GoodsMargin g{rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString(),
                      money(rs.field(4)) - money(rs.field(6)), money(rs.field(5)) - money(rs.field(7))};
        // Returns that cancel the sales in both amount and cost remove the product; if only one of
        // the two is zero, it stays.
        if (g.sales.isZero() && g.cost.isZero()) continue;   // 毛利也就为零
        out.push_back(std::move(g));
    }
    return out;
}

} // namespace margin

using namespace report;

frmxsmlhzb::frmxsmlhzb(QWidget* parent) : ReportWindow(QStringLiteral("frmxsmlhzb"), QStringLiteral("销售毛利汇总表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    cmdmxb = add_button("cmdmxb", QStringLiteral("&L明细表"), 1035);
    place_print(2025, 1860);
    goods = margin::add_goods_boxes(this, 1125, 990, 5190, QStringLiteral("销售毛利汇总表"));
    cmbck = margin::add_warehouse_box(this, 9045, 1125);
    add_dates(1440, QStringLiteral("起始日期："), 990, QStringLiteral("终止日期："), 5190);
    set_grid_top(1890);
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    set_header(msf, grid_columns());
}

Columns frmxsmlhzb::grid_columns() const
{
    return {Column::text(QStringLiteral("商品编号"), 1200), Column::text(QStringLiteral("商品名称"), 3000),
            Column::text(QStringLiteral("规格型号"), 1200), Column::text(QStringLiteral("类别"), 1200),
            Column::money(QStringLiteral("销售金额"), 1200),   Column::money(QStringLiteral("销售成本"), 1200),
            Column::money(QStringLiteral("销售毛利"), 1200),   Column::number(QStringLiteral("毛利率"), 1000)};
}

void frmxsmlhzb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto list = margin::goods_margins(db, {p->first, p->second},
                                            {goods.txtspbh->text(), goods.txtsp->text(), cmbck->currentText()});
    // Leaving before run.start means an empty result gets no total row either.
    if (list.empty()) return;
    run.start(int(list.size()));
    dao::Money sales, cost;
    for (int i = 0; i < int(list.size()); ++i) {
        // Stopping early still reaches the total below, which then covers only the rows added so
        // far.
        if (!run.step(i + 1)) break;
        const margin::GoodsMargin& g = list[i];
        add(margin::amounts_row(Row().text(g.code).text(g.name).text(g.spec).text(get_splbmc(g.category)), g.sales,
                                g.cost, margin::ratio_or(g.margin(), g.cost, 1)));
        sales += g.sales;
        cost += g.cost;
    }
    // The ratio comes from the summed figures, not from an average of the row ratios: sales 300
    // and cost 200 give 100 ÷ 200 = 50%. The three blanks keep the figures under their headings.
    add_fixed(margin::amounts_row(Row().text(margin::kTotal).blank().blank().blank(), sales, cost,
                                  margin::ratio_or(sales - cost, cost, 1)),
              margin::kLightBlue);
}

void frmxsmlhzb::cmdmxb_Click()
{
    auto* w = dynamic_cast<frmxsmlmxb*>(open_report(QStringLiteral("frmxsmlmxb")));
    // The cast gives null for a missing window as well as for one of another class.
    if (!w) return;
    w->goods.txtspbh->setText(goods.txtspbh->text());
    w->goods.txtsp->setText(goods.txtsp->text());
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    w->cmbck->setEditText(cmbck->currentText());
    // The target's fill reads the boxes set above, so they must all be filled before this call.
    w->cmdref_Click();
    w->raise();
}
