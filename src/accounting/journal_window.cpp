/*
 * Builds the parts shared by the journal windows and offers helpers for reading the period and
 * filling the grid. A derived window calls init_grid for the header, period_or_refuse for the
 * dates, and fill_grid for the result. init_grid has to come before fill_grid, which takes the
 * number of columns from the grid. Printing hands over the grid as it stands, without computing
 * anything again.
 */
#include "accounting/journal_window.h"
#include "accounting/celleditor.h"
#include "common/dateformats.h"
#include "common/year_end.h"
#include "dialogs/frmdate.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "print/frmprn.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QColor kTotalColour(0x80, 0x80, 0xFF);
}

JournalWindow::JournalWindow(const QString& name, const QString& title, const QString& printTitle, const Layout& at,
                             QWidget* parent)
    : ChildWindow(name, parent), printTitle_(printTitle)
{
    openMaximized = true;
    using platform::addControl;
    setWindowTitle(title);
    resize(platform::twipsToPixels(at.width), platform::twipsToPixels(8000));
    auto* lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 5000, 450);
    lbmain->setText(title);
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 6000, 90, 3000, 450);
    txtdqgh->show();
    auto date = [this](const char* label, const char* labelName, const char* name, const char* imgName, int left) {
        addControl<QLabel>(this, labelName, left, 650, 1100, 300)->setText(QString::fromUtf8(label));
        auto* box = addControl<QLineEdit>(this, name, left + 1100, 650, 1800, 300);
        box->setText(long_date_text(QDate::currentDate()));
        auto* img = addControl<QToolButton>(this, imgName, left + 2900, 650, 300, 300);
        img->setText(QStringLiteral("…"));
        // Captures the two pointers by value, because the local variables are gone by the time the
        // button is clicked.
        connect(img, &QToolButton::clicked, this, [img, box] { frmdate::popup(img, box); });
        return std::pair{box, img};
    };
    std::tie(txtsj1, imgsj1) = date("起始日期：", "Label36", "txtsj1", "imgsj1", at.datesLeft);
    // Each date group is 1100 + 1800 + 300 = 3200 twips wide. With datesLeft 3270 the groups start
    // at 3270 and 6620, and the second ends at 9820.
    std::tie(txtsj2, imgsj2) = date("终止日期：", "Label37", "txtsj2", "imgsj2", at.datesLeft + 3350);
    cmdref = addControl<QPushButton>(this, "cmdref", at.cmdrefLeft, 620, 1100, 375);
    cmdref->setText(QStringLiteral("&F刷 新"));
    cmdref->setDefault(true);
    cmdprn = addControl<QPushButton>(this, "cmdprn", at.cmdprnLeft, 620, 2000, 375);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    cmdprn->setAutoDefault(false);
    msf = addControl<platform::FlexGrid>(this, "msf", 120, 1100, at.width - 300, 6400);
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
}

void JournalWindow::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, printTitle_,
               QStringLiteral("起始时间：") + txtsj1->text() + QStringLiteral(" 终止时间：") + txtsj2->text(), QString());
    ui::showModal(&f);
}

void JournalWindow::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}

std::optional<std::pair<QDate, QDate>> JournalWindow::period_or_refuse()
{
    const QDate s = parse_date_text(txtsj1->text()), e = parse_date_text(txtsj2->text());
    if (!s.isValid() || !e.isValid()) {
        ui::msgbox(QStringLiteral("请先输入需汇总的时间段。"), ui::vbOKOnly, QStringLiteral("提示"));
        return std::nullopt;
    }
    QString why;
    // A failed read also yields no period, so a refresh does not go on without knowing whether the
    // start date is allowed. Only the start date is tested against the year end; an empty reason
    // means it is accepted.
    if (!dao::guarded(dao::Reads, [&] { why = year_end_refusal(s); })) return std::nullopt;
    if (why.isEmpty()) return std::pair{s, e};
    ui::msgbox(why, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
    return std::nullopt;
}

void JournalWindow::init_grid(const QStringList& texts, const QList<int>& widths, int firstRight)
{
    QList<int> alignments;
    // With six columns and firstRight 3 the alignments are 0, 0, 0, 6, 6, 6.
    for (int c = 0; c < texts.size(); ++c) alignments << (c < firstRight ? 0 : 6);
    grid_header(msf, texts, widths, alignments);
}

// Rows are counted from 1 because row 0 is the header, and colouredFrom uses the same count. A
// value above the number of lines colours nothing. With no lines just the header row is left and
// becomes the current row.
void JournalWindow::fill_grid(const QList<QStringList>& lines, int colouredFrom)
{
    const int n = int(lines.size()), cols = msf->cols();
    msf->setRedraw(false);
    msf->setRows(n + 1);
    for (int r = 1; r <= n; ++r) {
        for (int c = 0; c < cols; ++c) {
            // value(c) gives an empty string when a line has fewer cells than the grid has
            // columns.
            msf->setTextMatrix(r, c, lines[r - 1].value(c));
            if (r >= colouredFrom) msf->setCellBackColor(r, c, kTotalColour);
        }
    }
    msf->setRedraw(true);
    msf->setRow(n);
    msf->setCol(cols - 1);
}
