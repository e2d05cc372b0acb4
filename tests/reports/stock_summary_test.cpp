// 商品库存汇总表与明细表：期初从开始月之前最后一张月结存表起（隔了两个月也是），没有时从头；
// 期初加收入减发出等于期末；明细表每种单据一行，收入减发出与汇总表的相同。
#include "reports/frmspkchzb.h"
#include "reports/frmspkcmxb.h"
#include "reports/stock_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace stocktest;
using dao::Money;

using StockSummary = StockData;

namespace {

// Compares with QString's exact, case-sensitive match, so the code must be spelled as in the goods
// table. The pointer points into the list passed in and is good only while that vector lives
// unchanged; nullptr means the code is not listed.
const stock::GoodsStock* find(const std::vector<stock::GoodsStock>& list, const char* code)
{
    for (const auto& s : list)
        if (s.goods.code == QString::fromUtf8(code)) return &s;
    return nullptr;
}

} // namespace

TEST_F(StockSummary, OpeningStartsFromTheLastSnapshotBeforeTheStartMonth)
{
    // Figures are kept as text and turned into Money by m(). The cases check each other: main plus
    // branch give the first case, 103 + 8 = 111 closing and 520 + 40 = 560 in amount, and the
    // transfer shows as 10 in at the branch.
    struct Case {
        const char* name;
        bool closed;
        const char* warehouse;
        QDate from;
        const char *open, *openAmt, *in, *out, *close, *closeAmt;
    } cases[] = {
        // 一月的月结存 70 加二月到四月二日的 +50 −20 +10；收入 12+10+3，发出 5+2+10+2+4+0+1
        {"two months after the last closing", true, "所有", kFrom, "110", "550", "25", "24", "111", "560"},
        {"one warehouse", true, "主仓", kFrom, "110", "550", "15", "22", "103", "520"},
        {"the transfer's other side", true, "分仓", kFrom, "0", "0", "10", "2", "8", "40"},
        // 二月一日起：就是一月的月结存
        {"first day after the closed month", true, "所有", QDate(2024, 2, 1), "70", "350", "85", "44", "111", "560"},
        // 从头算：一月二十五日补的 −1 也在里面
        {"no month closed", false, "所有", kFrom, "109", "545", "25", "24", "110", "555"},
    };
    // 每个情形两遍：第二遍库存动态里多了多年前的一行（数量、金额为 0），要读的日子只是其中一小段，改为逐个商品
    // 去找；数字一样
    for (const Case& c : cases)
    for (const bool longJournal : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (longJournal ? ", years of journal" : ""));
        // Nothing in the loop puts the closing back, so the case that drops it has to stay last.
        if (!c.closed) drop_closing();
        dao::Database db = openMain();
        // The old row carries zeros, so it widens the span of journal dates without moving any
        // figure. The other branch removes the row left by the previous case's second pass, so
        // that the first pass really runs on a short journal.
        if (longJournal) journal("2015-01-05 00:00:00", "A1", "主仓", "0", "0", "期初建帐");
        else db.execute(QStringLiteral("DELETE FROM [库存动态表] WHERE [日期]<'2016'"));
        const auto list = stock::stock_summary(db, {{}, QString::fromUtf8(c.warehouse), c.from, kTo});
        const stock::GoodsStock* a1 = find(list, "A1");
        ASSERT_TRUE(a1);
        EXPECT_EQ(a1->openQty, m(c.open));
        EXPECT_EQ(a1->openAmt, m(c.openAmt));
        EXPECT_EQ(a1->inQty, m(c.in));
        EXPECT_EQ(a1->outQty, m(c.out));
        // Closing is worked out from the other three: 110 + 25 - 24 = 111 in the first case.
        EXPECT_EQ(a1->closeQty(), m(c.close));
        EXPECT_EQ(a1->closeAmt(), m(c.closeAmt));
    }
}

