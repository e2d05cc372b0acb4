/*
 * Lists money documents one row per 系统单据号 and opens the selected one for viewing, copying or
 * reversal. statement() passes the filter texts to doc_statement(), row() turns a record into
 * cells, added() colours reversed rows and after_rows() adds the total. A subclass supplies the
 * columns between 单据号 and 经办人, so columns() and row() must stay in step. open() relies on column 2
 * holding the 系统单据号 as a number.
 */
#include "query/doc_tab.h"
#include "accounting/doc_checks.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "query/frmfind.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace query {

using report::Column;

namespace {
const QColor kReversedText(255, 0, 0);
}

DocTab::DocTab(frmfind* w, MoneyDoc doc, const QString& table, const Names& names, const QString& caption,
               const QString& printTitle)
    : Tab(w, caption, printTitle), doc_(doc), table_(table), names_(names)
{
}

void DocTab::build()
{
    // Fills the page tag into a control name: txt%1sj1 with tag fyzc gives txtfyzcsj1.
    // frmfind::drill finds boxes by object name, so a changed pattern breaks callers that pass the
    // old one.
    auto name = [this](const char* pattern) { return QString::fromUtf8(pattern).arg(QLatin1String(names_.tag)).toUtf8(); };
    sj1_ = date_box(name("txt%1sj1").constData(), name("img%1sj1").constData(), QStringLiteral("日期：从"), 1050, 150);
    sj2_ = date_box(name("txt%1sj2").constData(), name("img%1sj2").constData(), QStringLiteral("到"), 1050, 540);
    stdjh_ = box(name("txt%1stdjh").constData(), QStringLiteral("系统单据号："), 4500, 150, 1700, 1100);
    djh_ = box(name("txt%1djh").constData(), QStringLiteral("单据号："), 4500, 540, 1700, 1100);
    hide_ = platform::addControl<QCheckBox>(page, name("chkhide_hc_%1").constData(), 3400, 930, 1800, 300);
    hide_->setText(QStringLiteral("隐藏红冲单据"));
    cmdfind = button(name("cmd%1find").constData(), QStringLiteral("查 询"), 6600, 150);
    auto* view = button(name("cmd%1ckdj").constData(), QStringLiteral("查看单据"), 6600, 540);
    auto* copy = button(names_.copy, QStringLiteral("复制单据"), 7700, 150);
    auto* reverse = button(names_.reverse, QStringLiteral("单据红冲"), 7700, 540);
    cmdprn = button(name("cmd%1prn").constData(), QStringLiteral("打印、导出为文件"), 6600, 930, 2100);
    place_grid(name("msf%1").constData(), 1935);
    connect(view, &QPushButton::clicked, this, [this] { open(DocOpen::View); });
    connect(copy, &QPushButton::clicked, this, [this] { open(DocOpen::Copy); });
    connect(reverse, &QPushButton::clicked, this, [this] { open(DocOpen::Reverse); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { open(DocOpen::View); });
}

report::Columns DocTab::columns() const
{
    report::Columns c{Column::number(QStringLiteral("序号"), 700), Column::date(QStringLiteral("日期"), 1500),
                      Column::number(QStringLiteral("系统单据号"), 1200), Column::number(QStringLiteral("单据号"), 1200)};
    c += middle_columns();
    c << Column::text(QStringLiteral("经办人"), 1500) << Column::text(QStringLiteral("备注"), 4000);
    return c;
}

void DocTab::reset()
{
    for (QLineEdit* e : {sj1_, sj2_, stdjh_, djh_}) e->clear();
}

std::optional<Statement> DocTab::statement()
{
    return doc_statement(table_, {.sj1 = sj1_->text(), .sj2 = sj2_->text(), .stdjh = stdjh_->text(),
                                  .djh = djh_->text(), .hideReversed = hide_->isChecked()});
}

std::optional<report::Row> DocTab::row(const dao::Recordset& rs)
{
    const int n = next_number();
    const qint64 stdjh = rs.field(QStringLiteral("系统单据号")).toLong();
    const dao::Value rq = rs.field(QStringLiteral("日期"));
    const QDate day = rq.isNull() ? QDate() : rq.toDate();
    report::Row r;
    r.number(dao::Money::fromInt(n), QString::number(n))
        .date(day, day.isValid() ? long_date_text(day) : QString())
        .number(dao::Money::fromInt(stdjh), djbh_text(stdjh))
        .text(rs.field(QStringLiteral("单据号")).toString());
    // Must add as many cells as middle_columns() has columns, or 经办人 and 备注 land under the wrong
    // headings.
    middle_cells(rs, r);
    r.text(rs.field(QStringLiteral("经办人")).toString()).text(rs.field(QStringLiteral("备注")).toString());
    return r;
}

void DocTab::added(const dao::Recordset& rs)
{
    if (!rs.field(QStringLiteral("备注")).toString().contains(kHcMark)) return;
    // The record just added is the last grid row, which holds only until after_rows() appends the
    // total.
    const int r = msf->rows() - 1;
    for (int c = 1; c < msf->cols(); ++c) msf->setCellForeColor(r, c, kReversedText);
}

void DocTab::after_rows()
{
    report::append_total(msf, columns(), fixed_, QStringLiteral(" 合  计 "), report::kTotalColour, 1);
}

// Does nothing during a fill or when data_row() yields no row. The number is read from the cell's
// money value, set by row() from 系统单据号, not from the formatted text.
void DocTab::open(DocOpen how)
{
    if (w->filling()) return;
    const auto r = report::data_row(msf, fixed_, 2);
    if (!r) return;
    open_money_doc(doc_, how, int(std::llround(msf->cellMoney(*r, 2).toDouble())), w->txtdqgh->text());
}

// Filters act on single lines before grouping, so a document is listed once any of its lines
// passes. If lines with id 5 and 6 share a 系统单据号 and just 6 matches the 单据号 box, min([id]) gives 6
// and that line is shown.
Statement doc_statement(const QString& table, const DocFilter& f)
{
    Statement inner;
    inner.sql = QStringLiteral("SELECT min([id]) FROM [%1]").arg(table);
    inner.where_like(QStringLiteral("[经办人]"), QString(), false)
        .and_days(QStringLiteral("[日期]"), f.sj1, f.sj2)
        .and_number(QStringLiteral("[系统单据号]"), f.stdjh)
        .and_equal(QStringLiteral("[单据号]"), f.djh);
    if (f.hideReversed) {
        // instr() on Null gives Null, and Null=0 is not true, so without ifnull() documents with a
        // Null 备注 would drop out.
        inner.add(QStringLiteral(" AND instr(ifnull([备注],''),?)=0"));
        inner.params.push_back(kHcMark);
    }
    inner.add(QStringLiteral(" GROUP BY [系统单据号]"));
    Statement s;
    // One arg() call replaces both markers, so percent signs inside the inner text are not
    // substituted again. The outer query adds no placeholder, so the inner parameters carry over
    // in order.
    s.sql = QStringLiteral("SELECT * FROM [%1] WHERE [id] IN (%2) ORDER BY [系统单据号]").arg(table, inner.sql);
    s.params = inner.params;
    return s;
}

} // namespace query
