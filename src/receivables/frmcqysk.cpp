/*
 * Shows the overdue documents of one side as a report grid and opens the selected one. side_ is
 * fixed at construction and decides titles, data and which document window opens. fill reads the
 * rows for today, adds one grid row each and closes with a total; cmddj_Click later takes the
 * document number from a column of zero width. alert_needed asks the same question without needing
 * a window.
 */
#include "receivables/frmcqysk.h"
#include "common/numbers.h"
#include "data/db.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "receivables/cqysk.h"
#include <QPushButton>

using namespace receivables;
using report::Column;
using report::Row;

frmcqysk::frmcqysk(Side side, QWidget* parent)
    : ReportWindow(by_side(side, "frmcqysk", "frmcqyfk"), by_side(side, "超期应收款", "超期应付款"), parent),
      side_(side)
{
    hourglass_ = true;
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025);
    set_grid_top(1125);
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
}

report::Columns frmcqysk::grid_columns() const
{
    const SideText& t = side_text(side_);
    // The order must match the chain of calls in fill. The last column has width 0 and carries the
    // document number at index 8, which cmddj_Click reads.
    return {Column::number(QStringLiteral("序号"), 500),
            Column::text(t.nameTitle, 3000),
            Column::text(t.serial, 1000),
            Column::text(QStringLiteral("当日流水号"), 1000),
            Column::money(t.due + QStringLiteral("金额"), 1500),
            Column::text(by_side(side_, "收款日期", "付款日期"), 1500),
            Column::text(QStringLiteral("开单日期"), 1500),
            Column::text(QStringLiteral("开单"), 800),
            Column::text(t.key, 0)};
}

void frmcqysk::fill(report::FillRun& run)
{
    dao::Database db = openMain();
    const std::vector<OverdueRow> rows = overdue_rows(db, side_, QDate::currentDate());
    // Leaves before total, so no total row is added when nothing is overdue.
    if (rows.empty()) return;
    run.start(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Stopping early only ends the loop; the total below is still added after the rows already
        // shown.
        if (!run.step(int(i) + 1)) break;
        const OverdueRow& d = rows[i];
        add(Row().number(dao::Money::fromInt(qint64(i) + 1), QString::number(i + 1)).text(name_of(side_, d.code))
                .text(djbh_text(d.serial)).text(djbh_text(d.daily)).money(d.due).text(d.term).text(d.date)
                .text(d.ret ? QStringLiteral("退货") : QStringLiteral("正常")).text(QString::number(d.number)));
    }
    total(QStringLiteral("合计"), report::kTotalColour, 1);
    msf->setRow(1);
}

void frmcqysk::cmddj_Click()
{
    // Index 8 is the hidden number column; inserting a column before it means changing this too.
    const auto key = selected_key(8);
    if (!key) return;
    side_ == Side::Receivable ? show_pfd(key->toLong(), txtdqgh->text()) : show_jhd(key->toLong(), txtdqgh->text());
}

bool frmcqysk::alert_needed(Side side)
{
    dao::Database db = openMain();
    return overdue_exists(db, side, QDate::currentDate());
}