TEST_F(StockSummary, EachPeriodOpensWithTheClosingOfThePeriodBefore)
{
    drop_closing();
    dao::Database db = openMain();
    // Six dates make five adjoining periods: each runs from its date to the day before the next,
    // for example 3 April to 12 April. A gap or overlap here would break the chain, because a
    // movement would be missed or counted twice.
    const QDate starts[] = {QDate(2024, 1, 1), QDate(2024, 2, 1), QDate(2024, 4, 3), QDate(2024, 4, 13), QDate(2024, 5, 1),
                            QDate(2024, 6, 1)};
    std::vector<stock::GoodsStock> before;
    for (int i = 0; i + 1 < int(std::size(starts)); ++i) {
        const auto now = stock::stock_summary(db, {{}, QStringLiteral("所有"), starts[i], starts[i + 1].addDays(-1)});
        // Goods are matched with the previous period by position below, so a changed count must
        // stop the test before before[g] is indexed.
        ASSERT_EQ(now.size(), 4u);
        for (size_t g = 0; g < now.size(); ++g) {
            SCOPED_TRACE((now[g].goods.code + starts[i].toString()).toStdString());
            // The first period has no predecessor, so it only supplies the closings for the second
            // one.
            if (!before.empty()) {
                EXPECT_EQ(now[g].openQty, before[g].closeQty());
                EXPECT_EQ(now[g].openAmt, before[g].closeAmt());
            }
        }
        before = now;
    }
}

TEST_F(StockSummary, LedgerMovementsAddUpToTheSummaryInEveryWarehouse)
{
    dao::Database db = openMain();
    for (const char* ck : {"所有", "主仓", "分仓"}) {
        SCOPED_TRACE(ck);
        const stock::SummaryFilter f{{}, QString::fromUtf8(ck), kFrom, kTo};
        const auto summary = stock::stock_summary(db, f);
        for (const stock::GoodsLedger& g : stock::stock_ledger(db, f)) {
            SCOPED_TRACE(g.goods.code.toStdString());
            // Sums all the ledger entries of one goods, whatever their document type, before
            // comparing.
            Money in, out;
            for (const auto& e : g.entries) in += e.addIn, out += e.addOut;
            const stock::GoodsStock* s = find(summary, g.goods.code.toUtf8().constData());
            ASSERT_TRUE(s);
            // The net movement is compared, not in and out separately. The summary's side is
            // closing minus opening, so the opening balance cancels out and is not needed from the
            // ledger.
            EXPECT_EQ(in - out, s->closeQty() - s->openQty);
        }
    }
}

TEST_F(StockSummary, WindowListsEveryGoodsWithUnitTextsAndATotal)
{
    frmspkchzb w;
    set_period(&w);
    w.cmdref_Click();
    // Two heading rows, so goods start at row 2 and the row numbers below count from there.
    EXPECT_EQ(w.msf->fixedRows(), 2);
    EXPECT_EQ(cells(w.msf, 1, 4, 2), (QStringList{"数量", "金额"}));
    EXPECT_EQ(cells(w.msf, 0, 4, 2), (QStringList{"上期结存", "上期结存"}));
    EXPECT_EQ(column(w.msf, 0, 2), (QStringList{"A1", "A2", "A3", "A4", " 合 计 :"}));
    EXPECT_EQ(cells(w.msf, 2), (QStringList{"A1", "苹果", "大", "水果", "110个", "550.00", "25个", "125.00", "24个", "115.00",
                                            "111个", "560.00", "1箱x12盒x10个"}));
    // 数量为空的动态算发出的金额；没有 [商品数量] 行、换算为 Null 的照样列出
    EXPECT_EQ(cells(w.msf, 3, 0, 12), (QStringList{"A2", "梨", "", "进口", "20斤", "80.00", "2斤", "8.00", "4斤", "14.00",
                                                   "18斤", "74.00"}));
    EXPECT_EQ(cells(w.msf, 4), (QStringList{"A3", "枣", "", "杂货", "0", "0.00", "6", "30.00", "1", "5.00", "5", "25.00", ""}));
    EXPECT_EQ(cells(w.msf, 5, 4, 8), (QStringList{"0只", "0.00", "0只", "0.00", "0只", "0.00", "0只", "0.00"}));
    // Totals add across goods with different units and so carry no unit text: opening 110 + 20 + 0
    // + 0 = 130, closing 111 + 18 + 5 + 0 = 134. The amounts agree as well: 630 + 163 - 134 = 659.
    EXPECT_EQ(cells(w.msf, 6), (QStringList{" 合 计 :", "", "", "", "130", "630.00", "33", "163.00", "29", "134.00", "134",
                                            "659.00", ""}));
    // 多单位
    w.optdw.optdw0->setChecked(true);
    w.cmdref_Click();
    // With 10个 to a 盒 and 12盒 to a 箱, 110 becomes 11盒, short of the 120 that make one 箱, and 25
    // becomes 2盒5个. Parts that are zero are left out.
    EXPECT_EQ(cells(w.msf, 2, 4, 8), (QStringList{"11盒", "550.00", "2盒5个", "125.00", "2盒4个", "115.00", "11盒1个", "560.00"}));
    // The total stays a plain number, since its goods do not share a set of units.
    EXPECT_EQ(cells(w.msf, 6, 4, 1), QStringList{"130"});
}

