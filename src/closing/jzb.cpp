/*
 * Creates, drops and reads the four snapshot tables that each closed month has. Writing goes
 * through make_jzb and del_jzsj in the caller's transaction. The get_jc_* readers first move year
 * and month back by the offset, through the caller's own variables, and then read that one month's
 * table. Versions without a database argument open the main database for the one call and pass
 * everything on.
 */
#include "closing/jzb.h"
#include "data/db.h"
#include "data/schema.h"

namespace closing {

using dao::Money;

namespace {

// Shared by the customer and supplier readers, which differ only in table kind, key column and
// paid column. year and month are moved back even when the result is all zeros, so a caller that
// loops must not step them again itself.
JcWl readWl(dao::Database& db, JzTable kind, const char* keyField, const char* paidField, const QString& code, int& year,
            int& month, int offset)
{
    jz_back(year, month, offset);
    const QString table = jz_table(kind, year, month);
    JcWl out;
    if (!db.tableExists(table)) return out;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [合计金额],[去零金额],[%1],[%2] FROM [%3] WHERE [%4]=? LIMIT 1")
            .arg(QString::fromUtf8(paidField), QString::fromUtf8(kind == JzTable::Ysk ? "应收款" : "应付款"), table,
                 QString::fromUtf8(keyField)),
        dao::dbOpenSnapshot, {code});
    if (rs.eof()) return out;
    out.hjje = rs.field(0).toMoney();
    out.qlje = rs.field(1).toMoney();
    out.yje = rs.field(2).toMoney();
    out.ye = rs.field(3).toMoney();
    return out;
}

} // namespace

void make_jzb(dao::Database& db, int year, int month)
{
    // The row is added before the tables are checked; if one already exists, the exception makes
    // the caller's transaction take the row back as well.
    db.execute(QStringLiteral("INSERT INTO [结帐月份] ([结帐月份],[删除],[年结存]) VALUES (?,0,0)"),
               {jz_month_text(year, month)});
    // k is used both as a JzTable value and as an index into schema::kMonthTables, so the two must
    // keep the same order, or a table would get another kind's columns.
    for (int k = 0; k < 4; ++k) {
        const QString table = jz_table(JzTable(k), year, month);
        if (db.tableExists(table))
            throw dao::DaoError(dao::err::ObjectExists, QStringLiteral("表 '%1' 已存在。").arg(table));
        db.execute(schema::monthTableStatement(schema::kMonthTables[k], table));
    }
}

void del_jzsj(dao::Database& db, int year, int month)
{
    for (int k = 0; k < 4; ++k) db.execute(QStringLiteral("DROP TABLE IF EXISTS [%1]").arg(jz_table(JzTable(k), year, month)));
}

JcSp get_jc_sp(dao::Database& db, const QString& spbh, const QString& ck, int& year, int& month, int offset)
{
    jz_back(year, month, offset);
    const QString table = jz_table(JzTable::Jc, year, month);
    if (!db.tableExists(table)) return {};
    // Conditions and parameters are added in pairs, which keeps the question marks and the values
    // in the same order.
    QStringList where;
    dao::Params p;
    if (!spbh.isEmpty()) {
        where << QStringLiteral("[商品编号]=?");
        p.push_back(spbh);
    }
    if (!ck.isEmpty() && ck != QStringLiteral("所有")) {
        where << QStringLiteral("[仓库]=?");
        p.push_back(ck);
    }
    QString sql = QStringLiteral("SELECT sum([数量]),sum([金额]) FROM [%1]").arg(table);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    // A sum without GROUP BY returns one row even when nothing matches, so no eof check is needed.
    return {rs.field(0).toMoney(), rs.field(1).toMoney()};
}

QString jc_sp_sums(int year, int month, const QString& ck, dao::Params& params)
{
    QString sql = QStringLiteral("SELECT [商品编号] AS bh,sum([数量]) AS sl,sum([金额]) AS je FROM [%1]")
                      .arg(jz_table(JzTable::Jc, year, month));
    if (!ck.isEmpty() && ck != QStringLiteral("所有")) {
        sql += QStringLiteral(" WHERE [仓库]=?");
        // The value is appended at the end, so a caller that builds this text into a larger
        // statement must place it where its question mark comes next in order.
        params.push_back(ck);
    }
    return sql + QStringLiteral(" GROUP BY [商品编号]");
}

JcWl get_jc_ysk(dao::Database& db, const QString& khbh, int& year, int& month, int offset)
{
    return readWl(db, JzTable::Ysk, "客户编号", "已收款", khbh, year, month, offset);
}

JcWl get_jc_yfk(dao::Database& db, const QString& gysbh, int& year, int& month, int offset)
{
    return readWl(db, JzTable::Yfk, "供应商编号", "已付款", gysbh, year, month, offset);
}

JcSp get_jc_sp(const QString& spbh, const QString& ck, int& year, int& month, int offset)
{
    dao::Database db = openMain();
    return get_jc_sp(db, spbh, ck, year, month, offset);
}

JcWl get_jc_ysk(const QString& khbh, int& year, int& month, int offset)
{
    dao::Database db = openMain();
    return get_jc_ysk(db, khbh, year, month, offset);
}

JcWl get_jc_yfk(const QString& gysbh, int& year, int& month, int offset)
{
    dao::Database db = openMain();
    return get_jc_yfk(db, gysbh, year, month, offset);
}

} // namespace closing
