/*
 * Shows one line per account for a period, with opening amount, income, expense and closing
 * balance, and opens the detail window for the selected account. cmdref_Click clears the grid,
 * gets the period, computes the lines and fills the grid; cmdmxb_Click copies the staff number,
 * dates and account into the other window and triggers its refresh.
 */
#include "accounting/frmxjyhrjzhzb.h"
#include "accounting/frmxjyhrjzmxb.h"
#include "accounting/xjyhrjz.h"
#include "data/settings_htxtsz.h"
#include "dialogs/proc_loader.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

frmxjyhrjzhzb::frmxjyhrjzhzb(QWidget* parent)
    : JournalWindow(QStringLiteral("frmxjyhrjzhzb"), QStringLiteral("现金银行日记帐汇总表"),
                    QStringLiteral("现金日记帐汇总表"), {120, 6800, 9100, 11400}, parent)
{
    cmdmxb = platform::addControl<QPushButton>(this, "cmdmxb", 7950, 620, 1100, 375);
    cmdmxb->setText(QStringLiteral("&M明细表"));
    cmdmxb->setAutoDefault(false);
    connect(cmdref, &QPushButton::clicked, this, [this] { cmdref_Click(); });
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    msfhz_init();
}

void frmxjyhrjzhzb::msfhz_init()
{
    init_grid({"帐户名称", "期初", "本期收入", "本期支出", "结余"}, {3000, 1500, 1500, 1500, 1500}, 1);
}

void frmxjyhrjzhzb::cmdref_Click()
{
    // Cleared before the period is checked, so a refused period or a run without result leaves an
    // empty grid and not old figures.
    msfhz_init();
    const auto period = period_or_refuse();
    if (!period) return;
    platform::WaitCursor wait;
    std::optional<std::vector<JournalLine>> lines;
    {
        // The inner block ends the progress run before the grid is filled, while the wait cursor
        // lasts until the method returns.
        dialogs::ProcRun run(true);
        lines = journal_summary(period->first, period->second, journal_progress(run));
    }
    if (!lines) return;
    QList<QStringList> cells;
    for (const JournalLine& l : *lines)
        cells << QStringList{l.mc, platform::formatNumber(l.qc, g_dj_xsd), platform::formatNumber(l.sr, g_dj_xsd),
                             platform::formatNumber(l.zc, g_dj_xsd), platform::formatNumber(l.jy(), g_dj_xsd)};
    fill_grid(cells, int(cells.size()) - 1);
}

// 当前行（不是最后一行）的帐户的明细：工号、日期跟过去，立即刷新
void frmxjyhrjzhzb::cmdmxb_Click()
{
    // The last row is not an account. An empty grid is covered as well: with titles only, row 0
    // equals rows() - 1.
    if (msf->row() == msf->rows() - 1) return;
    auto* w = platform::loadWindow<frmxjyhrjzmxb>(QStringLiteral("frmxjyhrjzmxb"));
    if (!w) return;
    w->txtdqgh->setText(txtdqgh->text());
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    msf->setCol(0);
    w->cmbyhzh->setEditText(msf->textMatrix(msf->row(), 0));
    platform::showWindow(w, platform::Raise::Yes);
    // Comes last, because the refresh needs the dates and account set above.
    w->cmdref->click();
}
