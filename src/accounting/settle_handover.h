#pragma once
// 收款单、付款单保存后转到按单据结算：客户交给“单据收款”窗口 frmxssk，供应商交给“单据付款”窗口
// frmcgfk（都是单实例）。载入、显示、前置，然后依次：工号 txtdqgh、名称框、编号框（客户 cmbkh、cmbkhbh，
// 供应商 cmbgys、cmbgysbh）、按 cmdload 列出该单位未结的单据、日期框 txtsj1。
// 结算窗口还没有登记时什么也不做（菜单项同样不可用）。
#include <QString>

struct SettleHandover {
    QString dwlx;       // 客户或供应商；别的类型没有结算窗口
    QString gh;         // 当前工号
    QString dwmc, dwbh;
    QString rq;         // 日期框的文字
};

void hand_over_to_settlement(const SettleHandover& h);
