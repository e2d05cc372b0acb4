/*
 * Shows one line per partner with opening balance, movements and closing balance for a period, for
 * receivables or payables according to side_. fill checks the period, reads the filter controls,
 * fetches the rows and ends with a total. cmdmxb_Click passes the period and the selected partner
 * to the matching detail report and refreshes it there. On the payables side the operator label
 * also opens the detail window.
 */
#include "receivables/frmyskzb.h"
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include "receivables/zb.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace receivables;
using report::Column;
using report::Row;

frmyskzb::frmyskzb(Side side, QWidget* parent)
    : ReportWindow(by_side(side, "frmyskzb", "frmyfkzb"), by_side(side, "应收款帐簿", "应付款帐簿"), parent),
      side_(side)
{
    const SideText& t = side_text(side);
    cmdmxb = add_button("cmdmxb", QStringLiteral("&M明细表"), 1035);
    place_print(2025);
    add_partner(t.partner, 1125, 1170, 5445, windowTitle());
    add_category(t.partner, "cmblb", QStringLiteral("类 别："), 9000, 1125, false, QString());
    add_dates(1485, QStringLiteral("起始日期："), 1170, QStringLiteral("终止日期："), 5445);
    chkhide = platform::addControl<QCheckBox>(this, side == Side::Receivable ? "chkhide_kh" : "chkhide_gys", 8300, 1485, 3300, 270);
    chkhide->setText(QStringLiteral("隐藏本期无发生额的") + t.plural);
    set_grid_top(1890);
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    // Only this side gets the filter, so on the receivables side a click on the label has no
    // special effect.
    if (side == Side::Payable) txtdqgh->installEventFilter(this);
}

report::Columns frmyskzb::grid_columns() const
{
    const bool ys = side_ == Side::Receivable;
    // Columns 0 and 1 must stay code and name: fill adds its cells in this order, and cmdmxb_Click
    // reads both by index.
    return {Column::text(side_text(side_).codeTitle, 1300),
            Column::text(side_text(side_).nameTitle, 3000),
            Column::money(by_side(side_, "期初应收款", "期初应付款"), ys ? 1500 : 1300),
            Column::money(QStringLiteral("本期发生"), 1300),
            Column::money(by_side(side_, "本期收回", "本期付出"), 1300),
            Column::money(QStringLiteral("本期去零"), 1300),
            Column::money(by_side(side_, "期末应收款", "期末应付款"), 1300)};
}

void frmyskzb::fill(report::FillRun& run)
{
    const auto period = period_or_refuse();
    // Returns before anything is queried or added when there is no usable period.
    if (!period) return;
    dao::Database db = openMain();
    const BookFilter f{partner_code(), cmblb->currentText(), chkhide->isChecked()};
    const std::vector<BookRow> rows = book_rows(db, side_, period->first, period->second, f);
    run.start(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!run.step(int(i) + 1)) break;
        const BookRow& b = rows[i];
        add(Row().text(b.code).text(b.name).money(b.o).money(b.s).money(b.r).money(b.q).money(b.c));
    }
    total();
}

void frmyskzb::cmdmxb_Click()
{
    if (!partner_or_refuse()) return;       // 框里的单位先对，再看选中的行
    // The code comes from the selected grid row, not from the partner box, so the box may be used
    // as a filter while another line is chosen here.
    const auto code = selected_key(0);
    if (!code) {
        ui::msgbox(QStringLiteral("请先选中") + side_text(side_).plural + QStringLiteral("。"), ui::vbOKOnly,
                   QStringLiteral("提示"));
        return;
    }
    auto* mx = report::open_report(by_side(side_, "frmyskzbmx", "frmyfkzbmx"));
    // Without a detail window there is nothing to fill in, so the click ends quietly.
    if (!mx) return;
    mx->txtsj1->setText(txtsj1->text());
    mx->txtsj2->setText(txtsj2->text());
    // Code and name are both set, from the same grid row, so the two boxes of the detail report
    // agree.
    mx->cmbbh->setEditText(*code);
    mx->cmbmc->setEditText(msf->textMatrix(msf->row(), 1));
    // Comes last because the refresh should use the dates and partner just copied.
    mx->cmdref_Click();
}

bool frmyskzb::eventFilter(QObject* watched, QEvent* event)
{
    // 应付款帐簿：单击工号标签显示应付款明细（不复制、不刷新）
    if (watched == txtdqgh && event->type() == QEvent::MouseButtonRelease) {
        if (QWidget* w = platform::loadWindow(QStringLiteral("frmyfkzbmx"))) platform::showWindow(w, platform::Raise::Yes);
        // Marks the release as handled, so the label itself does not receive it.
        return true;
    }
    return ReportWindow::eventFilter(watched, event);
}
