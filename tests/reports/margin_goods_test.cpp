// 销售毛利汇总表、明细表与按单毛利：固定数据上的销售、退货、去零、成本、毛利与毛利率；筛选；钻取。
#include "platform/grid/flexgrid.h"
#include "reports/frmxsadmljs.h"
#include "reports/frmxsmlhzb.h"
#include "reports/frmxsmlmxb.h"
#include "reports/margin_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include "platform/window/registry.h"
#include "support/finddrill_recorder.h"
#include "support/widgets.h"

using namespace margintest;


using Margins = MarginData;

TEST_F(Margins, GoodsMarginsNetReturnsAndSkipDeletedVoidAndZeroGoods)
{
    struct Case {
        const char* warehouse;
        QStringList codes;
        // Sales and cost in the order of codes. For 主仓, P2 keeps just its row on ticket 7, 10 and
        // 6, and P4 disappears because its document is in 分仓; P1 is unchanged.
        QList<std::pair<const char*, const char*>> salesCost;
    } cases[] = {
        // P1: 60+30−20+15 / 40+20−12+10；P2: 20+10−5 / 20+6−3；P4 期初单也算；P5 全退回、P3 删除、103 作废、105 四月
        {"", {"P1", "P2", "P4"}, {{"85", "58"}, {"25", "23"}, {"50", "50"}}},
        // 只算主仓的批发行与零售行
        {"主仓", {"P1", "P2"}, {{"85", "58"}, {"10", "6"}}},
    };
    dao::Database db = openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        const auto list = margin::goods_margins(db, kMarch, {{}, {}, QString::fromUtf8(c.warehouse)});
        QStringList codes;
        for (const auto& g : list) codes << g.code;
        EXPECT_EQ(codes, c.codes);
        // Bounded by both lengths, so a wrong number of goods is reported by the check on codes
        // and does not read past the end.
        for (int i = 0; i < int(list.size()) && i < c.salesCost.size(); ++i) {
            EXPECT_EQ(list[i].sales, m(c.salesCost[i].first));
            EXPECT_EQ(list[i].cost, m(c.salesCost[i].second));
        }
    }
    // 行上的编号大小写不同也算进同一个商品，只出一行
    exec("UPDATE [零售记录] SET [商品编号]='p1' WHERE [单据编号]=7 AND [商品编号]='P1'");
    // Now one retail and one wholesale line of P1 are spelled p1. The sums must stay 85 and 58;
    // matching by exact case would lose 15 and the −20 from them.
    exec("UPDATE [批发明细表] SET [商品编号]='p1' WHERE [批发单编号]=102");
    const auto list = margin::goods_margins(db, kMarch, {});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].code, QStringLiteral("P1"));
    EXPECT_EQ(list[0].sales, m("85"));
    EXPECT_EQ(list[0].cost, m("58"));
}

TEST_F(Margins, SummaryWindowShowsRatesOverCostAndTotal)
{
    frmxsmlhzb w;
    set_march(&w);
    w.cmdref_Click();
    // The rate is margin over cost, not over sales: 27 ÷ 58 = 46.6%. The total row works from the
    // sums, 29 ÷ 131 = 22.1%, and does not average the rates.
    EXPECT_EQ(cells(w.msf, 1), (QStringList{"P1", "苹果", "大", "水果", "85.00", "58.00", "27.00", "46.6%"}));
    EXPECT_EQ(cells(w.msf, 3), (QStringList{"P4", "枣", "", "杂货", "50.00", "50.00", "0.00", "0.0%"}));
    EXPECT_EQ(cells(w.msf, 4), (QStringList{" 合 计 :", "", "", "", "160.00", "131.00", "29.00", "22.1%"}));
    // 名称筛选：在任何位置含有
    w.goods.txtsp->setText(QStringLiteral("梨"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"P2", " 合 计 :"}));
    // 没有成本时 100.0%（合计也是）
    exec("UPDATE [批发明细表] SET [成本价]=0 WHERE [商品编号]='P2'");
    // P2 is sold by wholesale and by retail, so the cost has to be cleared in both tables to reach
    // zero. The name filter is still on, so row 2 is the total.
    exec("UPDATE [零售记录] SET [成本价]=0 WHERE [商品编号]='P2'");
    w.cmdref_Click();
    EXPECT_EQ(w.msf->textMatrix(1, 7), "100.0%");
    EXPECT_EQ(w.msf->textMatrix(2, 7), "100.0%");
}

