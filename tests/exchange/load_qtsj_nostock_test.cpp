// 后台管库存时导入前台数据文件：库存按商品与仓库由单据的变更移动、与文件的库存四遍合并、按单位重建，
// 文件自己的库存动态加在上面；收付款的金额总加到主库的帐户与单位上。
#include "data/db.h"
#include "data/settings_xtxx.h"
#include "exchange/import_fixture.h"
#include "exchange/import_run.h"
#include "exchange/imported_files.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/stock.h"
#include <QFile>
#include <QFileInfo>

namespace {

using dao::Money;
// Amounts are given as text so that a value such as -0.25 reaches Money without passing through a
// double. The helper reads Latin-1, so it is meant for plain digits, a sign and a point.
Money m(const char* s) { return Money::fromString(QString::fromLatin1(s)); }

// Each test builds a data file at one fixed path, may alter it or the main database with SQL, and
// then runs the import. The counts must be changed before generate(), because they are read only
// while the file is being written.
struct LoadQtsjNostock : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
    fixtures::QtsjCounts counts{.goods = 8, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 3,
                                .wholesale = 3, .purchases = 2, .transfers = 2, .stocktakes = 1,
                                .linesPerDocument = 2, .renames = 0};

    // first is the lowest document number in the file. A second file needs a different value to
    // count as new documents; with the same value it is refused as already imported.
    void generate(int first = 1)
    {
        fixtures::write_qtsj(file, 5, counts, first);
    }
    // 只有商品与库存、没有单据的文件；商品、库存与单据由测试自己放
    void generateBare()
    {
        // Zeroing the counts leaves nothing that would move stock. The goods and their stock are
        // still generated, so the three tables are emptied afterwards and a test starts from
        // exactly the rows it inserts.
        counts.tickets = counts.wholesale = counts.purchases = counts.transfers = counts.stocktakes = 0;
        generate();
        for (const char* t : {"商品信息", "商品数量", "kv仓库"}) onFile(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
    }
    void onFile(const QString& sql, const dao::Params& p = {}) { open(file).execute(sql, p); }
    dao::Value fileScalar(const QString& sql) { return open(file).scalar(sql); }
    Money money(const QString& sql, const dao::Params& p = {}) { return scalar(sql, p).toMoney(); }
    // f1 and f2 are the factors between units. The default 1 and 0 keep the whole quantity in 数量1,
    // while 12 and 1 make a second unit of twelve pieces. Both tables need a row, since the totals
    // per goods are kept in 商品数量.
    void goods(const QString& code, int used, int f1 = 1, int f2 = 0)
    {
        onFile(QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称],[使用]) VALUES (?,?,?)"), {code, code, used});
        onFile(QStringLiteral("INSERT INTO [商品数量]([商品编号],[单位1换算],[单位2换算],[单位3换算]) VALUES (?,?,?,0)"),
               {code, f1, f2});
    }
    // 主库的仓库行换成 mainRows，文件的加上 fileRows（都是 VALUES 之后的文字）
    void stockRows(const char* mainRows, const char* fileRows)
    {
        const QString insert = QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES ");
        exec(QStringLiteral("DELETE FROM [kv仓库]"));
        exec(insert + QString::fromUtf8(mainRows));
        onFile(insert + QString::fromUtf8(fileRows));
    }
    // The answer has to be queued before the call, because the import shows its message while it
    // runs. endsWith also proves that nothing follows the success text, such as a note about
    // closed months.
    int importExpectingSuccess()
    {
        ui.answer(ui::vbOK);
        const int r = load_qtsj_nostock(file);
        EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
        return r;
    }
    QStringList stock() { return rowsOf(mainDbPath(), QStringLiteral("SELECT [商品编号],[仓库],[数量1],[数量2],[数量3] FROM [kv仓库] ORDER BY 1,2")); }
    QStringList totals() { return rowsOf(mainDbPath(), QStringLiteral("SELECT [商品编号],[数量1],[数量2],[数量3] FROM [商品数量] ORDER BY 1")); }
};

