/*
 * Builds the ledger window of one account for one month and opens the document behind a selected
 * row. get_mx takes the account code from the tag of txtkmmc and the month from txtsj1, so the
 * opener has to set both before calling it. It fetches the rows first and then copies them into
 * the grid, with the business type in column 1 and the document number in the zero-width column 7.
 * cmddj_Click works from those two cells alone, and hands the staff number in txtdqgh on to the
 * window it opens.
 */
#include "statements/frmsybmx.h"
#include "accounting/celleditor.h"
#include "accounting/doc_open.h"
#include "common/finddrill.h"
#include "dialogs/proc_loader.h"
#include "documents/documents_windows.h"
#include "documents/frmchtjd.h"
#include "documents/frmjjcd.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include "print/frmprn.h"
#include "statements/sybmx.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>


frmsybmx::frmsybmx(QWidget* parent) : ChildWindow(QStringLiteral("frmsybmx"), parent)
{
    openMaximized = true;
    using platform::addControl;
    setWindowTitle(QStringLiteral("记帐科目明细帐"));
    resize(platform::twipsToPixels(11880), platform::twipsToPixels(8595));
    lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 5000, 450);
    lbmain->setText(QStringLiteral("记帐科目明细帐"));
    lbmain->setFont(platform::titleFont(lbmain->font(), QStringLiteral("楷体_GB2312")));
    // The staff box belongs to the base class, so it is placed and shown here instead of being
    // created. cmddj_Click reads its text.
    platform::placeAt(txtdqgh, 6000, 90, 3000, 450);
    txtdqgh->show();
    addControl<QLabel>(this, "Label36", 120, 650, 800, 300)->setText(QStringLiteral("月 份："));
    txtsj1 = addControl<QLineEdit>(this, "txtsj1", 920, 650, 1500, 300);
    txtsj1->setEnabled(false);
    platform::readableWhenDisabled(txtsj1);
    addControl<QLabel>(this, "Label1", 2600, 650, 1100, 300)->setText(QStringLiteral("科目名称："));
    txtkmmc = addControl<QLineEdit>(this, "txtkmmc", 3700, 650, 2800, 300);
    txtkmmc->setEnabled(false);
    platform::readableWhenDisabled(txtkmmc);
    txtkmmc->setAlignment(Qt::AlignRight);
    cmddj = addControl<QPushButton>(this, "cmddj", 6700, 620, 1400, 375);
    cmddj->setText(QStringLiteral("&L查看单据"));
    cmddj->setDefault(true);
    cmdprn = addControl<QPushButton>(this, "cmdprn", 8200, 620, 2000, 375);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    // With autoDefault off, moving the focus to the print button does not make it the default
    // button in place of cmddj.
    cmdprn->setAutoDefault(false);
    msf = addControl<platform::FlexGrid>(this, "msf", 0, 1100, 11700, 6900);
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    msf_mx_init();
}

void frmsybmx::msf_mx_init()
{
    // The last column has width 0: the document number stays out of sight, but cmddj_Click reads
    // it from there. Changing the column order means changing the indexes 1, 4, 5, 6 and 7 used
    // below.
    grid_header(msf, {"日期", "业务类型", "单位名称", "单据流水号", "增加金额", "减少金额", "余额", "单据编号"},
                {1200, 1200, 2000, 1200, 1200, 1200, 1200, 0}, {2, 2, 2, 2, 8, 8, 8, 2});
}

