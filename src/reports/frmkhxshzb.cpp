/*
 * Shows sales, returns, receipts and rounding per customer for a period. customer_sums() delivers
 * the rows, fill() adds the customer names, a retail row where it applies, and the total. The
 * buttons work from the result: the chart takes grid columns, receipts and documents start from
 * the code in column 0 of the selected row, and the detail window receives a copy of the filters.
 */
#include "reports/frmkhxshzb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "reports/query_drill.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using report::Column;
using report::Row;

frmkhxshzb::frmkhxshzb() : SalesReport(QStringLiteral("frmkhxshzb"), QStringLiteral("客户销售汇总表"))
{
    cmdmxb = add_button("cmdmxb", QStringLiteral("&M明细表"), 1035);
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 2025);
    cmdskxq = add_button("cmdskxq", QStringLiteral("&S收款详情"), 3015);
    cmddjxq = add_button("cmddjxq", QStringLiteral("&X单据详情"), 4005);
    add_customer_filters(QStringLiteral("客户销售汇总表"), true, true);
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    connect(cmdtb, &QPushButton::clicked, this, [this] { cmdtb_Click(); });
    connect(cmdskxq, &QPushButton::clicked, this, [this] { cmdskxq_Click(); });
    connect(cmddjxq, &QPushButton::clicked, this, [this] { cmddjxq_Click(); });
}

report::Columns frmkhxshzb::grid_columns() const
{
    // The chart uses columns 2 to 4 and the drill buttons column 0, so a change of order here has
    // to be carried over to them.
    return {Column::text(QStringLiteral("客户编号"), 1500), Column::text(QStringLiteral("客户名称"), 3000),
            Column::money(QStringLiteral("销售货款"), 1700), Column::money(QStringLiteral("销售退货"), 1700),
            Column::money(QStringLiteral("回收货款"), 1700), Column::money(QStringLiteral("去零金额"), 1700)};
}

void frmkhxshzb::fill(report::FillRun& run)
{
    const auto f = filter_or_refuse();
    if (!f) return;
    dao::Database db = openMain();
    const auto rows = sales::customer_sums(db, *f);
    run.start(int(rows.size()));
    // Turns false when the run is stopped. The retail row is then left out, while the total is
    // still written for the customers already listed.
    bool whole = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!run.step(int(i) + 1)) {
            whole = false;
            break;
        }
        const auto& c = rows[i];
        add(Row().text(c.code).text(get_khmc(c.code)).money(c.sales).money(c.returns).money(c.received).money(c.rounding));
    }
    // Retail sales belong to no customer, so they are added only when neither a customer nor a
    // category narrows the report.
    if (whole && f->khbh.isEmpty() && !f->categories) {
        // 零售算作收回的货款，退货不减
        const auto r = sales::retail_sums(db, *f);
        add(Row().text(sales::kRetailLabel).text(sales::kRetailLabel).money(r.sales).money(r.returns).money(r.sales).blank());
    }
    total(QStringLiteral(" 合 计 :"), report::kSubtotalColour);
}

void frmkhxshzb::cmdmxb_Click()
{
    // If the detail window cannot be had, nothing happens. The filters are copied before
    // cmdref_Click() so that its refresh runs with them.
    auto* t = sales::open_target(this, QStringLiteral("frmkhxsmxb"));
    if (!t) return;
    t->cmbmc->setEditText(cmbmc->currentText());
    t->cmbbh->setEditText(cmbbh->currentText());
    t->txtsj1->setText(txtsj1->text());
    t->txtsj2->setText(txtsj2->text());
    t->cmblb->setEditText(cmblb->currentText());
    t->txtjqbh_report->setText(txtjqbh_report->text());
    t->cmdref_Click();
}

void frmkhxshzb::cmdtb_Click()
{
    // Column numbers and captions are matched by position.
    chart(false, QStringLiteral("客户销售排行榜"), {2, 3, 4},
          {QStringLiteral("销售货款"), QStringLiteral("销售退货"), QStringLiteral("回收货款")});
}

void frmkhxshzb::cmdskxq_Click()
{
    const auto code = selected_key(0);
    // The retail row carries a label in place of a customer code, so there is no customer to look
    // up receipts for.
    if (!code || *code == sales::kRetailLabel) return;
    drill::receipts(*code, txtsj1->text(), txtsj2->text(), txtdqgh->text());
}

void frmkhxshzb::cmddjxq_Click()
{
    const auto code = selected_key(0);
    if (!code) return;
    // The label in column 0 decides the route: retail records with an empty number, meaning no
    // single ticket, or the wholesale documents of that customer.
    if (*code == sales::kRetailLabel) drill::retail(QString(), txtsj1->text(), txtsj2->text(), txtdqgh->text());
    else drill::wholesale(*code, txtsj1->text(), txtsj2->text(), txtdqgh->text());
}
