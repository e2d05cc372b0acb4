/*
 * Calculates period totals and opening values for the statements from documents, vouchers and the
 * tables stored at month closing. Small helpers build the SQL for one kind of table, and the
 * public functions combine their results, for example sales less rounding less receipts. For a
 * figure before a period, get_km_before chooses between a closing table and the initial balances,
 * while require_year_end_snapshots refuses a month whose closing table is needed but absent. The
 * second half repeats the partner sums for all partners at once, and must keep the same filters as
 * the single versions.
 */
#include "statements/period_sums.h"
#include "common/months.h"
#include "common/year_end.h"
#include "statements/line_sums.h"
#include "statements/statement_period.h"

using dao::Money;

namespace {

// 批发总表或进货总表的合计金额
Money trade_sums(SumReader& s, const char* table, const char* partner, const char* serial,
                                   const QString& code, const QDate& from, const QDate& to, bool withOpening)
{
    // Table and column names cannot be bound as parameters, so they are inserted from the literals
    // in this file. Codes are bound.
    QString sql = QStringLiteral("SELECT sum([合计金额]) FROM [%1] WHERE ").arg(QString::fromUtf8(table)) +
                  days_where("日期", from);
    // An opening document has 0 in at least one of the two serial numbers, so an ordinary one
    // needs both to differ from 0.
    if (!withOpening) sql += QStringLiteral(" AND [当日流水号]<>0 AND [%1]<>0").arg(QString::fromUtf8(serial));
    sql += QStringLiteral(" AND [状态]<>'作废'");
    dao::Params p = closed_days(from, to);
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND [%1]=?").arg(QString::fromUtf8(partner));
        // Parameters follow the order of the placeholders: the dates first, then the partner code.
        p.push_back(code);
    }
    return s.sums(sql, p)[0];
}

// 收款单或付款单里一类单位、一种单据类型的金额
Money money_rows(SumReader& s, const char* table, const char* field, const char* kind, const char* doc,
                 const QString& code, const QDate& from, const QDate& to)
{
    // The numbers bind the arguments, not their position in the text: %1 is the table and %2 the
    // amount column.
    QString sql = QStringLiteral("SELECT sum([%2]) FROM [%1] WHERE ").arg(QString::fromUtf8(table), QString::fromUtf8(field)) +
                  days_where("日期", from) + QStringLiteral(" AND [单位类型]=? AND [单据类型]=?");
    dao::Params p = closed_days(from, to);
    p.push_back(kind);
    p.push_back(doc);
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND [单位编号]=?");
        p.push_back(code);
    }
    return s.sum(sql, p);
}

// 记帐凭证里一个科目的借方与贷方
std::pair<Money, Money> voucher_sums(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    // The account condition stands before the dates in this SQL, so the code has to be the first
    // parameter.
    dao::Params p{code};
    for (dao::Value& v : half_open_days(from, to)) p.push_back(std::move(v));
    const auto& v = s.sums(
        QStringLiteral("SELECT sum([借方]),sum([贷方]) FROM [记帐凭证] WHERE [明细科目]=? AND ") + days_where("日期", from), p);
    return {v[0], v[1]};
}

} // namespace

Money calc_kh_skje(SumReader& s, const QString& khbh, const QDate& from, const QDate& to)
{
    // Payments back to customers reduce the receipts: 500 received and 80 paid back give 420.
    return money_rows(s, "收款单", "收款金额", "客户", "应收款", khbh, from, to) -
           money_rows(s, "付款单", "付款金额", "客户", "应付款", khbh, from, to);
}

Money calc_gys_fkje(SumReader& s, const QString& gysbh, const QDate& from, const QDate& to)
{
    // The mirror image of the customer case: payments to suppliers count positive and money
    // received from them negative.
    return money_rows(s, "付款单", "付款金额", "供应商", "应付款", gysbh, from, to) -
           money_rows(s, "收款单", "收款金额", "供应商", "应收款", gysbh, from, to);
}

Money calc_kh_xsje(SumReader& s, const QString& khbh, const QDate& from, const QDate& to, bool withOpening)
{
    return trade_sums(s, "批发总表", "客户编号", "客户流水号", khbh, from, to, withOpening);
}