// The split truncates toward zero, so all counts share the sign of the total. With a factor of 12,
// -27 becomes -2 twelves and -3 pieces; rounding down would give -3 twelves and +9 pieces. The
// second factor of 1 carries nothing into the third unit.
TEST(ConvSlDwWorkedExamples, TheCountsCarryTheSignOfTheTotal)
{
    struct Case {
        const char *total, *f1, *f2, *f3, *c1, *c2, *c3;
    } cases[] = {
        {"22", "12", "1", "0", "10", "1", "0"},         // 27 − 5
        {"-27", "12", "1", "0", "-3", "-2", "0"},
        {"27", "12", "1", "0", "3", "2", "0"},
        {"-22", "12", "1", "0", "-10", "-1", "0"},
    };
    for (const Case& c : cases) {
        Money total = m(c.total), c1, c2, c3;
        conv_sl_dw(total, m(c.f1), m(c.f2), m(c.f3), c1, c2, c3);
        EXPECT_EQ((QList<Money>{c1, c2, c3}), (QList<Money>{m(c.c1), m(c.c2), m(c.c3)})) << c.total;
    }
}

// 单据的变更按对累计：编号与仓库都不分大小写，写法取第一次出现的；两段接起来相同的不同对不混在一起
TEST(PairSums, ChangesCollectPerPairIgnoringCaseAndKeepTheFirstSpelling)
{
    // Traced by pair: a1 with Main collects 5 - 2 - 0.25 = 2.75, AB with C collects 3 + 0.5 = 3.5,
    // and the last two rows add up to 3 because the Latin letter after the Chinese text is also
    // matched without case.
    struct Add {
        const char *spbh, *ck, *sl;
    } adds[] = {
        {"a1", "Main", "5"}, {"A1", "MAIN", "-2"}, {"a1", "main2", "1"}, {"AB", "C", "3"},
        {"A", "BC", "4"},    {"ab", "c", "0.5"},   {"A1", "main", "-0.25"}, {"中文x", "仓", "1"}, {"中文X", "仓", "2"},
    };
    imp::PairSums sums;
    for (const Add& a : adds) sums.add(QString::fromUtf8(a.spbh), QString::fromUtf8(a.ck), m(a.sl));
    QStringList got;
    // The entries are compared as a list, so their order counts too: a pair keeps the place of its
    // first appearance, however late its further changes arrive.
    for (const imp::PairSums::Entry& e : sums.entries()) got << e.spbh + '|' + e.ck + '|' + QString::number(e.sl.toDouble());
    EXPECT_EQ(got, (QStringList{QStringLiteral("a1|Main|2.75"), QStringLiteral("a1|main2|1"), QStringLiteral("AB|C|3.5"),
                                QStringLiteral("A|BC|4"), QStringLiteral("中文x|仓|3")}));
}

