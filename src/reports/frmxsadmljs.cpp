/*
 * Shows sales amount, cost and margin per document for a period, with totals. sales_docs reads the
 * valid wholesale documents, then, if no customer is chosen, one record per retail receipt, and
 * returns both in one list. fill writes a row for each, adds up signed totals and finally sorts
 * the grid by date. A click goes back from the grid row to its document by the number column and
 * the 零售 text, so those cells are shared between fill and cmddj_Click.
 */
#include "reports/frmxsadmljs.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/grid/flexgrid.h"
#include "documents/documents_windows.h"
#include "reports/query_drill.h"
#include "reports/margin_rows.h"
#include <QLineEdit>
#include <QPushButton>

namespace margin {

// Empty customer or machine text means no restriction. Documents with a zero in either serial
// number are skipped along with the 作废 ones.
std::vector<SalesDoc> sales_docs(dao::Database& db, const Period& p, const QString& customer, const QString& machine)
{
    std::vector<SalesDoc> out;
    dao::Params params;
    // Each part of the cost has its own ifnull because in SQL a null in a sum makes the whole sum
    // null; a missing 去零 would otherwise wipe out the cost. The date parameters enter params here,
    // ahead of machine and customer, matching the order of the question marks.
    QString sql = QStringLiteral("SELECT [批发单编号],[日期],[客户编号],[当日流水号],[客户流水号],[合计金额],"
                                 "ifnull([合计成本价],0)+ifnull([去零],0),[退货],[机器编号] FROM [批发总表] "
                                 "WHERE [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0") +
                  days(QStringLiteral("[日期]"), p, params);
    if (!machine.isEmpty()) {
        sql += QStringLiteral(" AND [机器编号]=?");
        params.push_back(machine);
    }
    if (!customer.isEmpty()) {
        sql += QStringLiteral(" AND [客户编号]=?");
        params.push_back(customer);
    }
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        SalesDoc d;
        d.number = rs.field(0).toLong();
        d.date = rs.field(1);
        d.customer = rs.field(2).toString();
        d.drlsh = rs.field(3).toLong();
        d.khlsh = rs.field(4).toLong();
        d.amount = money(rs.field(5));
        d.cost = money(rs.field(6));
        // Zero is a sale; any other value counts as a return.
        d.kind = rs.field(7).toLong() == 0 ? QStringLiteral("销售") : QStringLiteral("退货");
        d.machine = rs.field(8).toString();
        out.push_back(std::move(d));
    }
    // The customer code is not applied to retail records, so with a customer chosen the receipts
    // are left out altogether.
    if (!customer.isEmpty()) return out;

