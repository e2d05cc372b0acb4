#include "receivables/snapshot.h"
#include "platform/grid/gridtable.h"

namespace receivables {

namespace {

dao::Money amount(const dao::Value& v)
{
    if (v.isNull()) return {};
    return dao::Money::fromDouble(platform::leadingNumber(v.toString()));
}

} // namespace

QString snapshot_table(Side s, const QDate& d1)
{
    const QDate m = QDate(d1.year(), d1.month(), 1).addMonths(-1);
    return side_text(s).due + m.toString(QStringLiteral("(yyyy年MM月)"));
}

dao::Money snapshot_of(dao::Database& db, Side s, const QDate& d1, const QString& code)
{
    const QString t = snapshot_table(s, d1);
    if (!db.tableExists(t)) return {};
    return amount(db.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=? ORDER BY rowid LIMIT 1")
                                .arg(side_text(s).due, t, side_text(s).partnerField),
                            {code}));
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
        const QString code = rs.field(0).toString().toUpper();
        if (!out.contains(code)) out.insert(code, amount(rs.field(1)));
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
