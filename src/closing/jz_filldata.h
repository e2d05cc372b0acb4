#pragma once
// 一个月的月结存表的内容（make_jzb 刚建的四张空表）：月末的库存（起点的结存表与以后的库存动态里出现的每一对
// 商品与仓库，不看前台的当前库存 [kv仓库]）、
// 每个客户的应收款加“零售”“其它收入”两行、每个供应商的应付款加“费用支出”一行、资产负债表（期末数）与
// 损益表（累计金额）有编号的每一行。
// 每种表从本月之前最近一张还在的同种月结存表（nearest_snapshot_before：上个月的，上个月的已删除或撤消时更早的）
// 加上它以后到下月第一天之前的发生算；没有这样的表时（首次结帐，或更早的都已删除）从头算到下月第一天之前。
// 合计都由数据库分组算出，金额按 dao::Money 相加；报表的行取自报表的准确金额（statements/jz_lines.h）。
// 在调用方的事务里写；引擎错误抛出 DaoError，报表算不出时（已提示）返回 false，调用方回滚。
#include "platform/dao/dao.h"

namespace closing {

bool jz_filldata(dao::Database& db, int year, int month);

// “零售”“其它收入”“费用支出”三行的累计：起点的月结存表里那一行的合计金额加起点以后（没有起点时从头）到
// 下月第一天之前的金额之和，每一行按存的符号（退货、红冲照样加进来）。错误抛出 DaoError
dao::Money calc_jz_ls(dao::Database& db, int year, int month);
dao::Money calc_jz_qtsr(dao::Database& db, int year, int month);
dao::Money calc_jz_fyzc(dao::Database& db, int year, int month);

} // namespace closing
