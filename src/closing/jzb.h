#pragma once
// 月结存表的建、删与读（表名与起点见 common/month_tables.h）。
// 读月结存表的三个函数给一张表（offset 个月之前的月的）里的数；没有那张表或那一行时为 0。
#include "common/month_tables.h"

namespace closing {

// 在调用方的事务里：加 [结帐月份] 的一行（删除 0、年结存 0）并建这个月的四张空表。
// 那个月的表已存在时抛出 3010，什么也不加
void make_jzb(dao::Database& db, int year, int month);
// 删掉这个月的四张表（结存、应收款、应付款、记帐凭证的次序），没有的表跳过；不动 [结帐月份]
void del_jzsj(dao::Database& db, int year, int month);

struct JcSp {
    dao::Money sl, je;          // 数量、金额
};
struct JcWl {
    dao::Money hjje, qlje;      // 合计金额、去零金额
    dao::Money yje;             // 已收款 / 已付款
    dao::Money ye;              // 应收款 / 应付款
};

// 上 offset 个月的 结存 表里一种商品（编号空：全部商品）在一个仓库（"所有" 或空：全部仓库）的数量与金额之和。
// year、month 进出：回来时是读的那个月。错误抛出 DaoError
JcSp get_jc_sp(dao::Database& db, const QString& spbh, const QString& ck, int& year, int& month, int offset = 1);
// year 年 month 月（表要在）的 结存 表里各商品在一个仓库（"所有" 或空：全部仓库）的数量与金额之和的语句：
// 列 bh（商品编号）、sl、je，一种商品（编号不分大小写）一行；仓库的参数加到 params 后面
QString jc_sp_sums(int year, int month, const QString& ck, dao::Params& params);
// 上 offset 个月的 应收款 表里客户的一行
JcWl get_jc_ysk(dao::Database& db, const QString& khbh, int& year, int& month, int offset = 1);
// 上 offset 个月的 应付款 表里供应商的一行
JcWl get_jc_yfk(dao::Database& db, const QString& gysbh, int& year, int& month, int offset = 1);

// 同上，自己共享打开主数据库
JcSp get_jc_sp(const QString& spbh, const QString& ck, int& year, int& month, int offset = 1);
JcWl get_jc_ysk(const QString& khbh, int& year, int& month, int offset = 1);
JcWl get_jc_yfk(const QString& gysbh, int& year, int& month, int offset = 1);

} // namespace closing
