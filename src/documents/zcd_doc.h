#pragma once
// 转仓单：[转仓单] 每行一条明细（表头字段在每行重复）。一行明细的表格文字与是否已转完。
#include "platform/dao/dao.h"
#include <QStringList>

// 表格 msf 的列
namespace zccol {
enum {
    xh = 0, spbh, spmc, ggxh, thck, drck,
    dw1, zs1, yz1, dz1, dw2, zs2, yz2, dz2, dw3, zs3, yz3, dz3,
    bz, count
};
}

// 明细连同商品信息与商品数量的语句（参数：转仓单编号），按 id
QString zcd_lines_sql();

struct ZcdRow {
    QStringList cells;       // 19 列
    QList<std::pair<int, dao::Money>> values;   // 各数量列（列号，值）；文字在 cells 里
    bool complete = false;   // 三个单位的已转数量都等于转仓数量（按存的数比）
};
// 一行明细按单位显示格式折算；n 为行号。商品信息或商品数量没有这个商品时抛 3021
ZcdRow zcd_row(const dao::Recordset& rs, int n, int mode);
