/*
 * Lists one day's sales: wholesale documents grouped by customer, then retail tickets as a group
 * of their own, then a total. fill reads both kinds with the same filter and writes the document
 * number into the last column, from which cmddj_Click opens the selected document.
 */
#include "reports/frmxsrbb.h"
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

frmxsrbb::frmxsrbb() : SalesReport(QStringLiteral("frmxsrbb"), QStringLiteral("销售日报表"))
{
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025);
    add_dates(1170, QStringLiteral("日 期："), 1035);
    add_machine_box(5235, 1170);
    set_grid_top(1575);
    // Subtotals belong to the rows above them, so sorting by header is off.
    header_sort = false;
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    double_click_presses(cmddj);
}

report::Columns frmxsrbb::grid_columns() const
{
    // The last column has zero width and only carries the document number. cmddj_Click reads it as
    // column 7, counted from 0, so moving columns means changing that index.
    return {Column::text(QStringLiteral("客户编号"), 1500),   Column::text(QStringLiteral("客户名称"), 3000),
            Column::text(QStringLiteral("客户流水号"), 1000), Column::text(QStringLiteral("当日流水号"), 1000),
            Column::money(QStringLiteral("销售货款"), 1500),  Column::money(QStringLiteral("销售退货"), 1500),
            Column::text(QStringLiteral("机器编号"), 1000),   Column::text(QStringLiteral("批发单编号"), 0)};
}

void frmxsrbb::fill(report::FillRun& run)
{
    const auto day = date_or_refuse(txtsj1, QStringLiteral("请先输入时间。"));
    if (!day) return;
    const sales::Filter f = machine_filter(*day, *day);
    dao::Database db = openMain();
    const auto docs = sales::wholesale_docs(db, f);
    // 只查这一天的客户的名称
    QStringList codes;
    // Only neighbouring repeats are skipped: A, A, B, A gives A, B, A. A remaining repeat merely
    // asks for the same name twice.
    for (const sales::WholesaleDoc& d : docs)
        if (codes.isEmpty() || codes.back() != d.khbh) codes << d.khbh;
    const auto names = get_khmcs(codes);
    const bool whole = add_customer_groups(run, docs, [&](const sales::WholesaleDoc& d) {
        Row r;
        r.text(d.khbh).text(names.value(d.khbh)).text(zero_padded(d.khlsh, 7)).text(zero_padded(d.drlsh, 7));
        // A wholesale return stored as 80 is passed on as −80, while the retail amounts below go
        // through unchanged.
        return sales::sale_or_return(r, d.isReturn, d.isReturn ? -d.amount : d.amount)
            .text(d.machine).text(QString::number(d.bh));
    });
    // If the groups were not completed, retail is not read, and the total closes the rows already
    // there.
    if (!whole) {
        total(QStringLiteral(" 合 计 : "));
        return;
    }
    const auto tickets = sales::retail_tickets(db, f);
    for (const sales::Ticket& t : tickets) {
        Row r;
        // The label in column 0 is also what cmddj_Click checks to recognise a ticket.
        r.text(sales::kRetailLabel).text(sales::kRetailLabel).blank().text(zero_padded(t.bh, 7));
        add(sales::sale_or_return(r, !t.isSale(), t.amount).text(t.machine).text(QString::number(t.bh)));
    }
    if (!tickets.empty()) subtotal(sales::kSubtotalLabel);
    total(QStringLiteral(" 合 计 : "));
}

QString frmxsrbb::print_subtitle() const { return QStringLiteral("日期 ：") + txtsj1->text(); }

void frmxsrbb::cmddj_Click()
{
    const auto number = selected_key(7);
    if (!number) return;
    const qint64 bh = number->toLongLong();
    // Text that is not a number converts to 0, so such a row opens nothing.
    if (bh == 0) return;
    // The number alone does not tell a ticket from a wholesale document, so column 0 decides.
    if (msf->textMatrix(msf->row(), 0) == sales::kRetailLabel) drill::retail(QString::number(bh), txtsj1->text(), txtsj1->text(), txtdqgh->text());
    else show_pfd(long(bh), txtdqgh->text());
}
