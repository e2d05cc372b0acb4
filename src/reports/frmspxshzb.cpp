/*
 * Sums sales and returns per goods item over a period and shows one row for each. spxs_sums runs
 * one grouped query over wholesale lines and one over retail records, merges both in a hash by
 * goods key, then walks the filtered goods list to fix the order and drop codes that do not pass.
 * The window's fill takes the filters, calls it, looks up names and units for the surviving codes,
 * and writes the rows and the total. The SQL column order, the hash key and the index shared by
 * sums and goods tie these steps together.
 */
#include "reports/frmspxshzb.h"
#include "data/db.h"
#include "data/units.h"
#include "platform/ui/prompt.h"
#include "reports/staff_report.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using dao::Money;
using namespace report;

namespace {

// 各商品的销售与退货（金额，数量1..3）：sale/ret 是两边的条件
QString side_sums(const QString& sale, const QString& ret)
{
    // Yields eight columns: sale amount, sale quantities 1 to 3, then the same four for returns.
    // After the goods code they are fields 1 to 8, the positions add_figures reads, so both must
    // change together.
    QString s;
    for (const QString& cond : {sale, ret})
        for (const char* f : {"金额", "数量1", "数量2", "数量3"})
            s += QStringLiteral(",sum(CASE WHEN %1 THEN [%2] END)").arg(cond, QString::fromUtf8(f));
    return s;
}

// Adds to the entry instead of assigning it, because the wholesale and retail results both land
// here and may hold the same goods. The lookup by key also creates an entry when all eight sums
// are null, which is how goods without figures still get listed.
void add_figures(QHash<QString, SpxsSum>& out, dao::Recordset&& rs)
{
    for (; !rs.eof(); rs.moveNext()) {
        SpxsSum& s = out[staff::goods_key(rs.field(0).toString())];
        s.xsje += rs.field(1).toMoney();
        s.thje += rs.field(5).toMoney();
        for (int k = 0; k < 3; ++k) {
            s.xs[k] += rs.field(2 + k).toMoney();
            s.th[k] += rs.field(6 + k).toMoney();
        }
    }
}

} // namespace

std::vector<SpxsSum> spxs_sums(dao::Database& db, const staff::SalesFilters& f)
{
    QHash<QString, SpxsSum> sums;
    {
        dao::Params p;
        // 参数按问号的次序放：各段依次接上（一个表达式里的几次调用次序不定）
        QString sql = QStringLiteral("SELECT sp") + side_sums(QStringLiteral("th=0 AND inlb"), QStringLiteral("th=1 AND inlb")) +
                      QStringLiteral(" FROM (SELECT d.[商品编号] AS sp,h.[退货] AS th,(");
        // The category test is a selected column, not part of the WHERE: a line outside the
        // category still produces its goods code, but its CASE gives null and adds nothing.
        sql += staff::category_cond(f, p);
        sql += QStringLiteral(") AS inlb,d.[金额] AS [金额],d.[数量1] AS [数量1],d.[数量2] AS [数量2],d.[数量3] AS [数量3] "
                              "FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] WHERE ");
        sql += staff::docs_cond(f, false, p);
        if (!f.ck.isEmpty()) sql += QStringLiteral(" AND d.[仓库]=?"), p.push_back(f.ck);
        add_figures(sums, db.openRecordset(sql + QStringLiteral(") GROUP BY sp"), dao::dbOpenSnapshot, p));
    }
    {
        // 不加零售时也要有零售记录的商品（数为空）
        dao::Params p;
        // Only retail_cond fills p here, so building the text in one expression cannot mix up the
        // parameters.
        const QString sql = QStringLiteral("SELECT [商品编号]") +
                            side_sums(f.retail ? QStringLiteral("[内容]='销售'") : QStringLiteral("0"),
                                      f.retail ? QStringLiteral("[内容]='退货'") : QStringLiteral("0")) +
                            QStringLiteral(" FROM [零售记录] WHERE ") + staff::retail_cond(f, p) +
                            QStringLiteral(" GROUP BY [商品编号]");
        add_figures(sums, db.openRecordset(sql, dao::dbOpenSnapshot, p));
    }
    dao::Params p;   // 类别前的 "+"：读一遍再排，不按类别索引逐行回表
    dao::Recordset rs = db.openRecordset(staff::goods_sql(f, QStringLiteral("+i.[类别],i.[商品编号]"), p),
                                         dao::dbOpenSnapshot, p);
    std::vector<SpxsSum> out;
    for (; !rs.eof(); rs.moveNext()) {
        const auto it = sums.constFind(staff::goods_key(rs.field(0).toString()));
        // Goods that pass the filter but have no record in the period are left out. The hash entry
        // has no code of its own, so the spelling comes from the goods table.
        if (it == sums.cend()) continue;
        SpxsSum s = *it;
        s.spbh = rs.field(0).toString();
        out.push_back(s);
    }
    return out;
}