TEST_F(Margins, DetailListsEachDocumentWithSubtotalsAndGoodsWithoutUnits)
{
    frmxsmlmxb w;
    set_march(&w);
    w.cmdref_Click();
    const QStringList kinds = column(w.msf, 0);
    // Fixes the row numbers used below. P1 takes rows 1-5, P2 6-10, P4 11-13 and P5 14-17, each
    // with a heading and a subtotal, and row 18 is the total. In row 2, 2 + 1 = 3 pieces cost 60,
    // so the unit cost is 20.00.
    EXPECT_EQ(kinds, (QStringList{"编号/商品：", "销售", "退货", "销售", " 小 计 :",      // P1
                                  "编号/商品：", "销售", "销售", "退货", " 小 计 :",      // P2
                                  "编号/商品：", "销售", " 小 计 :",                     // P4，没有单位
                                  "编号/商品：", "销售", "退货", " 小 计 :", " 合 计 :"})); // P5 净额为零也列出
    // 两行并一行：数量、金额、成本是和，售价是第一行的，单位成本 = 成本 ÷ 数量
    EXPECT_EQ(cells(w.msf, 2), (QStringList{"销售", "2024-03-05", "甲", "0000001", "0000001", "3个", "30.00", "20.00",
                                                "90.00", "60.00", "30.00", "50.0%"}));
    // 退货照存的正数显示，毛利为负
    EXPECT_EQ(cells(w.msf, 3).mid(5), (QStringList{"2个", "10.00", "6.00", "20.00", "12.00", "-8.00", "-66.7%"}));
    // Retail rows show 零售 in place of the customer, keep the time of day, and leave the last
    // number empty.
    EXPECT_EQ(cells(w.msf, 4).mid(1, 4), (QStringList{"2024-03-06 10:15:00", "零售", "0000007", ""}));
    // Returns are subtracted here although their rows show positive figures: 3 − 2 + 1 = 2 pieces
    // and 90 − 20 + 15 = 85.00.
    EXPECT_EQ(cells(w.msf, 5).mid(5), (QStringList{"2个", "", "", "85.00", "58.00", "27.00", "46.6%"}));
    // P4 has no units, so its quantity is a bare number.
    EXPECT_EQ(cells(w.msf, 13).mid(5), (QStringList{"5", "", "", "50.00", "50.00", "0.00", "0.0%"}));
    // Sale and return cancel out; with a cost of zero the rate is shown as 100.0% and nothing is
    // divided.
    EXPECT_EQ(cells(w.msf, 17).mid(5), (QStringList{"0个", "", "", "0.00", "0.00", "0.00", "100.0%"}));
    // The total quantity adds the goods' subtotals, 2 + 5 + 5 + 0 = 12, and has no unit because
    // the goods do not share one.
    EXPECT_EQ(cells(w.msf, 18).mid(5), (QStringList{"12", "", "", "160.00", "131.00", "29.00", "22.1%"}));
}

// 接连同样的数照样显示；换了商品，同样的数量跟着换单位
TEST_F(Margins, DetailRepeatedFiguresFollowEachGoodsUnit)
{
    exec("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[删除]) VALUES ('X1','甲','C1',0),('X2','乙','C1',0)");
    exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],"
         "[数量3]) VALUES ('X1','个','','',0,0,0,0,0,0),('X2','盒','','',0,0,0,0,0,0)");
    // Tickets 30 and 31 sell X1 and 32 and 33 sell X2, with identical figures. Any text carried
    // over from the row before would show as a wrong unit or an empty cell.
    for (int ticket = 30; ticket < 34; ++ticket)
        retail(ticket, "2024-03-15 10:00:00", "销售", ticket < 32 ? "X1" : "X2", "主仓", "1", "5", "5", "3", "5", "3");
    frmxsmlmxb w;
    set_march(&w);
    // The code filter leaves X1 and X2 alone. With a heading and a subtotal each, their documents
    // sit on rows 2-3 and 6-7, and the subtotal of X2 on row 8.
    w.goods.txtspbh->setText(QStringLiteral("X"));
    w.cmdref_Click();
    const struct {
        int row;
        const char* ticket;
        const char* qty;
    } rows[] = {{2, "0000030", "1个"}, {3, "0000031", "1个"}, {6, "0000032", "1盒"}, {7, "0000033", "1盒"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(cells(w.msf, r.row).mid(1), (QStringList{"2024-03-15 10:00:00", "零售", r.ticket, "", QString::fromUtf8(r.qty),
                                                         "5.00", "3.00", "5.00", "3.00", "2.00", "66.7%"}));
    }
    EXPECT_EQ(cells(w.msf, 8).mid(5, 1), QStringList{"2盒"});
}

