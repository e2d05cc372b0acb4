/*
 * Lists the single documents behind the customer sales figures. Wholesale documents go through
 * add_customer_groups() with a function that builds one row each; retail tickets follow as a group
 * of their own, and a total closes the grid. The button, or a double click, opens the document of
 * the selected row using its number in column 11 and the label in column 1.
 */
#include "reports/frmkhxsmxb.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "reports/query_drill.h"
#include <QLineEdit>
#include <QPushButton>

using report::Column;
using report::Row;

namespace {

// Hands over the date as the cell's value, while the shown text includes the time.
Row dated(const sales::Stamp& t) { return Row().date(t.date(), general_date_text(t.date(), t.time())); }

} // namespace

frmkhxsmxb::frmkhxsmxb() : SalesReport(QStringLiteral("frmkhxsmxb"), QStringLiteral("客户销售明细表"))
{
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025);
    add_customer_filters(QStringLiteral("客户销售明细表"), true, true);
    // Sorting by a heading would pull the documents away from their customer's subtotal.
    header_sort = false;
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    double_click_presses(cmddj);
}

report::Columns frmkhxsmxb::grid_columns() const
{
    return {Column::date(QStringLiteral("日 期"), 1600),       Column::text(QStringLiteral("客户编号"), 1500),
            Column::text(QStringLiteral("客户名称"), 2500),    Column::text(QStringLiteral("客户流水号"), 1000),
            Column::text(QStringLiteral("当日流水号"), 1000),  Column::money(QStringLiteral("销售货款"), 1000),
            Column::money(QStringLiteral("销售退货"), 1000),   Column::money(QStringLiteral("已收款"), 1000),
            Column::money(QStringLiteral("去零金额"), 1000),   Column::money(QStringLiteral("应收款"), 1000),
            Column::text(QStringLiteral("机器编号"), 1000),    Column::text(QStringLiteral("单据编号"), 1000)};
}

void frmkhxsmxb::fill(report::FillRun& run)
{
    const auto f = filter_or_refuse();
    if (!f) return;
    dao::Database db = openMain();
    // The result tells whether the run went through; if not, the retail tickets are skipped but
    // the total is still written.
    const bool whole = add_customer_groups(run, sales::wholesale_docs(db, *f), [](const sales::WholesaleDoc& d) {
        Row r = dated(d.rq);
        r.text(d.khbh).text(get_khmc(d.khbh)).text(zero_padded(d.khlsh, 7)).text(zero_padded(d.drlsh, 7));
        // Wholesale returns are stored negative, so -80 is passed on as 80 for the returns column.
        return sales::sale_or_return(r, d.isReturn, d.isReturn ? -d.amount : d.amount)
            .money(d.received).money(d.rounding).money(d.receivable).text(d.machine).text(zero_padded(d.bh, 8));
    });
    if (whole && f->khbh.isEmpty() && !f->categories) {
        const auto tickets = sales::retail_tickets(db, *f);
        for (const sales::Ticket& t : tickets) {
            Row r = dated(t.time);
            r.text(sales::kRetailLabel).text(sales::kRetailLabel).blank().blank();
            // A ticket counts as paid at once, so its amount is also the sum received. A return of
            // 50 shows 50 under returns and -50 under received, lowering the receipts in the
            // total.
            sales::sale_or_return(r, !t.isSale(), t.amount).money(t.isSale() ? t.amount : -t.amount);
            add(r.blank().blank().text(t.machine).text(zero_padded(t.bh, 8)));
        }
        if (!tickets.empty()) subtotal(sales::kSubtotalLabel);
    }
    total(QStringLiteral(" 合 计 : "));
}

void frmkhxsmxb::cmddj_Click()
{
    const auto number = selected_key(11);
    if (!number) return;
    // Reads the padded text as a decimal number: "00000123" becomes 123. Text that is not a number
    // gives 0, so a row without a document number opens nothing.
    const qint64 bh = number->toLongLong();
    if (bh == 0) return;
    // Retail and wholesale numbers are separate series, so the label in column 1 must decide which
    // kind of document to open.
    if (msf->textMatrix(msf->row(), 1) == sales::kRetailLabel) drill::retail(QString::number(bh), txtsj1->text(), txtsj2->text(), txtdqgh->text());
    else show_pfd(long(bh), txtdqgh->text());
}
