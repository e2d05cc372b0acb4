#pragma once
// 标价签：档案页选中的行（序号与商品编号取自表格），其余的值打印时从商品信息与商品数量重新读；
// 写进打印数据库（18 列与公司的 11 个表头值），交给打印程序按“标价签”的模板打印。
#include <QList>
#include <QString>
#include <QStringList>

namespace query {

struct LabelRow {
    int xh = 0;          // 序号
    QString spbh;        // 商品编号
};

// 一张标价签的 18 个值（第一个是序号）；商品信息里没有这个商品时为空表
QStringList bjq_values(const LabelRow& row);

// 写好打印数据并执行标价签任务：disp 先显示打印选项，printerDialog 让打印程序问打印机。
// 没有商品编号或商品已不在的行不印，提示有几行；打印数据库写不进（锁、文件）时提示，不印。
// 任务做完时为真
bool fr_prn_bjq(bool disp, bool printerDialog, const QList<LabelRow>& rows);

} // namespace query