// 商品按类别（不分大小写）再按编号排，与写进去的次序无关
TEST_F(Margins, DetailListsTheGoodsByCategoryThenCode)
{
    // P2 gets c1 and P5 gets C1, the rest C2. Ignoring case gives P2, P5, P1, P4; a comparison by
    // exact case would put P5 first and P2 last.
    exec("UPDATE [商品信息] SET [类别]=CASE [商品编号] WHEN 'P2' THEN 'c1' WHEN 'P5' THEN 'C1' ELSE 'C2' END");
    frmxsmlmxb w;
    set_march(&w);
    w.cmdref_Click();
    QStringList codes;
    for (int r = 1; r < w.msf->rows(); ++r)
        if (w.msf->textMatrix(r, 0) == QStringLiteral("编号/商品：")) codes << w.msf->textMatrix(r, 1);
    EXPECT_EQ(codes, (QStringList{"P2", "P5", "P1", "P4"}));
}

TEST_F(Margins, DetailWarehouseKeepsTicketsHoldingTheGoodsThereWithAllTheirLines)
{
    // 小票 8 的梨在分仓：选主仓时不列；小票 7 的梨在主仓
    exec("INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量小计],[单价],[金额],[成本价]) "
         "VALUES (7,'2024-03-06 10:15:00','销售','P2','分仓',1,6,6,3)");
    frmxsmlmxb w;
    set_march(&w);
    w.cmbck->setEditText(QStringLiteral("主仓"));
    w.cmdref_Click();
    // The first five rows belong to P1 and are skipped. P2 has lost the wholesale line and ticket
    // 8, both in 分仓, and P4 is gone altogether.
    EXPECT_EQ(column(w.msf, 0).mid(5), (QStringList{"编号/商品：", "销售", " 小 计 :", "编号/商品：", "销售", "退货",
                                                   " 小 计 :", " 合 计 :"}));
    // Ticket 7 holds pears in 主仓, so its line from 分仓 counts as well: 2 + 1 = 3斤, 10 + 6 = 16.00
    // and 6 + 3 = 9.00. The price is that of the first line.
    EXPECT_EQ(cells(w.msf, 7).mid(5, 5), (QStringList{"3斤", "5.00", "3.00", "16.00", "9.00"}));
}

