#pragma once
// 导入的替换各节：商品、库存、主数据、类别、次要单据、价格、组装与设置表由文件的行取代
// （[存货调价单] 只加不删，[系统设置] 改写第一行）。文件表没有行时主库的表不动。
#include "exchange/import_run.h"

namespace imp {

void import_spxx(Run& run);         // 商品信息 … 仓库信息，共六张
void import_lb(Run& run);           // 类别：后台自己的四棵树留着，文件里这四棵树的行略过
void import_secondary(Run& run);    // 借进出单 … 配套销售商品信息，共九张
void import_xtsz(Run& run);         // 系统设置
void import_kcdt(Run& run);         // 库存动态表（缓冲，然后文件自己的行）

} // namespace imp
