/*
 * Sends a fixed list of aggregate SELECTs to SQLite and reads the results through without keeping
 * them, so the caller gets the work done but no totals back. The period queries all share one pair
 * of bound dates, while the opening queries take no dates and mostly pick their rows by opening
 * marks such as zero serial numbers. Each query goes through run, which hands the raw connection
 * to plain_read.
 */
#pragma once
// 资产负债表与损益表的合计直接用 SQL（基准里比的“同样的合计”）：每张表每一段一个查询，凭证、费用、其它收入
// 按科目分组，收付款按帐户分组；期初资本的几个合计。各行的各格都经 SQLite 直接读出来（plain_sql.h）。
#include "data/db.h"
#include "plain_sql.h"
#include <QDate>
#include <QDateTime>

namespace benchsums {

// 执行一个查询，读出每一行的每一格
inline void run(dao::Database& db, const QString& sql, const dao::Params& p = {})
{
    plain_read(db.raw(), sql, plain_binds(p));
}

// from 到 n 之前的一段；whole：从记帐起点算起的整段（不走日期索引）
inline void period_sums(dao::Database& db, const QDate& from, const QDate& n, bool whole)
{
    // Half-open range from midnight to midnight: June is 2023-06-01 up to 2023-07-01, so a sale on
    // June 30 at 23:59 counts and one on July 1 at 00:00 does not.
    const dao::Params p{QDateTime(from, QTime(0, 0)), QDateTime(n, QTime(0, 0))};
    // A unary + leaves the column's value as it is but keeps SQLite from using an index for that
    // comparison.
    const QString d = whole ? QStringLiteral("+") : QString();
    const auto days = [&](const char* f) { return QStringLiteral(" %1[%2]>=? AND %1[%2]<?").arg(d, QString::fromUtf8(f)); };
    run(db, QStringLiteral("SELECT [明细科目],sum([借方]),sum([贷方]) FROM [记帐凭证] WHERE") + days("日期") +
        QStringLiteral(" GROUP BY [明细科目]"), p);
    run(db, QStringLiteral("SELECT [费用类别],sum([金额]) FROM [费用支出] WHERE") + days("日期") + QStringLiteral(" GROUP BY 1"), p);
    run(db, QStringLiteral("SELECT [收入类别],sum([金额]) FROM [其它收入] WHERE") + days("日期") + QStringLiteral(" GROUP BY 1"), p);
    // The CASE has no ELSE, so a row with either serial number at 0 gives NULL and sum skips it;
    // the other three sums still take that row.
    run(db, QStringLiteral("SELECT sum(CASE WHEN [当日流水号]<>0 AND [客户流水号]<>0 THEN [合计金额] END),sum([合计成本价]),"
                           "sum([合计金额]),sum([去零]) FROM [批发总表] WHERE") + days("日期") + QStringLiteral(" AND [状态]<>'作废'"), p);
    run(db, QStringLiteral("SELECT sum([合计金额]),sum([去零]) FROM [进货总表] WHERE") + days("日期") + QStringLiteral(" AND [状态]<>'作废'"), p);
    run(db, QStringLiteral("SELECT sum(CASE WHEN [内容]='销售' THEN [金额] END),sum(CASE WHEN [内容]='销售' THEN [成本价] END),"
                           "sum(CASE WHEN [内容]='退货' THEN [金额] END),sum(CASE WHEN [内容]='退货' THEN [成本价] END) "
                           "FROM [零售记录] WHERE") + days("时间"), p);
    // One scan splits the journal: 盘点 rows of 5, 0 and -3 give 5 in the second column and -3 in
    // the third, which is also where zero goes.
    run(db, QStringLiteral("SELECT sum([金额]),sum(CASE WHEN [业务]='盘点' AND [金额]>0 THEN [金额] END),"
                           "sum(CASE WHEN [业务]='盘点' AND [金额]<=0 THEN [金额] END),sum(CASE WHEN [业务]='存货调价单' THEN [金额] END),"
                           "sum(CASE WHEN [业务]='商品获赠单' THEN [金额] END),sum(CASE WHEN [业务]='商品赠送单' THEN [金额] END) "
                           "FROM [库存动态表] WHERE") + days("日期"), p);
    run(db, QStringLiteral("SELECT [单位类型],sum([去零金额]) FROM [去零记录] WHERE") + days("日期") + QStringLiteral(" GROUP BY 1"), p);
    run(db, QStringLiteral("SELECT [银行帐户],[单位类型],[单据类型],sum([收款金额]) FROM [收款单] WHERE") + days("日期") +
        QStringLiteral(" GROUP BY 1,2,3"), p);
    run(db, QStringLiteral("SELECT [银行帐户],[单位类型],[单据类型],sum([付款金额]) FROM [付款单] WHERE") + days("日期") +
        QStringLiteral(" GROUP BY 1,2,3"), p);
    run(db, QStringLiteral("SELECT [单据类型],sum([金额]) FROM [借进出单] WHERE") + days("日期") + QStringLiteral(" GROUP BY 1"), p);
}

// 期初资本的几个合计
inline void opening_sums(dao::Database& db)
{
    run(db, QStringLiteral("SELECT sum([金额]) FROM [库存动态表] WHERE [业务]='期初建帐'"));
    run(db, QStringLiteral("SELECT sum([合计金额]) FROM [批发总表] WHERE [客户流水号]=0 AND [当日流水号]=0"));
    run(db, QStringLiteral("SELECT sum([合计金额]) FROM [进货总表] WHERE [供应商流水号]=0 AND [当日流水号]=0"));
    run(db, QStringLiteral("SELECT sum([收款金额]) FROM [收款单] WHERE [单据类型]='现金银行期初建帐'"));
    run(db, QStringLiteral("SELECT sum([期初收入]),sum([期初支出]) FROM [往来单位信息]"));
    run(db, QStringLiteral("SELECT [科目编号],[金额] FROM [资产负债权益期初] ORDER BY [id]"));
}

} // namespace benchsums
