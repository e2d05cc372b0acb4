#pragma once
// 查询的语句联接 [商品数量]（别名 q）时读出的单位、换算、库存与最低库存；没有这一行或字段为 Null 时
// 名称为空、数为 0（这一行照样列出）。
#include "platform/dao/dao.h"
#include <QStringList>

namespace query {

struct GoodsUnits {
    bool present = false;                 // 有 [商品数量] 这一行
    QStringList units{QString(), QString(), QString()};
    dao::Money f1, f2, f3;                // 单位1换算 .. 单位3换算
    dao::Money c1, c2, c3;                // 数量1 .. 数量3
    dao::Money minimum;                   // 最低库存1

    dao::Money total() const { return c1 + c2 * f1 + c3 * f1 * f2; }   // 折成单位1
    QString packing() const;              // 包装文字，如 1箱x5盒x10个
    QString split(dao::Money unit1Total) const;          // 拆成三单位的文字
    QString smallest(dao::Money unit1Total) const;       // 单位1 的总数加名称；零为空
};

// 逐行的包装文字：与上一行的单位与换算相同时（同类商品常常如此）不再排一遍
class PackingTexts {
public:
    const QString& of(const GoodsUnits& g);

private:
    bool present_ = false;
    QStringList units_;
    dao::Money f1_, f2_, f3_;
    QString text_;
};

// 选择列表里 [商品数量] 的那些列（别名 q，列名前加 q_）
QString goods_units_columns();
// " LEFT JOIN [商品数量] q ON q.[商品编号]=<codeField>"
QString goods_units_join(const QString& codeField);
GoodsUnits goods_units(const dao::Recordset& rs);
// 同上，已知这些列从第 first 列起（goods_units_columns 的次序）：不按名找列
GoodsUnits goods_units(const dao::Recordset& rs, int first);

} // namespace query
