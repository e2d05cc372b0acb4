#pragma once
// 删除已结帐月份的单据：一段日期（两头的整天都算）里一类单据，或一个客户、供应商、其它往来单位的单据，
// 或全部（“所有”）。整段须在第一个未结帐月份之前；期间里还有未收完款的批发单或未付完款的进货单时拒绝。
// 检查、删除与 [删除记录] 的一行在同一个事务里。
#include "data/typed_partner.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace closing {

// 删除项目，次序同下拉列表
const QStringList& deldj_kinds();
inline constexpr int kDeldjKh = 0, kDeldjGys = 1, kDeldjWldw = 2;   // 客户、供应商、其它往来单位
inline constexpr int kDeldjAll = 8;             // “所有”
bool deldj_needs_partner(int kind);             // 客户、供应商、其它往来单位

// 删除单据要的权限
inline const QString kDeldjRight = QStringLiteral("删除后台单据");

// 按次序检查、问“你确认现在要删除单据吗？”、删除。不合条件时说明原因，什么也不改。删除了为真。
// 删除的事务里再从表里读工号 staff 的权限：别的电脑收回了权限或删掉了员工时提示没有权限，什么也不删。
// 单位是编号框与名称框里键入的那一个（typed_partner.h）：问之前从表里读它现在的样子，问话里说出它的名称与
// 编号；删除的事务里再认一次（问话框开着时别的电脑可能改了名、删了行）。认不出时提示资料里没有它
// （lists::notOnFileText），键入的名称已不是编号框显示的那一行的、认出的已不是问过的那一行时提示已在别处改动，
// 都什么也不删、不记。
// meant 不空时得到最后认出的那一行（窗口按它显示两个框）；认不出时不动
bool back_deldj(int kind, const lists::TypedPartner& partner, const QString& start, const QString& end, const QString& staff,
                lists::PartnerRow* meant = nullptr);

} // namespace closing
