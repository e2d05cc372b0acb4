// 两次结帐的各行按手算：二月首次结帐（从头算到三月一日之前），三月在二月的月结存数上结帐。
#include "closing/jz_filldata.h"
#include <QHash>
#include "closing_fixture.h"
#include "statements/jz_lines.h"

using namespace closingtest;
using closing::JzTable;
using closing::jz_table;

namespace {

// Flattens the zcfzb lines and then the syb lines into "code|amount" strings with four decimals,
// the form in which table() returns the Jzpz rows, so both lists compare directly. The order of
// the two calls is part of the expected result.
QStringList jzpzRows(const QString& month, bool first)
{
    QStringList out;
    for (const auto& lines : {zcfzb_jz_lines(month, first), syb_jz_lines(month, first)}) {
        EXPECT_TRUE(lines.has_value());
        for (const JzAmount& l : *lines) out << l.code + '|' + l.je.toString(4);
    }
    return out;
}

} // namespace

TEST_F(Closing, FirstClosingSumsTheWholeHistoryUpToTheNextMonth)
{
    // 三月以后的零售、其它收入与费用支出不算进首次结帐的三行
    const QStringList jzpz = jzpzRows(QStringLiteral("2024年02月"), true);
    ASSERT_TRUE(close(2024, 2, false));
    EXPECT_EQ(table("结帐月份"), QStringList{"2024年02月|0|0"});
    // 库存只有库存动态里出现过的对：[kv仓库] 里的 P1/CK2、P2/CK1 三月才有动态
    EXPECT_EQ(table(jz_table(JzTable::Jc, 2024, 2)), QStringList{"P1|CK1|8.0000|80.0000"});
    // A row reads key, total, rounding, received, balance, where the balance is total minus
    // rounding minus received. In the March table K1 has 3100 - 0.5 - 1200 = 1899.5, and a refund
    // counts as a negative receipt: 500 - 0 - (-10) = 510 for K2.
    EXPECT_EQ(table(jz_table(JzTable::Ysk, 2024, 2)),
              (QStringList{"K1|1400.0000|0.0000|0.0000|1400.0000", "K2|0.0000|0.0000|0.0000|0.0000",
                           "零售|200.0000|0.0000|200.0000|0.0000", "其它收入|0.0000|0.0000|0.0000|0.0000"}));
    EXPECT_EQ(table(jz_table(JzTable::Yfk, 2024, 2)),
              (QStringList{"G1|250.0000|0.0000|0.0000|250.0000", "费用支出|300.0000|0.0000|300.0000|0.0000"}));
    EXPECT_EQ(table(jz_table(JzTable::Jzpz, 2024, 2)), jzpz);
    // Guards the comparison above: two empty or nearly empty lists would also be equal.
    EXPECT_GT(jzpz.size(), 20);
}

TEST_F(Closing, ALaterClosingAddsTheMonthToThePreviousSnapshot)
{
    ASSERT_TRUE(close(2024, 2, false));
    // 二月的批发单结帐后被改过：三月的结帐从二月的月结存数起算，看不到这个改动
    exec("UPDATE [批发总表] SET [合计金额]=9999 WHERE [批发单编号]=2");
    // Together with the changed total above, this would distort receivables and stock if the March
    // closing summed the history again.
    exec("UPDATE [库存动态表] SET [金额]=-9999 WHERE [单据编号]=2 AND [业务]='批发'");
    // Taken after both edits and before the closing, so the expected lines and the closing start
    // from the same data.
    const QStringList jzpz = jzpzRows(QStringLiteral("2024年03月"), false);
    ASSERT_TRUE(close(2024, 3, true));
    EXPECT_EQ(table("结帐月份"), (QStringList{"2024年02月|0|0", "2024年03月|0|0"}));
    // P1/CK1 grows from the February 8|80 by 12.45|124.5. The other two pairs have no February row
    // and start from zero. A negative stock such as P2/CK1 is stored as it is, not cut to zero.
    EXPECT_EQ(table(jz_table(JzTable::Jc, 2024, 3)),
              (QStringList{"P1|CK1|20.4500|204.5000", "P1|CK2|1.0000|10.0000", "P2|CK1|-0.8000|-8.0000"}));
    // 客户甲：销售 2000、退货 -300（作废的不算），收款 1200，去零 0.5；客户丁：月末下午的 500，退给他 10
    // 零售按存的符号：100 + 50 + 40（退货行存的是正数）
    EXPECT_EQ(table(jz_table(JzTable::Ysk, 2024, 3)),
              (QStringList{"K1|3100.0000|0.5000|1200.0000|1899.5000", "K2|500.0000|0.0000|-10.0000|510.0000",
                           "零售|390.0000|0.0000|390.0000|0.0000", "其它收入|25.0000|0.0000|25.0000|0.0000"}));
    // G1 owes 1750 - 0.3 - 1000 = 749.7. Expenses count as paid in full, so their balance stays 0
    // while the total grows from 300 to 1110.
    EXPECT_EQ(table(jz_table(JzTable::Yfk, 2024, 3)),
              (QStringList{"G1|1750.0000|0.3000|1000.0000|749.7000", "费用支出|1110.0000|0.0000|1110.0000|0.0000"}));
    EXPECT_EQ(table(jz_table(JzTable::Jzpz, 2024, 3)), jzpz);
}