Money calc_gys_jhje(SumReader& s, const QString& gysbh, const QDate& from, const QDate& to, bool withOpening)
{
    return trade_sums(s, "进货总表", "供应商编号", "供应商流水号", gysbh, from, to, withOpening);
}

Money calc_kh_ysk(SumReader& s, const QString& khbh, const QDate& from, const QDate& to)
{
    // Opening documents are included. Sales of 1000, rounding of 5 and net receipts of 600 change
    // the receivable by 395.
    return calc_kh_xsje(s, khbh, from, to, true) - calc_qlje(s, khbh, QStringLiteral("客户"), from, to) -
           calc_kh_skje(s, khbh, from, to);
}

Money calc_gys_yfk(SumReader& s, const QString& gysbh, const QDate& from, const QDate& to)
{
    return calc_gys_jhje(s, gysbh, from, to, true) - calc_qlje(s, gysbh, QStringLiteral("供应商"), from, to) -
           calc_gys_fkje(s, gysbh, from, to);
}

Money calc_ls_je(SumReader& s, const QDate& from, const QDate& to, int mode)
{
    // The same query serves all modes, so asking for amount, cost and margin of one period does
    // not vary the SQL.
    const auto& v = s.sums(QStringLiteral("SELECT sum(CASE WHEN [内容]='销售' THEN [金额] END),"
                                          "sum(CASE WHEN [内容]='销售' THEN [成本价] END),"
                                          "sum(CASE WHEN [内容]='退货' THEN [金额] END),"
                                          "sum(CASE WHEN [内容]='退货' THEN [成本价] END) "
                                          "FROM [零售记录] WHERE ") + days_where("时间", from),
                           closed_days(from, to));
    // Sales of 900 costing 600 and returns of 100 costing 70 give je 800 and cb 530, so mode 0
    // returns 270.
    const Money je = v[0] - v[2], cb = v[1] - v[3];
    switch (mode) {
    case 1: return je;
    case -1: return cb;
    case 0: return je - cb;
    default: return {};
    }
}

Money calc_pf_cb(SumReader& s, const QString& khbh, const QDate& from, const QDate& to)
{
    // The filters equal those of calc_kh_xsje with withOpening true. Comparing this cost with
    // sales taken without opening documents would cover different rows.
    QString sql = QStringLiteral("SELECT sum([合计成本价]) FROM [批发总表] WHERE ") + days_where("日期", from) +
                  QStringLiteral(" AND [状态]<>'作废'");
    dao::Params p = closed_days(from, to);
    if (!khbh.isEmpty()) {
        sql += QStringLiteral(" AND [客户编号]=?");
        p.push_back(khbh);
    }
    return s.sum(sql, p);
}

Money calc_kmje_jd(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    const auto [jf, df] = voucher_sums(s, code, from, to);
    // Debits of 300 and credits of 120 give 180 here and -180 in calc_kmje_dj.
    return jf - df;
}

Money calc_kmje_dj(SumReader& s, const QString& code, const QDate& from, const QDate& to)
{
    const auto [jf, df] = voucher_sums(s, code, from, to);
    return df - jf;
}

Money get_km_qc(SumReader& s, const QString& code)
{
    // The outer SELECT yields one row even when the account has none, with NULL inside, which
    // counts as 0. If a code occurs twice, the row with the lowest id wins.
    return s.sum(QStringLiteral("SELECT (SELECT [金额] FROM [资产负债权益期初] WHERE [科目编号]=? ORDER BY [id] LIMIT 1)"),
                 {code});
}

static QString snapshot_table(const QDate& month)
{
    return closing::jz_table(closing::JzTable::Jzpz, month.year(), month.month());
}

