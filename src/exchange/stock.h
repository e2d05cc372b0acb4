#pragma once
// 后台管库存的导入用的三个过程：库存变更行、数量拆成三个单位、按仓库行重建库存。
// add_stock_bg 与 calc_spsl 出错时显示 错误号、两个回车、说明（错误图标，标题“提示”），不重试，
// 撤销自己这一层写的东西并返回 false：调用方据此回滚整个导入。
#include "platform/dao/money.h"
#include <QString>

using dao::Money;

// 把单位1 的总数 total 拆成 c1、c2、c3：各部分取精确商的整数部分，与总数同号（小数部分留在 c1）。
// 例：换算 12、10、1 时 250 → 10、0、2；-250 → -10、0、-2；131.5 → 11.5、0、1。
void conv_sl_dw(Money& total, Money f1, Money f2, Money f3, Money& c1, Money& c2, Money& c3);

// [库存变更表] 里这个商品与仓库的行加上 change（没有行时新加一行）
bool add_stock_bg(const QString& spbh, const QString& ck, Money change);

// 先把 [kv仓库] 每行的数量拆成三个单位，再按各仓库行的合计重写 [商品数量] 的 数量1..3
bool calc_spsl();
// 同上，不显示也不撤销：出错时抛出，由调用方（导入）报告并回滚
void rebuild_spsl();
