#include "receivables/snapshot.h"
#include "closing/jzb.h"
#include "platform/grid/gridtable.h"

namespace receivables {

namespace {

// 结存表的数：存成文字时读文字开头的数；存成数时直接用（不必先写成文字再读回）
dao::Money amount(const dao::Value& v)
{
    if (v.isNull()) return {};
    if (v.isText()) return dao::Money::fromDouble(platform::leadingNumber(v.toString()));
    return dao::Money::fromDouble(v.toDouble());
}

} // namespace

QString snapshot_table(Side s, const QDate& d1)
{
    int year = d1.year(), month = d1.month();
    closing::jz_back(year, month, 1);
    return closing::jz_table(s == Side::Receivable ? closing::JzTable::Ysk : closing::JzTable::Yfk, year, month);
}

dao::Money snapshot_of(dao::Database& db, Side s, const QDate& d1, const QString& code)
{
    int year = d1.year(), month = d1.month();
    return (s == Side::Receivable ? closing::get_jc_ysk(db, code, year, month) : closing::get_jc_yfk(db, code, year, month)).ye;
}

PartnerSums snapshot_all(dao::Database& db, Side s, const QDate& d1)
{
    PartnerSums out;
    const QString t = snapshot_table(s, d1);
    if (!db.tableExists(t)) return out;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [%1],[%2] FROM [%3] ORDER BY rowid").arg(side_text(s).partnerField, side_text(s).due, t),
        dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qsizetype before = out.size();
        dao::Money& v = out[rs.field(0).toString().toUpper()];
        if (out.size() != before) v = amount(rs.field(1));   // 同一编号只取第一行
    }
    return out;
}

dao::Money opening_balance(dao::Database& db, Side s, const QDate& d1, const QString& code)
{
    const QDate d0(d1.year(), d1.month(), 1), dp = d1.addDays(-1);
    SumReader r(db);
    const bool ys = s == Side::Receivable;
    const dao::Money docs = ys ? calc_kh_xsje(r, code, d0, dp, true, true) : calc_gys_jhje(r, code, d0, dp, true, true);
    const dao::Money paid = ys ? calc_kh_skje(r, code, d0, dp) : calc_gys_fkje(r, code, d0, dp);
    return snapshot_of(db, s, d1, code) + docs - paid;
}

} // namespace receivables
