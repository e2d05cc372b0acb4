/*
 * Reads the sales figures from the database: wholesale documents from 批发总表, retail lines from 零售记录
 * and rounding from 去零记录. counted_where and retail_where turn a Filter into a condition text and
 * its bound values together, and the public functions add their columns, grouping and order.
 * Values meet the question marks by position, so a new condition and its value must be appended at
 * the same point. No results are kept between calls.
 */
#include "reports/sales_sums.h"
#include "common/subtree.h"
#include "statements/statement_period.h"
#include <cmath>

namespace sales {

namespace {

// 计入的批发单：日期在期间里、不是作废、不是期初单据，再加机器、客户与类别
QString counted_where(const Filter& f, dao::Params& p)
{
    QString w = days_where("日期", f.from) +
                QStringLiteral(" AND [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0");
    for (dao::Value& v : closed_days(f.from, f.to)) p.push_back(std::move(v));
    if (!f.machine.isEmpty()) {
        w += QStringLiteral(" AND [机器编号]=?");
        p.push_back(f.machine);
    }
    if (!f.khbh.isEmpty()) {
        w += QStringLiteral(" AND [客户编号]=?");
        p.push_back(f.khbh);
    }
    // A missing list and an empty one both mean no category condition; otherwise the first entry
    // is the chosen category and the rest its subcategories, as filter_or_refuse builds them.
    if (f.categories && !f.categories->isEmpty()) {
        w += QStringLiteral(" AND [客户编号] IN (SELECT [客户编号] FROM [客户信息] WHERE") +
             lbbh_filter(f.categories->first(), f.categories->mid(1), p) + QStringLiteral(")");
    }
    return w;
}

// Uses the dates and the machine; khbh and categories in the Filter have no effect on retail
// lines.
QString retail_where(const Filter& f, dao::Params& p)
{
    QString w = days_where("时间", f.from);
    for (dao::Value& v : closed_days(f.from, f.to)) p.push_back(std::move(v));
    if (!f.machine.isEmpty()) {
        w += QStringLiteral(" AND [机器编号]=?");
        p.push_back(f.machine);
    }
    return w;
}

// Keeps an amount that was not stored apart from a stored zero: Null and empty text give
// std::nullopt, while 0 gives a Money of zero.
std::optional<Money> money_or_empty(const dao::Value& v)
{
    if (v.isNull() || (v.isText() && v.toString().isEmpty())) return std::nullopt;
    return v.toMoney();
}

// Fields are read by position, so sql must begin with kDocFields; moving a column there means
// renumbering the reads here.
std::vector<WholesaleDoc> read_docs(dao::Database& db, const QString& sql, const dao::Params& p)
{
    std::vector<WholesaleDoc> out;
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    for (; !rs.eof(); rs.moveNext()) {
        WholesaleDoc d;
        d.bh = rs.field(0).toLong();
        d.khbh = rs.field(1).toString();
        d.khlsh = rs.field(2).toLong();
        d.drlsh = rs.field(3).toLong();
        d.rq = stamp_of(rs.field(4));
        d.amount = rs.field(5).toMoney();
        d.received = money_or_empty(rs.field(6));
        d.rounding = money_or_empty(rs.field(7));
        d.receivable = money_or_empty(rs.field(8));
        d.machine = rs.field(9).toString();
        d.isReturn = rs.field(10).toLong() != 0;
        d.due = stamp_of(rs.field(11));
        d.gh = rs.field(12).toString();
        d.state = rs.field(13).toString();
        out.push_back(std::move(d));
    }
    return out;
}

const QString kDocFields = QStringLiteral(
    "SELECT [批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[已收款],[去零],[应收款],[机器编号],"
    "[退货],[收款期限],[工号],[状态] FROM [批发总表] WHERE ");

} // namespace

// Returns one entry per customer code. sum skips Null, so a CASE without ELSE keeps other
// documents out of its column. Returns are stored negative and their sign is turned: -30 is
// reported as 30. The cost column adds sales and returns with their stored signs.
std::vector<CustomerSums> customer_sums(dao::Database& db, const Filter& f)
{
    dao::Params p;
    const QString where = counted_where(f, p);
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [客户编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                       "sum(CASE WHEN [退货]=1 THEN [合计金额] END),sum([已收款]),sum([去零]),"
                       "sum(CASE WHEN [退货] IN (0,1) THEN [合计成本价] END) FROM [批发总表] WHERE ") +
            where + QStringLiteral(" GROUP BY [客户编号] ORDER BY [客户编号]"),
        dao::dbOpenSnapshot, p);
    std::vector<CustomerSums> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field(0).toString(), rs.field(1).toMoney(), -rs.field(2).toMoney(), rs.field(3).toMoney(),
                       rs.field(4).toMoney(), rs.field(5).toMoney()});
    return out;
}

// Without GROUP BY the query yields a row even when no line matches, with Null sums. Retail
// returns are stored positive, so no sign is turned here.
RetailSums retail_sums(dao::Database& db, const Filter& f)
{
    dao::Params p;
    const QString where = retail_where(f, p);
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT sum(CASE WHEN [内容]='销售' THEN [金额] END),sum(CASE WHEN [内容]='退货' THEN [金额] END),"
                       "sum(CASE WHEN [内容]='销售' THEN [成本价] END),sum(CASE WHEN [内容]='退货' THEN [成本价] END) "
                       "FROM [零售记录] WHERE ") + where,
        dao::dbOpenSnapshot, p);
    if (rs.eof()) return {};
    return {rs.field(0).toMoney(), rs.field(1).toMoney(), rs.field(2).toMoney(), rs.field(3).toMoney()};
}

