/*
 * Declares the balance sheet window, whose refresh calculates a Zcfzb, draws it through show_sheet
 * and returns whether the calculation succeeded, so callers can test it.
 */
#pragma once
// 资产负债表：月份的各资产、负债与权益科目的期末数（zcfzb.h），左边资产、右边负债及权益，末行两边的合计。
// 打开时为本月并刷新一次。刷新失败时按约定提示，表格只留各行的名称，没有数。
// 表格的样子（月结也这样读）：第 2、5 列是科目编号（隐藏），第 3、6 列是期末数（格里放着准确的金额），
// 合计行没有编号。有“隐藏利润”权限（或不在员工列表里）的员工看不到利润：利润一格写“利润已隐藏”，
// 权益类与负债及权益总计两格是空的。
#include "statements/statement_window.h"

struct Zcfzb;

class frmzcfzb : public StatementWindow {
    Q_OBJECT
public:
    explicit frmzcfzb(QWidget* parent = nullptr);

    bool cmdref_Click();            // 刷新；失败时为假

private:
    void msf_init();
    void show_sheet(const Zcfzb& t);
};
