#pragma once
// 后台管库存时导入的库存各节：单据的库存变更按商品与仓库收进 [库存变更表]，
// [商品数量]、[kv仓库] 与文件合并并加上本次的变更，按三个单位重建，
// 最后文件自己的 [库存动态表] 接进主库并加到 数量1 上。
#include "exchange/import_run.h"

namespace imp {

void begin_kcbg(Run& run);          // 清空 [库存变更表]（旧库补上按商品与仓库的索引），开始累计变更
void import_zcd_bg(Run& run);       // 转仓单：变更按 转仓数量小计 排在累计的最前，然后转仓单一节
void collect_kcbg(Run& run);        // 累计完了（其余单据的变更不含转仓），合并库存时按对一行写进 [库存变更表]
void import_kcxx(Run& run);         // 商品数量，kv仓库 四遍合并，重建，商品信息
void import_zsj(Run& run);          // 业务员信息、货架号信息、仓库信息
void import_kcdt_nostock(Run& run); // 清空变更表，接上并应用文件的库存动态

} // namespace imp
