// 综合查询窗口的批发单页与进货单页：过滤、作废与退货单据、合计行、查看单据、更改备注（问的时候表格重新列过也改问的那一张）、钻取
#include "common/finddrill.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_ywy.h"
#include "data/settings_htxtsz.h"
#include "documents/documents_windows.h"
#include "documents/frmpf.h"
#include "fixtures/databases.h"
#include "platform/window/registry.h"
#include "query/frmfind.h"
#include "query/query_windows.h"
#include "query/tabs.h"
#include "query_grid_helpers.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QApplication>
#include <QMdiArea>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testsupport;
using query::frmfind;
using query::Side;

namespace {

using querytest::exec;

// First value of a query as text. It opens the main database on each call and so reads what is
// stored there, not what a grid shows.
QString scalar(const QString& sql) { return openMain().scalar(sql).toString(); }

// Fixture with five wholesale and four purchase documents that cover normal, return, void, Null
// customer and Null return flag. Totals and row numbers in the tests are worked out from these
// figures.
struct TradeDocsTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript ui;

    void SetUp() override
    {
        g_dj_xsd = QStringLiteral("0.00");
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲客户','K1'),('乙客户','K2')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('丙厂','S1'),('丁厂','S2')");
        exec("INSERT INTO [业务员信息]([业务员],[业务员编号]) VALUES ('王五','Y1')");
        // 1 正常；2 退货（金额带负号）到 3 月 31 日下午；3 作废；4 没有客户编号；5 四月，退货为空
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[收款期限],[工号],[机器编号],"
             "[合计金额],[已收款],[去零],[应收款],[退货],[状态],[业务员],[备注]) VALUES "
             "(1,'K1',123,1,'2024-03-01 00:00:00','2024-03-31 00:00:00','E1','01',100,60,0.5,39.5,0,'有效','Y1','一'),"
             "(2,'K1',124,2,'2024-03-31 15:00:00',NULL,'E2','01',-50,-50,0,0,1,'有效',NULL,NULL),"
             "(3,'K2',5,1,'2024-03-15 00:00:00',NULL,'E1','02',30,0,0,30,0,'作废',NULL,'废'),"
             "(4,NULL,6,1,'2024-03-02 00:00:00',NULL,'E1','01',10,10,0,0,0,'有效',NULL,NULL),"
             "(5,'K2',NULL,NULL,'2024-04-01 00:00:00',NULL,'E1','01',20,20,0,0,NULL,'有效',NULL,NULL)");
        // The thousandths in document 7 test the rounding of the totals, and document 9 is void
        // with large amounts that would stand out in a sum.
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[工号],"
             "[合计金额],[已付款],[去零],[应付款],[退货],[状态],[备注]) VALUES "
             "(7,'S1',1,1,'2024-03-01 00:00:00','E1',12.345,10,0.005,2.34,0,'有效','进'),"
             "(8,'S2',2,1,'2024-03-02 00:00:00','E1',-5,-5,0,0,1,'有效',NULL),"
             "(9,'S1',3,1,'2024-03-03 00:00:00','E2',99,0,0,99,0,'作废',NULL),"
             "(10,'S1',4,1,'2024-03-04 00:00:00','E1',1,1,0,0,0,'有效',NULL)");
        ASSERT_TRUE(load_khxx() && load_gysxx() && load_ywyxx());
        register_query_windows();
        // The document windows are needed too, because viewing a row opens frmpf.
        register_documents_windows();
    }
    // Deletes whichever of the three windows a test left loaded, before the databases go.
    void TearDown() override
    {
        for (const char* name : {"frmfind", "frmpf", "frmjh"})
            if (QWidget* w = platform::loadedWindow(QString::fromUtf8(name))) delete w;
    }

    static frmfind* window() { return static_cast<frmfind*>(platform::loadWindow(QStringLiteral("frmfind"))); }
    // Document numbers found by a filter, read by position 0 because the number column has a
    // different name in the two tables.
    static QStringList numbers(Side side, const query::TradeDocFilter& f)
    {
        const query::Statement s = query::doc_statement(side, f);
        QStringList out;
        dao::Database db = openMain();
        for (dao::Recordset rs = db.openRecordset(s.sql, dao::dbOpenSnapshot, s.params); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
    static QStringList col(const platform::FlexGrid& g, int c)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
        return out;
    }
};

