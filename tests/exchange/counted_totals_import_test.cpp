// 导入的批发单、进货单改动的存着的合计都在修复丢了单据时消息为批发总表、进货总表说的列里（结算改的未分配款另在结算）
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/stored_totals.h"

namespace {

// Imports generated files and compares the stored totals before and after, to check that documents
// move only those totals which the message about lost documents names for their table. A first
// import brings master data alone; the later ones repeat the same seed, so that only the documents
// are new.
struct CountedTotalsImported : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);

    // 只有主数据（客户、供应商、帐户）的文件，加上 wholesale 张批发单与 purchases 张进货单；种子相同，主数据也相同
    void import(int wholesale, int purchases, int firstNumber)
    {
        fixtures::write_qtsj(file, 7,
                             {.goods = 4, .customers = 2, .suppliers = 2, .warehouses = 1, .tickets = 0,
                              .wholesale = wholesale, .purchases = purchases, .transfers = 0, .stocktakes = 0,
                              .linesPerDocument = 2, .renames = 0},
                             firstNumber);
        // The answer is queued first because the load puts up its box before it returns.
        ui.answer(ui::vbOK);
        ASSERT_EQ(load_qtsj_stock(file), 0);
        ASSERT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
    }
};

TEST_F(CountedTotalsImported, MoveOnlyColumnsTheMessageNamesForTheirTable)
{
    import(0, 0, 1);        // 单位与帐户先有了：导入单据只改它们的合计
    const struct {
        const char* documents;
        int wholesale, purchases;
        const char* total;      // 一定改的合计
    } cases[] = {
        {"批发总表", 3, 0, "客户信息 总金额"},
        {"进货总表", 0, 3, "供应商信息 总金额"},
    };
    // Raised before each use, so the cases start at 200 and 300 and their three documents never
    // share numbers.
    int first = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documents);
        const QHash<QString, QStringList> before = fixtures::stored_totals();
        import(c.wholesale, c.purchases, first += 100);
        const QSet<QString> moved = fixtures::moved_totals(before, fixtures::stored_totals());
        const QSet<QString> named = fixtures::totals_named_for(QString::fromUtf8(c.documents));
        // A subset test: named totals may stay unmoved, but no unnamed one may move.
        EXPECT_TRUE(named.contains(moved)) << fixtures::listed(moved) << " / " << fixtures::listed(named);
        // Without this, an import that moved nothing would pass the subset test.
        EXPECT_TRUE(moved.contains(QString::fromUtf8(c.total))) << fixtures::listed(moved);
        EXPECT_TRUE(moved.contains(QStringLiteral("银行帐户 金额"))) << fixtures::listed(moved);
    }
}

} // namespace
