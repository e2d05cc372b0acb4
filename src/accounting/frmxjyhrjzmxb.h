/*
 * Declares a journal window that adds an editable account box and its own refresh to the shared
 * base.
 */
#pragma once
// 现金银行日记帐明细表：帐户（可输入）、起止日期，刷新（xjyhrjz.h，进度窗口可取消），打印、导出。
// 汇总表的“明细表”写入工号、日期、帐户后按刷新。
#include "accounting/journal_window.h"

class QComboBox;

class frmxjyhrjzmxb : public JournalWindow {
    Q_OBJECT
public:
    explicit frmxjyhrjzmxb(QWidget* parent = nullptr);

    QComboBox* cmbyhzh;

    void cmdref_Click();

private:
    void msfmx_init();
};