// 零售的一行：这张小票这个商品的全部行（期间外的、大小写不同编号的也算），类型与日期取小票的第一行（按写入次序，
// 时间相同时也是），售价取这个商品在小票里的第一行
TEST_F(Margins, DetailRetailRowTakesTheTicketsFirstLineAndAllItsLinesOfTheGoods)
{
    struct Line {
        const char *time, *kind, *goods, *qty, *price;   // 金额 = 数量 × 单价
    };
    struct Case {
        const char* what;
        QList<Line> lines;   // 小票 20 的行，按写入次序
        const char* goods;
        // False when the goods have no line of their own inside March, even if other goods on the
        // ticket do. The expected fields after it are then not read.
        bool listed;
        const char *kind, *date, *qty, *price, *amount;
    } cases[] = {
        {"第一行是别的商品的退货", {{"2024-03-10 08:00:00", "退货", "P4", "1", "5"}, {"2024-03-10 08:05:00", "销售", "P1", "2", "7"}},
         "P1", true, "退货", "2024-03-10 08:00:00", "2", "7.00", "14.00"},
        {"时间相同，第一行按写入次序", {{"2024-03-10 08:00:00", "销售", "P4", "1", "5"}, {"2024-03-10 08:00:00", "退货", "P1", "1", "7"}},
         "P1", true, "销售", "2024-03-10 08:00:00", "1", "7.00", "7.00"},
        {"期间外的行也算，第一行在期间外", {{"2024-02-29 23:59:00", "销售", "P1", "1", "8"}, {"2024-03-01 00:00:00", "销售", "P1", "2", "7"}},
         "P1", true, "销售", "2024-02-29 23:59:00", "3", "8.00", "22.00"},
        {"编号大小写不同并作一行", {{"2024-03-11 09:00:00", "销售", "p1", "1", "6"}, {"2024-03-11 09:00:00", "销售", "P1", "2", "7"}},
         "P1", true, "销售", "2024-03-11 09:00:00", "3", "6.00", "20.00"},
        {"第一行没有商品编号", {{"2024-03-12 09:00:00", "退货", nullptr, "1", "5"}, {"2024-03-12 09:01:00", "销售", "P1", "1", "7"}},
         "P1", true, "退货", "2024-03-12 09:00:00", "1", "7.00", "7.00"},
        {"只在期间外的小票不列", {{"2024-04-01 00:00:00", "销售", "P1", "1", "7"}}, "P1", false, "", "", "", "", ""},
        {"期间里只有别的商品的行", {{"2024-03-31 23:00:00", "销售", "P4", "1", "5"}, {"2024-04-01 00:00:00", "销售", "P1", "1", "7"}},
         "P1", false, "", "", "", "", ""},
    };
    dao::Database db = openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ticket 20 is used again by each case, so the lines of the one before have to go first.
        exec("DELETE FROM [零售记录] WHERE [单据编号]=20");
        for (const Line& l : c.lines) {
            // Multiplied as whole numbers, so the quantities and prices in the table above must be
            // integers.
            const QByteArray amount = QByteArray::number(QByteArray(l.qty).toInt() * QByteArray(l.price).toInt());
            retail(20, l.time, l.kind, l.goods ? l.goods : "", "主仓", l.qty, l.price, amount.constData(), "1", "0", "0");
            // retail() binds plain text, so a missing code is first written as an empty string and
            // then turned into NULL.
            if (!l.goods) exec("UPDATE [零售记录] SET [商品编号]=NULL WHERE [商品编号]=''");
        }
        // Asked for with an empty filter; the ticket is then picked by number together with the
        // retail flag, since a wholesale document may carry the same number.
        const auto found = margin::goods_docs(db, kMarch, {});
        const margin::MarginDoc* doc = nullptr;
        for (const auto& g : found.goods)
            if (g.code == QString::fromUtf8(c.goods))
                for (const margin::MarginDoc& d : g.docs)
                    if (d.retail && d.number == 20) doc = &d;
        ASSERT_EQ(doc != nullptr, c.listed);
        if (!doc) continue;
        EXPECT_EQ(doc->kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(doc->date, QString::fromUtf8(c.date));
        // In the case with a line on 29 February, the quantity is 1 + 2 = 3, the price 8.00 from
        // the first line, and the amount 8 + 14 = 22.00.
        EXPECT_EQ(doc->qty, m(c.qty));
        EXPECT_EQ(doc->price, m(c.price));
        EXPECT_EQ(doc->amount, m(c.amount));
    }
}

