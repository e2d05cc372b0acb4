#pragma once
// 报表自己的几个合计：资产负债表的库存商品总值、现金与银行帐户、借入与借出商品（半开区间：from ≤ 日 < to），
// 损益表的其它收入与费用类别、存货调价、商品获赠与赠出（闭区间：from ≤ 日 ≤ to，调用方给月末）。
// 只读，没有行时为 0，错误抛出 DaoError；帐户名称与类别编号是绑定的参数，只算恰为该编号的行。
#include "platform/dao/money.h"
#include "statements/sumreader.h"
#include <QDate>
#include <QString>

dao::Money calc_kcdt_je(SumReader& s, const QDate& from, const QDate& to);    // 库存动态的全部金额
// 帐户（名称，现金为“现金”）的收款减付款
dao::Money calc_yhzh_je(SumReader& s, const QString& account, const QDate& from, const QDate& to);
dao::Money calc_jjd_je(SumReader& s, const QDate& from, const QDate& to);     // 借进单减借进还出单
dao::Money calc_jcd_je(SumReader& s, const QDate& from, const QDate& to);     // 借出单减借出还回单

dao::Money calc_qtsr_je(SumReader& s, const QString& code, const QDate& from, const QDate& to);   // 其它收入的类别
dao::Money calc_fyzc_je(SumReader& s, const QString& code, const QDate& from, const QDate& to);   // 费用支出的类别
dao::Money calc_chtj_je(SumReader& s, const QDate& from, const QDate& to);    // 存货调价单的库存动态
dao::Money calc_sphz_je(SumReader& s, const QDate& from, const QDate& to);    // 商品获赠单的库存动态
dao::Money calc_spzs_je(SumReader& s, const QDate& from, const QDate& to);    // 商品赠送单的库存动态，正数

// 库存动态表在 from ≤ 日 < to 里的一次合计（上面与盘点的合计都从它取，同一段只读一遍表）
struct StockSums {
    dao::Money all;             // 全部
    dao::Money gains, losses;   // 盘点：金额大于 0 的，其余的（负数）
    dao::Money chtj, sphz, spzs;   // 存货调价单、商品获赠单、商品赠送单
};
StockSums stock_sums(SumReader& s, const QDate& from, const QDate& to);
