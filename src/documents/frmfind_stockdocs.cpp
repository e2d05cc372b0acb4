/*
 * Implements the query window shared by the stock document types: filters, result grid, row marks,
 * viewing, printing and statistics. A derived class passes a Layout to the constructor, then calls
 * build, and supplies query, rowText and openDocument. cmdfind_Click runs the query and writes one
 * grid row per document; the other buttons work on the grid and do not query again. The marks
 * exist twice, as row colours and in marks_, and both have to be kept in step.
 */
#include "documents/frmfind_stockdocs.h"
#include "common/dateformats.h"
#include "data/db.h"
#include "dialogs/frmdate.h"
#include "dialogs/proc_loader.h"
#include "documents/frmcptjb.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/twips.h"
#include "print/frmprn.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

using platform::addControl;

namespace {

// Also serves as data: after a sort the marks are read back from this colour, so nothing else may
// paint a row with it.
const QColor kMarkColor(192, 192, 255);

} // namespace

// Appends the filters to a statement that must already have a WHERE clause. Empty numbers and
// dates that cannot be parsed add no condition.
DocQuery stockdocs_where(DocQuery base, const QString& djbh, const QString& date1, const QString& date2)
{
    DocQuery q = std::move(base);
    if (!djbh.isEmpty()) {
        q.sql += QStringLiteral(" AND [单据编号]=?");
        q.params.push_back(qint64(platform::leadingNumber(djbh)));
    }
    const QDate d1 = parse_date_text(date1), d2 = parse_date_text(date2);
    if (d1.isValid()) {
        q.sql += QStringLiteral(" AND [日期]>=?");
        q.params.push_back(d1);
    }
    if (d2.isValid()) {
        q.sql += QStringLiteral(" AND [日期]<?");
        // Compares with the start of the next day, so an end date on the 5th still includes a
        // document written that day at 17:30.
        q.params.push_back(d2.addDays(1));
    }
    // Keeps the lines of a document next to each other, which cmdfind_Click relies on to list each
    // document once.
    q.sql += QStringLiteral(" ORDER BY [单据编号], [id]");
    return q;
}

frmfind_stockdocs::frmfind_stockdocs(const QString& name, const QString& title, Layout layout)
    : ChildWindow(name, nullptr), layout_(std::move(layout))
{
    openMaximized = true;
    setWindowTitle(title);
    resize(platform::twipsToPixels(11880), platform::twipsToPixels(8250));
    lbmain = masterdata::title_label(this, title, 225, 135, 5000);
    masterdata::style_staff_label(txtdqgh, 10755, 225);
    txtdqgh->show();
    auto button = [this](const char* n, const char* text, int left, int width) {
        auto* b = addControl<QPushButton>(this, n, left, 630, width, 375);
        b->setText(QString::fromUtf8(text));
        return b;
    };
    cmdfind = button("cmdfind", "&F查 询", 90, 960);
    cmdckdj = button("cmdckdj", "&L查看单据", 1080, 960);
    cmdtj = button("cmdtj", "&T产品统计", 2070, 960);
    cmdprn = button("cmdprn", "&P打印、导出为文件", 3060, 1770);
    cmdclose = button("cmdclose", "&X关 闭", 4860, 960);
    cmdfind->setDefault(true);
}

