/*
 * Calculates the balance sheet for the month in txtsj1 and lays it out in one grid, assets on the
 * left and liabilities with equity on the right. Each refresh fills a new Zcfzb and redraws the
 * whole grid from it, whether or not the calculation succeeded.
 */
#include "statements/frmzcfzb.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/cursor.h"
#include "statements/zcfzb.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

frmzcfzb::frmzcfzb(QWidget* parent) : StatementWindow(QStringLiteral("frmzcfzb"), QStringLiteral("资产负债表"), 4500, parent)
{
    connect(cmdref, &QPushButton::clicked, this, [this] { cmdref_Click(); });
    msf_init();
    // The month has to be set before the first refresh, which reads it from txtsj1.
    set_dqyf();
    cmdref_Click();
}

void frmzcfzb::msf_init()
{
    init_grid({"行号", "资产", "=科目编号", "期末数", "负债及权益", "科目编号", "期末数"},
              {600, 3500, 0, 1500, 3500, 0, 1500}, {3, 6});
}

bool frmzcfzb::cmdref_Click()
{
    platform::WaitCursor wait;
    Zcfzb t;
    const bool ok = zcfzb_refresh(t, txtsj1->text(), chkfirst_jz->isChecked());
    show_sheet(t);
    return ok;
}

void frmzcfzb::show_sheet(const Zcfzb& t)
{
    msf_init();
    const int last = t.rows();
    msf->setRedraw(false);
    msf->setRows(last + 1);
    const bool lr = lr_visible();
    for (int side = 0; side < 2; ++side) {
        const std::vector<ZcfzLine>& lines = side == 0 ? t.zc : t.fzqy;
        // The start column is followed by code and amount: 1, 2, 3 on the left and 4, 5, 6 on the
        // right.
        const int c = side == 0 ? 1 : 4;
        for (size_t i = 0; i < lines.size(); ++i) {
            const ZcfzLine& l = lines[i];
            const int r = int(i) + 1;
            msf->setTextMatrix(r, c, l.mc);
            msf->setTextMatrix(r, c + 1, l.bh);
            // Without lr_visible() the equity class row is passed as no value, while other equity
            // lines keep their amounts.
            if (l.kind == ZcfzLine::Profit) set_profit(r, c + 2, l.je, lr);
            else set_money(r, c + 2, !lr && l.kind == ZcfzLine::Equity && l.isClass() ? std::nullopt : l.je);
        }
    }
    msf->setTextMatrix(last, 1, QStringLiteral("资产总计："));
    msf->setTextMatrix(last, 4, QStringLiteral("负债及权益总计："));
    set_money(last, 3, t.zcTotal);
    set_money(last, 6, lr ? t.fzqyTotal : std::nullopt);
    for (int r = 1; r <= last; ++r) msf->setTextMatrix(r, 0, QString::number(r));
    msf->setRedraw(true);
}
