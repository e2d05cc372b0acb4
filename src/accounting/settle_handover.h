#pragma once
// 收款单、付款单保存后转到按单据结算：客户交给“单据收款”窗口 frmxssk，供应商交给“单据付款”窗口
// frmcgfk（open_settlement）；别的单位类型没有结算窗口。
#include <QString>

struct SettleHandover {
    QString dwlx;       // 客户或供应商；别的类型没有结算窗口
    QString gh;         // 当前工号
    QString dwbh;       // 收付款记在它名下的编号：结算窗口按它读取
    QString rq;         // 日期框的文字
};

void hand_over_to_settlement(const SettleHandover& h);
