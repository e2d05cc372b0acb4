#include "reports/frmywysphzb.h"
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include <QPushButton>

using dao::Money;
using namespace report;

dao::Params ywy_sp_params(const QString& ywy, const QDate& from, const QDate& to)
{
    dao::Params p{ywy};
    const dao::Params period = staff::days_params(from, to);
    p.insert(p.end(), period.begin(), period.end());
    return p;
}

std::vector<YwySpSum> ywy_sp_sums(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to)
{
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [商品编号],sum([销售数量]),sum([销售退货数量]),sum([进货数量]),sum([进货退货数量]),"
                       "sum([销售金额]),sum([销售退货金额]),sum([进货金额]),sum([进货退货金额]) "
                       "FROM [业务员商品记录] WHERE [业务员]=? AND ") +
            staff::days("时间") + QStringLiteral(" GROUP BY [商品编号] ORDER BY [商品编号]"),
        dao::dbOpenSnapshot, ywy_sp_params(ywy, from, to));
    std::vector<YwySpSum> out;
    for (; !rs.eof(); rs.moveNext()) {
        YwySpSum s{rs.field(0).toString(), {}};
        for (int k = 0; k < 4; ++k) {
            s.f.qty[k] = rs.field(1 + k).toMoney();
            s.f.amount[k] = rs.field(5 + k).toMoney();
        }
        out.push_back(s);
    }
    return out;
}

frmywysphzb::frmywysphzb(QWidget* parent)
    : StaffReport(QStringLiteral("frmywysphzb"), QStringLiteral("业务员（商品）销售汇总表"),
                  QStringLiteral("业务员商品汇总表"), parent)
{
    add_options("sp", QStringLiteral("现负责商品"), QStringLiteral("所有负责过的商品"));
    add_unit_options();
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 1005);
    cmdmxb = add_button("cmdmxb", QStringLiteral("&L明细表"), 1965);
    place_print(2925);
    connect(cmdtb, &QPushButton::clicked, this, [this] {
        chart(true, QStringLiteral("业务员商品排行榜"), {5, 7, 9, 11},
              {QStringLiteral("销售金额"), QStringLiteral("销售退货金额"), QStringLiteral("进货金额"),
               QStringLiteral("进货退货金额")});
    });
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
}

Columns frmywysphzb::grid_columns() const
{
    return {Column::text(QStringLiteral("商品编号"), 1200),       Column::text(QStringLiteral("商品名称"), 2500),
            Column::text(QStringLiteral("规格型号"), 1000),       Column::text(QStringLiteral("类别"), 1000),
            Column::number(QStringLiteral("销售数量"), 1000),     Column::money(QStringLiteral("销售金额"), 1000),
            Column::number(QStringLiteral("销售退货数量"), 1400), Column::money(QStringLiteral("销售退货金额"), 1400),
            Column::number(QStringLiteral("进货数量"), 1000),     Column::money(QStringLiteral("进货金额"), 1000),
            Column::number(QStringLiteral("进货退货数量"), 1400), Column::money(QStringLiteral("进货退货金额"), 1400),
            Column::text(QStringLiteral("箱装比率"), 1400)};
}

void frmywysphzb::fill(FillRun& run)
{
    const auto period = period_or_refuse();
    if (!period) return;
    const auto ywy = ywy_or_refuse();
    if (!ywy) return;
    dao::Database db = openMain();
    const auto sums = ywy_sp_sums(db, *ywy, period->first, period->second);
    QStringList codes;
    for (const YwySpSum& s : sums) codes << s.spbh;
    const auto goods = staff::goods_info(db, codes);
    const bool multi = multi_units();
    run.start(int(sums.size()));
    for (int i = 1; i <= int(sums.size()); ++i) {
        if (!run.step(i)) break;
        const YwySpSum& s = sums[i - 1];
        const staff::GoodsInfo& g = goods[size_t(i - 1)];
        Row row;
        row.text(s.spbh).text(g.name).text(g.spec).text(g.category);
        for (int k = 0; k < 4; ++k) row.number(s.f.qty[k], staff::qty_text(g, s.f.qty[k], multi)).money(s.f.amount[k]);
        add(row.text(g.packing));
    }
    total(QStringLiteral(" 合 计 :"), kSubtotalColour);
}

void frmywysphzb::cmdmxb_Click()
{
    auto* w = open_report(QStringLiteral("frmywyspmxb"));
    if (!w) return;
    staff::copy_controls(this, w, {"cmbywy", "optallfzsp", "optnowfzsp", "txtsj1", "txtsj2"});
    w->cmdref_Click();
}