TEST_F(StockSummary, SortingKeepsTheTotalLastAndAppendingKeepsEarlierBlocks)
{
    frmspkchzb w;
    set_period(&w);
    w.cmdref_Click();
    report::sort_by_column(w.msf, w.columns(), w.marks(), 0, true);
    EXPECT_EQ(column(w.msf, 0, 2), (QStringList{"A4", "A3", "A2", "A1", " 合 计 :"}));
    // 结果接在表格末尾：前一次的行与合计行都留着，各块有自己的合计
    w.chkbjd->setChecked(true);
    // Lower case on purpose: the typed code still has to find A1.
    w.txtspbh->setText(QStringLiteral("a1"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0, 2), (QStringList{"A4", "A3", "A2", "A1", " 合 计 :", "A1", " 合 计 :"}));
    // Two heading rows and the first block's five rows put the new A1 at row 7 and its total at
    // row 8. The total is 111, so the earlier block's 134 is not carried into it.
    EXPECT_EQ(w.msf->textMatrix(8, 10), "111");
    // 日期不对：提示，表格不动
    w.txtsj1->setText(QStringLiteral("x"));
    // The expected prompt must be registered before the click that raises it.
    ui.expectBox(QStringLiteral("请先输入需汇总的时间段。"));
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 9);
}

TEST_F(StockSummary, CategoryFilterTakesTheSubCategories)
{
    frmspkchzb w;
    set_period(&w);
    w.cmblb->setEditText(QStringLiteral("水果"));
    w.cmdref_Click();
    // A2 is filed under 进口 and still appears, which shows that the filter reaches below 水果; A3
    // under 杂货 does not.
    EXPECT_EQ(column(w.msf, 0, 2), (QStringList{"A1", "A2", " 合 计 :"}));
}

// 商品、月结存与动态按编号配对：编号列不分大小写的只有 ASCII 字母，次序与数据库的相同
// （"_" 在字母之前，É 与 é 不同，增补平面的字在 U+FFxx 之后）
TEST_F(StockSummary, CodesPairAsTheCodeColumnsCompareThem)
{
    // 商品编号与它的动态、月结存写的编号；数是它在月结存与期间收入里的数量
    const struct {
        // Every quantity is different, so a goods paired with another's movement or closing gives
        // a wrong number instead of passing by chance.
        const char *goods, *moves, *qty;
    } cases[] = {{"b1", "B1", "1"}, {"B_", "b_", "2"}, {"Ba", "bA", "3"}, {"é", "é", "4"},
                 {"É", "É", "5"},   {"Ａ", "Ａ", "6"}, {"😀", "😀", "7"}, {"z", "Z", "8"}};
    for (const auto& c : cases) {
        exec("INSERT INTO [商品信息]([商品编号],[商品名称]) VALUES (?,'x')", {QString::fromUtf8(c.goods)});
        journal("2024-04-10 00:00:00", c.moves, "主仓", c.qty, c.qty, "进货");
        exec("INSERT INTO [结存(2024年01月)] VALUES (?,'主仓',?,?)", {QString::fromUtf8(c.moves), m(c.qty), m(c.qty)});
    }
    dao::Database db = openMain();
    const auto list = stock::stock_summary(db, {{}, QStringLiteral("所有"), kFrom, kTo});
    QStringList codes;
    for (const auto& s : list) codes << s.goods.code;
    // ASCII letters have to compare as lower case: "_" (0x5F) then comes before "a" (0x61), giving
    // B_ before Ba, whereas upper case "A" (0x41) would turn them round. The last two need code
    // point order; by UTF-16 units the emoji's surrogates would sort before Ａ.
    EXPECT_EQ(codes, QString::fromUtf8("A1 A2 A3 A4 b1 B_ Ba z É é Ａ 😀").split(' '));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        const stock::GoodsStock* s = find(list, c.goods);
        ASSERT_TRUE(s);
        // The opening comes from the January closing alone, because the sole movement added for
        // the code lies inside the period.
        EXPECT_EQ(s->openQty, m(c.qty));
        EXPECT_EQ(s->inQty, m(c.qty));
        EXPECT_EQ(s->outQty, Money());
    }
}