frmspxshzb::frmspxshzb(QWidget* parent)
    : SalesReport(QStringLiteral("frmspxshzb"), QStringLiteral("商品销售汇总表"), parent)
{
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 1005);
    cmdmxb = add_button("cmdmxb", QStringLiteral("&M明细表"), 1965);
    place_print(2925);
    staff::add_unit_options(this, 11000, 1320, optdw);
    // 5 and 7 are zero-based grid columns, 销售金额 and 退货金额 in grid_columns; inserting a column
    // before them means changing these too.
    connect(cmdtb, &QPushButton::clicked, this, [this] {
        chart(true, QStringLiteral("商品销售排行榜"), {5, 7}, {QStringLiteral("销售金额"), QStringLiteral("退货金额")});
    });
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
}

Columns frmspxshzb::grid_columns() const
{
    return {Column::text(QStringLiteral("商品编号"), 1200), Column::text(QStringLiteral("商品名称"), 2500),
            Column::text(QStringLiteral("规格型号"), 1300), Column::text(QStringLiteral("类别"), 1000),
            Column::number(QStringLiteral("销售数量"), 1200), Column::money(QStringLiteral("销售金额"), 1000),
            Column::number(QStringLiteral("退货数量"), 1200), Column::money(QStringLiteral("退货金额"), 1000),
            Column::text(QStringLiteral("箱装比率"), 1400)};
}

void frmspxshzb::fill(FillRun& run)
{
    staff::SalesFilters f = take_filters();
    const auto period = period_or_refuse();
    if (!period) return;
    std::tie(f.from, f.to) = *period;
    // Has to run before the customer code may be cleared below; afterwards the code would be empty
    // and retail would be added in.
    f.retail = f.khbh.isEmpty();
    if (f.goods) f.khbh.clear();
    dao::Database db = openMain();
    const auto sums = spxs_sums(db, f);
    if (sums.empty()) {
        ui::msgbox(QStringLiteral("商品在此期间无销售记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    // 只查列出的商品的资料（不再把筛出的全部商品连同单位读一遍）
    QStringList codes;
    // Codes go in the order of sums, and the loop below reads goods[i - 1] beside sums[i - 1], so
    // neither list may be sorted or filtered on its own.
    codes.reserve(qsizetype(sums.size()));
    for (const SpxsSum& s : sums) codes << s.spbh;
    const auto goods = staff::goods_info(db, codes);
    const bool multi = optdw[0]->isChecked();
    // Returns the unit 1 total as the cell's number and a text for display: the three quantities
    // written by unit when the first option is checked, otherwise the total followed by the name
    // of unit 1.
    auto qty = [&](const staff::GoodsInfo& g, const Money c[3]) {
        const Money t = staff::unit1_total(g, c[0], c[1], c[2]);
        return std::pair{t, multi ? make_dwsl(g.units, c[0], c[1], c[2]) : dwsl_text(t) + g.units[0]};
    };
    run.start(int(sums.size()));
    // Counts from 1 because step receives the number of the current row. A stop leaves the loop,
    // and the total line is still written below the rows added so far.
    for (int i = 1; i <= int(sums.size()); ++i) {
        if (!run.step(i)) break;
        const SpxsSum& s = sums[i - 1];
        const staff::GoodsInfo& g = goods[size_t(i - 1)];
        const auto [xs, xsText] = qty(g, s.xs);
        const auto [th, thText] = qty(g, s.th);
        add(Row().text(s.spbh).text(g.name).text(g.spec).text(g.category).number(xs, xsText).money(s.xsje)
                .number(th, thText).money(s.thje).text(g.packing));
    }
    total(QStringLiteral(" 合 计 :"), kSubtotalColour);
}

void frmspxshzb::cmdmxb_Click()
{
    // The cast gives null when no window came back and also when it is of another type; both end
    // the click here.
    auto* w = dynamic_cast<staff::SalesReport*>(open_drill(QStringLiteral("frmspxsmxb")));
    if (!w) return;
    hand_filters_to(w);
    w->cmdref_Click();
    w->txtdqgh->setText(txtdqgh->text());
}
