// 前台数据文件生成器：同一种子得到同样的文件；内容前后一致，且是导入能接受的真格式。
#include "exchange/dupcheck.h"
#include "exchange/imported_files.h"
#include "exchange/exchange_fixture.h"
#include "fixtures/qtsj_generator.h"

namespace {

struct Generator : exchangetest::ExchangeTest {
    // For example, path(7) ends in qv001007.mdb inside the test's data folder.
    QString path(int n) const { return dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), n); }
};

TEST_F(Generator, TheSameSeedWritesTheSameFile)
{
    const fixtures::QtsjCounts counts{.goods = 30, .tickets = 8, .wholesale = 4, .purchases = 4};
    fixtures::write_qtsj(path(1), 42, counts);
    fixtures::write_qtsj(path(2), 42, counts);
    // Only the seed differs from the first two files, so the later inequality shows that the seed
    // really reaches the content and the equality is not just fixed data.
    fixtures::write_qtsj(path(3), 43, counts);
    // Ordering by rowid compares the sequence in which the lines were written as well as their
    // values.
    const QString lines = QStringLiteral("SELECT [商品编号],[仓库],[数量1],[单价] FROM [零售记录] ORDER BY rowid");
    EXPECT_EQ(rowsOf(path(1), lines), rowsOf(path(2), lines));
    EXPECT_NE(rowsOf(path(1), lines), rowsOf(path(3), lines));
    EXPECT_EQ(fixtures::qtsjName(QStringLiteral("001"), 7), QStringLiteral("qv001007.mdb"));
}

