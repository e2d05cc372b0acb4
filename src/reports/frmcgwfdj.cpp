/*
 * Lists the purchase documents of a period that still have an amount payable and opens the one on
 * the current row. fill turns the date and supplier boxes into a call of unsettled_docs, which
 * only writes the condition and leaves the reading to purchase_docs. Each row carries its document
 * number in a last column of width 0, and cmddj_Click reads it back from there. The cells written
 * in fill, the list in grid_columns and colNumber therefore have to agree.
 */
#include "reports/frmcgwfdj.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/keys.h"
#include "documents/documents_windows.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace margin {

std::vector<PurchaseDoc> unsettled_docs(dao::Database& db, const Period& p, const QString& supplier)
{
    dao::Params params;
    // Parameters are bound by position: days puts the values for its own condition into params
    // here, and the supplier follows below, in the same order as the marks in the text. Because
    // the test is <>0, negative payables are listed too.
    QString where = QStringLiteral("[应付款]<>0 AND [状态]<>'作废'") + days(QStringLiteral("[日期]"), p, params);
    if (!supplier.isEmpty()) {
        where += QStringLiteral(" AND [供应商编号]=?");
        params.push_back(supplier);
    }
    return purchase_docs(db, where, params, QStringLiteral("[日期],[当日流水号]"));
}

} // namespace margin

using namespace report;
using dao::Money;

namespace {

// Zero-based index of 进货单编号, the last of the 15 entries in grid_columns; a column inserted before
// it moves this number.
constexpr int colNumber = 14;

// 供应商框里回车同 Tab：焦点移走，框的检查照跑
class EnterMovesOn : public QObject {
public:
    // The box becomes the parent and deletes the filter with itself, so the window creates these
    // objects without keeping a pointer.
    explicit EnterMovesOn(QWidget* box) : QObject(box) { box->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* k = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e) : nullptr;
        // Accepts the main Return key and the Enter key of the number pad. Everything else gets
        // false and reaches the box as usual; true further down keeps the box from handling the
        // key a second time.
        if (!k || (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)) return false;
        platform::focusNext(static_cast<QWidget*>(o));
        return true;
    }
};

} // namespace

frmcgwfdj::frmcgwfdj(QWidget* parent) : ReportWindow(QStringLiteral("frmcgwfdj"), QStringLiteral("采购未结清单据"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    set_print_title(QStringLiteral("采购未付单据"));
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025, 1680);
    cmdclose = add_button("cmdclose", QStringLiteral("&C关 闭"), 3735);
    add_partner(Partner::Supplier, 1125, 1215, 5535, QStringLiteral("采购未结清单据"));
    // Has to follow add_partner: until then cmbbh and cmbmc are null, and the filter would be
    // installed through a null pointer.
    new EnterMovesOn(cmbbh);
    new EnterMovesOn(cmbmc);
    add_dates(1485, QStringLiteral("起始日期："), 1215, QStringLiteral("终止日期："), 5505);
    set_grid_top(1845);
    set_header(msf, grid_columns());
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] {
        QCoreApplication::processEvents();
        close();
    });
}

Columns frmcgwfdj::grid_columns() const
{
    return {Column::number(QStringLiteral("序号"), 650),     Column::date(QStringLiteral("日期"), 1200),
            Column::text(QStringLiteral("供应商"), 3000),    Column::number(QStringLiteral("流水号"), 1000),
            Column::number(QStringLiteral("当日流水号"), 1000), Column::money(QStringLiteral("合计金额"), 1000),
            Column::money(QStringLiteral("已付款"), 1000),   Column::money(QStringLiteral("去零金额"), 1000),
            Column::money(QStringLiteral("应付款"), 1000),   Column::date(QStringLiteral("付款期限"), 1200),
            Column::text(QStringLiteral("制单人"), 800),     Column::text(QStringLiteral("机号"), 800),
            Column::text(QStringLiteral("开单"), 800),       Column::text(QStringLiteral("状态"), 800),
            Column::number(QStringLiteral("进货单编号"), 0)};
}

void frmcgwfdj::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto docs = margin::unsettled_docs(db, {p->first, p->second}, partner_code());
    // Leaves only the header in the grid, without a total row, because run.start and total are
    // both skipped.
    if (docs.empty()) return;
    run.start(int(docs.size()));
    // 单据按日期排着：存的文字与上一格的相同时用上一格的日期与文字
    struct DateCell {
        // A null shown marks a cell that has not been used yet. stored could not tell this, since
        // an empty text from the database compares equal to a fresh QString.
        QString stored, shown;
        QDate day;
    } day, due;
    // Each date column passes its own cache. The two columns are written in turn, so with a shared
    // one the due date would displace the document date on every row and nothing would be reused.
    auto date = [](Row& row, const dao::Value& v, DateCell& last) {
        // A null date still takes up a cell; without it the following cells would slide one column
        // to the left.
        if (v.isNull()) {
            row.blank();
            return;
        }
        if (!v.isText()) {
            row.date(v.toDate(), margin::date_shown(v));
            return;
        }
        if (const QString s = v.toString(); last.shown.isNull() || s != last.stored)
            last = {s, margin::date_shown(v), v.toDate()};
        // The cell gets the day as well as its text, so sorting can go by the day whatever the
        // text looks like.
        row.date(last.day, last.shown);
    };
    for (int i = 0; i < int(docs.size()); ++i) {
        if (!run.step(i + 1)) break;   // 取消：只留已写的行，合计行紧跟其后
        const margin::PurchaseDoc& d = docs[i];
        Row row;
        // The number goes in as a value beside its text. Sorted as text, 10 would come before 9.
        row.number(Money::fromInt(i + 1), QString::number(i + 1));
        date(row, d.date, day);
        row.text(get_gysmc(d.supplier)).number(Money::fromInt(d.gyslsh), djbh_text(d.gyslsh))
            .number(Money::fromInt(d.drlsh), djbh_text(d.drlsh)).money(d.amount).money(d.paid).money(d.rounding)
            .money(d.payable);
        date(row, d.due, due);
        row.text(d.staff).text(d.machine).text(d.returnFlag == 1 ? QStringLiteral("退货") : QStringLiteral("正常")).text(d.state)
            .number(Money::fromInt(d.number), QString::number(d.number));
        add(row);
    }
    total(QString());
    // total was given an empty label, so the word is written by hand into column 1, beside the
    // narrow number column. The last row is the total only because nothing has been added since.
    const int last = msf->rows() - 1;
    msf->setTextMatrix(last, 1, QStringLiteral("合计"));
}

void frmcgwfdj::cmddj_Click()
{
    const auto r = data_row(msf, marks(), colNumber);   // 表头、合计行与空行不做
    if (!r) return;
    msf->setCol(colNumber);
    // The number passes through a double on its way from the cell. A double holds whole numbers
    // exactly up to 2^53, so that step loses no digits.
    show_jhd(long(msf->cellMoney(*r, colNumber).toDouble()), txtdqgh->text());
}
