// 商品报警明细表（缺少数量向大单位借、只列低于最低库存的、最后进货时间两头整天、开机报警的快速检查）
// 与滞销商品（天数的读法、最后进货与销售都要在 N 天以前）。
#include "reports/frmkcbjmxb.h"
#include "reports/frmwxssp.h"
#include "reports/stock_fixture.h"
#include <QCheckBox>
#include <QRadioButton>

using namespace stocktest;

using StockAlarm = StockData;

TEST_F(StockAlarm, ShortageBorrowsFromTheLargerUnitInBothDisplays)
{
    frmkcbjmxb w;
    w.cmdref_Click();
    // 库存 8 个 1 盒（18），最低 25：缺 7 个
    EXPECT_EQ(cells(w.msf, 1), (QStringList{"1", "A1", "690001", "苹果", "大", "18个", "7个", "25个", "240个",
                                            "1箱x12盒x10个", "2024-04-03 08:00:00"}));
    EXPECT_EQ(w.msf->rows(), 2);
    w.optdw.optdw0->setChecked(true);
    w.cmdref_Click();
    // The shortage in mixed units needs a borrow: for 2盒5个 less 1盒8个, one 盒 becomes 10 个, 15 - 8 =
    // 7, and no 盒 is left. The maximum of 240 is 2箱, at 12 x 10 = 120 each.
    EXPECT_EQ(cells(w.msf, 1, 5, 4), (QStringList{"1盒8个", "7个", "2盒5个", "2箱"}));
}

TEST_F(StockAlarm, UntickedListsEveryGoodsWithUnitsAndOnlyRealShortages)
{
    frmkcbjmxb w;
    w.chkqssp->setChecked(false);
    w.cmdref_Click();
    // A2 库存等于最低库存：不缺；A3 没有 [商品数量] 行：不列出；A4 库存 −5、最低 0：缺 5
    EXPECT_EQ(column(w.msf, 1), (QStringList{"A1", "A2", "A4"}));
    EXPECT_EQ(column(w.msf, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(cells(w.msf, 2, 5, 4), (QStringList{"16斤", "", "16斤", "0斤"}));
    EXPECT_EQ(cells(w.msf, 3, 5, 4), (QStringList{"-5只", "5只", "0只", "0只"}));
}

TEST_F(StockAlarm, BelowMinimumGoodsComeInCodeOrder)
{
    // [商品数量] 的行不按编号存；小写的编号不分大小写排；名称为 Null 的不列出
    exec("INSERT INTO [商品信息]([商品编号],[商品名称]) VALUES ('B9','柿'),('a0','杏'),('A5',NULL)");
    // A5 is below its minimum as well (1 < 5), so its Null name is what keeps it out.
    exec("INSERT INTO [商品数量]([商品编号],[单位1],[数量1],[最低库存1]) VALUES ('B9','个',1,5),('A5','个',1,5),"
         "('a0','个',2,5)");
    frmkcbjmxb w;
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 1), (QStringList{"a0", "A1", "B9"}));
    EXPECT_EQ(column(w.msf, 0), (QStringList{"1", "2", "3"}));
}

TEST_F(StockAlarm, LastPurchaseBoundsIncludeTheWholeEndDay)
{
    frmkcbjmxb w;
    w.chkqssp->setChecked(false);
    // The bounds apply to [最后进货时间] of the goods, not to the purchase documents: A1 has a purchase
    // on 5-01 and still drops out when the range starts on 4-04. An empty or unreadable bound does
    // not restrict.
    struct Case {
        const char *from, *to;
        QStringList codes;
    } cases[] = {
        {"2024年04月03日", "2024年04月03日", {"A1"}},   // 08:00 那天也算
        {"2024年04月04日", "", {"A4"}},
        {"", "2024年04月02日", {"A2"}},
        {"不是日期", "", {"A1", "A2", "A4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        w.txtjhsj1->setText(QString::fromUtf8(c.from));
        w.txtjhsj2->setText(QString::fromUtf8(c.to));
        w.cmdref_Click();
        EXPECT_EQ(column(w.msf, 1), c.codes);
    }
}

TEST_F(StockAlarm, QuickCheckAgreesWithTheList)
{
    EXPECT_TRUE(stock::low_stock_exists());
    // Low means strictly below the minimum, so 18 against 18 is not low. A4 stands at -5 against a
    // minimum of 0 and is passed over both here and in the ticked list, though the unticked list
    // gives it a shortage of 5.
    exec("UPDATE [商品数量] SET [最低库存1]=18 WHERE [商品编号]='A1'");
    EXPECT_FALSE(stock::low_stock_exists());
    frmkcbjmxb w;
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);
}

TEST_F(StockAlarm, SlowGoodsNeedPurchaseAndSalesAtLeastNDaysBack)
{
    dao::Database db = openMain();
    const QDate today(2024, 5, 31);
    // The days run from the later of last purchase and last sale to the fixed today: for A1 from
    // 4-06, 24 + 31 = 55. The limit is inclusive, so 55 keeps A1 and 56 does not.
    struct Case {
        int n;
        QStringList codes;
        QList<int> days;
    } cases[] = {
        // A1：最后零售 4-06（批发 4-05）；A2：零售 4-08，5-20 的作废批发单不算；A4 从没卖过，进货 4-30
        {31, {"A1", "A2", "A4"}, {55, 53, 31}},
        {32, {"A1", "A2"}, {55, 53}},
        {54, {"A1"}, {55}},
        {55, {"A1"}, {55}},
        {56, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        QStringList codes;
        QList<int> days;
        stock::slow_goods(db, {}, today, c.n, [&](const stock::SlowGoods& s, int) {
            codes << s.goods.code, days << s.days;
            return true;
        });
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(days, c.days);
    }
}

TEST_F(StockAlarm, DayThresholdReadsTheLeadingNumber)
{
    // Fractions round down, not toward zero, so -2.5 gives -3. Spaces inside the number are
    // skipped, and text without a leading number gives 0. A number too large for int throws
    // instead of wrapping.
    struct Case {
        const char* text;
        int n;
    } cases[] = {{"30天", 30}, {"7.9", 7}, {"-2.5", -3}, {"", 0}, {"abc", 0}, {" 1 2", 12}};
    for (const Case& c : cases) EXPECT_EQ(stock::day_threshold(QString::fromUtf8(c.text)), c.n) << c.text;
    EXPECT_THROW(stock::day_threshold(QStringLiteral("99999999999")), dao::DaoError);
}

TEST_F(StockAlarm, SlowGoodsWindowShowsStockAndDays)
{
    // This window counts from the current date, so the purchases move back to 2000. The 2024
    // retail sale of A2 has to go too, or it would set the day count in place of the purchase.
    exec("UPDATE [商品信息] SET [最后进货时间]='2000-01-01 00:00:00' WHERE [商品编号] IN ('A2','A4')");
    exec("DELETE FROM [零售记录] WHERE [商品编号]='A2'");
    frmwxssp w;
    w.txtwxsts->setText(QStringLiteral("3650天"));
    w.cmdref_Click();
    ASSERT_EQ(column(w.msf, 0), (QStringList{"A2", "A4"}));
    const QString days = QString::number(QDate(2000, 1, 1).daysTo(QDate::currentDate()));
    EXPECT_EQ(cells(w.msf, 1), (QStringList{"A2", "梨", "进口", "16斤", "2000-01-01", days}));
    EXPECT_EQ(cells(w.msf, 2, 3, 1), QStringList{"-5只"});
}
