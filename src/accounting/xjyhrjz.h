#pragma once
// 现金银行日记帐汇总：每个帐户（缓存的帐户列表，按列表次序）起始日期前的余额、期间的收入与支出、结余，
// 然后“银行合计”（除“现金”以外）与“ 合 计 ”。都从 [收款单]、[付款单] 按帐户名称合计，帐户余额不参与。
#include "platform/dao/money.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

struct JournalLine {
    QString mc;                         // 帐户名称或合计行的名称
    dao::Money qc, sr, zc;              // 期初、本期收入、本期支出
    dao::Money jy() const { return qc + sr - zc; }     // 结余
};

// 期间是 s 日零点到 e 日末（e 日有时刻的行也算在内）。帐户各行之后是“银行合计”与“ 合 计 ”。
// 数据库错误已提示，无值。
std::optional<std::vector<JournalLine>> journal_summary(const QDate& s, const QDate& e);
