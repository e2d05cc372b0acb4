// 产品统计：三种调用方的合计与合计行、没有 [商品数量] 行的商品、排序时合计行留在最后、
// 新请求换掉表格、只统计本次交来的单据（共享临时表里别人的单据号不算）
#include "data/settings_htxtsz.h"
#include "documents/frmcptjb.h"
#include "documents/stockdocs_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "stockdocs_fixture.h"
#include "support/widgets.h"
#include <QLabel>
#include <QLineEdit>

using namespace testsupport;

namespace {

// Totals goods over chosen documents and checks the result first as plain rows from cptj_rows,
// then in the frmcptjb window that open_for fills. The constructor sets the money format and
// inserts borrowing, price adjustment and gift lines; the tests pick from them by document number.
// A title picks which kinds of document are counted, and the last row holds the totals. One shared
// table holds a number that was not asked for, so both tests also show that just the numbers
// passed in count.
struct CptjbTest : stockdocstest::StockDocsTest {
    CptjbTest()
    {
        g_dj_xsd = "0.00";
        goods("A", 0);
        goods("B", 0);
        exec("INSERT INTO [商品信息] ([商品编号],[商品名称],[规格型号]) VALUES ('C','名称C','规格C')");   // 没有 [商品数量] 行
        const char* jj = "INSERT INTO [借进出单] ([单据编号],[单据类型],[商品编号],[数量],[金额]) VALUES (?,?,?,?,?)";
        // Document 9 is in no list the tests pass. If it were counted through the shared table,
        // A's borrowed quantity would be 110 instead of 10.
        for (auto [no, kind, code, qty, amount] :
             {std::tuple{1, "借进单", "A", 10.0, 100.0}, {1, "借进单", "B", 2.0, 5.0}, {2, "借进还出单", "A", 4.0, 40.0},
              {3, "借出单", "A", 7.0, 70.0}, {4, "借进单", "C", 1.0, 2.5}, {9, "借进单", "A", 100.0, 1000.0}})
            exec(jj, {no, kind, code, qty, amount});
        exec("INSERT INTO [存货调价单] ([单据编号],[商品编号],[数量],[调价金额]) VALUES (5,'A',3,-1.5),(5,'B',2,4)");
        exec("INSERT INTO [获赠赠送单] ([单据编号],[单据类型],[商品编号],[数量],[金额]) "
             "VALUES (6,'商品获赠单','A',1,10),(7,'商品赠送单','B',2,20)");
        // 另一工作站的单据号放在共享的临时表里：不算进来
        exec("INSERT INTO [临时表_已预组装数] ([单据编号]) VALUES (9)");
    }
};

TEST_F(CptjbTest, TotalsPerCallerWithTheTotalRowLast)
{
    struct Case {
        const char* name;
        CptjVariant v;
        QString title;
        QList<qint64> docs;
        QList<QStringList> rows;
    } cases[] = {
        {"借进", CptjVariant::Jjcd, "借进单商品统计", {1, 2, 3, 4},
         {{"1", "A", "名称A", "规格A", "个", "10", "100.00", "4", "40.00", "6", "60.00"},
          {"2", "B", "名称B", "规格B", "个", "2", "5.00", "0", "0.00", "2", "5.00"},
          {"3", "C", "名称C", "规格C", "", "1", "2.50", "0", "0.00", "1", "2.50"},
          {"4", "合计", "", "", "", "13", "107.50", "4", "40.00", "9", "67.50"}}},
        {"借出", CptjVariant::Jjcd, "借出单商品统计", {1, 2, 3, 4},
         {{"1", "A", "名称A", "规格A", "个", "7", "70.00", "0", "0.00", "7", "70.00"},
          {"2", "B", "名称B", "规格B", "个", "0", "0.00", "0", "0.00", "0", "0.00"},
          {"3", "C", "名称C", "规格C", "", "0", "0.00", "0", "0.00", "0", "0.00"},
          {"4", "合计", "", "", "", "7", "70.00", "0", "0.00", "7", "70.00"}}},
        {"调价", CptjVariant::Chtjd, "查询存货调价单商品统计", {5},
         {{"1", "A", "名称A", "规格A", "个", "3", "-1.50"},
          {"2", "B", "名称B", "规格B", "个", "2", "4.00"},
          {"3", "合计", "", "", "", "5", "2.50"}}},
        {"获赠", CptjVariant::Hzzs, "商品获赠单商品统计", {6, 7},
         {{"1", "A", "名称A", "规格A", "个", "1", "10.00"},
          {"2", "B", "名称B", "规格B", "个", "0", "0.00"},
          {"3", "合计", "", "", "", "1", "10.00"}}},
        {"没有货品行的单据", CptjVariant::Hzzs, "商品赠送单商品统计", {0}, {}},
    };
    // The first two cases pass the same variant and documents and differ by title alone: 借进 gives
    // A 10 borrowed, 4 returned and 6 net, while 借出 gives 7, 0 and 7. Goods without movement in
    // that direction keep a row of zeros. Document 0 has no lines, so not even a totals row comes
    // back.
    for (const Case& c : cases) EXPECT_EQ(cptj_rows(c.v, c.title, c.docs), c.rows) << c.name;
}

TEST_F(CptjbTest, WindowSortsAboveTheTotalRowAndANewRequestReplacesEverything)
{
    register_stockdocs_windows();
    // An empty list must not open the window at all, so this runs before the first real request.
    frmcptjb::open_for(CptjVariant::Jjcd, "借进单", {});
    EXPECT_EQ(platform::loadedWindow("frmcptjb"), nullptr);

    frmcptjb::open_for(CptjVariant::Jjcd, "借进单", {1, 2, 3, 4});
    auto* w = qobject_cast<frmcptjb*>(platform::loadedWindow("frmcptjb"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lbmain->text(), "借进单商品统计");
    EXPECT_EQ(gridRow(*w->msf, 0).mid(5), (QStringList{"借进数量", "借进金额", "借进还出数量", "借进还出金额", "数量", "金额"}));
    // Quantities 1, 2 and 10 must sort as numbers; as text, 10 would land between 1 and 2 and give
    // C, A, B. The totals row, 13, stays below them.
    clickHeader(*w->msf, 5);
    QStringList order;
    for (int r = 1; r < w->msf->rows(); ++r) order << w->msf->textMatrix(r, 1);
    EXPECT_EQ(order, (QStringList{"C", "B", "A", "合计"}));

    QString printTitle;
    // The handler is queued before the click, because the print dialog is answered while the click
    // is still running.
    ui.answerModal([&](QWidget* p) { printTitle = static_cast<frmprn*>(p)->txtmaintitle->text(); return 0; });
    click(w, "cmdprn");
    EXPECT_EQ(printTitle, "借进单商品统计");

    frmcptjb::open_for(CptjVariant::Hzzs, "商品赠送单", {6, 7});
    // The same window object is reused, so its title, headings and rows must all change; the grid
    // shrinks from eleven columns to seven.
    EXPECT_EQ(platform::loadedWindow("frmcptjb"), w);
    EXPECT_EQ(w->lbmain->text(), "商品赠送单商品统计");
    EXPECT_EQ(gridRows(*w->msf, 0), (QList<QStringList>{
                                         {"序号", "商品编号", "商品名称", "规格型号", "单位", "赠送数量", "赠送金额"},
                                         {"1", "A", "名称A", "规格A", "个", "0", "0.00"},
                                         {"2", "B", "名称B", "规格B", "个", "2", "20.00"},
                                         {"3", "合计", "", "", "", "2", "20.00"}}));
    w->close();
}

} // namespace
