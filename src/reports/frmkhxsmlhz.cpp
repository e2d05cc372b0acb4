/*
 * Shows what was earned per customer in a period. fill() takes the sums from customer_sums(),
 * fetches rounding separately and passes both to margin_row(), which derives actual sales, margin
 * and rate. The retail row goes through the same function, so its figures follow the same
 * formulas. The detail button carries the filters to the per-document margin window.
 */
#include "reports/frmkhxsmlhz.h"
#include "data/db.h"
#include "data/lookups.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using report::Column;
using report::Row;
using dao::Money;

namespace {

// 销售、退货（正数）、去零与净成本之后的一行：实际销售、毛利与毛利率
Row margin_row(const QString& code, const QString& name, Money s, Money r, Money q, Money c)
{
    // With sales 1000, returns 100, rounding 5 and cost 600, actual sales are 895 and the margin
    // is 295. Returns must arrive positive, or they would raise the sales.
    const Money a = s - r - q, m = a - c;
    // The rate is worked out from margin and cost; the sales amount is not passed in.
    const Money rate = sales::margin_rate(m, c);
    return Row().text(code).text(name).money(s).money(r).money(q).money(a).money(c).money(m).number(
        rate, sales::percent_text(rate));
}

} // namespace

frmkhxsmlhz::frmkhxsmlhz() : SalesReport(QStringLiteral("frmkhxsmlhz"), QStringLiteral("客户销售毛利汇总表"))
{
    cmdmxb = add_button("cmdmxb", QStringLiteral("&M明细表"), 1035);
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 2025);
    place_print(3015);
    add_customer_filters(QStringLiteral("客户销售汇总表"), true, true);
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    connect(cmdtb, &QPushButton::clicked, this, [this] { cmdtb_Click(); });
}

report::Columns frmkhxsmlhz::grid_columns() const
{
    return {Column::text(QStringLiteral("客户编号"), 1500), Column::text(QStringLiteral("客户名称"), 3000),
            Column::money(QStringLiteral("销售货款"), 1200), Column::money(QStringLiteral("销售退货"), 1200),
            Column::money(QStringLiteral("去零金额"), 1200), Column::money(QStringLiteral("实际销售"), 1200),
            Column::money(QStringLiteral("销售成本"), 1200), Column::money(QStringLiteral("销售毛利"), 1200),
            Column::number(QStringLiteral("毛利率"), 1200)};
}

void frmkhxsmlhz::fill(report::FillRun& run)
{
    const auto f = filter_or_refuse();
    if (!f) return;
    dao::Database db = openMain();
    const auto rows = sales::customer_sums(db, *f);
    // Fetched once for the whole period and looked up per customer below. With no customers the
    // query is skipped.
    const auto rounding = rows.empty() ? QHash<QString, Money>() : sales::customer_rounding(db, f->from, f->to);
    run.start(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!run.step(int(i) + 1)) break;
        const auto& c = rows[i];
        // The lookup goes through code_key(), so the code is in the form used for the hash keys. A
        // customer without rounding gets a default Money, the same value the retail row passes.
        add(margin_row(c.code, get_khmc(c.code), c.sales, c.returns, rounding.value(sales::code_key(c.code)), c.cost));
    }
    // 取消了也加零售行
    if (f->khbh.isEmpty() && !f->categories) {
        const auto r = sales::retail_sums(db, *f);
        // The net cost is the cost of sales less that of returns: 80 and 15 give 65.
        add(margin_row(sales::kRetailLabel, sales::kRetailLabel, r.sales, r.returns, Money(), r.salesCost - r.returnsCost));
    }
    total(QStringLiteral(" 合 计 :"), report::kSubtotalColour);
}

void frmkhxsmlhz::cmdmxb_Click()
{
    auto* t = sales::open_target(this, QStringLiteral("frmxsadmljs"));
    if (!t) return;
    // The boxes are tested because the target window need not have them all; a missing one is
    // skipped and the refresh still runs.
    if (t->cmbmc) t->cmbmc->setEditText(cmbmc->currentText());
    if (t->cmbbh) t->cmbbh->setEditText(cmbbh->currentText());
    if (t->txtsj1) t->txtsj1->setText(txtsj1->text());
    if (t->txtsj2) t->txtsj2->setText(txtsj2->text());
    if (t->txtjqbh_report) t->txtjqbh_report->setText(txtjqbh_report->text());
    t->cmdref_Click();
}

void frmkhxsmlhz::cmdtb_Click()
{
    // Columns 5 and 7 are actual sales and margin in grid_columns(), listed in the same order as
    // the captions.
    chart(false, QStringLiteral("客户销售排行榜"), {5, 7}, {QStringLiteral("实际销售"), QStringLiteral("销售毛利")});
}