// All cases go through a single import, so they also check that pairs do not disturb each other.
// Goods with two warehouses, A and N, appear in two cases and are summed in the totals at the end.
TEST_F(LoadQtsjNostock, EachGoodsAndWarehousePairEndsAsTheMergeSays)
{
    struct Case {
        const char *spbh, *ck;
        const char* main;       // 主库 [kv仓库] 的 数量1（nullptr：没有这一行）
        const char* file;       // 文件 [kv仓库] 的 数量1
        const char* change;     // 本次单据（盘点）的变更
        const char* after;      // 导入后的 数量1|数量2|数量3（nullptr：没有这一行）
    } cases[] = {
        {"A", "W1", "7", nullptr, nullptr, nullptr},            // 文件里已没有：删掉
        {"A", "W2", "7", nullptr, "-2", "-2|0|0"},              // 删掉后按本次变更新建
        {"N", "W1", "5", "9", "1", "10|0|0"},                   // 不用的商品：文件的数加变更
        {"N", "W2", nullptr, "4", "0", "4|0|0"},
        {"B", "W1", nullptr, "6", "-3", "6|0|0"},               // 主库没有的对：文件的数，丢掉变更
        {"C", "W1", "8", "100", "-3", "5|0|0"},                 // 两边都有：主库的数加变更
        {"D", "W1", nullptr, nullptr, "2", "2|0|0"},            // 只有变更
        {"E", "W1", "27", "27", "-5", "10|1|0"},                // 换算 12/1/0：27 − 5 拆成 10、1
    };
    generateBare();
    // N is the only goods marked as not used, which lets the file's quantity win over the main
    // one: 9 + 1 gives 10, although the main database holds 5. E is the only one with a second
    // unit.
    goods("A", 1), goods("N", 0), goods("B", 1), goods("C", 1), goods("D", 1), goods("E", 1, 12, 1);
    exec(QStringLiteral("DELETE FROM [kv仓库]"));
    QStringList expected;
    int n = 0;
    for (const Case& c : cases) {
        const QString spbh = QString::fromLatin1(c.spbh), ck = QString::fromLatin1(c.ck);
        if (c.main)
            exec(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES (?,?,?,0,0)"),
                 {spbh, ck, m(c.main)});
        if (c.file)
            onFile(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES (?,?,?,0,0)"),
                   {spbh, ck, m(c.file)});
        // The counted quantity before is 0, so the quantity after is itself the change, negative
        // ones included. The number is raised for each inserted row, which gives every change its
        // own stocktake.
        if (c.change)
            onFile(QStringLiteral("INSERT INTO [盘点记录表]([盘点编号],[仓库],[商品编号],[盘点前数量小计],[盘点数量小计],"
                                  "[盘点时间],[成本价]) VALUES (?,?,?,0,?,'2026-01-05 00:00:00',0)"),
                   {++n, ck, spbh, m(c.change)});
        // A case without an expected row adds nothing here. The comparison covers the whole table,
        // so a row that should have been deleted still makes the test fail.
        if (c.after) expected << spbh + '|' + ck + '|' + QString::fromLatin1(c.after);
    }
    importExpectingSuccess();
    expected.sort();
    EXPECT_EQ(stock(), expected);
    // Totals are sums over the warehouses in the same units: N has 10 + 4 = 14, and A has only the
    // -2 from W2 because its W1 row is gone. The split of E stays 10 and 1.
    EXPECT_EQ(totals(), (QStringList{"A|-2|0|0", "B|6|0|0", "C|5|0|0", "D|2|0|0", "E|10|1|0", "N|14|0|0"}));
    EXPECT_EQ(rows(QStringLiteral("库存变更表")), 0);
}

// 文件里一对有几行（写法只差大小写）：不用的商品取最后一行的数，主库没有的对按第一行新建，主库有的不动
TEST_F(LoadQtsjNostock, APairListedTwiceInTheFileTakesTheLastRowWhenNotUsedAndTheFirstOtherwise)
{
    // N takes 5 from its last row but keeps the spelling N and W1. b is created from its first row
    // with 6, spelling included, and the 7 is ignored. C stays at 8, as no document changes it.
    generateBare();
    goods("N", 0), goods("B", 1), goods("C", 1);
    stockRows("('C','W1',8,0,0)", "('N','W1',3,0,0),('n','w1',5,0,0),('b','W1',6,0,0),('B','w1',7,0,0),"
                                  "('C','W1',1,0,0),('c','w1',2,0,0)");
    importExpectingSuccess();
    EXPECT_EQ(stock(), (QStringList{"b|W1|6|0|0", "C|W1|8|0|0", "N|W1|5|0|0"}));
}

