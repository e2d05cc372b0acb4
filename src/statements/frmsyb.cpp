/*
 * Shows the profit and loss statement in a grid and opens the detail window for a chosen line. A
 * refresh calculates a Syb from the date and the check box, and show_statement() writes it into
 * the grid. The detail button then reads names, codes and amounts back from the grid cells, so the
 * column order is shared by both.
 */
#include "statements/frmsyb.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include "statements/frmsybmx.h"
#include "statements/syb.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

frmsyb::frmsyb(QWidget* parent)
    : StatementWindow(QStringLiteral("frmsyb"), QStringLiteral("经营情况表（损益表）"), 5700, parent)
{
    cmdmx = platform::addControl<QPushButton>(this, "cmdmx", 4500, 620, 1100, 375);
    cmdmx->setText(QStringLiteral("&M明 细"));
    cmdmx->setAutoDefault(false);
    connect(cmdref, &QPushButton::clicked, this, [this] { cmdref_Click(); });
    connect(cmdmx, &QPushButton::clicked, this, [this] { cmdmx_Click(); });
    msf_syb_init();
    set_dqyf();
    cmdref_Click();
}

void frmsyb::msf_syb_init()
{
    // Column 2 has width 0: the user does not see the code, but cmdmx_Click() needs it.
    init_grid({"行号", "科目名称", "=科目编号", "本月发生额", "累计金额", "本月费用比率"}, {600, 3500, 0, 2000, 2000, -1},
              {3, 4, 5});
}

bool frmsyb::cmdref_Click()
{
    platform::WaitCursor wait;
    Syb t;
    // The statement is drawn even when the refresh reports failure, so the grid shows whatever t
    // then holds; the caller learns of it from the result.
    const bool ok = syb_refresh(t, txtsj1->text(), chkfirst_jz->isChecked());
    show_statement(t);
    return ok;
}

void frmsyb::show_statement(const Syb& t)
{
    msf_syb_init();
    const int n = int(t.lines.size());
    msf->setRedraw(false);
    msf->setRows(n + 1);
    const bool lr = lr_visible();
    for (int r = 1; r <= n; ++r) {
        const SybLine& l = t.lines[size_t(r - 1)];
        // Only the last line can be hidden, when lr_visible() says no. Its name stays, but the
        // cumulative amount is passed as empty.
        const bool hidden = r == n && !lr;
        msf->setTextMatrix(r, 0, QString::number(r));
        msf->setTextMatrix(r, 1, l.mc);
        msf->setTextMatrix(r, 2, l.bh);
        set_profit(r, 3, l.by, !hidden);
        set_money(r, 4, hidden ? std::nullopt : l.lj);
        // 百分数三位小数：先乘 100（比率本身只能精确到万分之一）
        msf->setTextMatrix(r, 5, l.fybl ? platform::formatNumber(*l.fybl * 100, QStringLiteral("0.000")) + '%' : QString());
    }
    msf->setRedraw(true);
}

void frmsyb::cmdmx_Click()
{
    const int r = msf->row();
    // Row 0 is the heading, so it has no detail.
    if (r < 1 || r >= msf->rows()) return;
    auto* w = platform::loadWindow<frmsybmx>(QStringLiteral("frmsybmx"));
    if (!w) return;
    // Cumulative less this month gives the balance before the month: 900 and 200 make 700.
    const dao::Money qc = msf->cellMoney(r, 4) - msf->cellMoney(r, 3);
    // Rows below f open as 支出类, the others as 收入类. Without that line f is the last row, no row
    // lies below it, and all count as 收入类.
    int f = msf->rows() - 1;                // 支出类那一行；没有时为最后一行
    for (int i = 2; i < msf->rows() - 1; ++i)
        if (msf->textMatrix(i, 2) == QStringLiteral("__支出类")) {
            f = i;
            break;
        }
    w->txtdqgh->setText(txtdqgh->text());
    w->txtkmmc->setText(msf->textMatrix(r, 1));
    // The text box shows the name, while its tag carries the code.
    platform::setTag(w->txtkmmc, msf->textMatrix(r, 2));
    w->txtsj1->setText(txtsj1->text());
    platform::showWindow(w, platform::Raise::Yes);
    w->get_mx(qc, r > f ? QStringLiteral("支出类") : QStringLiteral("收入类"));
}