TEST_F(TradeDocsTest, FiltersChooseTheirDocuments)
{
    // An empty filter lets both states and both kinds through. Document 5 has a Null return flag:
    // it is listed when both kinds are wanted and drops out when returns are switched off. An
    // unreadable serial adds no condition, whereas an unreadable document number or an unknown
    // partner finds nothing.
    struct Case {
        const char* name;
        Side side;
        query::TradeDocFilter f;
        QStringList numbers;
    } cases[] = {
        {"a document without a customer is never listed", Side::Sales, {}, {"1", "2", "3", "5"}},
        {"customer name in another case", Side::Sales, {.partner = "甲客户"}, {"1", "2"}},
        {"a name not in the list", Side::Sales, {.partner = "无名"}, {}},
        {"serial with leading zeros", Side::Sales, {.lsh = "0000123"}, {"1"}},
        {"zero, negative or letters add nothing", Side::Sales, {.lsh = "-5", .drlsh = "abc"}, {"1", "2", "3", "5"}},
        {"day serial", Side::Sales, {.drlsh = "2"}, {"2"}},
        {"last day counted whole, a non-date ignored", Side::Sales, {.sj1 = "2024-03-31", .sj2 = "2024-03-31"}, {"2"}},
        {"a first date that is no date", Side::Sales, {.sj1 = "2024-13-01", .sj2 = "2024-03-15"}, {"1", "3"}},
        {"void only", Side::Sales, {.valid = false}, {"3"}},
        {"neither state", Side::Sales, {.valid = false, .invalid = false}, {}},
        {"returns only", Side::Sales, {.sale = false}, {"2"}},
        {"sales only keeps an empty kind out", Side::Sales, {.ret = false}, {"1", "3"}},
        {"maker", Side::Sales, {.zdr = "e2"}, {"2"}},
        {"document number", Side::Sales, {.djbh = "0003"}, {"3"}},
        {"document number of letters", Side::Sales, {.djbh = "x"}, {}},
        {"salesperson", Side::Sales, {.ywy = "王五"}, {"1"}},
        {"supplier", Side::Purchase, {.partner = "丙厂", .invalid = false}, {"7", "10"}},
        {"purchase returns", Side::Purchase, {.sale = false}, {"8"}},
    };
    for (const Case& c : cases) EXPECT_EQ(numbers(c.side, c.f), c.numbers) << c.name;
}

TEST_F(TradeDocsTest, RowsShowVoidInRedAndTotalsLeaveThemOutAndStayLast)
{
    frmfind* w = window();
    w->SSTab1->setCurrentIndex(5);
    click(w, "cmdpfdfind");
    auto& g = *control<platform::FlexGrid>(w, "msfpfd");
    // Header, documents 1, 2, 3 and 5, and the total row; document 4 has no customer and is not
    // listed.
    ASSERT_EQ(g.rows(), 6);
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "甲客户", "0000123", "0000001", "100.00", "60.00", "0.50", "39.50",
                                          "2024-03-31", "2024-03-01", "E1", "01", "正常", "有效", "王五", "一", "1"}));
    // A time of day is written only where it is not midnight: document 2 shows 15:00:00, document
    // 1 just its date.
    EXPECT_EQ(gridRow(g, 2).mid(8, 9), (QStringList{"", "2024-03-31 15:00:00", "E2", "01", "退货", "有效", "", "", "2"}));
    EXPECT_EQ(gridRow(g, 4).mid(2, 2), (QStringList{"", ""}));
    // A Null return flag is shown as a normal sale, although the sales-only filter leaves such a
    // document out.
    EXPECT_EQ(g.textMatrix(4, 12), "正常");
    EXPECT_EQ(g.cellForeColor(3, 1), query::kVoidColour);
    // The void colour starts at column 1; the row number in column 0 keeps its own.
    EXPECT_NE(g.cellForeColor(3, 0), query::kVoidColour);
    // 合计：作废的 3 号不算，退货按存的负数
    EXPECT_EQ(gridRow(g, 5), (QStringList{"", "", "", "", "70.00", "30.00", "0.50", "39.50", "", "", "", "", "", "", "",
                                          "", ""}));
    // Sorts by amount as numbers: −50, 20, 30, 100. As texts, 100.00 would come before 20.00.
    // Column 16 holds the document number, and the total row stays last.
    clickHeader(g, 4);
    EXPECT_EQ(col(g, 16), (QStringList{"2", "5", "3", "1", ""}));
    EXPECT_EQ(g.textMatrix(5, 4), "70.00");
    // 合计行上查看与更改备注什么也不做（没有对话框）
    g.setRow(5);
    click(w, "cmdpfdckdj");
    click(w, "cmdpfd_chgbz");
    // The total row has no document number, so nothing may have been opened.
    EXPECT_EQ(platform::loadedWindow(QStringLiteral("frmpf")), nullptr);

    // 进货单页：合计固定两位小数；没有结果时只有表头
    w->SSTab1->setCurrentIndex(7);
    click(w, "cmdjhdfind");
    auto& j = *control<platform::FlexGrid>(w, "msfjhd");
    EXPECT_EQ(col(j, 15), (QStringList{"7", "8", "9", "10", ""}));
    // Void document 9 is left out: 12.345 − 5 + 1 = 8.345, shown as 8.35, and 10 − 5 + 1 = 6.00.
    // The 0.005 rounds up to 0.01.
    EXPECT_EQ(gridRow(j, 5).mid(4, 4), (QStringList{"8.35", "6.00", "0.01", "2.34"}));
    setText(w, "txtjhdgyslsh", "99");
    click(w, "cmdjhdfind");
    // With no documents found there is no total row either, just the header.
    EXPECT_EQ(j.rows(), 1);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 最大化在主区里：进货单页的表格与批发单页的一样伸满它的页，日期列整个在表格里、比日期宽
