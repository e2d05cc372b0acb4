/*
 * Shows unpaid amounts by age at a cut-off date. fill checks the date, lets ageing_caveat refuse
 * or supply a note, fetches the sums for the whole side in one call and then looks up each
 * partner's row in memory. lbnote holds the note for the screen, and print_subtitle takes it from
 * there for the printout.
 */
#include "receivables/frmyskzlfx.h"
#include "common/dateformats.h"
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "receivables/zlfx.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace receivables;
using report::Column;
using report::Row;

namespace {

// The &H form is ordered blue, green, red, while QColor takes red, green, blue, so FF moves from
// first to last.
const QColor kColumnColour(0xC0, 0xC0, 0xFF);   // &HFFC0C0

} // namespace

frmyskzlfx::frmyskzlfx(Side side, QWidget* parent)
    : ReportWindow(by_side(side, "frmyskzlfx", "frmyfkzlfx"), by_side(side, "应收款帐龄分析", "应付款帐龄分析"), parent),
      side_(side)
{
    place_print(1035);
    add_partner(side_text(side).partner, 1125, 1170, 5445, windowTitle());
    add_dates(1485, QStringLiteral("截止日期："), 1170);
    lbnote = platform::addControl<QLabel>(this, "lbnote", 3700, 1380, 11000, 480);
    lbnote->setWordWrap(true);
    lbnote->setStyleSheet(QStringLiteral("color:#C00000"));
    lbnote->hide();
    set_grid_top(1890);
}

report::Columns frmyskzlfx::grid_columns() const
{
    report::Columns cols{Column::text(side_text(side_).codeTitle, 1300), Column::text(side_text(side_).nameTitle, 2000)};
    // The last bracket has no upper bound: with seven brackets, k = 6 fails k + 1 < 7 and gets the
    // "days and over" title.
    for (int k = 0; k < kAgeBrackets; ++k)
        cols << Column::money(k + 1 < kAgeBrackets ? QStringLiteral("%1至%2天").arg(kAgeLow[k]).arg(kAgeHigh[k])
                                                   : QStringLiteral("%1天以上").arg(kAgeLow[k]),
                              1500);
    cols << Column::money(QStringLiteral("合计"), 1500);
    return cols;
}

QString frmyskzlfx::print_subtitle() const
{
    const QString s = QStringLiteral("截止日期：") + txtsj1->text();
    // isHidden reports the label's own state. isVisible would also be false while the window is
    // not on screen, and the note would be lost from the subtitle.
    return lbnote->isHidden() ? s : s + QStringLiteral("  ") + lbnote->text();
}

void frmyskzlfx::fill(report::FillRun& run)
{
    // Hidden before the checks, so that an early return does not leave the note of the previous
    // run on show.
    lbnote->hide();
    const QDate cutoff = parse_date_text(txtsj1->text());
    if (!cutoff.isValid()) {
        ui::msgbox(QStringLiteral("请先输入分析的截止时间。"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const QString one = cmbbh->currentText();
    dao::Database db = openMain();
    const AgeingCaveat caveat = ageing_caveat(db, side_, cutoff, one);
    if (refused(caveat.refusal)) return;
    lbnote->setText(caveat.note);
    lbnote->setVisible(!caveat.note.isEmpty());
    const int count = partner_count(side_);
    if (count == 0) return;
    const QHash<QString, AgeSums> sums = ageing_sums(db, side_, cutoff);
    const int n = one.isEmpty() ? count : 1;
    run.start(n);
    for (int i = 1; i <= n; ++i) {
        if (!run.step(i)) break;
        const QString code = one.isEmpty() ? receivables::partner_code(side_, i) : one;
        Row row;
        row.text(code).text(one.isEmpty() ? partner_name(side_, i) : cmbmc->currentText());
        // The sums are keyed by upper-case code. A partner without an entry gets a default AgeSums
        // and still has its row.
        const AgeSums s = sums.value(code.toUpper());
        dao::Money t;
        for (const dao::Money& m : s) {
            row.money(m);
            t += m;
        }
        add(row.money(t));
    }
    // One row means just the header, for example when the run was stopped at its first step, so
    // there is nothing to total.
    if (msf->rows() == 1) return;
    total(QStringLiteral("合计"));
    const int last = msf->rows() - 1, lastCol = msf->cols() - 1;
    report::colour_row(msf, last, kColumnColour);
    for (int r = 1; r <= last; ++r) msf->setCellBackColor(r, lastCol, kColumnColour);
    // Painted last, because the row and column colouring above both cover this corner cell.
    msf->setCellBackColor(last, lastCol, report::kTotalColour);
}
