#pragma once
// 导入的单据各节：出入金记录、业务员商品记录、零售记录、转仓单、盘点记录表、进货（明细、总表）、
// 批发（明细、总表）。各节把文件的行加到主库、记结帐月、算库存动态与金额表，最后清空文件的表。
#include "exchange/import_run.h"

namespace imp {

void import_crjjl(Run& run);        // 出入金记录
void import_ywyspjl(Run& run);      // 业务员商品记录
void import_lsjl(Run& run);         // 零售记录
void import_zcd(Run& run);          // 转仓单
void import_pdjl(Run& run);         // 盘点记录表
void import_jhmx(Run& run);         // 进货明细表
void import_jhzb(Run& run);         // 进货总表
void import_pfmx(Run& run);         // 批发明细表
void import_pfzb(Run& run);         // 批发总表

} // namespace imp
