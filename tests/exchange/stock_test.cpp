// 库存变更行、数量拆成三个单位、按仓库行重建库存；失败告诉调用方。
#include "exchange/exchange_fixture.h"
#include "exchange/stock.h"
#include "fixtures/lockholder.h"

namespace {

using dao::Money;
// Checks the stock arithmetic used by imports. conv_sl_dw splits a total into up to three units,
// add_stock_bg collects changes per product and warehouse, and calc_spsl rebuilds the split counts
// of the warehouse rows and then the totals of the products. The last two report a failure with a
// message box and the result false, and leave it to the caller to roll back any transaction it
// opened.
Money m(const char* s) { return Money::fromString(QString::fromLatin1(s)); }

TEST(ConvSlDw, EveryCountKeepsTheSignOfTheTotal)
{
    // f1 is how many of unit 1 make one unit 2, and f2 how many of unit 2 make one unit 3. With 12
    // and 10 one unit 3 is 120, so 250 gives 2 of unit 3, 0 of unit 2 and 10 left over. A zero f3
    // turns unit 3 off, giving 20 of unit 2 and 10 over; a zero f2 leaves everything in unit 1.
    struct Case {
        const char* name;
        const char *total, *f1, *f2, *f3;
        const char *c1, *c2, *c3;
    } cases[] = {
        {"three units", "250", "12", "10", "1", "10", "0", "2"},
        {"negative total", "-250", "12", "10", "1", "-10", "0", "-2"},
        {"no third unit", "250", "12", "10", "0", "10", "20", "0"},
        {"only the smallest unit", "250", "12", "0", "0", "250", "0", "0"},
        {"a fraction stays in unit 1, never negative", "131.5", "12", "10", "1", "11.5", "0", "1"},
        {"a negative fraction", "-131.5", "12", "10", "1", "-11.5", "0", "-1"},
        {"below one unit 2", "25", "12", "10", "1", "1", "2", "0"},
        {"fractional factor", "10", "2.5", "0", "0", "10", "0", "0"},
        {"zero", "0", "12", "10", "1", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        Money total = m(c.total), c1, c2, c3;
        conv_sl_dw(total, m(c.f1), m(c.f2), m(c.f3), c1, c2, c3);
        EXPECT_EQ(c1, m(c.c1)) << c.name;
        EXPECT_EQ(c2, m(c.c2)) << c.name;
        EXPECT_EQ(c3, m(c.c3)) << c.name;
    }
}

struct Stock : exchangetest::ExchangeTest {
    static QString counts(const char* table, const char* where)
    {
        // The condition goes into the SQL text as it is, and only the first matching row is read,
        // so it should pick a single row.
        dao::Recordset rs = openMain().openRecordset(
            QStringLiteral("SELECT [数量1],[数量2],[数量3] FROM [%1] WHERE %2").arg(QString::fromUtf8(table), QString::fromUtf8(where)),
            dao::dbOpenSnapshot);
        if (rs.eof()) return QStringLiteral("<none>");
        return QStringLiteral("%1/%2/%3").arg(rs.field(0).toMoney().toString(1), rs.field(1).toMoney().toString(1),
                                              rs.field(2).toMoney().toString(1));
    }
};

TEST_F(Stock, ChangeRowsSumPerProductAndWarehouse)
{
    EXPECT_TRUE(add_stock_bg("SP1", "CK1", m("5")));
    EXPECT_TRUE(add_stock_bg("sp1", "ck1", m("-8")));        // 编号不分大小写
    // A change of zero still creates a row, which is why three rows are expected below.
    EXPECT_TRUE(add_stock_bg("SP1", "CK2", m("0")));
    EXPECT_TRUE(add_stock_bg("O'Brien", "CK1", m("1.5")));
    EXPECT_EQ(rows("库存变更表"), 3);
    // The second call adds to the existing row: 5 - 8 = -3.
    EXPECT_EQ(scalar("SELECT [数量] FROM [库存变更表] WHERE [商品编号]='SP1' AND [仓库]='CK1'").toMoney(), m("-3"));
    EXPECT_EQ(scalar("SELECT [数量] FROM [库存变更表] WHERE [仓库]='CK2'").toMoney(), m("0"));
    EXPECT_EQ(scalar("SELECT [数量] FROM [库存变更表] WHERE [商品编号]=?", {"O'Brien"}).toMoney(), m("1.5"));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Stock, RebuildSplitsWarehouseRowsAndTotalsEachProduct)
{
    // A and C start with wrong totals, and E has Nulls and no warehouse row, so the rebuild must
    // correct old values and not merely add to them.
    exec("INSERT INTO [商品数量]([商品编号],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],[数量3]) VALUES "
         "('A',12,10,1,99,99,99),('B',12,10,1,0,0,0),('C',12,10,1,7,7,7),('D',12,0,0,0,0,0),('E',12,10,1,NULL,0,NULL)");
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES "
         "('A','1',25,NULL,NULL),('B','1',5,0,0),('B','2',10,0,0),('D','1',30,1,0)");
    ASSERT_TRUE(calc_spsl());
    // 25 = 2 x 12 + 1, so one of unit 1 and two of unit 2.
    EXPECT_EQ(counts("kv仓库", "[商品编号]='A'"), "1.0/2.0/0.0");
    EXPECT_EQ(counts("商品数量", "[商品编号]='A'"), "1.0/2.0/0.0");
    EXPECT_EQ(counts("kv仓库", "[商品编号]='B' AND [仓库]='1'"), "5.0/0.0/0.0");
    // The warehouses hold 5 and 10, together 15 = 1 x 12 + 3. The total is split afresh; adding
    // the warehouse splits would give 15/0/0.
    EXPECT_EQ(counts("商品数量", "[商品编号]='B'"), "3.0/1.0/0.0");
    EXPECT_EQ(counts("商品数量", "[商品编号]='C'"), "0.0/0.0/0.0");    // 没有仓库行
    // The old row held 30 and one unit 2 of 12, so 42 in unit 1.
    EXPECT_EQ(counts("kv仓库", "[商品编号]='D'"), "42.0/0.0/0.0");    // 单位2 不用时全在单位1
    // 数已对的行不必再写，Null 却要写成 0
    for (const char* table : {"kv仓库", "商品数量"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [数量1] IS NULL OR [数量2] IS NULL OR [数量3] IS NULL")
                             .arg(QString::fromUtf8(table))).toLong(), 0) << table;
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Stock, AFailedRebuildIsReportedAndUndoesItsOwnWrites)
{
    exec("INSERT INTO [商品数量]([商品编号],[单位1换算],[单位2换算],[单位3换算]) VALUES ('A',12,10,1)");
    // ZZ has no row in 商品数量, so its factors cannot be found and error 3021, no current record, is
    // reported.
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('A','1',25),('ZZ','1',3)");
    ui.expectBox("3021\r\r");
    EXPECT_FALSE(calc_spsl());
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("3021\r\r"))) << ui.texts()[0].toStdString();
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("提示"));
    // A correct rebuild would give 1.0/2.0/0.0 here, so the old 25 shows that nothing of the
    // failed run was kept.
    EXPECT_EQ(counts("kv仓库", "[商品编号]='A'"), "25.0/0.0/0.0");

    ui.clear();
    exec("DELETE FROM [kv仓库] WHERE [商品编号]='ZZ'");
    // A Null factor is not read as zero but ends in error 94, invalid use of Null.
    exec("UPDATE [商品数量] SET [单位2换算]=NULL");
    ui.expectBox("94\r\r");
    EXPECT_FALSE(calc_spsl());
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("94\r\r"))) << ui.texts()[0].toStdString();
}

