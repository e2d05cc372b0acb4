/*
 * Declares a statement window whose refresh tells its caller whether figures were obtained, with a
 * drill-down handler for the current row and private steps that reset and fill the grid.
 */
#pragma once
// 经营情况表（损益表）：月份的收入与支出科目的本月发生额、累计金额、支出的本月费用比率（syb.h），末行利润。
// 打开时为本月并刷新一次。刷新失败时按约定提示，表格只留各行的名称，没有数。
// 表格的样子（月结也这样读）：第 2 列是科目编号（隐藏；利润一行为空），第 3、4 列是本月发生额与累计金额
// （格里放着准确的金额）。有“隐藏利润”权限（或不在员工列表里）的员工看到的利润一行没有数，本月发生额一格写“利润已隐藏”。
// “明细”为当前行新开一个记帐科目明细帐（frmsybmx），期初为这一行的累计金额减本月发生额。
#include "statements/statement_window.h"

struct Syb;

class frmsyb : public StatementWindow {
    Q_OBJECT
public:
    explicit frmsyb(QWidget* parent = nullptr);

    QPushButton* cmdmx;

    bool cmdref_Click();            // 刷新；失败时为假
    void cmdmx_Click();

private:
    void msf_syb_init();
    void show_statement(const Syb& t);
};
