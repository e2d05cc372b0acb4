/*
 * Fills row 1 of a window's grid: account cells are set directly, then one Return through the
 * window's key handler opens the editor tt, and a second Return commits the text.
 */
#pragma once
// 单据窗口（收款单、付款单、其它收入、费用支出、记帐凭证）的第一行：金额之前的格（帐户、科目；空的不填）填好，
// 在金额格里输入 text；commit 为假时编辑框还开着
#include "platform/grid/flexgrid.h"
#include "platform/window/keys.h"
#include <QLineEdit>
#include <QStringList>

namespace accounting_test {

template <class W>
void typeAmount(W& w, const QStringList& account, int col, const QString& text, bool commit = true)
{
    for (int c = 0; c < account.size(); ++c)
        if (!account[c].isEmpty()) w.msf->setTextMatrix(1, c, account[c]);
    w.msf->setRow(1);
    w.msf->setCol(col);
    w.msf_KeyDown(platform::vbKeyReturn);
    w.tt->setText(text);
    if (commit) w.tt_KeyDown(platform::vbKeyReturn);
}

} // namespace accounting_test
