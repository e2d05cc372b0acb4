/*
 * Builds the controls that the statement windows have in common and gives derived windows helpers
 * for the month box, the grid header and the money cells. The constructor places the controls and
 * connects the calendar and print buttons. Printing takes the grid as it stands and recalculates
 * nothing, so the printout shows the last figures that were put in.
 */
#include "statements/statement_window.h"
#include "accounting/celleditor.h"
#include "data/lists_yg.h"
#include "data/settings_htxtsz.h"
#include "dialogs/frmdate.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/staff.h"
#include "print/frmprn.h"
#include "statements/statement_period.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

StatementWindow::StatementWindow(const QString& name, const QString& title, int cmdprnLeft, QWidget* parent)
    : ChildWindow(name, parent), title_(title)
{
    openMaximized = true;
    using platform::addControl;
    setWindowTitle(title);
    resize(platform::twipsToPixels(11880), platform::twipsToPixels(8595));
    lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 5500, 450);
    lbmain->setText(title);
    lbmain->setFont(platform::titleFont(lbmain->font(), QStringLiteral("楷体_GB2312")));
    platform::placeAt(txtdqgh, 6000, 90, 3000, 450);
    txtdqgh->show();
    addControl<QLabel>(this, "Label36", 120, 650, 800, 300)->setText(QStringLiteral("月 份："));
    txtsj1 = addControl<QLineEdit>(this, "txtsj1", 920, 650, 1800, 300);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 2720, 650, 300, 300);
    imgsj1->setText(QStringLiteral("…"));
    cmdref = addControl<QPushButton>(this, "cmdref", 3300, 620, 1100, 375);
    cmdref->setText(QStringLiteral("&F刷 新"));
    cmdref->setDefault(true);
    cmdprn = addControl<QPushButton>(this, "cmdprn", cmdprnLeft, 620, 2000, 375);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    cmdprn->setAutoDefault(false);
    chkfirst_jz = addControl<QCheckBox>(this, "chkfirst_jz", 0, 0, 3000, 300);
    chkfirst_jz->setText(QStringLiteral("首次结帐:这个值是在jz_filldata函数才会调用"));
    // The box stays hidden but still holds a checked state that code can set and read.
    chkfirst_jz->hide();
    msf = addControl<platform::FlexGrid>(this, "msf", 0, 1100, 11700, 6900);
    // Of the three buttons, only the calendar and print buttons get a handler in this constructor;
    // cmdref gets none here.
    connect(imgsj1, &QToolButton::clicked, this, [this] { imgsj1_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
}

void StatementWindow::set_dqyf() { txtsj1->setText(month_text(QDate::currentDate())); }

void StatementWindow::imgsj1_Click()
{
    frmdate::popup(imgsj1, txtsj1);
    const QDate d = month_of(txtsj1->text());
    // Text that can't be read as a month is left as it is, so the user can still correct it.
    if (d.isValid()) txtsj1->setText(month_text(d));
}

void StatementWindow::cmdprn_Click()
{
    // Pending events are handled first, so waiting repaints and clicks are done before the modal
    // print window takes over.
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, title_, QStringLiteral("月份：") + txtsj1->text(), QString());
    ui::showModal(&f);
}

void StatementWindow::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}

void StatementWindow::init_grid(const QStringList& texts, const QList<int>& widths, const QList<int>& right)
{
    QList<int> alignments;
    // Column numbers in right start at 0: three columns with right = {2} give the alignments 2, 2,
    // 8.
    for (int c = 0; c < texts.size(); ++c) alignments << (right.contains(c) ? 8 : 2);     // 右下、左下
    grid_header(msf, texts, widths, alignments);
}

void StatementWindow::set_money(int r, int c, const std::optional<dao::Money>& value)
{
    // The cell receives the exact amount as well as its rounded text, so rounding to g_dj_xsd
    // affects only what is displayed. No value clears the text, which keeps an unknown amount
    // apart from a real zero.
    if (value) msf->setCellMoney(r, c, *value, platform::formatNumber(*value, g_dj_xsd));
    else msf->setTextMatrix(r, c, QString());
}

void StatementWindow::set_profit(int r, int c, const std::optional<dao::Money>& value, bool visible)
{
    // The amount is never handed to the grid when profit is hidden, so it can't be read back from
    // the cell.
    if (visible) set_money(r, c, value);
    else msf->setTextMatrix(r, c, QStringLiteral("利润已隐藏"));
}

bool StatementWindow::lr_visible()
{
    const QString gh = platform::mainStaffNumber();
    const std::optional<Yg> yg = gh.isEmpty() ? std::nullopt : read_staff(gh);
    // Profit is shown only to a known employee: an empty staff number or one that isn't found
    // gives false, the same as holding the hiding right.
    return yg && !holds_right(yg->qx, kHideProfitRight);
}
