#include "statements/line_sums.h"
#include "statements/statement_period.h"

using dao::Money;

namespace {

dao::Params with(dao::Params p, const QString& value)
{
    p.push_back(value);
    return p;
}

// 借进出单的四种单据：借进单、借进还出单、借出单、借出还回单
const std::vector<Money>& jjcd_sums(SumReader& s, const QDate& from, const QDate& to)
{
    return s.sums(QStringLiteral("SELECT sum(CASE WHEN [单据类型]='借进单' THEN [金额] END),"
                                 "sum(CASE WHEN [单据类型]='借进还出单' THEN [金额] END),"
                                 "sum(CASE WHEN [单据类型]='借出单' THEN [金额] END),"
                                 "sum(CASE WHEN [单据类型]='借出还回单' THEN [金额] END) "
                                 "FROM [借进出单] WHERE [日期]>=? AND [日期]<?"),
                  half_open_days(from, to));
}

// 库存动态里存货调价、商品获赠、商品赠送三种业务
const std::vector<Money>& stock_doc_sums(SumReader& s, const QDate& from, const QDate& to)
{
    return s.sums(QStringLiteral("SELECT sum(CASE WHEN [业务]='存货调价单' THEN [金额] END),"
                                 "sum(CASE WHEN [业务]='商品获赠单' THEN [金额] END),"
                                 "sum(CASE WHEN [业务]='商品赠送单' THEN [金额] END) "
                                 "FROM [库存动态表] WHERE [日期]>=? AND [日期]<? "
                                 "AND [业务] IN ('存货调价单','商品获赠单','商品赠送单')"),
                  closed_days(from, to));
}

} // namespace

Money calc_kcdt_je(SumReader& s, const QDate& from, const QDate& to)
{
    return s.sum(QStringLiteral("SELECT sum([金额]) FROM [库存动态表] WHERE [日期]>=? AND [日期]<?"),
                 half_open_days(from, to));
}

Money calc_yhzh_je(SumReader& s, const QString& account, const QDate& from, const QDate& to)
{
    const dao::Params p = with(half_open_days(from, to), account);
    return s.sum(QStringLiteral("SELECT sum([收款金额]) FROM [收款单] WHERE [日期]>=? AND [日期]<? AND [银行帐户]=?"), p) -
           s.sum(QStringLiteral("SELECT sum([付款金额]) FROM [付款单] WHERE [日期]>=? AND [日期]<? AND [银行帐户]=?"), p);
}

Money calc_jjd_je(SumReader& s, const QDate& from, const QDate& to)
{
    const auto& v = jjcd_sums(s, from, to);
    return v[0] - v[1];
}

Money calc_jcd_je(SumReader& s, const QDate& from, const QDate& to)
{
    const auto& v = jjcd_sums(s, from, to);
    return v[2] - v[3];
}

Money calc_qtsr_je(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    return s.sum(QStringLiteral("SELECT sum([金额]) FROM [其它收入] WHERE [日期]>=? AND [日期]<? AND [收入类别]=?"),
                 with(closed_days(from, to), code));
}

Money calc_fyzc_je(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    return s.sum(QStringLiteral("SELECT sum([金额]) FROM [费用支出] WHERE [日期]>=? AND [日期]<? AND [费用类别]=?"),
                 with(closed_days(from, to), code));
}

Money calc_chtj_je(SumReader& s, const QDate& from, const QDate& to) { return stock_doc_sums(s, from, to)[0]; }
Money calc_sphz_je(SumReader& s, const QDate& from, const QDate& to) { return stock_doc_sums(s, from, to)[1]; }
Money calc_spzs_je(SumReader& s, const QDate& from, const QDate& to) { return -stock_doc_sums(s, from, to)[2]; }