// 转仓的对排在最前、写法取转仓单的；零售（转仓之前的一节）与盘点（之后的一节）的变更按对（不分大小写）加上
TEST_F(LoadQtsjNostock, TransferPairsComeFirstAndChangesFromSectionsBeforeAndAfterJoinThem)
{
    generateBare();
    goods("G", 1), goods("H", 1);
    // With no stock on either side, every row in the result is created from changes alone, so the
    // row order shows the order in which the pairs were collected.
    exec(QStringLiteral("DELETE FROM [kv仓库]"));
    const QString at = QStringLiteral("2026-01-05 00:00:00");
    onFile(QStringLiteral("INSERT INTO [零售记录]([单据编号],[内容],[商品编号],[仓库],[数量小计],[金额],[成本价],[合计金额],[时间]) "
                          "VALUES (1,'销售','h','w1',1,0,0,0,?)"), {at});
    onFile(QStringLiteral("INSERT INTO [转仓单]([转仓单编号],[商品编号],[仓库],[转仓仓库],[转仓数量小计],[已转数量小计],[成本价],[时间]) "
                          "VALUES (1,'H','W1','W2',3,3,0,?)"), {at});
    onFile(QStringLiteral("INSERT INTO [盘点记录表]([盘点编号],[仓库],[商品编号],[盘点前数量小计],[盘点数量小计],[盘点时间],[成本价]) "
                          "VALUES (1,'w3','g',0,2,?,0),(2,'W2','h',0,1,?,0)"), {at, at});
    importExpectingSuccess();
    // H in W1 gets -3 from the transfer and -1 from the sale, together -4. H in W2 gets +3 and +1
    // from the stocktake, together 4. The last pair exists only in the stocktake and therefore
    // comes last.
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [商品编号],[仓库],[数量1] FROM [kv仓库] ORDER BY rowid")),
              (QStringList{"H|W1|-4", "H|W2|4", "g|w3|2"}));
}

TEST_F(LoadQtsjNostock, TheFrontEndsOwnMovementsAddToUnitOneAndCreateAMissingWarehouseRow)
{
    generateBare();
    goods("E", 1, 12, 1);
    stockRows("('E','W1',10,1,0)", "('E','W1',0,0,0)");
    // The movements below are dated inside this closed month. Even so the log of documents to be
    // re-dated must stay empty, because rows that the file brings in 库存动态表 are not logged there.
    exec(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('2026年1月',0)"));
    onFile(QStringLiteral("INSERT INTO [库存动态表]([id],[商品编号],[仓库],[数量],[业务],[日期]) VALUES "
                          "(1,'E','W1',-4,'借出单','2026-01-03 00:00:00'),(2,'e','W2',3,'商品获赠单','2026-01-03 00:00:00'),"
                          "(3,'X','W1',5,'借进单','2026-01-03 00:00:00')"));
    importExpectingSuccess();
    // W1：10,1 − 4 → 6,1；W2 没有行，建一行 3；X 没有 [商品数量]，不建仓库行
    EXPECT_EQ(stock(), (QStringList{"E|W1|6|1|0", "e|W2|3||"}));
    // Unit one is 6 from W1 plus 3 from W2, and the one unit of twelve is untouched. The rows for
    // E and e count as the same goods.
    EXPECT_EQ(totals(), QStringList{"E|9|1|0"});
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [商品编号],[数量],[业务] FROM [库存动态表] ORDER BY rowid")),
              (QStringList{"E|-4|借出单", "e|3|商品获赠单", "X|5|借进单"}));
    EXPECT_EQ(rows(QStringLiteral("更改导入日期")), 0);
}

TEST_F(LoadQtsjNostock, AFailedStockRebuildFailsTheRunAndChangesNothing)
{
    generateBare();
    goods("A", 1);
    // Z has stock but no goods rows, unlike A, and the rebuild is expected to stop on it. The
    // valid row for A must be undone along with it.
    onFile(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('A','W1',1),('Z','W1',1)"));
    const QStringList mainBefore = importtest::contentOf(mainDbPath());
    const QStringList fileBefore = importtest::contentOf(file);
    ui.answer(ui::vbNo);            // 只有导入的问题，里面是重建的错误
    // Answering No makes the import return 1, which tells the caller not to go on with further
    // files.
    EXPECT_EQ(load_qtsj_nostock(file), 1);
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("你要继续导入后续文件吗？"))) << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("ERR:"))) << ui.lastText().toStdString();
    EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);
    EXPECT_EQ(importtest::contentOf(file), fileBefore);
}

