/*
 * Adds an account box to the shared journal window and fills the grid for one account and period.
 * A refresh resets the grid to its header, checks the period and then the account, and computes
 * the lines under a progress window. The grid is filled only when a result comes back, so a
 * refused or cancelled refresh leaves just the header.
 */
#include "accounting/frmxjyhrjzmxb.h"
#include "accounting/xjyhrjz.h"
#include "data/lists_yhzh.h"
#include "dialogs/proc_loader.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

frmxjyhrjzmxb::frmxjyhrjzmxb(QWidget* parent)
    : JournalWindow(QStringLiteral("frmxjyhrjzmxb"), QStringLiteral("现金银行日记帐明细表"),
                    QStringLiteral("现金银行日记帐明细表"), {3270, 9950, 11100, 13300}, parent)
{
    using platform::addControl;
    addControl<QLabel>(this, "Label2", 120, 650, 1000, 300)->setText(QStringLiteral("银行帐户："));
    cmbyhzh = addControl<QComboBox>(this, "cmbyhzh", 1120, 620, 2000, 330);
    cmbyhzh->setEditable(true);
    cmbyhzh->setCompleter(nullptr);
    cmbyhzh->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= g_yhzh.count(); ++i) cmbyhzh->addItem(g_yhzh_mc(i));
    cmbyhzh->setCurrentIndex(-1);
    cmbyhzh->setEditText(QString());
    connect(cmdref, &QPushButton::clicked, this, [this] { cmdref_Click(); });
    msfmx_init();
}

void frmxjyhrjzmxb::msfmx_init()
{
    init_grid({"开单日期", "单据号", "业务类型", "收入", "支出", "余额"}, {2000, 1500, 2000, 1500, 1500, 1500}, 3);
}

void frmxjyhrjzmxb::cmdref_Click()
{
    msfmx_init();
    const auto period = period_or_refuse();
    if (!period) return;
    const QString account = cmbyhzh->currentText();
    if (account.isEmpty()) {
        ui::msgbox(QStringLiteral("请先选择需汇总的帐户。"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    platform::WaitCursor wait;
    // Declared outside the inner block because the progress run has to end, with its destructor,
    // before the grid is filled.
    std::optional<std::vector<JournalDetailLine>> lines;
    {
        dialogs::ProcRun run(true);
        lines = journal_detail(account, period->first, period->second, journal_progress(run));
    }
    if (!lines) return;
    QList<QStringList> cells;
    for (const JournalDetailLine& l : *lines) cells << l.cells();
    // Row 0 is the header, so the number of lines is also the last row: with 12 lines, only row 12
    // gets the total colour.
    fill_grid(cells, int(cells.size()));
}
