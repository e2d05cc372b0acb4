// 组装需求分解：三层组装、共用组件、两个仓库的有限库存；不列满足的组件；自含的组装止于第 5 层；
// 共享的临时表不被读写（另一工作站同时用它）
#include "documents/assembly.h"
#include "stockdocs_fixture.h"
#include <sqlite3.h>

using namespace assembly;
using stockdocstest::StockDocsTest;

namespace {

// The bill uses C on three paths: ordered directly, as part of A and as part of B. This makes the
// order in which stock is handed out visible in the results.
struct AssemblyTest : StockDocsTest {
    AssemblyTest()
    {
        // A = 2B + 1C；B = 3C + 1D；C、D 不是组装商品
        goods("A", 1, true);
        goods("B", 3, true);
        goods("C", 15, false, "停产");
        goods("D", 11);
        part("A", "B", 2);
        part("A", "C", 1);
        part("B", "C", 3);
        part("B", "D", 1);
        // The two warehouses add up to the totals given to goods above, for example 10 + 5 = 15
        // for C. Keep them in step, as the case for all warehouses expects these sums.
        for (auto [bh, q1, q2] : {std::tuple{"A", 1, 0}, {"B", 2, 1}, {"C", 10, 5}, {"D", 1, 10}}) {
            warehouseStock(bh, "一仓", q1);
            warehouseStock(bh, "二仓", q2);
        }
    }
    static std::vector<Line> lines() { return {{"A", Money::fromInt(5)}, {"C", Money::fromInt(4)}}; }
};

// Writes each node as level, parent and text. The parent is an index into the same list, -1 for an
// ordered line, so 3<2 is a level 3 node below the third entry.
QStringList texts(const Preview& p)
{
    QStringList out;
    for (const Node& n : p.nodes)
        out << QString::number(n.level) + "<" + QString::number(n.parent) + " " + node_text(n);
    return out;
}

// Builds the expected node text from code, rate, stock, demand and shortage. The shortage is
// demand minus stock, never below 0: demand 27 against stock -4 gives 31.
QString t(const char* code, const char* per, const char* kc, const char* xq, const char* qq)
{
    return QStringLiteral("商品编号=%1：商品名称=名称%1：组装率=%2：库存=%3：需求=%4：欠缺=%5")
        .arg(code, per, kc, xq, qq);
}

TEST_F(AssemblyTest, ExplodesLevelByLevelAndAllocatesStockInOrder)
{
    // Worked through for 一仓: 5 A against 1 in stock lack 4, so B needs 2 x 4 = 8 and lacks 6. C
    // starts at 10; the order takes 4 and A's part 4, which leaves 2 for the 3 x 6 = 18 that B
    // needs, so 16 are lacking.
    struct Case {
        const char* name;
        // An empty name means the stock of both warehouses together.
        QString warehouse;
        // When set, a component without a shortage is left out and takes no stock: C below B then
        // finds 6 instead of 2 and lacks 12 instead of 16. Ordered lines stay listed even when
        // satisfied, and still take their stock.
        bool hide;
        QStringList tree;
        // One row per product, with assembled goods first. The fifth column is the smaller of
        // stock and total demand, so D with 10 in stock and 9 needed shows 9. The shortage column
        // stays blank for assembled goods.
        QList<QStringList> rows;
    } cases[] = {
        {"一仓：有库存的父结点传下欠缺", "一仓", false,
         {"1<-1 " + t("A", "1", "1", "5", "4"), "1<-1 " + t("C", "1", "10", "4", "0"),
          "2<0 " + t("B", "2", "2", "8", "6"), "2<0 " + t("C", "1", "6", "4", "0"),
          "3<2 " + t("C", "3", "2", "18", "16"), "3<2 " + t("D", "1", "1", "6", "5")},
         {{"A", "名称A", "规格A", "1个", "1", "", ""},
          {"B", "名称B", "规格B", "2个", "2", "", ""},
          {"D", "名称D", "规格D", "1个", "1", "5", ""},
          {"C", "名称C", "规格C", "10个", "10", "16", "停产"}}},
        {"二仓：没有库存的父结点传下需求，可用数为负", "二仓", false,
         {"1<-1 " + t("A", "1", "0", "5", "5"), "1<-1 " + t("C", "1", "5", "4", "0"),
          "2<0 " + t("B", "2", "1", "10", "9"), "2<0 " + t("C", "1", "1", "5", "4"),
          "3<2 " + t("C", "3", "-4", "27", "31"), "3<2 " + t("D", "1", "10", "9", "0")},
         {{"B", "名称B", "规格B", "1个", "1", "", ""},   // A 一个也组装不了：不列
          {"D", "名称D", "规格D", "10个", "9", "0", ""},
          {"C", "名称C", "规格C", "5个", "5", "31", "停产"}}},
        {"一仓，不列满足的组件：它们也不预留库存", "一仓", true,
         {"1<-1 " + t("A", "1", "1", "5", "4"), "1<-1 " + t("C", "1", "10", "4", "0"),
          "2<0 " + t("B", "2", "2", "8", "6"),
          "3<2 " + t("C", "3", "6", "18", "12"), "3<2 " + t("D", "1", "1", "6", "5")},
         {{"A", "名称A", "规格A", "1个", "1", "", ""},
          {"B", "名称B", "规格B", "2个", "2", "", ""},
          {"D", "名称D", "规格D", "1个", "1", "5", ""},
          {"C", "名称C", "规格C", "10个", "10", "12", "停产"}}},
        {"所有仓库", "", false,
         {"1<-1 " + t("A", "1", "1", "5", "4"), "1<-1 " + t("C", "1", "15", "4", "0"),
          "2<0 " + t("B", "2", "3", "8", "5"), "2<0 " + t("C", "1", "11", "4", "0"),
          "3<2 " + t("C", "3", "7", "15", "8"), "3<2 " + t("D", "1", "11", "5", "0")},
         {{"A", "名称A", "规格A", "1个", "1", "", ""},
          {"B", "名称B", "规格B", "3个", "3", "", ""},
          {"D", "名称D", "规格D", "11个", "5", "0", ""},
          {"C", "名称C", "规格C", "15个", "15", "8", "停产"}}},
    };
    for (const Case& c : cases) {
        Preview p = preview(lines(), c.warehouse, c.hide);
        EXPECT_EQ(texts(p), c.tree) << c.name;
        EXPECT_EQ(p.rows, c.rows) << c.name;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(AssemblyTest, SelfContainingBillStopsAtLevelFiveAndPlainGoodsAreNotExpanded)
{
    // P and Q contain each other and have no stock, so the demand never runs out and the level
    // limit alone ends the expansion.
    goods("P", 0, true);
    goods("Q", 0, true);
    part("P", "Q", 1);
    part("Q", "P", 1);
    part("D", "C", 1);   // D 不是组装商品：不展开
    Preview p = preview({{"P", Money::fromInt(1)}, {"D", Money::fromInt(1)}}, QString(), false);
    QStringList codes;
    for (const Node& n : p.nodes) codes << n.code + QString::number(n.level);
    // Nodes come level by level, so D1 stands before Q2. P and Q alternate down to P5, and D has
    // no child although a part is recorded for it.
    EXPECT_EQ(codes, (QStringList{"P1", "D1", "Q2", "P3", "Q4", "P5"}));
    EXPECT_TRUE(preview({}, QString(), false).nodes.empty());
}

// 另一工作站在共享的 [临时表_已预组装数] 里放着自己的单据号和预留数，预览前后都在写它：
// 预览的结果不受影响，它的行也不被清掉
TEST_F(AssemblyTest, SharedScratchTableOfAnotherWorkstationIsNeitherReadNorEmptied)
{
    // A raw sqlite connection plays the other workstation, independent of the connections the code
    // under test opens.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbs.mainPath().toUtf8().constData(), &other), SQLITE_OK);
    auto otherExec = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK); };
    auto otherCount = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM [临时表_已预组装数]", -1, &st, nullptr);
        sqlite3_step(st);
        int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    // The 100 for C is far above its stock of 10, so a preview that counted these rows would show
    // another shortage than 16.
    otherExec("INSERT INTO [临时表_已预组装数] ([商品编号],[已预组装数],[合计组装数],[欠缺数],[组装]) "
              "VALUES ('C',100,0,0,0),('B',50,0,0,1)");
    otherExec("INSERT INTO [临时表_已预组装数] ([单据编号]) VALUES (17)");

    Preview first = preview(lines(), "一仓", false);
    otherExec("INSERT INTO [临时表_已预组装数] ([商品编号],[已预组装数]) VALUES ('D',9)");
    Preview second = preview(lines(), "一仓", false);

    EXPECT_EQ(texts(first), texts(second));
    EXPECT_EQ(first.rows[3], (QStringList{"C", "名称C", "规格C", "10个", "10", "16", "停产"}));
    // Two product rows, one document number and the row added between the previews make 4. The
    // count is taken through both connections.
    EXPECT_EQ(otherCount(), 4);
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [临时表_已预组装数]").toInt(), 4);
    sqlite3_close(other);
}

} // namespace