TEST_F(TradeDocsTest, PurchaseGridFillsItsTabLikeTheWholesaleGridAndShowsItsDatesWhole)
{
    QMdiArea area;
    platform::setMdiArea(&area);
    area.resize(1400, 900);
    area.show();
    find_drill(7, {{"cmbjhdgys", "丙厂"}}, "E1");   // 窗口显示前已在进货单页查询
    auto* w = static_cast<frmfind*>(platform::loadedWindow(QStringLiteral("frmfind")));
    ASSERT_TRUE(w && w->isVisible());
    // Several rounds of events let the layout settle before sizes are compared.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w->SSTab1->setCurrentIndex(5);
    click(w, "cmdpfdfind");
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    auto& pfd = *control<platform::FlexGrid>(w, "msfpfd");
    auto& jhd = *control<platform::FlexGrid>(w, "msfjhd");
    const QWidget* page = pfd.parentWidget();
    EXPECT_GT(page->width(), 1300);
    EXPECT_EQ(jhd.geometry(), pfd.geometry());
    // 75 twips are 5 pixels at 96 dpi, and QRect::right() is one less than left plus width, which
    // makes 6. Below, 45 twips give 3 + 1 = 4.
    EXPECT_NEAR(pfd.geometry().right(), page->width() - 6, 2);    // 页右边少 75 缇、下边少 45 缇
    EXPECT_NEAR(pfd.geometry().bottom(), page->height() - 4, 2);
    w->SSTab1->setCurrentIndex(7);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(jhd.parentWidget()->size(), page->size());
    for (platform::FlexGrid* g : {&pfd, &jhd}) {
        const QString date = g->textMatrix(1, 9);
        ASSERT_EQ(date, "2024-03-01");
        const QTableView* v = g->view();
        EXPECT_GT(v->columnWidth(9), v->fontMetrics().horizontalAdvance(date));
        // The right edge of the date column must lie inside the viewport, so the date can be read
        // without scrolling sideways.
        EXPECT_LE(v->columnViewportPosition(9) + v->columnWidth(9), v->viewport()->width()) << g->objectName().toStdString();
    }
    platform::setMdiArea(nullptr);
}