// Codes are folded through code_key and added up, so spellings that SQL groups apart but code_key
// treats alike share one total. A lookup in the result needs code_key too.
QHash<QString, Money> customer_rounding(dao::Database& db, const QDate& from, const QDate& to)
{
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE ") + days_where("日期", from) +
            QStringLiteral(" AND [单位类型]='客户' GROUP BY [单位编号]"),
        dao::dbOpenSnapshot, closed_days(from, to));
    QHash<QString, Money> out;
    for (; !rs.eof(); rs.moveNext()) out[code_key(rs.field(0).toString())] += rs.field(1).toMoney();
    return out;
}

Stamp stamp_of(const dao::Value& stored)
{
    return {stored.toDate(), stored.toClock()};
}

// The customer code leads the order because add_customer_groups finds its groups by comparing
// neighbours.
std::vector<WholesaleDoc> wholesale_docs(dao::Database& db, const Filter& f)
{
    dao::Params p;
    const QString where = counted_where(f, p);
    return read_docs(db, kDocFields + where + QStringLiteral(" ORDER BY [客户编号],[日期],[当日流水号],[客户流水号]"), p);
}

// Does not test 当日流水号 or 客户流水号, so documents that counted_where drops for a zero there are
// included. An empty khbh means all customers.
std::vector<WholesaleDoc> unsettled_docs(dao::Database& db, const QDate& from, const QDate& to, const QString& khbh)
{
    dao::Params p = closed_days(from, to);
    QString where = days_where("日期", from) + QStringLiteral(" AND [应收款]<>0 AND [状态]<>'作废'");
    if (!khbh.isEmpty()) {
        where += QStringLiteral(" AND [客户编号]=?");
        p.push_back(khbh);
    }
    return read_docs(db, kDocFields + where + QStringLiteral(" ORDER BY [日期],[当日流水号]"), p);
}

std::vector<Ticket> retail_tickets(dao::Database& db, const Filter& f)
{
    dao::Params p;
    const QString where = retail_where(f, p);
    // 只有一个 min() 时，其余的列取自 rowid 最小的那一行（单的第一行）
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [单据编号],sum([金额]),min(rowid),[时间],[内容],[机器编号] FROM [零售记录] WHERE ") +
            where + QStringLiteral(" GROUP BY [单据编号] ORDER BY [单据编号]"),
        dao::dbOpenSnapshot, p);
    std::vector<Ticket> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field(0).toLong(), stamp_of(rs.field(3)), rs.field(4).toString(), rs.field(5).toString(),
                       rs.field(1).toMoney()});
    return out;
}

// Merges wholesale and retail into one map by day, with from included and until excluded. A day
// with no records has no entry, so do not expect a key for each date. add_periods relies on the
// map being in date order.
std::map<QDate, DaySums> day_sums(dao::Database& db, const QDate& from, const QDate& until, const QString& machine)
{
    std::map<QDate, DaySums> out;
    auto read = [&](const QString& sql, bool wholesale) {
        dao::Params p = half_open_days(from, until);
        QString s = sql;
        if (!machine.isEmpty()) {
            s += QStringLiteral(" AND [机器编号]=?");
            p.push_back(machine);
        }
        // GROUP BY 1 refers to the first selected column, the day part of the time. It is appended
        // last because the machine condition still belongs to WHERE.
        dao::Recordset rs = db.openRecordset(s + QStringLiteral(" GROUP BY 1"), dao::dbOpenSnapshot, p);
        for (; !rs.eof(); rs.moveNext()) {
            // A missing day starts at zero and the second read adds to the first: wholesale sales
            // of 100 and retail sales of 50 on one day give 150.
            DaySums& d = out[QDate::fromString(rs.field(0).toString(), Qt::ISODate)];
            d.sales += rs.field(1).toMoney();
            // 批发退货存为负数，零售退货存为正数
            d.returns += wholesale ? -rs.field(2).toMoney() : rs.field(2).toMoney();
        }
    };
    read(QStringLiteral("SELECT substr([日期],1,10),sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                        "sum(CASE WHEN [退货]=1 THEN [合计金额] END) FROM [批发总表] WHERE ") +
             days_where("日期", from) +
             QStringLiteral(" AND [状态]='有效' AND [当日流水号]<>0 AND [客户流水号]<>0"),
         true);
    read(QStringLiteral("SELECT substr([时间],1,10),sum(CASE WHEN [内容]='销售' THEN [金额] END),"
                        "sum(CASE WHEN [内容]='退货' THEN [金额] END) FROM [零售记录] WHERE ") +
             days_where("时间", from),
         false);
    return out;
}

// A zero cost gives a rate of 1 instead of dividing by zero.
Money margin_rate(Money margin, Money cost)
{
    if (cost.raw() == 0) return Money::fromInt(1);
    // Dividing two raw values cancels their fixed-point unit, and multiplying by Scale restores
    // it: margin 1 on cost 4 gives 0.25. The product is formed in floating point, so it is not
    // bound by the int64 range, and llround takes halves away from zero.
    const long double q = (long double)margin.raw() * Money::Scale / (long double)cost.raw();
    return Money::fromRaw(int64_t(std::llround(q)));
}

// A raw value of 2500 becomes 25.0 after the division and is shown as 25.0%.
QString percent_text(Money rate)
{
    return QString::number(double(rate.raw()) / 100.0, 'f', 1) + QLatin1Char('%');
}

} // namespace sales
