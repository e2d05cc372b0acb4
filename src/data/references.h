#pragma once
// 别的表按代码或名称用着主数据的地方：收付款、费用支出、其它收入、记帐凭证与期初值。
// 使用标记的收集（common/uselabels）与删除、改名前按表里现况的查对用同一份来源。
#include "platform/dao/dao.h"
#include <QString>
#include <vector>

namespace refs {

// 表 table 的字段 field 存着代码或名称；cond 是另加的条件（以 " AND" 开头，可空）
struct Source {
    const char* table;
    const char* field;
    const char* cond;
};

const std::vector<Source>& wldw_sources();           // 其它往来单位编号：收付款、费用、其它收入、凭证
const std::vector<Source>& wldwlb_sources();         // 往来单位类别编号：往来单位信息
const std::vector<Source>& kjkm_voucher_sources();   // 会计科目代码：凭证的总帐科目与明细科目
const std::vector<Source>& kjkm_sources();           // 会计科目代码：凭证、费用与其它收入的类别、非零的期初值
const std::vector<Source>& yhzh_sources();           // 银行帐户名称：收付款、费用、其它收入

// SQL 条件：有一个来源的字段等于 key（列或表达式，由代码给出）
QString referenced(const std::vector<Source>& sources, const QString& key);
// 在 db 上（调用方的事务里）查 value 现在有没有被这些来源用着
bool is_referenced(dao::Database& db, const std::vector<Source>& sources, const QString& value);

} // namespace refs