// 一个商品的零售单据：编号只差 ASCII 字母大小写的是一个编号，按小票号排；只差别的字母大小写的（SQLite 的 NOCASE
// 当作不同的编号）一个编号接一个编号（按编号排），各自按小票号
TEST_F(Margins, DetailRetailDocumentsOfOneGoodsFollowTheCodesThenTheTickets)
{
    struct Case {
        const char* what;
        const char* goods;                              // 商品信息里的编号
        QList<std::pair<int, const char*>> lines;       // 小票号与行上的编号，按写入次序
        QList<qint64> tickets;
    } cases[] = {
        {"ASCII 大小写不同", "Q1", {{41, "q1"}, {40, "Q1"}, {42, "Q1"}}, {40, 41, 42}},
        {"ASCII 以外的字母大小写不同", "É1", {{40, "é1"}, {41, "É1"}, {42, "é1"}}, {41, 40, 42}},
        {"长编号", "LONG-CODE-0123456789", {{41, "long-code-0123456789"}, {40, "LONG-CODE-0123456789"}}, {40, 41}},
    };
    dao::Database db = openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM [零售记录] WHERE [单据编号] BETWEEN 40 AND 42");
        // Removes the goods row left by an earlier run of the same code, so the insert below does
        // not leave two of them.
        exec("DELETE FROM [商品信息] WHERE [商品编号]=?", {QString::fromUtf8(c.goods)});
        exec("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[删除]) VALUES (?,'新','C1',0)", {QString::fromUtf8(c.goods)});
        for (const auto& [ticket, code] : c.lines)
            retail(ticket, "2024-03-15 10:00:00", "销售", code, "主仓", "1", "5", "5", "3", "5", "3");
        QList<qint64> tickets;
        // The goods are looked up under the spelling in 商品信息, so documents written with another
        // case must be listed under that code.
        for (const auto& g : margin::goods_docs(db, kMarch, {}).goods)
            if (g.code == QString::fromUtf8(c.goods))
                for (const margin::MarginDoc& d : g.docs) tickets << d.number;
        // In the second case É1 sorts before é1, so ticket 41 comes ahead of 40 and 42. In the
        // other two cases the spellings count as one code and the ticket number alone decides.
        EXPECT_EQ(tickets, c.tickets);
    }
}

TEST_F(Margins, SummaryDetailButtonPassesTheBoxesAndRefreshes)
{
    auto* s = new frmxsmlhzb;
    set_march(s);
    // Of the goods in the fixture only P1 has a 1 in its code, so the first heading in the detail
    // window shows whether the filter came across.
    s->goods.txtspbh->setText(QStringLiteral("1"));
    // The button opens the detail window by its registered name, so the registration has to come
    // before the click.
    platform::registerWindow<frmxsmlmxb>(QStringLiteral("frmxsmlmxb"), platform::Instancing::Single);
    s->cmdmxb_Click();
    auto* d = dynamic_cast<frmxsmlmxb*>(platform::loadedWindow(QStringLiteral("frmxsmlmxb")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->goods.txtspbh->text(), "1");
    // Nobody presses refresh in the detail window here; that rows are present shows the button did
    // it.
    EXPECT_EQ(column(d->msf, 0).first(), "编号/商品：");
    EXPECT_EQ(d->msf->textMatrix(1, 1), "P1");
    delete d;
    delete s;
}

TEST_F(Margins, DocumentMarginsSignReturnsAndCountRoundingOffAsCost)
{
    dao::Database db = openMain();
    const auto docs = margin::sales_docs(db, kMarch, {}, {});
    struct Expect {
        const char* amount;
        const char* cost;
        const char* margin;
        const char* rate;
    } expect[] = {
        {"110.00", "90.00", "20.00", "22.2%"},     // 101：去零算成本
        {"25.00", "16.00", "9.00", "56.3%"},       // 小票 7（按日期排）
        {"-20.00", "-12.00", "-8.00", "-66.7%"},   // 102 批发退货变号
        {"5.00", "3.00", "-2.00", "-66.7%"},       // 小票 8 退货：照存的数，毛利为负
        {"40.00", "30.00", "10.00", "33.3%"},
        {"40.00", "30.00", "-10.00", "-33.3%"},
    };
    frmxsadmljs w;
    set_march(&w);
    w.cmdref_Click();
    ASSERT_EQ(docs.size(), std::size(expect));   // 104 期初单、103 作废、105 四月都不在
    // The header, six documents and the total.
    ASSERT_EQ(w.msf->rows(), 8);
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        const Expect& e = expect[r - 1];
        EXPECT_EQ(cells(w.msf, r).mid(5, 4), (QStringList{e.amount, e.cost, e.margin, e.rate}));
    }
    // Retail returns are subtracted in the total even though their rows show positive figures: 110
    // + 25 − 20 − 5 + 40 − 40 = 110 and 90 + 16 − 12 − 3 + 30 − 30 = 91. The rate is 19 ÷ 91 =
    // 20.9%.
    EXPECT_EQ(cells(w.msf, 7).mid(5, 4), (QStringList{"110.00", "91.00", "19.00", "20.9%"}));
    // 选了客户：只有他的批发单，没有零售
    w.cmbbh->setEditText(QStringLiteral("K2"));
    w.cmdref_Click();
    // Column 10 holds the document number; the total row leaves it empty.
    EXPECT_EQ(column(w.msf, 10), (QStringList{"102", ""}));
    // 成本为零：销售 100.0%，退货 -100.0%
    exec("UPDATE [批发总表] SET [合计成本价]=0,[去零]=0");
    w.cmbbh->setEditText(QString());
    // Wholesale was entered on machine 01 and retail on 02, so 101, 102 and the total remain. The
    // update above also cleared the rounding, which would otherwise still count as cost.
    w.txtjqbh_report->setText(QStringLiteral("01"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 8), (QStringList{"100.0%", "-100.0%", "100.0%"}));
}