// Called by the derived constructor after the base constructor. Until then msf does not exist, and
// resizeEvent returns early.
void frmfind_stockdocs::build()
{
    const int t = layout_.filterTop;
    masterdata::caption(this, QStringLiteral("单据编号："), 1080, t + 90, 900);
    txtdjbh = addControl<QLineEdit>(this, "txtdjbh", 1980, t, 1860, 270);
    chkljcx = addControl<QCheckBox>(this, "chkljcx", 5400, t + 45, 1545, 240);
    chkljcx->setText(QStringLiteral("&N累加查询"));
    masterdata::caption(this, QStringLiteral("制单日期："), 180, t + 405, 900);
    masterdata::caption(this, QStringLiteral("起始时间："), 1080, t + 405, 900);
    txtzdrq = addControl<QLineEdit>(this, "txtzdrq", 1980, t + 360, 1500, 270);
    imgsj1 = addControl<QPushButton>(this, "imgsj1", 3510, t + 315, 345, 300);
    masterdata::caption(this, QStringLiteral("终止时间："), 4500, t + 405, 900);
    txtzdrq2 = addControl<QLineEdit>(this, "txtzdrq2", 5400, t + 360, 1545, 270);
    imgsj2 = addControl<QPushButton>(this, "imgsj2", 6975, t + 315, 345, 300);
    for (QPushButton* b : {imgsj1, imgsj2}) {
        b->setText(QStringLiteral("…"));
        b->setFocusPolicy(Qt::TabFocus);        // 单击不取焦点：离开的框不因日历而查对
    }
    msf = addControl<platform::FlexGrid>(this, "msf", 0, layout_.gridTop, 11895, 8250 - layout_.gridTop);

    connect(cmdfind, &QPushButton::clicked, this, [this] { cmdfind_Click(); });
    connect(cmdckdj, &QPushButton::clicked, this, [this] { cmdckdj_Click(); });
    connect(cmdtj, &QPushButton::clicked, this, [this] { cmdtj_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    connect(imgsj1, &QPushButton::clicked, this, [this] { frmdate::popup(imgsj1, txtzdrq, 600); });
    connect(imgsj2, &QPushButton::clicked, this, [this] { frmdate::popup(imgsj2, txtzdrq2, 600); });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
    // Goes through the button, so a double click and the button take the same path.
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmdckdj->click(); });
    for (QLineEdit* e : {txtdjbh, txtzdrq, txtzdrq2})
        connect(e, &QLineEdit::returnPressed, cmdfind, &QPushButton::click);
    // Needs the grid and the boxes created above.
    msfcx_init();
    cx_init();
}

void frmfind_stockdocs::msfcx_init()
{
    QList<masterdata::GridColumn> header;
    for (const Column& c : layout_.columns) header << masterdata::GridColumn{c.title, c.width};
    masterdata::init_grid(msf, header, 1);
    for (int i = 0; i < layout_.columns.size(); ++i) msf->setColAlignment(i, layout_.columns[i].align);
    // The rows are gone, so their marks have to go too; otherwise a later row would take over an
    // old mark.
    marks_.reset(0);
}

void frmfind_stockdocs::cx_init()
{
    // Both dates start as today, so the first search lists only today's documents unless the user
    // changes them.
    txtzdrq->setText(long_date_text(QDate::currentDate()));
    txtzdrq2->setText(long_date_text(QDate::currentDate()));
    txtdjbh->clear();
}

void frmfind_stockdocs::colourRow(int r, bool on)
{
    // Starts at column 1, so the sequence column is never coloured. An invalid QColor takes the
    // mark colour off again.
    for (int c = 1; c < msf->cols(); ++c) msf->setCellBackColor(r, c, on ? kMarkColor : QColor());
}