    // 小票：期间（与机器）里有行的小票，数取自它的第一行
    dao::Params rp;
    QString inner = QStringLiteral("SELECT [单据编号] FROM [零售记录] WHERE 1=1") + days(QStringLiteral("[时间]"), p, rp);
    if (!machine.isEmpty()) {
        inner += QStringLiteral(" AND [机器编号]=?");
        rp.push_back(machine);
    }
    // The period and machine only select receipt numbers; the smallest rowid is then taken over
    // all rows of that number. A receipt with one row in the period is thus represented by its
    // first row, even if that row lies outside it. Amount and cost are read from this one row and
    // not summed, so a receipt counts once.
    const QString rsql = QStringLiteral("SELECT f.[单据编号],f.[内容],f.[时间],f.[合计金额],f.[合计成本价],f.[机器编号] "
                                        "FROM [零售记录] f WHERE f.rowid IN (SELECT min(rowid) FROM [零售记录] "
                                        "WHERE [单据编号] IN (") +
                         inner + QStringLiteral(") GROUP BY [单据编号]) ORDER BY f.[单据编号]");
    for (dao::Recordset rs = db.openRecordset(rsql, dao::dbOpenSnapshot, rp); !rs.eof(); rs.moveNext()) {
        SalesDoc d;
        d.retail = true;
        d.number = rs.field(0).toLong();
        d.kind = rs.field(1).toString();
        d.date = rs.field(2);
        d.amount = money(rs.field(3));
        d.cost = money(rs.field(4));
        d.machine = rs.field(5).toString();
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace margin

using namespace report;
using dao::Money;

namespace {

// Zero-based positions of 日期 and 单据编号 in grid_columns; they have to follow any change to that
// list.
enum { colDate = 1, admlNumberCol = 10 };

// Keeps the plain number as the cell's value beside the formatted text, and returns the row so
// that calls can be nested, the inner one filling the earlier column.
Row& serial(Row& row, qint64 n) { return row.number(Money::fromInt(n), djbh_text(n)); }

} // namespace

frmxsadmljs::frmxsadmljs(QWidget* parent) : ReportWindow(QStringLiteral("frmxsadmljs"), QStringLiteral("销售按单毛利计算"), parent)
{
    lbmain->setText(QStringLiteral("销售按单毛利计算表"));
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025, 1815);
    add_partner(Partner::Customer, 1125, 1080, 5265, QStringLiteral("销售按单毛利计算"));
    add_dates(1485, QStringLiteral("起始日期："), 1080, QStringLiteral("终止日期："), 5280);
    add_machine_box(9270, 1485);
    set_grid_top(1890);
    set_header(msf, grid_columns());
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
}

Columns frmxsadmljs::grid_columns() const
{
    return {Column::text(QStringLiteral("类型"), 900),         Column::text(QStringLiteral("日期"), 1200),
            Column::text(QStringLiteral("客户"), 2700),        Column::number(QStringLiteral("当日流水号"), 1000),
            Column::number(QStringLiteral("客户流水号"), 1000), Column::money(QStringLiteral("销售金额"), 1200),
            Column::money(QStringLiteral("销售成本"), 1200),   Column::money(QStringLiteral("销售毛利"), 1200),
            Column::number(QStringLiteral("毛利率"), 900),     Column::number(QStringLiteral("机器编号"), 1000),
            Column::number(QStringLiteral("单据编号"), 1000)};
}

void frmxsadmljs::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto docs = margin::sales_docs(db, {p->first, p->second}, partner_code(), txtjqbh_report->text());
    run.start(int(docs.size()));
    Money amount, cost, margin;
    for (int i = 0; i < int(docs.size()); ++i) {
        if (!run.step(i + 1)) break;
        const margin::SalesDoc& d = docs[i];
        Row row;
        row.text(d.kind).text(margin::date_shown(d.date));
        if (d.retail) {
            row.text(QStringLiteral("零售"));
            // A receipt has a single number: it goes under 当日流水号, and the blank holds the place of
            // 客户流水号 so the amounts stay in their columns.
            serial(row, d.number).blank();
        } else {
            serial(serial(row.text(get_khmc(d.customer)), d.drlsh), d.khlsh);
        }
        margin::rate_cell(row.money(d.shownAmount()).money(d.shownCost()).money(d.margin()), d.ratio()).text(d.machine);
        // Both forms store the number as the cell's value and differ only in text, which lets
        // cmddj_Click read it the same way for either kind.
        d.retail ? serial(row, d.number) : row.number(Money::fromInt(d.number), QString::number(d.number));
        add(row);
        // Returns are subtracted: a sale of 100 and a return of 30 total 70. The margin below is
        // added as it comes, without a change of sign here.
        amount += d.isReturn() ? -d.amount : d.amount;
        cost += d.isReturn() ? -d.cost : d.cost;
        margin += d.margin();
    }
    Row total;
    total.text(margin::kTotal).blank().blank().blank().blank();
    // The overall rate is worked out from the summed margin and cost, not averaged from the rows,
    // so large documents weigh more.
    margin::rate_cell(total.money(amount).money(cost).money(margin), margin::ratio_or(margin, cost, 1)).blank().blank();
    add_fixed(total, kTotalColour);
    // Needed because sales_docs delivers wholesale first and receipts after, with no order by
    // date; it waits until all rows are in.
    if (msf->rows() > 2) sort_by_column(msf, columns(), marks(), colDate);
}

void frmxsadmljs::cmddj_Click()
{
    // Yields nothing when the current row has no document to open, and the click then ends.
    const auto r = data_row(msf, marks(), admlNumberCol);
    if (!r) return;
    const qint64 number = qint64(msf->cellMoney(*r, admlNumberCol).toDouble());
    if (number == 0) return;
    // Column 2 carries this fixed text for receipts and the customer's name for wholesale
    // documents, and that decides which window opens.
    if (msf->textMatrix(*r, 2) == QStringLiteral("零售")) {
        drill::retail(QString::number(number), txtsj1->text(), txtsj2->text(), txtdqgh->text());
        return;
    }
    show_pfd(long(number), txtdqgh->text());
}