TEST_F(Margins, DocumentButtonOnRetailRowsNeverOpensAWholesaleDocument)
{
    frmxsadmljs w;
    set_march(&w);
    w.cmdref_Click();
    // 零售小票 7 的号与批发单 7 无关：有一张编号 7 的批发单时也不打开它
    wholesale(7, "K1", 9, "2024-01-01 00:00:00", "1", "1", "0", 0);
    // Static so that the lambda below can set it without a capture; set to false by hand because a
    // static keeps its value if the test runs again.
    static bool wholesaleOpened;
    wholesaleOpened = false;
    // Stands in for the wholesale window: it notes that it was asked for and returns no window.
    platform::registerWindow(QStringLiteral("frmpf"), platform::Instancing::Single, []() -> QWidget* {
        wholesaleOpened = true;
        return nullptr;
    });
    testsupport::FindDrillRecorder query;
    w.msf->setRow(2);   // 小票 7
    ASSERT_EQ(w.msf->textMatrix(2, 2), "零售");
    w.cmddj_Click();
    EXPECT_FALSE(wholesaleOpened);
    ASSERT_EQ(query.calls().size(), 1u);
    EXPECT_EQ(query.calls()[0].tab, 1);
    // The ticket number is passed on plainly as 7, not padded with zeros as in the grid.
    EXPECT_EQ(query.calls()[0].box("txtlsjrdjbh"), "7");
    w.msf->setRow(7);   // 合计行
    w.cmddj_Click();
    EXPECT_FALSE(wholesaleOpened);
    // Still one call: the total row has no document, so the button does nothing there.
    EXPECT_EQ(query.calls().size(), 1u);
    w.msf->setRow(1);   // 批发单 101
    w.cmddj_Click();
    // The counter-check: a wholesale row does reach the registered window, so the two negative
    // checks above mean something.
    EXPECT_TRUE(wholesaleOpened);
}

TEST(MarginDates, StoredTimesShowAsDayOrDayAndTime)
{
    const struct {
        dao::Value stored;
        const char* shown;
    } cases[] = {{dao::Value(), ""},
                 {QStringLiteral("2024-03-05 00:00:00"), "2024-03-05"},
                 {QStringLiteral("2024-03-05 14:07:09"), "2024-03-05 14:07:09"},
                 {QStringLiteral("2024-03-05"), "2024-03-05"},
                 {QStringLiteral("2024-02-30 00:00:00"), "2024-02-30 00:00:00"}};   // 不是日期：原样
    // Midnight means that no time was stored, so the day alone is shown. 30 February ends in
    // midnight too but is no date, and so keeps its full text.
    for (const auto& c : cases) EXPECT_EQ(margin::date_shown(c.stored), c.shown) << c.stored.toString().toStdString();
}

TEST_F(Margins, DocumentMarginCustomerPickerFillsTheCustomerBoxes)
{
    // 名称框里打的字先查一次；双击一行写回名称与编号，选择窗口关上
    frmxsadmljs w;
    w.cmbmc->setEditText(QStringLiteral("丁"));
    // Queued before the click, because the picker is modal and click() returns only after it has
    // closed. The typed name narrows the list, so 丁 is on row 1.
    ui.answerModal([](QWidget* picker) {
        testsupport::doubleClickCell(*picker->findChild<platform::FlexGrid*>(QStringLiteral("msf")), 1, 1);
        return 0;
    });
    w.cmdget->click();
    // Nothing left in the queue means the picker did open and was answered.
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(w.cmbmc->currentText(), "丁");
    EXPECT_EQ(w.cmbbh->currentText(), "K2");
}
