/*
 * Reads purchase documents and lists them supplier by supplier, with a subtotal after each.
 * purchase_docs is the shared reader: a caller hands it a condition and an order, and
 * supplier_docs provides both for this window. fill finds its groups by comparing neighbouring
 * documents, so it depends on that order, and sorting by header is switched off to keep the groups
 * whole. The last column carries the document number, which cmddj_Click uses to open the document.
 */
#include "reports/frmgysghmxb.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/grid/flexgrid.h"
#include "documents/documents_windows.h"
#include "reports/margin_rows.h"
#include <QPushButton>

namespace margin {

std::vector<PurchaseDoc> purchase_docs(dao::Database& db, const QString& where, const dao::Params& params,
                                       const QString& order)
{
    // where and order enter the statement as they are, so where must not be empty, and values
    // belong in params, one for each mark in order. The field numbers 0 to 13 below follow this
    // column list; a column inserted in the middle shifts those behind it.
    const QString sql = QStringLiteral("SELECT [进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[已付款],"
                                       "[去零],[应付款],[退货],[付款期限],[工号],[机器编号],[状态] FROM [进货总表] WHERE ") +
                        where + QStringLiteral(" ORDER BY ") + order;
    std::vector<PurchaseDoc> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        PurchaseDoc d;
        d.number = rs.field(0).toLong();
        d.supplier = rs.field(1).toString();
        d.gyslsh = rs.field(2).toLong();
        d.drlsh = rs.field(3).toLong();
        // Kept as the raw value, because the column may hold null or text and the callers treat
        // these differently.
        d.date = rs.field(4);
        d.amount = money(rs.field(5));
        d.paid = money(rs.field(6));
        d.rounding = money(rs.field(7));
        d.payable = money(rs.field(8));
        d.returnFlag = rs.field(9).toLong();
        d.due = rs.field(10);
        d.staff = rs.field(11).toString();
        d.machine = rs.field(12).toString();
        d.state = rs.field(13).toString();
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<PurchaseDoc> supplier_docs(dao::Database& db, const Period& p, const QString& supplier)
{
    dao::Params params;
    QString where = QStringLiteral("[状态]<>'作废' AND [当日流水号]<>0 AND [供应商流水号]<>0") +
                    days(QStringLiteral("[日期]"), p, params);
    if (!supplier.isEmpty()) {
        where += QStringLiteral(" AND [供应商编号]=?");
        params.push_back(supplier);
    }
    // The supplier has to lead the order. If documents of one supplier were scattered, fill would
    // start a new group each time and write several subtotals for it.
    return purchase_docs(db, where, params, QStringLiteral("[供应商编号],[日期],[当日流水号],[供应商流水号]"));
}

} // namespace margin

using namespace report;
using dao::Money;

namespace {
// Zero-based index of 进货单编号, the last of the eleven columns in grid_columns.
constexpr int ghmxNumberCol = 10;
}

frmgysghmxb::frmgysghmxb(QWidget* parent)
    : ReportWindow(QStringLiteral("frmgysghmxb"), QStringLiteral("供应商供货明细表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    header_sort = false;
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025, 1860);
    add_partner(Partner::Supplier, 1125, 1215, 5400, QStringLiteral("供应商供货明细表"));
    add_dates(1485, QStringLiteral("起始日期："), 1215, QStringLiteral("终止日期："), 5415);
    set_grid_top(1890);
    set_header(msf, grid_columns());
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
}

Columns frmgysghmxb::grid_columns() const
{
    return {Column::text(QStringLiteral("日 期"), 1200),       Column::text(QStringLiteral("供应商编号"), 1500),
            Column::text(QStringLiteral("供应商名称"), 2500),  Column::text(QStringLiteral("供应商流水号"), 1000),
            Column::text(QStringLiteral("当日流水号"), 1000),  Column::money(QStringLiteral("采购货款"), 1000),
            Column::money(QStringLiteral("采购退货"), 1000),   Column::money(QStringLiteral("已付款"), 1000),
            Column::money(QStringLiteral("去零"), 1000),       Column::money(QStringLiteral("应付款"), 1000),
            Column::number(QStringLiteral("进货单编号"), 1000)};
}

void frmgysghmxb::fill(FillRun& run)
{
    const auto p = period_or_refuse();   // 日期先查
    if (!p) return;
    dao::Database db = openMain();
    const auto docs = margin::supplier_docs(db, {p->first, p->second}, partner_code());
    if (docs.empty()) return;
    // 进度按供应商
    int suppliers = 0;
    // Counts the places where the supplier changes: A01, a01, B02 gives 2. The comparison must be
    // the same as in the loop below, or the announced number of steps would not match the steps
    // taken.
    for (size_t i = 0; i < docs.size(); ++i)
        if (i == 0 || docs[i].supplier.compare(docs[i - 1].supplier, Qt::CaseInsensitive) != 0) ++suppliers;
    run.start(suppliers);
    int n = 0;
    // i has no increment here; it jumps to j, the first document of the next supplier. The inner
    // loop takes at least docs[i] itself, so the outer one cannot stand still.
    for (size_t i = 0; i < docs.size();) {
        // Asked once per supplier, so a cancel falls between groups and each group shown is
        // complete with its subtotal.
        if (!run.step(++n)) break;
        size_t j = i;
        for (; j < docs.size() && docs[j].supplier.compare(docs[i].supplier, Qt::CaseInsensitive) == 0; ++j) {
            const margin::PurchaseDoc& d = docs[j];
            Row row;
            row.text(margin::date_shown(d.date)).text(d.supplier).text(get_gysmc(d.supplier)).text(djbh_text(d.gyslsh))
                .text(djbh_text(d.drlsh));
            // Exactly one of the two amount columns is filled and the other gets a blank, which
            // keeps the later cells in place. A return of 80 shows an empty purchase cell and -80
            // beside it.
            if (d.returnFlag != 0)
                row.blank().money(-d.amount);
            else
                row.money(d.amount).blank();
            // The padding is in the text only; the cell value stays the plain number, and that is
            // what cmddj_Click reads.
            row.money(d.paid).money(d.rounding).money(d.payable)
                .number(Money::fromInt(d.number), zero_padded(d.number, 8));
            add(row);
        }
        subtotal(QStringLiteral(" 小 计 : "));
        i = j;
    }
    total(QStringLiteral(" 合 计 : "));
}

void frmgysghmxb::cmddj_Click()
{
    const auto r = data_row(msf, marks(), ghmxNumberCol);
    if (!r) return;
    const auto number = qint64(msf->cellMoney(*r, ghmxNumberCol).toDouble());
    // A number of 0 stands for no document, so nothing is opened.
    if (number != 0) show_jhd(long(number), txtdqgh->text());
}
