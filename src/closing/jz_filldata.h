#pragma once
// 一个月的月结存表的内容（make_jzb 刚建的四张空表）：月末的库存（[kv仓库] 的每一对商品与仓库）、
// 每个客户的应收款加“零售”“其它收入”两行、每个供应商的应付款加“费用支出”一行、资产负债表（期末数）与
// 损益表（累计金额）有编号的每一行。
// 首次结帐（continuation 假）：从头算到下月第一天之前；以后的结帐：上个月的月结存数加本月的发生。
// 合计都由数据库分组算出，金额按 dao::Money 相加；报表的行取自报表的准确金额（statements/jz_lines.h）。
// 在调用方的事务里写；引擎错误抛出 DaoError，报表算不出时（已提示）返回 false，调用方回滚。
#include "platform/dao/dao.h"

namespace closing {

bool jz_filldata(dao::Database& db, int year, int month, bool continuation);

// “零售”“其它收入”“费用支出”三行的累计：上个月那一行的合计金额（以后的结帐）加本月（首次结帐：下月
// 第一天之前的全部）的金额之和，每一行按存的符号（退货、红冲照样加进来）。错误抛出 DaoError
dao::Money calc_jz_ls(dao::Database& db, int year, int month, bool continuation);
dao::Money calc_jz_qtsr(dao::Database& db, int year, int month, bool continuation);
dao::Money calc_jz_fyzc(dao::Database& db, int year, int month, bool continuation);

} // namespace closing
