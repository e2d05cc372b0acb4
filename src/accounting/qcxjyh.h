/*
 * Carries each account's opening amount from load_qcxjyh to the caller and back to save_qcxjyh.
 */
#pragma once
// 期初现金、银行：每个帐户的期初金额是 [收款单] 里单据类型“现金银行期初建帐”的行的合计。
// 保存在一个事务里按帐户删掉这些行、按新金额重写，帐户余额按“新 − 表里现存的”增量改（别的电脑
// 刚存的期初也算数），不在列表里的帐户的行不动；任何一步失败整体回滚。
#include "common/months.h"
#include "platform/dao/money.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

struct QcxjyhRow {
    // Saving finds the account by mc; bh isn't used for it.
    QString bh, mc;         // 帐户编号、名称
    dao::Money je;          // 期初金额
};

// 缓存的帐户列表，按列表的次序；数据库错误已提示，无值
std::optional<std::vector<QcxjyhRow>> load_qcxjyh();

// 日期无效时提示“日期有误，操作失败！”；已启动结帐时（在保存的事务里再查）提示 kQcClosed，什么也不写（closed）。成功为真（不提示）；失败已提示、已回滚，帐户列表从表里重新载入
QcSaved save_qcxjyh(const std::vector<QcxjyhRow>& rows, const QDate& rq, const QString& jsr);
