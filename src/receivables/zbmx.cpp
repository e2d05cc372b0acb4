/*
 * Produces the lines of one partner's statement. mx_rows starts with the opening balance, adds the
 * documents, lets rounding_rows attach or append the rounding records and money_rows append
 * payments in both directions, then sorts and computes the running balances. The order is binding:
 * rounding_rows needs the documents already in place, and the balances need the final order.
 */
#include "receivables/zbmx.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "receivables/snapshot.h"
#include "statements/statement_period.h"
#include <algorithm>

namespace receivables {

namespace {

QString date_text(const dao::Value& v)
{
    const QDateTime dt = v.toDateTime();
    // A value that does not convert to a date is shown as it is stored.
    if (!dt.isValid()) return v.toString();
    return general_date_text(dt.date(), dt.time());
}

// 一种款：同一单号一行，金额是这个单号全部行的和，日期与备注取单号的第一行
void money_rows(dao::Database& db, Side side, const QString& code, const QDate& d1, const QDate& d2, bool receipt,
                MxRow::Kind kind, std::vector<MxRow>& out)
{
    const QString table = receipt ? QStringLiteral("收款单") : QStringLiteral("付款单");
    const QString no = table + QStringLiteral("编号");
    const QString field = receipt ? QStringLiteral("收款金额") : QStringLiteral("付款金额");
    // The innermost query only decides which numbers appear. The subqueries then read by number
    // alone, so a receipt stored as rows of 60 and 40 becomes one line of 100.
    const QString sql =
        QStringLiteral("SELECT n,(SELECT [日期] FROM [%1] WHERE [%2]=n ORDER BY rowid LIMIT 1),"
                       "(SELECT [备注] FROM [%1] WHERE [%2]=n ORDER BY rowid LIMIT 1),"
                       "(SELECT sum([%3]) FROM [%1] WHERE [%2]=n) "
                       "FROM (SELECT DISTINCT [%2] AS n FROM [%1] WHERE [日期]>=? AND [日期]<? AND [单位编号]=? "
                       "AND [单位类型]=? AND [单据类型]=?) ORDER BY n")
            .arg(table, no, field);
    // Parameters are bound by position: the two date bounds first, then code, partner type and
    // document type.
    dao::Params p = closed_days(d1, d2);
    p.push_back(code);
    p.push_back(side_text(side).kind);
    // The document type follows the table, while the partner type follows the side. Money paid
    // back to a customer is therefore read from 付款单 with 客户 and 应付款.
    p.push_back(receipt ? QStringLiteral("应收款") : QStringLiteral("应付款"));
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    for (; !rs.eof(); rs.moveNext()) {
        MxRow r;
        r.kind = kind;
        r.date = date_text(rs.field(1));
        r.content = table;
        r.remark = rs.field(2).toString();
        (kind == MxRow::Raise ? r.amount : r.back) = rs.field(3).toMoney();
        out.push_back(r);
    }
}

// 列出的单据行：单号 → 行与单据的日子
using DocRows = QHash<qint64, std::pair<size_t, QDate>>;

// 期间里这个单位的去零记录，与帐簿的本期去零同一范围（calc_qlje_all），按日子与单据合计：是列出的单据、记在
// 单据那天的加到单据行的去零格里，别的各日子各单据一行“去零”（日期取那天第一条记录的）。
// onlySettled 时只要已结清的单据的
void rounding_rows(dao::Database& db, Side side, const QString& code, const QDate& d1, const QDate& d2, bool onlySettled,
                   const DocRows& docs, std::vector<MxRow>& out)
{
    const SideText& t = side_text(side);
    QString sql = QStringLiteral("SELECT q.[日期],q.[单据编号],q.[去零金额] FROM [去零记录] q WHERE q.[日期]>=? AND q.[日期]<? "
                                 "AND q.[单位编号]=? AND ifnull(q.[单位类型],'')=?");
    // The record's document must exist, be fully settled and not be void; records without such a
    // document drop out.
    if (onlySettled)
        sql += QStringLiteral(" AND EXISTS(SELECT 1 FROM [%1] d WHERE d.[%2]=q.[单据编号] AND d.[%3]=0 AND d.[状态]<>'作废')")
                   .arg(t.head, t.key, t.due);
    dao::Params p = closed_days(d1, d2);
    p.push_back(code);
    p.push_back(t.kind);
    dao::Recordset rs = db.openRecordset(sql + QStringLiteral(" ORDER BY q.rowid"), dao::dbOpenSnapshot, p);
    QHash<std::pair<qint64, qint64>, size_t> lines;   // (日子, 单号) → 去零行
    for (; !rs.eof(); rs.moveNext()) {
        const QDate day = rs.field(0).toDate();
        const qint64 number = rs.field(1).toLong();
        const dao::Money amount = rs.field(2).toMoney();
        const auto doc = docs.constFind(number);
        // Both number and day must match. For a document of 3 May, rounding recorded on 3 May
        // joins its row, while rounding recorded on 10 May gets a line of its own.
        if (number != 0 && doc != docs.cend() && doc->second == day) {
            *out[doc->first].ql += amount;
            continue;
        }
        // Later records of the same day and number add to the first line. Records with number 0
        // share one line per day.
        const std::pair<qint64, qint64> key{day.toJulianDay(), number};
        if (const auto line = lines.constFind(key); line != lines.cend()) {
            *out[*line].ql += amount;
            continue;
        }
        lines.insert(key, out.size());
        MxRow r;
        r.kind = MxRow::Rounding;
        r.date = date_text(rs.field(0));
        r.content = QStringLiteral("去零");
        if (number != 0) r.remark = t.docName + ' ' + djbh_text(number);
        r.ql = amount;
        r.number = number;
        out.push_back(r);
    }
}

// 同一天里：付款单、单据、去零、收款单（“付”“进”“批”“去”“收”的拼音次序）
int rank(const MxRow& r)
{
    switch (r.kind) {
    case MxRow::Doc: return 1;
    case MxRow::Rounding: return 2;
    default: return r.content == QStringLiteral("付款单") ? 0 : 3;
    }
}

} // namespace

std::vector<MxRow> mx_rows(dao::Database& db, Side side, const QString& code, const QDate& d1, const QDate& d2,
                           bool onlySettled)
{
    const SideText& t = side_text(side);
    std::vector<MxRow> rows;
    MxRow opening;
    opening.content = QStringLiteral("期初");
    // Stored as an amount, so the balance loop below picks it up like any other increase.
    opening.amount = opening_balance(db, side, d1, code);
    rows.push_back(opening);

    QString sql = QStringLiteral("SELECT [%1],[日期],[备注],[合计金额] FROM [%2] WHERE [日期]>=? AND [日期]<? "
                                 "AND [状态]<>'作废' AND [%3]=?")
                      .arg(t.key, t.head, t.partnerField);
    // Narrows documents here and rounding in rounding_rows; the opening balance and the payments
    // are not filtered by it.
    if (onlySettled) sql += QStringLiteral(" AND [%1]=0").arg(t.due);
    dao::Params p = closed_days(d1, d2);
    p.push_back(code);
    dao::Recordset rs = db.openRecordset(sql + QStringLiteral(" ORDER BY [%1]").arg(t.key), dao::dbOpenSnapshot, p);
    DocRows docs;
    for (; !rs.eof(); rs.moveNext()) {
        MxRow r;
        r.kind = MxRow::Doc;
        r.number = rs.field(0).toLong();
        r.date = date_text(rs.field(1));
        r.content = t.docName;
        r.remark = rs.field(2).toString();
        r.amount = rs.field(3).toMoney();
        // Must hold a value, because rounding_rows adds through *ql without testing it first.
        r.ql = dao::Money();   // 单据自己那天的去零记录（rounding_rows）
        docs.insert(r.number, {rows.size(), rs.field(1).toDate()});
        rows.push_back(r);
    }
    // Has to run before the sort, since docs refers to rows by their present index.
    rounding_rows(db, side, code, d1, d2, onlySettled, docs, rows);
    const bool ys = side == Side::Receivable;
    // Raise fills the amount column and Lower the paid column; the side decides which table feeds
    // which.
    money_rows(db, side, code, d1, d2, !ys, MxRow::Raise, rows);   // 应收：付给客户的款；应付：收供应商的款
    money_rows(db, side, code, d1, d2, ys, MxRow::Lower, rows);

    // The opening row stays on top because sorting begins at the second row. Ties on date, rank
    // and remark keep the order in which they were added.
    std::stable_sort(rows.begin() + 1, rows.end(), [](const MxRow& a, const MxRow& b) {
        if (a.date != b.date) return a.date < b.date;
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a.remark.compare(b.remark, Qt::CaseInsensitive) < 0;
    });
    // The balance is the sum so far: an opening of 100, a document of 50 with 0.5 rounded off and
    // a receipt of 30 give 100, 149.5 and 119.5. Amounts without a value count as 0.
    dao::Money s5, s6, s7;
    for (MxRow& r : rows) {
        s5 += r.amount.value_or(dao::Money());
        s6 += r.back.value_or(dao::Money());
        s7 += r.ql.value_or(dao::Money());
        r.balance = s5 - s6 - s7;
    }
    return rows;
}

} // namespace receivables