TEST_F(Closing, ReadersTakeTheMonthBeforeAndGiveZerosWithoutATableOrRow)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    struct Case { const char* name; QString sp, ck; int year, month; dao::Money sl, je; };
    // The month given is the one after the snapshot wanted: 4 reads March. P1 over both warehouses
    // is 20.45 + 1 = 21.45, and CK1 over all goods is 20.45 - 0.8 = 19.65. The last case looks for
    // January, which was not closed.
    const Case cases[] = {
        {"one goods in one warehouse", "P1", "CK1", 2024, 4, m("20.45"), m("204.5")},
        {"所有 sums the warehouses", "P1", "所有", 2024, 4, m("21.45"), m("214.5")},
        {"empty warehouse too", "P1", "", 2024, 4, m("21.45"), m("214.5")},
        {"every goods of one warehouse", "", "CK1", 2024, 4, m("19.65"), m("196.5")},
        {"a month without a table", "P1", "CK1", 2024, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int y = c.year, mo = c.month;
        const closing::JcSp v = closing::get_jc_sp(c.sp, c.ck, y, mo);
        EXPECT_EQ(v.sl, c.sl);
        EXPECT_EQ(v.je, c.je);
    }
    int y = 2024, mo = 4;
    // Lower case k1 must find the row K1. The call also steps y and mo back to the month it read,
    // so the K9 lookup below starts from March and reads February; K9 has no row there and gives
    // zeros.
    const closing::JcWl k1 = closing::get_jc_ysk(QStringLiteral("k1"), y, mo);
    EXPECT_EQ((std::pair{y, mo}), (std::pair{2024, 3}));
    EXPECT_EQ(k1.hjje, m("3100"));
    EXPECT_EQ(k1.ye, m("1899.5"));
    const closing::JcWl nobody = closing::get_jc_ysk(QStringLiteral("K9"), y, mo);
    EXPECT_TRUE(nobody.hjje.isZero() && nobody.ye.isZero());
    // 一月往前一个月是上一年的十二月
    y = 2025, mo = 1;
    EXPECT_TRUE(closing::get_jc_yfk(QStringLiteral("G1"), y, mo).ye.isZero());
    EXPECT_EQ((std::pair{y, mo}), (std::pair{2024, 12}));
}

TEST_F(Closing, SumsStatementGivesTheSameSumsPerGoodsAsTheSingleReader)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    dao::Database db = openMain();
    for (const char* ck : {"CK1", "CK2", "所有"}) {
        SCOPED_TRACE(ck);
        dao::Params p;
        // This statement takes the month of the snapshot itself, 3, while the single reader below
        // is given the following month, 4.
        const QString sql = closing::jc_sp_sums(2024, 3, QString::fromUtf8(ck), p);
        QHash<QString, closing::JcSp> all;
        for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext())
            all.insert(rs.field(QStringLiteral("bh")).toString().toUpper(),
                       {rs.field(QStringLiteral("sl")).toMoney(), rs.field(QStringLiteral("je")).toMoney()});
        for (const char* sp : {"P1", "P2"}) {
            int y1 = 2024, m1 = 4;
            const closing::JcSp one = closing::get_jc_sp(QString::fromUtf8(sp), QString::fromUtf8(ck), y1, m1);
            // value() yields a default JcSp for goods without a row, such as P2 in CK2, which must
            // equal the zeros of the single reader.
            const closing::JcSp bulk = all.value(QString::fromUtf8(sp));
            EXPECT_EQ(bulk.sl, one.sl) << sp;
            EXPECT_EQ(bulk.je, one.je) << sp;
        }
    }
}

TEST_F(Closing, NearestSnapshotSkipsMonthsWhoseTableIsGoneAndMonthsBeforeTheYearEnd)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    dao::Database db = openMain();
    // Packs the month found into one number, 202403 for March 2024, with 0 for none.
    const auto at = [&](JzTable kind, int year, int month) {
        const auto b = closing::nearest_snapshot_before(db, kind, year, month);
        return b ? b->year * 100 + b->month : 0;
    };
    EXPECT_EQ(at(JzTable::Jc, 2024, 6), 202403);
    // The search is strictly before the given month: asking for March gives February although
    // March has a table.
    EXPECT_EQ(at(JzTable::Ysk, 2024, 3), 202402);
    EXPECT_EQ(at(JzTable::Jzpz, 2024, 2), 0);
    closing::del_jzsj(db, 2024, 3);
    EXPECT_EQ(at(JzTable::Yfk, 2024, 6), 202402);
    // 三月做过年结存：二月的表还在也不算
    exec("UPDATE [结帐月份] SET [年结存]=1 WHERE [结帐月份]='2024年03月'");
    // The UPDATE above relies on the March row still being in [结帐月份] after del_jzsj removed that
    // month's tables. The year-end mark then ends the search at March, so February is no longer
    // reached.
    EXPECT_EQ(at(JzTable::Yfk, 2024, 6), 0);
}
