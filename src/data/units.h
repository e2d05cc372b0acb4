#pragma once
// 商品的三种单位：单位1 最小；单位1换算 个单位1 为一个单位2，单位2换算 个单位2 为一个单位3；
// 单位3换算 只用在包装文字里。数量是三个计数 (c1, c2, c3)，全部用 dao::Money 计算。
// 折成单位1 的总数 T = c1 + c2×f1 + c3×f1×f2。
#include "platform/dao/dao.h"
#include <QString>
#include <QStringList>

using dao::Money;

// 把单位1 的总数拆成三个计数，各部分与总数同号（小数部分留在 c1）；total 最后等于 c1。
// 单位3 只在 f3 不为零、单位2 只在 f2 不为零时参与；除数为零的单位不参与。
void conv_dwsl(Money& total, Money f1, Money f2, Money f3, Money& c1, Money& c2, Money& c3);

// 从 have 里取 need（一个单位），不够时向大一级单位借 borrowed 个（每个 factor 个本单位）；
// guard 为零（没有大一级单位）时不借，rest 可为负。
void calc_dwsl_jw(Money need, Money have, Money factor, Money& rest, Money& borrowed, Money guard);

// a − b，小单位不够时借大单位；返回后 a 与 b 都是差。单位3 没有更大的单位，可为负。
void calc_dwsl_ce(Money& a1, Money& a2, Money& a3, Money f1, Money f2, Money f3, Money& b1, Money& b2, Money& b3);

// 数量文字：按单位3、2、1，名称不空且计数不为零的写“计数+名称”，如 5件3盒2个
QString make_dwsl(const QStringList& units, Money c1, Money c2, Money c3);

// 计数的最短文字：不分组，没有多余的零，如 12、-0.4、2.5
QString dwsl_text(Money v);

// 包装文字，如 1件x10盒x12个；[商品数量] 没有这个商品时为空。出错时抛 DaoError 给调用方。
QString get_spbz(const QString& code);
// 同上，从已读到的单位名称与换算算出
QString spbz_text(const QStringList& units, Money f1, Money f2, Money f3);

// 库存文字（全部仓库，或 [kv仓库] 里的一个仓库）。空字段按 0。
// mode 1：拆成三单位；2：总数加单位1 的名称（零为空）；3：总数（零为 "0"）；其他：存的三个计数。
// 出错时显示错误号与说明，不重试，返回已得到的文字。
QString get_spsl(const QString& code, int mode, const QString& warehouse);
// 同上，从已读到的行算：units 有 [商品数量] 的单位与换算字段，counts 有 数量1..3（空指针为 0）。
// 列表一次联接读出各行时用它，免得每行再查一次
QString spsl_text(const dao::Recordset& units, const dao::Recordset* counts, int mode);
