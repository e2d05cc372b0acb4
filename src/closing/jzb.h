#pragma once
// 月结存表：[结帐月份]（一个结过帐的月一行）与每个结过帐的月的四张表 结存(M)、应收款(M)、应付款(M)、
// 记帐凭证(M)，M 是月份文字 "2003年07月"（年四位、月两位，文字顺序即时间顺序）。
// 表名只由年、月两个整数拼成（或由校验过的月份文字），不经输入的文字。
// 读月结存表的三个函数给上一个（offset 个月之前的）月的数；没有那张表或那一行时为 0。
#include "platform/dao/dao.h"
#include <QString>
#include <optional>

namespace closing {

enum class JzTable { Jc, Ysk, Yfk, Jzpz };       // 结存、应收款、应付款、记帐凭证（schema::kMonthTables 的次序）

QString jz_month_text(int year, int month);      // 2003, 7 → "2003年07月"
// 月份文字 "2003年07月" 读成年月（year*100+month）；不是这个样子时无值
std::optional<int> jz_month_of(const QString& text);
QString jz_table(JzTable kind, int year, int month);   // 结存(2003年07月) 等
// year、month 往前推 offset 个月（一月往前是上一年的十二月）
void jz_back(int& year, int& month, int offset);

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
// 早于 year 年 month 月、结存 表还在的最后一个结帐月份（year*100+month）；没有时无值
std::optional<int> last_jc_month_before(dao::Database& db, int year, int month);
// 上 offset 个月的 应收款 表里客户的一行
JcWl get_jc_ysk(dao::Database& db, const QString& khbh, int& year, int& month, int offset = 1);
// 上 offset 个月的 应付款 表里供应商的一行
JcWl get_jc_yfk(dao::Database& db, const QString& gysbh, int& year, int& month, int offset = 1);

// 同上，自己共享打开主数据库
JcSp get_jc_sp(const QString& spbh, const QString& ck, int& year, int& month, int offset = 1);
JcWl get_jc_ysk(const QString& khbh, int& year, int& month, int offset = 1);
JcWl get_jc_yfk(const QString& gysbh, int& year, int& month, int offset = 1);

} // namespace closing