void frmsybmx::get_mx(dao::Money je, const QString& lb)
{
    // Resetting before the query means that the early return on a missing result leaves a grid
    // with headers, not the rows of an earlier call.
    msf_mx_init();
    std::optional<std::vector<SybmxRow>> rows;
    {
        // The inner block ends the lifetime of the wait cursor and the progress run before the
        // result is tested and the grid is filled.
        platform::WaitCursor wait;
        dialogs::ProcRun run(true);
        // The flag says that debits increase the balance. Whatever differs from 收入类 counts as
        // expense, so the caller must pass that text exactly.
        rows = sybmx_rows(platform::tagOf(txtkmmc), lb != QStringLiteral("收入类"), txtsj1->text(), je,
                          journal_progress(run));
    }
    if (!rows) return;
    msf->setRedraw(false);
    // One extra row holds the header: 3 ledger rows give 4 grid rows, with rows[0] at grid row 1
    // and rows[2] at grid row 3.
    msf->setRows(int(rows->size()) + 1);
    for (size_t i = 0; i < rows->size(); ++i) {
        const SybmxRow& row = (*rows)[i];
        const int r = int(i) + 1;
        const QStringList cells = row.cells();
        for (int c = 0; c < 8; ++c) msf->setTextMatrix(r, c, cells[c]);
        // An increase or decrease may have no value; such a cell keeps its plain text and gets no
        // exact amount. The balance has a value on each row.
        if (row.zj) msf->setCellMoney(r, 4, *row.zj, cells[4]);
        if (row.js) msf->setCellMoney(r, 5, *row.js, cells[5]);
        msf->setCellMoney(r, 6, row.ye, cells[6]);
    }
    msf->setRedraw(true);
    // Leaves the selection on the balance of the last row, which is the closing figure.
    msf->setRow(msf->rows() - 1);
    msf->setCol(6);
}

void frmsybmx::cmddj_Click()
{
    const int r = msf->row();
    // Row 0 is the header, so a grid without ledger rows opens nothing.
    if (r < 1 || r >= msf->rows()) return;
    const QString kind = msf->textMatrix(r, 1);
    // Text that is not a number becomes 0 here; the type in column 1 decides whether the number is
    // used at all.
    const qint64 n = msf->textMatrix(r, 7).toLongLong();
    const QString gh = txtdqgh->text();
    const auto setStaff = [gh](platform::ChildWindow* w) { w->txtdqgh->setText(gh); };
    // The type texts must match those written by sybmx_rows character for character. A type that
    // no branch names falls through, and the click does nothing.
    if (kind == QStringLiteral("采购去零")) {
        show_jhd(long(n), gh);
    } else if (kind == QStringLiteral("盘点报损") || kind == QStringLiteral("盘点报溢")) {
        find_drill(4, {{QStringLiteral("txtpdjrpdpc"), QString::number(n)}}, gh);
    } else if (kind == QStringLiteral("销售") || kind == QStringLiteral("销售退货") || kind == QStringLiteral("销售去零")) {
        show_pfd(long(n), gh);
    } else if (kind == QStringLiteral("零售") || kind == QStringLiteral("零售退货")) {
        find_drill(1, {{QStringLiteral("txtlsjrdjbh"), QString::number(n)}}, gh);
    } else if (kind == QStringLiteral("记帐凭证")) {
        open_money_doc(MoneyDoc::Jzpz, DocOpen::View, int(n), gh);
    } else if (kind == QStringLiteral("其它收入") || kind == QStringLiteral("费用支出")) {
        open_money_doc(kind == QStringLiteral("其它收入") ? MoneyDoc::Qtsr : MoneyDoc::Fyzc, DocOpen::View, int(n), gh);
    } else if (kind == QStringLiteral("成本调价")) {
        platform::openWindow(QStringLiteral("frmchtjd"), platform::Raise::Yes, [&](QWidget* w) {
            auto* f = static_cast<frmchtjd*>(w);
            setStaff(f);
            f->lock_all();
            f->msf_load(n);
        });
    } else if (kind == QStringLiteral("商品赠送") || kind == QStringLiteral("商品获赠")) {
        // The window registered under frmhzzsd is handled as a frmjjcd. static_cast does not check
        // this, so the registry has to create that class, or one derived from it, under this name.
        platform::openWindow(QStringLiteral("frmhzzsd"), platform::Raise::Yes, [&](QWidget* w) {
            auto* f = static_cast<frmjjcd*>(w);
            setStaff(f);
            f->lock_all();
            f->msf_load(n);
            f->msf->setColWidth(6, 1500);
            f->msf->setColWidth(7, 1800);
        });
    }
}

void frmsybmx::cmdprn_Click()
{
    QCoreApplication::processEvents();
    // The print window is a local object, so it has to be shown modally: a call that returned at
    // once would destroy it while still open.
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, QStringLiteral("记帐科目明细帐"),
               QStringLiteral("科目名称：") + txtkmmc->text().trimmed() + QStringLiteral("  月份：") + txtsj1->text(),
               QString());
    ui::showModal(&f);
}

void frmsybmx::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}
