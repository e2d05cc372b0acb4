#pragma once
// 毛利与采购报表共用的查询片段：按日的期间条件、“含有”的筛选（编号、名称）、商品类别与供应商类别
// （连同各层子类别）的筛选、读合计、毛利率的文字。全部用绑定的参数。
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>

namespace margin {

struct Period {
    QDate from, to;     // 闭区间，按日
};

// " AND field>=? AND field<?"：from 那天起到 to 那天止
QString days(const QString& field, const Period& p, dao::Params& params);
// text 不空时 " AND field LIKE ?"（在任何位置含有 text，不分大小写；% _ \ 按字面）
QString contains(const QString& field, const QString& text, dao::Params& params);
// 类别名称不空时 " AND (field 是它或它下面各层的类别)"；名称不在缓存列表里时类别为空文字
QString goods_category(const QString& field, const QString& name, dao::Params& params);
QString supplier_category(const QString& field, const QString& name, dao::Params& params);

// 合计列：Null 为 0
inline dao::Money money(const dao::Value& v) { return v.isNull() ? dao::Money() : v.toMoney(); }

// 毛利率：比值按 "0.0%" 显示；值（排序、图表用）是百分数
QString rate_text(double ratio);
dao::Money rate_value(double ratio);
// margin ÷ base；base 为零时 zeroRatio
double ratio_or(dao::Money margin, dao::Money base, double zeroRatio);

} // namespace margin

namespace margin {
// 日期字段的显示：没有时刻时为短日期 yyyy-MM-dd，否则连时刻
QString date_shown(const dao::Value& v);
} // namespace margin

namespace margin {
// 商品的资料与单位：codeExpr 的商品在 [商品信息] 与 [商品数量] 里的第一行（没有时为 Null），
// 别名 g 与 u；kGoodsColumns 是要选的字段（名称、规格、类别、三个单位与换算、库存三个计数）
QString goods_join(const QString& codeExpr);
inline const QString kGoodsColumns = QStringLiteral(
    "g.[商品名称],g.[规格型号],g.[类别],u.[单位1],u.[单位2],u.[单位3],u.[单位1换算],u.[单位2换算],u.[单位3换算],"
    "u.[数量1],u.[数量2],u.[数量3]");
} // namespace margin