TEST_F(LoadQtsjNostock, ADocumentRunImportsStockConsistentlyAndADuplicateIsRefused)
{
    generate();
    importExpectingSuccess();
    EXPECT_FALSE(QFile::exists(file));
    generate(100);          // 同样的库存，新的单据：这次的变更加到第一次的库存上
    // This has to be read before the import, which deletes the file on success.
    const Money fileStock = fileScalar(QStringLiteral("SELECT sum([数量1]) FROM [kv仓库]")).toMoney();
    importExpectingSuccess();
    // Converts each row back to pieces: 10 and 1 with a factor of 12 count as 10 + 12 = 22. This
    // makes the sum independent of how the quantity was split over the units.
    const QString unitOne = QStringLiteral(
        "SELECT sum(k.[数量1]+coalesce(k.[数量2],0)*q.[单位1换算]+coalesce(k.[数量3],0)*q.[单位1换算]*q.[单位2换算]) "
        "FROM [kv仓库] k JOIN [商品数量] q ON q.[商品编号]=k.[商品编号]");
    // Only the second run's movements count. In the first run the main database had no such pairs,
    // so it took the file's quantities and dropped the changes of its own documents.
    const Money moved = money(QStringLiteral("SELECT sum([数量]) FROM [库存动态表] WHERE [单据编号]>=100"));
    // If the movements cancelled out, the two sums below would agree even when no change was
    // applied.
    EXPECT_NE(moved, Money());
    EXPECT_EQ(money(unitOne), fileStock + moved);
    EXPECT_EQ(money(QStringLiteral("SELECT sum([数量1]+[数量2]*[单位1换算]+[数量3]*[单位1换算]*[单位2换算]) FROM [商品数量]")),
              fileStock + moved);

    generate(100);
    const QStringList before = importtest::contentOf(mainDbPath());
    ui.answer(ui::vbOK);
    // A refusal returns 0 like a success, so the caller can go on. Only the message, the kept file
    // and the unchanged database tell the two apart.
    EXPECT_EQ(load_qtsj_nostock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("已导入过"))) << ui.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
}

// 没有单据行的文件（单据表的重复测试查不出）：主库记着它的摘要，同样内容的文件再来时拒绝，
// 拒绝前不改文件。文件带编号更改时导入事务开始时的文件另有摘要，也记下（中断后文件回到那个样子）。
// 主库是旧的、还没有 [导入文件记录]：导入时建表。
TEST_F(LoadQtsjNostock, AFileWithoutDocumentsIsRefusedTheSecondTimeByItsRecordedDigest)
{
    generateBare();
    goods("E", 1);
    // This rename is what makes the file change before the import transaction starts, and so gives
    // it a second digest.
    onFile(QStringLiteral("INSERT INTO [更改记录表]([项目],[原编号],[新编号]) VALUES ('商品','OLD','E')"));
    onFile(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES ('E','W1',10,0,0)"));
    onFile(QStringLiteral("INSERT INTO [库存动态表]([商品编号],[仓库],[数量],[业务],[日期]) VALUES "
                          "('E','W1',-4,'借出单','2026-01-03 00:00:00')"));
    onFile(QStringLiteral("INSERT INTO [存货调价单]([单据编号],[商品编号],[数量],[调价金额],[日期]) VALUES "
                          "(7,'E',6,12,'2026-01-03 00:00:00')"));
    exec(QStringLiteral("DROP TABLE [导入文件记录]"));
    // A successful import deletes the file, so the copy is the only way to present the same bytes
    // again. The digest is taken from it before anything is altered.
    const QString copy = file + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(file, copy));
    const QString digest = QString::fromLatin1(imp::fileDigest(copy));

    importExpectingSuccess();
    const QStringList recorded =
        rowsOf(mainDbPath(), QStringLiteral("SELECT [文件名],[文件摘要] FROM [导入文件记录] ORDER BY rowid"));
    ASSERT_EQ(recorded.size(), 2);
    EXPECT_TRUE(recorded[0].startsWith(QFileInfo(file).fileName() + '|')) << recorded[0].toStdString();
    EXPECT_NE(recorded[0], recorded[1]);
    // The digest of the file as it arrived is recorded second; the first record belongs to the
    // state after the rename was applied. Either one is enough to recognise the file later.
    EXPECT_EQ(recorded[1], QFileInfo(file).fileName() + '|' + digest);
    EXPECT_EQ(stock(), QStringList{"E|W1|6|0|0"});
    const QStringList before = importtest::contentOf(mainDbPath());

    // QFile::rename does not overwrite, so this also shows that the import has removed the file.
    ASSERT_TRUE(QFile::rename(copy, file));
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_nostock(file), 0);
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("已导入过"))) << ui.lastText().toStdString();
    // The digest is still the one taken at the start, so the refusal came before the rename was
    // written into the file.
    EXPECT_EQ(QString::fromLatin1(imp::fileDigest(file)), digest);
    EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
    EXPECT_EQ(rows(QStringLiteral("库存动态表")), 1);
    EXPECT_EQ(rows(QStringLiteral("存货调价单")), 1);
}

