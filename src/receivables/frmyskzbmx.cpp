/*
 * Builds the detail statement of one customer or supplier. fill checks the period and the partner,
 * has mx_rows compute the dated lines with their running balances, and writes them to the grid.
 * The two checkboxes decide which lines appear and whether a total row or two all-time rows close
 * the list. The document number travels in a zero-width last column, from which cmdckdj_Click
 * reads it back.
 */
#include "receivables/frmyskzbmx.h"
#include "data/db.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "receivables/zbmx.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace receivables;
using report::Column;
using report::Row;

frmyskzbmx::frmyskzbmx(Side side, QWidget* parent)
    : ReportWindow(by_side(side, "frmyskzbmx", "frmyfkzbmx"), by_side(side, "应收款明细", "应付款明细"), parent),
      side_(side)
{
    // Each balance builds on the rows above it, so sorting by a header click would leave the
    // balance column without meaning.
    header_sort = false;
    cmdckdj = add_button("cmdckdj", QStringLiteral("&L查看单据"), 1035);
    place_print(2025);
    add_partner(side_text(side).partner, 1125, 1170, 5445, windowTitle());
    add_dates(1485, QStringLiteral("起始日期："), 1170, QStringLiteral("终止日期："), 5445);
    chkyjqdj = platform::addControl<QCheckBox>(this, "chkyjqdj", 8640, 1260, 1275, 180);
    chkyjqdj->setText(QStringLiteral("已结清单据"));
    chkwjqdj = platform::addControl<QCheckBox>(this, "chkwjqdj", 8640, 1575, 1275, 180);
    chkwjqdj->setText(QStringLiteral("未结清单据"));
    for (QCheckBox* c : {chkyjqdj, chkwjqdj}) {
        c->setChecked(true);
        connect(c, &QCheckBox::clicked, this, [this](bool on) {
            txtsj1->setEnabled(on);
            txtsj2->setEnabled(on);
        });
    }
    set_grid_top(1890);
    connect(cmdckdj, &QPushButton::clicked, this, [this] { cmdckdj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmdckdj_Click(); });
}

// fill adds its cells in this order and addresses the balance as column 8; cmdckdj_Click reads the
// number as column 9. Both count from 0, so a column inserted before them shifts both.
report::Columns frmyskzbmx::grid_columns() const
{
    const SideText& t = side_text(side_);
    return {Column::text(QStringLiteral("日期"), 1300),
            Column::text(t.codeTitle, 1000),
            Column::text(t.nameTitle, 2000),
            Column::text(QStringLiteral("内容"), 1500),
            Column::text(QStringLiteral("摘要"), 1500),
            Column::money(QStringLiteral("金额"), 1000),
            Column::money(by_side(side_, "已收回", "已付出"), 1000),
            Column::money(QStringLiteral("去零"), 1000),
            Column::money(t.due, 1000, false),
            Column::text(QStringLiteral("单据编号"), 0)};
}

void frmyskzbmx::fill(report::FillRun&)
{
    const SideText& t = side_text(side_);
    const auto period = period_or_refuse();
    if (!period) return;
    if (cmbbh->currentText().isEmpty() || cmbmc->currentText().isEmpty()) {
        ui::msgbox(QStringLiteral("请先选择") + t.plural + QStringLiteral("。"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const int i = find_partner(side_, cmbbh->currentText());
    if (i == 0) {
        ui::msgbox(QStringLiteral("输入的") + t.plural + QStringLiteral("编号有误，请查对！"), ui::vbOKOnly,
                   QStringLiteral("提示"));
        return;
    }
    // find_partner ignores case, so the code is taken back from the list: a typed a01 goes into
    // the queries as the stored A01.
    const QString code = receivables::partner_code(side_, i), name = partner_name(side_, i);
    dao::Database db = openMain();
    const std::vector<MxRow> rows = mx_rows(db, side_, code, period->first, period->second, !chkwjqdj->isChecked());
    const bool outstanding = !chkyjqdj->isChecked();
    // Rows are dropped after mx_rows has set the balances, so a row that stays still counts the
    // ones left out above it.
    for (const MxRow& r : rows) {
        if (outstanding && removed_in_outstanding(r)) continue;
        add(Row().text(r.date).text(code).text(name).text(r.content).text(r.remark).money(r.amount).money(r.back)
                .money(r.ql).money(r.balance).text(r.number ? QString::number(r.number) : QString()));
    }
    if (!outstanding) {
        total(QStringLiteral("合 计"), report::kTotalColour, 3);
        const int last = msf->rows() - 1;
        // The closing figure is the last balance, not a sum of balances: 100, 150 and 120 close at
        // 120. mx_rows puts the opening row in first, so back() has an element to return.
        const dao::Money c = rows.back().balance;
        msf->setCellMoney(last, 8, c, report::money_text(c));
        return;
    }
    // These figures come from the cached running totals, not from the rows above: 1000 total, 700
    // paid and 10 rounded off leave 290.
    const PartnerTotals pt = partner_totals(side_, i);
    add(Row());
    add(Row().text(QStringLiteral("结余总帐")).blank().text(QStringLiteral("(不计时间段)")).blank().blank()
            .money(pt.zje).money(pt.paid).money(pt.zqlje).money(pt.zje - pt.paid - pt.zqlje));
    add(Row().text(by_side(side_, "收款分配后余额", "付款分配后余额")).blank()
            .text(QStringLiteral("(不计时间段)")).blank().blank().blank().money(pt.wfpk));
}

void frmyskzbmx::cmdckdj_Click()
{
    const auto key = selected_key(9);
    if (!key) return;
    const long number = key->toLong();
    // A row without a document number has an empty cell, which converts to 0 and opens nothing. A
    // 去零 row carries its document's number, so it opens that document.
    if (number == 0) return;
    side_ == Side::Receivable ? show_pfd(number, txtdqgh->text()) : show_jhd(number, txtdqgh->text());
}
