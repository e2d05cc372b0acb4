#pragma once
// 欠款超上限的客户：欠款（总金额 − 总收款 − 总去零金额，缓存的客户列表）大于欠款上限、上限不为 0 的客户，
// 按列表的顺序。不读数据库。
#include "platform/dao/money.h"
#include <QString>
#include <vector>

namespace receivables {

struct OverLimitRow {
    QString name;
    dao::Money debt, limit, excess;
};

std::vector<OverLimitRow> over_limit_rows();
bool any_over_limit();

} // namespace receivables
