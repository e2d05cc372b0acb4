/*
 * Shows the totals per product for the documents listed in a query window. open_for is the entry:
 * it sets the title, builds the header, shows the window and then fills it. The title is an input
 * and not just a caption, because both the columns and the document kinds summed are chosen by
 * keywords in it. fill only appends rows, so init has to clear the grid before it.
 */
#include "documents/frmcptjb.h"
#include "masterdata/goods_controls.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "platform/window/twips.h"
#include "print/frmprn.h"
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cstdlib>

using platform::addControl;

frmcptjb::frmcptjb(QWidget* parent) : ChildWindow(QStringLiteral("frmcptjb"), parent)
{
    openMaximized = true;
    setWindowTitle(QStringLiteral("产品统计表"));
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(8500));
    lbmain = masterdata::title_label(this, QStringLiteral("产品统计表"), 180, 135, 6000);
    auto* band = addControl<QWidget>(this, "Shape1", 0, 585, 25005, 465);
    band->setStyleSheet("background:#c0c0ff; border:1px solid #c0c0ff");
    cmdprn = addControl<QPushButton>(this, "cmdprn", 45, 630, 1725, 375);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    cmdclose = addControl<QPushButton>(this, "cmdclose", 1800, 630, 960, 375);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    msf = addControl<platform::FlexGrid>(this, "msf", 0, 1080, 11850, 7170);
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
}

void frmcptjb::open_for(CptjVariant v, const QString& callerTitle, const QList<qint64>& documents)
{
    // Tested before the window is loaded, so an empty list leaves an already open statistic as it
    // was.
    if (documents.isEmpty()) return;
    auto* w = platform::loadWindow<frmcptjb>(QStringLiteral("frmcptjb"));
    if (!w) return;
    // Has to precede init and fill, which both read lbmain. A caller title 借进单 becomes 借进单商品统计 and
    // still contains the keyword 借进.
    w->lbmain->setText(callerTitle + QStringLiteral("商品统计"));
    w->init(v);
    // The window appears with its header before the totals are computed.
    platform::showWindow(w, platform::Raise::Yes);
    w->fill(v, documents);
}

void frmcptjb::init(CptjVariant v)
{
    const QList<CptjColumn> cols = cptj_columns(v, lbmain->text());
    QList<masterdata::GridColumn> header;
    QList<QByteArray> titles;
    // Keeps the UTF-8 bytes of the titles alive in a list of their own, because the header entries
    // below are built from pointers into them. The list must last until init_grid returns.
    for (const CptjColumn& c : cols) titles << c.title.toUtf8();
    for (int i = 0; i < cols.size(); ++i) header << masterdata::GridColumn{titles[i].constData(), cols[i].width};
    masterdata::init_grid(msf, header, 1);
    for (int i = 0; i < cols.size(); ++i) msf->setColAlignment(i, cols[i].align);
}

void frmcptjb::fill(CptjVariant v, const QList<qint64>& documents)
{
    QList<QStringList> rows;
    // The rows are collected completely before the grid is touched, so a database error leaves
    // only the header and no partial totals.
    if (!dao::guarded(dao::Reads, [&] { rows = cptj_rows(v, lbmain->text(), documents); })) return;
    // Tabs separate the cells of an added row, in the order of cptj_columns.
    for (const QStringList& r : rows) msf->addItem(r.join('\t'));
}

// These pairs fix the variant for callers that do both steps themselves: the init function goes
// first, then its partner with the document list. The title has to be set beforehand.
void frmcptjb::msf_init() { init(CptjVariant::Jjcd); }
void frmcptjb::cc(const QList<qint64>& documents) { fill(CptjVariant::Jjcd, documents); }
void frmcptjb::msf_chtjd_init() { init(CptjVariant::Chtjd); }
void frmcptjb::chtjd_tj(const QList<qint64>& documents) { fill(CptjVariant::Chtjd, documents); }
void frmcptjb::msf_hzzs_init() { init(CptjVariant::Hzzs); }
void frmcptjb::tj_hzzs(const QList<qint64>& documents) { fill(CptjVariant::Hzzs, documents); }

// 单击表头排序（三种都排）：单击的列起到最后一列为键；商品行之间排，合计行留在最后
void frmcptjb::msf_Click()
{
    // With fewer than 4 rows there is the header, at most one product and the total, so nothing
    // can change places.
    if (msf->mouseRow() != 0 || msf->rows() < 4) return;
    const int c = msf->mouseCol();
    if (c < 0 || c >= msf->cols()) return;
    msf->setRow(1);
    msf->setCol(c);
    // The selection is the range to sort. With a header, 3 products and the total there are 5
    // rows, and it ends at row 3, short of the total in row 4.
    msf->setRowSel(msf->rows() - 2);
    msf->setColSel(msf->cols() - 1);
    // Columns 1 to 4 hold code, name, specification and unit and sort as text; the sequence number
    // and the figures sort by value, so 9 comes before 10.
    msf->sort(c >= 1 && c <= 4 ? platform::flexSortStringNoCaseAscending : platform::flexSortNumericAscending);
}

void frmcptjb::cmdprn_Click()
{
    platform::doEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, lbmain->text(), QString(), QString());
    ui::showModal(&f);
}

void frmcptjb::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    platform::placeAt(msf, 0, 1080, std::max(0, w - 150), std::abs(h - 1080 - 500));
}

void frmcptjb::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
}
