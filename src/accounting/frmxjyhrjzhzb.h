/*
 * Declares a journal window that adds a detail button and its own grid header to the shared base.
 */
#pragma once
// 现金银行日记帐汇总表：起止日期，刷新（xjyhrjz.h，进度窗口可取消），当前行的明细表，打印、导出
#include "accounting/journal_window.h"

class frmxjyhrjzhzb : public JournalWindow {
    Q_OBJECT
public:
    explicit frmxjyhrjzhzb(QWidget* parent = nullptr);

    QPushButton* cmdmxb;

    void cmdref_Click();
    void cmdmxb_Click();

private:
    void msfhz_init();
};
