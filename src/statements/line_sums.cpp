/*
 * Supplies the sums behind single statement lines, reading them through a SumReader. stock_sums
 * and the borrowing helper fetch several totals of one table in a single query, and the small
 * functions pick or subtract the results. Since the text and parameters depend on the dates alone,
 * lines for the same period ask the identical query. Functions differ in whether the end date is
 * included, so check this before passing a date on.
 */
#include "statements/line_sums.h"
#include "statements/statement_period.h"

using dao::Money;

namespace {

dao::Params with(dao::Params p, const QString& value)
{
    // The value goes to the end of the list, so its placeholder must come after the date condition
    // in the SQL.
    p.push_back(value);
    return p;
}

// 借进出单的四种单据：借进单、借进还出单、借出单、借出还回单
const std::vector<Money>& jjcd_sums(SumReader& s, const QDate& from, const QDate& to)
{
    return s.sums(QStringLiteral("SELECT sum(CASE WHEN [单据类型]='借进单' THEN [金额] END),"
                                 "sum(CASE WHEN [单据类型]='借进还出单' THEN [金额] END),"
                                 "sum(CASE WHEN [单据类型]='借出单' THEN [金额] END),"
                                 "sum(CASE WHEN [单据类型]='借出还回单' THEN [金额] END) FROM [借进出单] WHERE ") +
                      days_where("日期", from),
                  half_open_days(from, to));
}

} // namespace

StockSums stock_sums(SumReader& s, const QDate& from, const QDate& to)
{
    // The column order here must match the members of StockSums, which are filled by position
    // below. Stocktaking amounts of 30 and -50 give gains 30 and losses -50; an amount of 0 falls
    // in with the losses and changes nothing.
    const auto& v = s.sums(QStringLiteral("SELECT sum([金额]),"
                                          "sum(CASE WHEN [业务]='盘点' AND [金额]>0 THEN [金额] END),"
                                          "sum(CASE WHEN [业务]='盘点' AND [金额]<=0 THEN [金额] END),"
                                          "sum(CASE WHEN [业务]='存货调价单' THEN [金额] END),"
                                          "sum(CASE WHEN [业务]='商品获赠单' THEN [金额] END),"
                                          "sum(CASE WHEN [业务]='商品赠送单' THEN [金额] END) FROM [库存动态表] WHERE ") +
                               days_where("日期", from),
                           half_open_days(from, to));
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

Money calc_kcdt_je(SumReader& s, const QDate& from, const QDate& to) { return stock_sums(s, from, to).all; }

Money calc_yhzh_je(SumReader& s, const QString& account, const QDate& from, const QDate& to)
{
    const dao::Params p = with(half_open_days(from, to), account);
    const QString where = QStringLiteral(" WHERE ") + days_where("日期", from) + QStringLiteral(" AND [银行帐户]=?");
    // Both queries share one condition and one parameter list. Receipts of 800 and payments of 300
    // give 500.
    return s.sum(QStringLiteral("SELECT sum([收款金额]) FROM [收款单]") + where, p) -
           s.sum(QStringLiteral("SELECT sum([付款金额]) FROM [付款单]") + where, p);
}

Money calc_jjd_je(SumReader& s, const QDate& from, const QDate& to)
{
    const auto& v = jjcd_sums(s, from, to);
    // Columns 0 and 1 are borrowed and returned: 1000 borrowed and 300 returned leave 700.
    return v[0] - v[1];
}

Money calc_jcd_je(SumReader& s, const QDate& from, const QDate& to)
{
    const auto& v = jjcd_sums(s, from, to);
    return v[2] - v[3];
}

Money calc_qtsr_je(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    return s.sum(QStringLiteral("SELECT sum([金额]) FROM [其它收入] WHERE ") + days_where("日期", from) +
                     QStringLiteral(" AND [收入类别]=?"),
                 with(closed_days(from, to), code));
}

Money calc_fyzc_je(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    return s.sum(QStringLiteral("SELECT sum([金额]) FROM [费用支出] WHERE ") + days_where("日期", from) +
                     QStringLiteral(" AND [费用类别]=?"),
                 with(closed_days(from, to), code));
}

// stock_sums excludes its end date, so one day is added: an end of 2024-01-31 becomes 2024-02-01
// and the 31st is counted.
Money calc_chtj_je(SumReader& s, const QDate& from, const QDate& to) { return stock_sums(s, from, to.addDays(1)).chtj; }
Money calc_sphz_je(SumReader& s, const QDate& from, const QDate& to) { return stock_sums(s, from, to.addDays(1)).sphz; }
// Goods given away are stored as negative stock amounts, so -80 is returned as 80.
Money calc_spzs_je(SumReader& s, const QDate& from, const QDate& to) { return -stock_sums(s, from, to.addDays(1)).spzs; }