Money get_km_jz(SumReader& s, const QString& code, int year, int month, int step, bool syb)
{
    // Working from the first of the month lets the step back cross a year: January 2024 with step
    // 1 becomes 2023年12月.
    QDate m(year, month, 1);
    if (step == 1) m = m.addMonths(-1);
    const QString ym = m.toString(QStringLiteral("yyyy年MM月"));
    const QString table = snapshot_table(m);
    // A month without a closing table silently gives 0. Where that would be misleading,
    // require_year_end_snapshots has to run beforehand.
    if (!s.db().tableExists(table)) return {};
    // After a year-end month the accumulated income and expense lines start again from 0, while
    // balance sheet lines (syb false) carry on from the stored amounts.
    if (syb && s.sum(QStringLiteral("SELECT (SELECT [年结存] FROM [结帐月份] WHERE [结帐月份]=? LIMIT 1)"), {ym}) ==
                   Money::fromInt(1))
        return {};
    // Adds up all rows of the code, unlike get_km_qc, which takes one row.
    return s.sum(QStringLiteral("SELECT sum([金额]) FROM [%1] WHERE [科目编号]=?").arg(table), {code});
}

// Throws for the first absent table, testing the chosen month before the previous one. It does not
// test whether a year-end closing removed documents, so the caller decides when the check applies.
void require_year_end_snapshots(SumReader& s, const StatementPeriod& p, bool withPrevious)
{
    const QDate previous = p.month.addMonths(-1);
    // An invalid date stands for nothing missing.
    QDate missing;
    if (!s.db().tableExists(snapshot_table(p.month)))
        missing = p.month;
    else if (withPrevious && !s.db().tableExists(snapshot_table(previous)) &&
             s.sum(QStringLiteral("SELECT (SELECT [年结存] FROM [结帐月份] WHERE [结帐月份]=? LIMIT 1)"),
                   {previous.toString(QStringLiteral("yyyy年MM月"))}) != Money::fromInt(1))
        missing = previous;
    if (!missing.isValid()) return;
    const QString yearEnd = last_year_end_month(s.db());
    // The date shown is the last day of the year-end month: 2023年12月 starts on 2023-12-01, and one
    // month forward and one day back gives 2023-12-31.
    throw StatementRefused{
        QStringLiteral("年结存（%1）已删除日期在 %2 及以前的单据与记录，这以前的月份只能从结帐时存下的月结存数算出，"
                       "而 %3 的结帐记录不在（没有结帐，或已用“删除结帐记录”删除），不显示。\r\r删除的单据在年结存前做的备份里：\r%4")
            .arg(yearEnd, closed_month_start(yearEnd).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")),
                 missing.toString(QStringLiteral("yyyy年MM月")), year_end_backup_text(yearEnd))};
}

Money get_km_before(SumReader& s, const QString& code, const StatementPeriod& p, bool syb)
{
    // The base is itself the closed month to read, hence step 0 and not the month before it.
    if (p.base) return get_km_jz(s, code, p.base->year, p.base->month, 0, syb);
    return syb ? Money() : get_km_qc(s, code);
}

Money calc_pd_yk(SumReader& s, const QDate& from, const QDate& to, int mode)
{
    // The end date is included for callers, but stock_sums excludes its own, so a day is added.
    const StockSums v = stock_sums(s, from, to.addDays(1));
    switch (mode) {
    case 1: return v.gains;
    // Losses are held as negative amounts. With gains 30 and losses -50, mode 1 gives 30, mode -1
    // gives 50 and mode 0 gives -20.
    case -1: return -v.losses;
    case 0: return v.gains + v.losses;
    default: return {};
    }
}

Money calc_qlje(SumReader& s, const QString& code, const QString& kind, const QDate& from, const QDate& to)
{
    QString sql = QStringLiteral("SELECT sum([去零金额]) FROM [去零记录] WHERE ") + days_where("日期", from);
    dao::Params p = closed_days(from, to);
    // A partner code is matched together with its type, because a customer and a supplier may
    // carry the same code. Here a missing type counts as empty text. Without a code, an empty kind
    // adds no filter at all.
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND [单位编号]=? AND ifnull([单位类型],'')=?");
        p.push_back(code);
        p.push_back(kind);
    } else if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND [单位类型]=?");
        p.push_back(kind);
    }
    return s.sum(sql, p);
}

