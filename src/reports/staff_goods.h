#pragma once
// 报表里一个商品的资料：名称、规格、类别名称、三个单位与换算、包装文字。一次查询读出一批商品；
// 没有 [商品信息] 或 [商品数量] 行的商品名称或单位为空，换算为 Null 时按 0，报表照样列出它。
// 数量文字：最小单位（单位1 的总数加单位1 的名称）或多单位（按实际的除数拆成单位3、2、1）。
#include "platform/dao/dao.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace staff {

struct GoodsInfo {
    QString name, spec, category;   // 商品名称、规格型号、类别名称
    QStringList units{QString(), QString(), QString()};   // 单位1..3
    dao::Money f1, f2, f3;          // 单位1换算..单位3换算
    QString packing;                // 箱装比率
};

// 列出的这些商品编号各自的资料，与 codes 同次序：一个参数带全部编号，不再读一遍来源表
std::vector<GoodsInfo> goods_info(dao::Database& db, const QStringList& codes);
inline QString goods_key(const QString& code) { return code.toUpper(); }

// 单位1 的总数 → 数量文字：multi 时拆成三个单位（零为空），否则总数加单位1 的名称（零为 "0"+名称）
QString qty_text(const GoodsInfo& g, dao::Money total, bool multi);
// 三个计数折成单位1 的总数：c1 + c2×f1 + c3×f1×f2
dao::Money unit1_total(const GoodsInfo& g, dao::Money c1, dao::Money c2, dao::Money c3);

} // namespace staff
