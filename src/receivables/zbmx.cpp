#include "receivables/zbmx.h"
#include "common/dateformats.h"
#include "receivables/snapshot.h"
#include "statements/statement_period.h"
#include <algorithm>

namespace receivables {

namespace {

QString date_text(const dao::Value& v)
{
    const QDateTime dt = v.toDateTime();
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
    const QString sql =
        QStringLiteral("SELECT n,(SELECT [日期] FROM [%1] WHERE [%2]=n ORDER BY rowid LIMIT 1),"
                       "(SELECT [备注] FROM [%1] WHERE [%2]=n ORDER BY rowid LIMIT 1),"
                       "(SELECT sum([%3]) FROM [%1] WHERE [%2]=n) "
                       "FROM (SELECT DISTINCT [%2] AS n FROM [%1] WHERE [日期]>=? AND [日期]<? AND [单位编号]=? "
                       "AND [单位类型]=? AND [单据类型]=?) ORDER BY n")
            .arg(table, no, field);
    dao::Params p = closed_days(d1, d2);
    p.push_back(code);
    p.push_back(side_text(side).kind);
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

// 同一天里：付款单、单据、收款单（“付”“批”“进”“收”的拼音次序）
int rank(const MxRow& r)
{
    if (r.kind == MxRow::Doc) return 1;
    return r.content == QStringLiteral("付款单") ? 0 : 2;
}

} // namespace

std::vector<MxRow> mx_rows(dao::Database& db, Side side, const QString& code, const QDate& d1, const QDate& d2,
                           bool onlySettled)
{
    const SideText& t = side_text(side);
    std::vector<MxRow> rows;
    MxRow opening;
    opening.content = QStringLiteral("期初");
    opening.amount = opening_balance(db, side, d1, code);
    rows.push_back(opening);

    QString sql = QStringLiteral("SELECT [%1],[日期],[备注],[合计金额],[去零] FROM [%2] WHERE [日期]>=? AND [日期]<? "
                                 "AND [状态]<>'作废' AND [%3]=?")
                      .arg(t.key, t.head, t.partnerField);
    if (onlySettled) sql += QStringLiteral(" AND [%1]=0").arg(t.due);
    dao::Params p = closed_days(d1, d2);
    p.push_back(code);
    dao::Recordset rs = db.openRecordset(sql + QStringLiteral(" ORDER BY [%1]").arg(t.key), dao::dbOpenSnapshot, p);
    for (; !rs.eof(); rs.moveNext()) {
        MxRow r;
        r.kind = MxRow::Doc;
        r.number = rs.field(0).toLong();
        r.date = date_text(rs.field(1));
        r.content = t.docName;
        r.remark = rs.field(2).toString();
        r.amount = rs.field(3).toMoney();
        r.ql = rs.field(4).toMoney();
        rows.push_back(r);
    }
    const bool ys = side == Side::Receivable;
    money_rows(db, side, code, d1, d2, !ys, MxRow::Raise, rows);   // 应收：付给客户的款；应付：收供应商的款
    money_rows(db, side, code, d1, d2, ys, MxRow::Lower, rows);

    std::stable_sort(rows.begin() + 1, rows.end(), [](const MxRow& a, const MxRow& b) {
        if (a.date != b.date) return a.date < b.date;
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a.remark.compare(b.remark, Qt::CaseInsensitive) < 0;
    });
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