TEST_F(Stock, InsideAnImportTheCallerRollsBackOnFailure)
{
    dao::Engine& eng = dao::DBEngine();
    eng.beginTrans();
    ASSERT_TRUE(add_stock_bg("A", "1", m("4")));
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('X','1',1)");     // 没有 [商品数量] 行
    ui.expectBox("3021\r\r");
    EXPECT_FALSE(calc_spsl());
    // The failed rebuild leaves the outer transaction open. The change row added before it
    // disappears only through this rollback.
    eng.rollback();
    EXPECT_EQ(rows("库存变更表"), 0);
    EXPECT_EQ(rows("kv仓库"), 0);
}

} // namespace

namespace {

TEST_F(Stock, ALockHeldByAnotherPcIsReportedWithoutRetryAndChangesNothing)
{
    exec("INSERT INTO [商品数量]([商品编号],[单位1换算],[单位2换算],[单位3换算]) VALUES ('A',12,10,1)");
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('A','1',25)");
    // A short wait lets the locked calls fail after 50 ms instead of holding up the test.
    dao::DBEngine().setBusyTimeout(50);
    {
        fixtures::LockHolder other(mainDbPath());
        // One box is expected per call; a retry would bring up more.
        ui.expectBox("3260\r\r").expectBox("3260\r\r");
        EXPECT_FALSE(add_stock_bg("A", "1", m("2")));
        EXPECT_FALSE(calc_spsl());
    }
    // The engine is shared by the process, so the longer wait has to be set again for the tests
    // that follow.
    dao::DBEngine().setBusyTimeout(3000);
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_EQ(rows("库存变更表"), 0);
    EXPECT_EQ(counts("kv仓库", "[商品编号]='A'"), "25.0/0.0/0.0");
}

} // namespace
