/*
 * Works out what a partner owed just before a period starts. opening_base picks the monthly
 * snapshot and the day from which movements must be added. snapshot_all then reads the whole
 * snapshot for the ledger, while opening_balance combines snapshot and movements for a single
 * partner.
 */
#include "receivables/snapshot.h"
#include "closing/jzb.h"
#include "platform/grid/gridtable.h"
#include "statements/statement_period.h"

namespace receivables {

namespace {

// 结存表的数：存成文字时读文字开头的数；存成数时直接用（不必先写成文字再读回）
dao::Money amount(const dao::Value& v)
{
    if (v.isNull()) return {};
    if (v.isText()) return dao::Money::fromDouble(platform::leadingNumber(v.toString()));
    return dao::Money::fromDouble(v.toDouble());
}

closing::JzTable kind(Side s) { return s == Side::Receivable ? closing::JzTable::Ysk : closing::JzTable::Yfk; }

} // namespace

OpeningBase opening_base(dao::Database& db, Side s, const QDate& d1)
{
    // Starts from kLedgerStart; a snapshot moves the start to the day its after() gives, so that
    // what it already contains is not counted again.
    OpeningBase b{closing::nearest_snapshot_before(db, kind(s), d1.year(), d1.month()), kLedgerStart};
    if (b.snapshot) b.from = b.snapshot->after();
    return b;
}

PartnerSums snapshot_all(dao::Database& db, Side s, const OpeningBase& b)
{
    PartnerSums out;
    if (!b.snapshot) return out;
    // The order matters because the first row of a code wins below.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [%1],[%2] FROM [%3] ORDER BY rowid")
                                             .arg(side_text(s).partnerField, side_text(s).due, b.snapshot->table(kind(s))),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        // operator[] inserts a missing key, so growth in size marks a first occurrence: A01 with
        // 100 followed by a01 with 50 keeps 100.
        const qsizetype before = out.size();
        dao::Money& v = out[rs.field(0).toString().toUpper()];
        if (out.size() != before) v = amount(rs.field(1));   // 同一编号只取第一行
    }
    return out;
}

dao::Money opening_balance(dao::Database& db, Side s, const QDate& d1, const QString& code)
{
    const OpeningBase b = opening_base(db, s, d1);
    // The opening stops the day before d1, because d1 itself belongs to the period.
    const QDate dp = d1.addDays(-1);
    SumReader r(db);
    const bool ys = s == Side::Receivable;
    const dao::Money moved = ys ? calc_kh_ysk(r, code, b.from, dp) : calc_gys_yfk(r, code, b.from, dp);
    dao::Money before;
    if (b.snapshot) {
        int year = b.snapshot->year, month = b.snapshot->month;
        before = (ys ? closing::get_jc_ysk(db, code, year, month, 0) : closing::get_jc_yfk(db, code, year, month, 0)).ye;
    }
    return before + moved;
}

} // namespace receivables
