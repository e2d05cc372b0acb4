#pragma once
// 删除已结帐月份的单据：一段日期（两头的整天都算）里一类单据，或一个客户、供应商、其它往来单位的单据，
// 或全部（“所有”）。整段须在第一个未结帐月份之前；期间里还有未收完款的批发单或未付完款的进货单时拒绝。
// 检查、删除与 [删除记录] 的一行在同一个事务里。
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

// 单位的两个框：键入（或选来）的名称与按它认出的编号
struct DeldjPartner {
    QString mc, bh;
};

// 按次序检查、问“你确认现在要删除单据吗？”、删除。不合条件时说明原因，什么也不改。删除了为真。
// 删除的事务里再从表里读工号 staff 的权限：别的电脑收回了权限或删掉了员工时提示没有权限，什么也不删。
// 单位的名称也在删除的事务里再认一次（别的电脑可能改了名、删了那一行）：删表里现在叫这个名称的单位的单据，
// 谁也不叫它时提示“输入的客户有误，请查对！”（供应商、往来单位同样），什么也不删；名称框空着时按编号
bool back_deldj(int kind, const DeldjPartner& partner, const QString& start, const QString& end, const QString& staff);

} // namespace closing
