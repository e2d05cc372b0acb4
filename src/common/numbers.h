#pragma once
// [后台编号表] 的单据编号（新收款单编号、新付款单编号、新费用支出单编号 ...）：
// 取出字段里现在的数作为新单据的编号，存回加一，与单据在同一事务里；显示格式 "0000000"。
#include "platform/dao/dao.h"

// 在 db 上（调用方已开的事务里）取号：空或 Null 读作 0；表里没有行时 3021，
// 编号到了 32 位整数的上限时 6（溢出），都不改计数器
int take_djbh(dao::Database& db, const QString& field);

QString djbh_text(qint64 number);      // 5 → "0000005"
// 不足 width 位时前面补 0：zero_padded(5, 8) → "00000005"（表格每行都用，不经 arg 的格式解析）
QString zero_padded(qint64 number, int width);