namespace {

// SELECT 单位, 值 的各行按单位合计（dao::Database::sumsByKey：不分组，只走一遍表，从头算时顺着存的次序，
// days_where），按大写的编号加进 out（sign 为 -1 时减去）
void add_rows(dao::Database& db, const QString& sql, const dao::Params& p, PartnerSums& out, int sign = 1)
{
    const dao::KeySums by = db.sumsByKey(sql, p);
    for (size_t k = 0; k < by.keys.size(); ++k) {
        // The database sum arrives as a double and is turned into Money once per key, before it is
        // added to or subtracted from the running figure.
        const Money m = Money::fromDouble(by.sum(k, 0));
        // A new key starts at zero, so several calls can build up one result. Codes differing just
        // in case meet in one entry: a01 with 100 and A01 with 50 give 150. Whoever looks up a
        // partner must convert the code to upper case first.
        Money& v = out[by.keys[k].toUpper()];
        v = sign > 0 ? v + m : v - m;
    }
}

PartnerSums trade_sums_all(dao::Database& db, const char* table, const char* partner, const char* serial,
                           const QDate& from, const QDate& to, bool withOpening)
{
    const QString pf = QString::fromUtf8(partner);
    // add_rows expects the partner code as the first column and the amount as the second. The
    // conditions must stay in step with trade_sums, or the grouped and single figures will differ.
    QString sql = QStringLiteral("SELECT [%1],[合计金额] FROM [%2] WHERE ").arg(pf, QString::fromUtf8(table)) +
                  days_where("日期", from);
    if (!withOpening) sql += QStringLiteral(" AND [当日流水号]<>0 AND [%1]<>0").arg(QString::fromUtf8(serial));
    sql += QStringLiteral(" AND [状态]<>'作废'");
    PartnerSums out;
    add_rows(db, sql, closed_days(from, to), out);
    return out;
}

void money_rows_all(dao::Database& db, const char* table, const char* field, const char* kind, const char* doc,
                    const QDate& from, const QDate& to, PartnerSums& out, int sign)
{
    const QString sql = QStringLiteral("SELECT [单位编号],[%2] FROM [%1] WHERE ")
                            .arg(QString::fromUtf8(table), QString::fromUtf8(field)) +
                        days_where("日期", from) + QStringLiteral(" AND [单位类型]=? AND [单据类型]=?");
    dao::Params p = closed_days(from, to);
    p.push_back(kind);
    p.push_back(doc);
    // Adds to the caller's map instead of returning a new one, so that receipts and payments can
    // be netted in two calls.
    add_rows(db, sql, p, out, sign);
}

} // namespace

PartnerSums calc_kh_skje_all(dao::Database& db, const QDate& from, const QDate& to)
{
    PartnerSums out;
    money_rows_all(db, "收款单", "收款金额", "客户", "应收款", from, to, out, 1);
    // A customer who was paid 80 and has no receipts in the period still gets an entry, with -80.
    money_rows_all(db, "付款单", "付款金额", "客户", "应付款", from, to, out, -1);
    return out;
}

PartnerSums calc_gys_fkje_all(dao::Database& db, const QDate& from, const QDate& to)
{
    PartnerSums out;
    money_rows_all(db, "付款单", "付款金额", "供应商", "应付款", from, to, out, 1);
    // Runs on the same map as the payments above, so each supplier ends up with payments less
    // money received.
    money_rows_all(db, "收款单", "收款金额", "供应商", "应收款", from, to, out, -1);
    return out;
}

PartnerSums calc_kh_xsje_all(dao::Database& db, const QDate& from, const QDate& to, bool withOpening)
{
    // Partners without a matching document have no entry, so a lookup should treat a missing key
    // as 0.
    return trade_sums_all(db, "批发总表", "客户编号", "客户流水号", from, to, withOpening);
}

PartnerSums calc_gys_jhje_all(dao::Database& db, const QDate& from, const QDate& to, bool withOpening)
{
    return trade_sums_all(db, "进货总表", "供应商编号", "供应商流水号", from, to, withOpening);
}

PartnerSums calc_qlje_all(dao::Database& db, const QString& kind, const QDate& from, const QDate& to)
{
    dao::Params p = closed_days(from, to);
    p.push_back(kind);
    PartnerSums out;
    // The type is matched even when kind is empty, which selects the rows without a type. That
    // differs from calc_qlje, where an empty code and an empty kind together mean all rows.
    add_rows(db, QStringLiteral("SELECT [单位编号],[去零金额] FROM [去零记录] WHERE ") + days_where("日期", from) +
                     QStringLiteral(" AND ifnull([单位类型],'')=?"),
             p, out);
    return out;
}