TEST_F(LoadQtsjNostock, PendingTotalsReachTheMainRowsAndTheOptionDecidesWhetherFoundPartnersChange)
{
    // Both passes share one main database, so customer and cash are put back to known balances
    // each time. The import deletes the file, and generate() writes a new one for the next pass.
    for (int option : {1, 0}) {
        SCOPED_TRACE(option);
        g_gx_khgysxx = option;
        exec(QStringLiteral("DELETE FROM [客户信息]"));
        exec(QStringLiteral("INSERT INTO [客户信息]([客户编号],[客户],[总金额]) VALUES ('K0001','旧名',100)"));
        exec(QStringLiteral("DELETE FROM [银行帐户]"));
        exec(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('00','现金',1000)"));
        // Documents start at 1001 in the first pass and at 1 in the second. Overlapping numbers
        // would get the second file refused as a duplicate.
        generate(option * 1000 + 1);
        onFile(QStringLiteral("DELETE FROM [银行帐户]"));     // 文件里没有帐户：金额照样加到主库的现金上
        onFile(QStringLiteral("UPDATE [客户信息] SET [客户]='新名' WHERE [客户编号]='K0001'"));
        // Expected cash is what retail and wholesale took in, less what was paid for purchases. It
        // is worked out from the file, since the file is gone after the import.
        const Money cash = fileScalar(QStringLiteral("SELECT sum([金额]) FROM [零售记录]")).toMoney()
            + fileScalar(QStringLiteral("SELECT sum([已收款]) FROM [批发总表]")).toMoney()
            - fileScalar(QStringLiteral("SELECT sum([已付款]) FROM [进货总表]")).toMoney();
        const Money k1 = fileScalar(QStringLiteral("SELECT sum([合计金额]) FROM [批发总表] WHERE [客户编号]='K0001'")).toMoney();
        importExpectingSuccess();
        EXPECT_EQ(money(QStringLiteral("SELECT [金额] FROM [银行帐户] WHERE [名称]='现金'")), Money::fromInt(1000) + cash);
        EXPECT_EQ(money(QStringLiteral("SELECT [总金额] FROM [客户信息] WHERE [客户编号]='K0001'")), Money::fromInt(100) + k1);
        // The option decides only about the name. The total above grows by the same rule in both
        // passes, so turning the option off must not lose money.
        EXPECT_EQ(scalar(QStringLiteral("SELECT [客户] FROM [客户信息] WHERE [客户编号]='K0001'")).toString(),
                  option ? QStringLiteral("新名") : QStringLiteral("旧名"));
    }
}

// 旧主库的 [库存变更表] 没有按商品与仓库的索引，每对的改动都扫整张表（导入随商品数平方地变慢）：
// 导入时补上
TEST_F(LoadQtsjNostock, AnOldMainDatabaseGetsThePairIndexOfTheChangeTable)
{
    const QString index = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='库存变更表'");
    exec(QStringLiteral("DROP INDEX [库存变更表_商品编号_仓库]"));
    // The count is checked at zero first, so the single index found after the import can only be
    // one that the import created.
    ASSERT_EQ(scalar(index).toLong(), 0);
    generate();
    importExpectingSuccess();
    EXPECT_EQ(scalar(index).toLong(), 1);
}

} // namespace
