#pragma once
// 导入的合并各节：银行帐户按名称、客户与供应商按编号合并进主库；本次导入的单据金额
// （金额表）按增量加到余额与运行合计上，同一名称或编号只加一次。
#include "exchange/import_run.h"

namespace imp {

void import_yhzh(Run& run);         // 银行帐户；本次收付款用到而两边都没有的帐户使导入失败
void import_khxx(Run& run);         // 客户信息
void import_gysxx(Run& run);        // 供应商信息

} // namespace imp