TEST_F(TradeDocsTest, RemarkChangeWritesOneDocumentAndCancelOrADeletedDocumentChangesNothing)
{
    frmfind* w = window();
    click(w, "cmdpfdfind");
    auto& g = *control<platform::FlexGrid>(w, "msfpfd");
    // Joins the remarks of the whole table with Null written as a dash, so a change to a wrong
    // document shows up too.
    auto remarks = [] {
        return scalar("SELECT group_concat(ifnull([备注],'-'),',') FROM (SELECT [备注] FROM [批发总表] ORDER BY 1)");
    };
    const QString before = remarks();

    g.setRow(1);
    // Cancel must write nothing, even though it comes with an empty text; further down, an empty
    // text with OK does write an empty remark.
    ui.answerText({}, ui::vbCancel);
    click(w, "cmdpfd_chgbz");
    // The question offers the present remark as its default text.
    EXPECT_EQ(ui.shown().last().defaultText, "一");
    EXPECT_EQ(remarks(), before);
    EXPECT_EQ(g.textMatrix(1, 15), "一");

    ui.answerText("王's 单");
    click(w, "cmdpfd_chgbz");
    EXPECT_EQ(scalar("SELECT [备注] FROM [批发总表] WHERE [批发单编号]=1"), "王's 单");
    EXPECT_EQ(g.textMatrix(1, 15), "王's 单");
    // The count shows that one document got the new remark and not several.
    EXPECT_EQ(scalar("SELECT count(*) FROM [批发总表] WHERE [备注]='王''s 单'"), "1");

    // 空的回答写空备注（作废单据一样可改）
    g.setRow(3);
    ui.answerText({});
    click(w, "cmdpfd_chgbz");
    EXPECT_EQ(scalar("SELECT [备注] FROM [批发总表] WHERE [批发单编号]=3"), "");

    // 查询之后单据被删掉：提示，格里的备注不变
    exec("DELETE FROM [批发总表] WHERE [批发单编号]=2");
    // The grid still shows document 2 in row 2, because it has not been queried again since the
    // deletion.
    g.setRow(2);
    ui.answerText("新");
    click(w, "cmdpfd_chgbz");
    EXPECT_TRUE(ui.lastText().contains("0000002")) << ui.lastText().toStdString();
    EXPECT_EQ(g.textMatrix(2, 15), "");

    // 问的时候第 1 号被删掉、表格重新列过（第 3 号移到第 1 行）：备注写进格里现在显示第 3 号的那一行
    g.setRow(3);
    // Runs while the question is still open. After the new query row 1 is document 3, row 2
    // document 5 and row 3 the total row, so a row number remembered from before would point at
    // the total.
    ui.answerWith([&](const ui::Prompt&) {
        exec("DELETE FROM [批发总表] WHERE [批发单编号]=1");
        click(w, "cmdpfdfind");
        return ui::Answer{ui::vbOK, QStringLiteral("后来")};
    });
    click(w, "cmdpfd_chgbz");
    EXPECT_EQ(scalar("SELECT [备注] FROM [批发总表] WHERE [批发单编号]=3"), "后来");
    EXPECT_EQ(g.textMatrix(1, 15), "后来");
    EXPECT_EQ(g.textMatrix(3, 15), "");

    // 进货单页同样只改自己那一张
    w->SSTab1->setCurrentIndex(7);
    click(w, "cmdjhdfind");
    auto& j = *control<platform::FlexGrid>(w, "msfjhd");
    j.setRow(2);
    ui.answerText("退回");
    click(w, "cmdjhd_chgbz");
    // Document 8 in row 2 is changed and the other three keep their values, two of them Null.
    EXPECT_EQ(scalar("SELECT group_concat(ifnull([备注],'-'),',') FROM [进货总表]"), "进,退回,-,-");
    EXPECT_EQ(j.textMatrix(2, 14), "退回");
}

TEST_F(TradeDocsTest, ViewOpensTheDocumentReadOnlyAndDrillsLandOnBothTabs)
{
    frmfind* w = window();
    w->txtdqgh->setText("E7");
    // Unticks the returns box by hand. The drill does not name it, so it has to stay as it is and
    // keep return document 2 out of the result.
    setChecked(w, "chkpfdthkd", false);
    // The value 0 unticks a check box, here the one for void documents. Of the customer's
    // documents 1 and 2 in March, 1 remains.
    find_drill(5, {{"cmbpfdkh", "甲客户"}, {"txtpfdsj1", "2024-03-01"}, {"txtpfdsj2", "2024-03-31"}, {"chkpfdzfdj", "0"}},
               "E7");
    EXPECT_EQ(w->SSTab1->currentIndex(), 5);
    auto& g = *control<platform::FlexGrid>(w, "msfpfd");
    EXPECT_EQ(col(g, 16), (QStringList{"1", ""}));   // 没写的框（退货开单）照用户留下的
    EXPECT_FALSE(control<QAbstractButton>(w, "chkpfdzfdj")->isChecked());
    doubleClickCell(g, 1, 3);
    // The cast gives null both when no window was loaded and when it has another type, so the next
    // check covers both.
    auto* f = dynamic_cast<frmpf*>(platform::loadedWindow(QStringLiteral("frmpf")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtdjbh->text(), "0000001");
    EXPECT_EQ(f->lbmain->text(), "商品批发单");
    EXPECT_EQ(f->txtdqgh->text(), "E7");
    // A disabled amount box shows that the document was opened for viewing, not for editing.
    EXPECT_FALSE(f->txthjje->isEnabled());

    find_drill(7, {{"cmbjhdgys", "丙厂"}, {"txtjhdsj1", "2024-03-01"}, {"txtjhdsj2", "2024-03-31"}, {"chkjhdzfdj", "0"}},
               "E7");
    EXPECT_EQ(w->SSTab1->currentIndex(), 7);
    // Supplier S1 has documents 7, 9 and 10; 9 is void and drops out, and the last empty text is
    // the total row.
    EXPECT_EQ(col(*control<platform::FlexGrid>(w, "msfjhd"), 15), (QStringList{"7", "10", ""}));
}

} // namespace