TEST_F(Generator, DocumentsAgreeWithTheirLinesAndTheMasterData)
{
    const fixtures::QtsjCounts counts{.goods = 12, .customers = 4, .suppliers = 2, .warehouses = 3, .tickets = 6,
                                      .wholesale = 5, .purchases = 3, .transfers = 2, .stocktakes = 2,
                                      .linesPerDocument = 4, .renames = 3};
    // The last argument is the first document number, which the min() check below expects back as
    // 100.
    const fixtures::QtsjContents c = fixtures::write_qtsj(path(1), 9, counts, 100);
    EXPECT_FALSE(check_qtsj_cf(path(1), imp::fileDigest(path(1))));     // 导入接受的格式
    // Most queries below count the rows that break a rule, so 0 is the good result; the others
    // compare with a number worked out from counts.
    auto one = [&](const char* sql) { return open(path(1)).scalar(QString::fromUtf8(sql)).toLong(); };
    EXPECT_EQ(one("SELECT count(DISTINCT [单据编号]) FROM [零售记录]"), 6);
    // Five wholesale documents with linesPerDocument = 4 give 20 lines.
    EXPECT_EQ(one("SELECT count(*) FROM [批发明细表]"), 5 * 4);
    EXPECT_EQ(one("SELECT min([批发单编号]) FROM [批发总表]"), 100);
    // 单据头的合计等于各行之和
    EXPECT_EQ(one("SELECT count(*) FROM [批发总表] h WHERE abs(h.[合计金额]-(SELECT sum([金额]) FROM [批发明细表] d "
                  "WHERE d.[批发单编号]=h.[批发单编号]))>0.00001"), 0);
    // The sums are floating point, so totals are compared with a small tolerance instead of for
    // equality.
    EXPECT_EQ(one("SELECT count(*) FROM [进货总表] h WHERE abs(h.[合计金额]-(SELECT sum([金额]) FROM [进货明细表] d "
                  "WHERE d.[进货单编号]=h.[进货单编号]))>0.00001"), 0);
    EXPECT_EQ(one("SELECT count(*) FROM [批发总表] h WHERE abs(h.[合计成本价]-(SELECT sum([成本价]) FROM [批发明细表] d "
                  "WHERE d.[批发单编号]=h.[批发单编号]))>0.00001"), 0);
    // 行的成本价是数量 × 商品的进货价（不是售价）；流水号都不为 0（为 0 的是期初单据）
    EXPECT_EQ(one("SELECT count(*) FROM [批发明细表] d JOIN [商品数量] q ON q.[商品编号]=d.[商品编号] "
                  "WHERE abs(d.[成本价]-d.[数量小计]*q.[进货价1])>0.00001 OR q.[进货价1]>=q.[零售价1]"), 0);
    // Retail lines follow the same cost rule as wholesale lines: 3 pieces bought at 5 must carry a
    // cost of 15, whatever they sold for.
    EXPECT_EQ(one("SELECT count(*) FROM [零售记录] r JOIN [商品数量] q ON q.[商品编号]=r.[商品编号] "
                  "WHERE abs(r.[成本价]-r.[数量小计]*q.[进货价1])>0.00001"), 0);
    // Expecting the full number of documents, 5 here and 3 for purchases, proves that no header
    // has a zero or Null serial number.
    EXPECT_EQ(one("SELECT count(*) FROM [批发总表] WHERE [客户流水号]>0 AND [当日流水号]>0"), 5);
    EXPECT_EQ(one("SELECT count(*) FROM [进货总表] WHERE [供应商流水号]>0 AND [当日流水号]>0"), 3);
    // The inner query returns a row for each customer and serial number used more than once, so
    // numbering per customer must not repeat.
    EXPECT_EQ(one("SELECT count(*) FROM (SELECT 1 FROM [批发总表] GROUP BY [客户编号],[客户流水号] HAVING count(*)>1)"), 0);
    // 单据里的编号都在文件的主数据里
    for (const char* sql : {"SELECT count(*) FROM [零售记录] WHERE [商品编号] NOT IN (SELECT [商品编号] FROM [商品信息])",
                            "SELECT count(*) FROM [批发明细表] WHERE [仓库] NOT IN (SELECT [仓库] FROM [仓库信息])",
                            "SELECT count(*) FROM [零售记录] WHERE [仓库] NOT IN (SELECT [仓库] FROM [仓库信息])",
                            "SELECT count(*) FROM [kv仓库] WHERE [仓库] NOT IN (SELECT [仓库] FROM [仓库信息])",
                            "SELECT count(*) FROM [批发总表] WHERE [客户编号] NOT IN (SELECT [客户编号] FROM [客户信息])",
                            "SELECT count(*) FROM [进货总表] WHERE [供应商编号] NOT IN (SELECT [供应商编号] FROM [供应商信息])",
                            "SELECT count(*) FROM [转仓单] WHERE [转仓仓库] NOT IN (SELECT [仓库] FROM [仓库信息])",
                            "SELECT count(*) FROM [商品信息] WHERE [类别] NOT IN (SELECT [类别编号] FROM [类别])",
                            "SELECT count(*) FROM [更改记录表] WHERE [新编号] NOT IN (SELECT [商品编号] FROM [商品信息])"})
        EXPECT_EQ(one(sql), 0) << sql;
    // 前台的写法：小票合计在每行上；状态“有效”/“作废”，单据类型“销售”/“采购”
    EXPECT_EQ(one("SELECT count(*) FROM [零售记录] r WHERE abs(r.[合计金额]-(SELECT sum([金额]) FROM [零售记录] t "
                  "WHERE t.[单据编号]=r.[单据编号]))>0.00001"), 0);
    // Retail has no header table, so each line repeats the total of its ticket; the subquery adds
    // up the lines that share the document number.
    EXPECT_EQ(one("SELECT count(*) FROM [零售记录] r WHERE abs(r.[合计成本价]-(SELECT sum([成本价]) FROM [零售记录] t "
                  "WHERE t.[单据编号]=r.[单据编号]))>0.00001"), 0);
    EXPECT_EQ(one("SELECT count(*) FROM [批发总表] WHERE [状态]='有效' AND [单据类型]='销售'"), 5);
    EXPECT_EQ(one("SELECT count(*) FROM [进货总表] WHERE [状态]='有效' AND [单据类型]='采购'"), 3);
    // One row for each pair of goods and warehouse: 12 × 3 = 36.
    EXPECT_EQ(one("SELECT count(*) FROM [kv仓库]"), 12 * 3);
    EXPECT_EQ(c.renames.size(), 3);
    EXPECT_EQ(c.goods.size(), 12);
}

TEST_F(Generator, VoidEveryMarksEveryNthWholesaleAndPurchaseDocumentVoid)
{
    // Numbering starts at 1 here, so voidEvery = 3 marks documents 3 and 6 of the six wholesale
    // ones, but only 3 of the four purchases. Counts not named keep their defaults.
    fixtures::write_qtsj(path(1), 3, {.wholesale = 6, .purchases = 4, .voidEvery = 3});
    EXPECT_EQ(rowsOf(path(1), QStringLiteral("SELECT [批发单编号] FROM [批发总表] WHERE [状态]='作废'")),
              (QStringList{"3", "6"}));
    EXPECT_EQ(rowsOf(path(1), QStringLiteral("SELECT [进货单编号] FROM [进货总表] WHERE [状态]='作废'")),
              QStringList{"3"});
}

} // namespace