void frmfind_stockdocs::cmdfind_Click()
{
    // Runs before anything is cleared, so a rejected filter leaves the previous result in place.
    if (!filters_ok()) return;
    platform::WaitCursor wait;
    // A normal search empties the grid. A cumulative one keeps the rows, takes the colour off the
    // marked ones and appends below them.
    if (!chkljcx->isChecked()) {
        msfcx_init();
    } else {
        for (int r = 1; r < msf->rows(); ++r)
            if (marks_.marked(r)) colourRow(r, false);
    }
    bool found = true;
    const DocQuery q = query();
    // The lambda writes straight to the grid, so running it twice would list the documents twice;
    // locks are therefore not retried.
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(q.sql, dao::dbOpenSnapshot, q.params);
        if (rs.eof()) {
            // Only noted here; the message comes after the database call has ended and the wait
            // cursor is released.
            found = false;
            return;
        }
        platform::doEvents();
        // Visits the last record so that recordCount is complete for the progress display.
        rs.moveLast();
        rs.moveFirst();
        dialogs::ProcRun run(true);
        run.start(rs.recordCount());
        qint64 previous = 0;
        msf->setRedraw(false);
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            const qint64 no = std::llround(rs.field(QStringLiteral("单据编号")).toDouble());
            // The query returns document lines, but the grid shows documents: numbers 7, 7, 9 give
            // two rows, 7 and 9. The test on i lets a first document with the number 0 through,
            // since previous also starts at 0.
            if (no == previous && i > 1) continue;
            previous = no;
            // Progress counts lines, matching the total given to start. When step returns false
            // the loop ends, and the rows added so far stay listed.
            if (!run.step(i)) break;
            // The header is row 0, so the current row count is the number of the next row: with 5
            // documents listed there are 6 rows, and the next one gets 6. A cumulative search thus
            // continues the numbering.
            msf->addItem((QStringList{QString::number(msf->rows())} + rowText(rs)).join('\t'));
        }
        msf->setRedraw(true);
    }, {.retryLocks = false});
    wait.release();
    if (!found) {
        ui::msgbox(QStringLiteral("找不到记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    // Makes room for one mark per row below the header and starts with none set.
    marks_.reset(msf->rows() - 1);
    if (msf->rows() == 1) msf->setRows(2);
    msf->setFocus();
    if (msf->rows() > 1) {
        // Selects the whole first row, so the view button has a document to open straight away.
        msf->setRow(1);
        msf->setCol(0);
        msf->setColSel(msf->cols() - 1);
    }
}

void frmfind_stockdocs::msf_Click()
{
    if (msf->mouseRow() == 0) {
        const int c = msf->mouseCol();
        // With fewer than 3 rows there is at most one below the header and nothing to sort.
        if (c < 0 || c >= msf->cols() || msf->rows() < 3) return;
        msf->setRow(1);
        msf->setCol(c);
        // The selection is the sort range: all rows below the header, with the clicked column and
        // those to its right as keys.
        msf->setRowSel(msf->rows() - 1);
        msf->setColSel(msf->cols() - 1);
        // Text order would put 10 before 9, so the layout lists the columns that are compared as
        // numbers.
        msf->sort(layout_.numericCols.contains(c) ? platform::flexSortNumericAscending
                                          : platform::flexSortStringNoCaseAscending);
        // 标记随行的颜色移动
        for (int r = 1; r < msf->rows(); ++r) marks_.set(r, msf->cellBackColor(r, 1) == kMarkColor);
        // A click on the header must not go on to change marks.
        return;
    }
    // click_marks decides which rows change; the callback paints them so that colour and mark
    // agree.
    masterdata::click_marks(*msf, marks_, [this](int r, bool on) { colourRow(r, on); });
}

void frmfind_stockdocs::cmdckdj_Click()
{
    // Row 0 is the header and holds no document.
    if (msf->row() < 1) return;
    msf->setCol(layout_.djbhCol);
    openDocument(qint64(platform::leadingNumber(msf->textMatrix(msf->row(), layout_.djbhCol))));
}

void frmfind_stockdocs::cmdtj_Click()
{
    if (!filters_ok()) return;
    QList<qint64> docs;
    // Takes every listed row, whether marked or not.
    for (int r = 1; r < msf->rows(); ++r) docs << qint64(platform::leadingNumber(msf->textMatrix(r, layout_.djbhCol)));
    frmcptjb::open_for(layout_.variant, lbmain->text(), docs);
}

void frmfind_stockdocs::cmdprn_Click()
{
    if (!filters_ok()) return;
    platform::doEvents();
    frmprn f;
    // A layout without a print title uses the current window title, so a list of 借进单 prints as
    // 借进单查询清单.
    f.get_data(msf, PrnColumns::EveryVisible, layout_.printTitle.isEmpty() ? lbmain->text() + QStringLiteral("查询清单") : layout_.printTitle,
               QString(), QString());
    ui::showModal(&f);
}

void frmfind_stockdocs::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    if (!msf) return;
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    // Each layout starts its grid at a different height, because some windows have an extra row of
    // filters above it.
    const int top = layout_.gridTop;
    platform::placeAt(msf, 0, top, std::max(0, w - 150), std::abs(h - top - 500));
}

void frmfind_stockdocs::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    // Later showings skip the maximizing, so a size the user has chosen is kept.
    if (shown_) return;
    shown_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
}
