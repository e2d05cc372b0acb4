// 综合查询窗口：各页的过滤（固定的一小套数据）、合计行、三单位文字、标记与标价签数据、钻取、填表中关窗口
#include "common/finddrill.h"
#include "data/db.h"
#include "data/lists_ck.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "dialogs/frmproc.h"
#include "platform/grid/gridtable.h"
#include "fixtures/damaged_page.h"
#include "fixtures/databases.h"
#include "platform/window/registry.h"
#include "print/md_fr.h"
#include "query/frmfind.h"
#include "query/goods_units.h"
#include "query/price_labels.h"
#include "query/query_tab.h"
#include "query/query_windows.h"
#include "query/tabs.h"
#include "reportframe/report_fill.h"
#include "query_grid_helpers.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

using namespace testsupport;
using query::frmfind;
using query::Statement;

namespace {

using querytest::exec;

// Fixture with a fresh set of databases and a message script for each test. The goods differ on
// purpose: A01 has Null conversion factors, A02 zero factors and a quote in its name, B01 no
// quantity row, C01 no name, and X1 three units with a shortage. Expected lists in the tests below
// depend on these rows, so a change here shifts many of them.
struct QueryTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript ui;

    // Inserts the rows before the category and warehouse lists are loaded, and registers the query
    // windows last. Without the registration window() could not find frmfind by its name.
    void SetUp() override
    {
        // Set explicitly so that the expected texts with two decimals do not hang on what another
        // test left in this global.
        g_dj_xsd = QStringLiteral("0.00");
        // L11 extends the number L1, which makes 梨类 a sub-category of 水果; the category filter test
        // relies on it.
        exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
             "('水果','L1',0,1,'商品'),('梨类','L11',0,2,'商品'),('其它','L2',0,1,'商品')");
        exec("INSERT INTO [仓库信息]([仓库]) VALUES ('一库')");
        exec("INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[条形码],[类别],[使用],[最后进货时间]) VALUES "
             "('A01','苹果','大','6901','L1',1,'2024-03-05 00:00:00'),('A02','梨''s','小','6902','L11',0,NULL),"
             "('B01','香蕉','','6903','L2',0,NULL),('C01',NULL,'','','L2',0,NULL),('X1','样品','','','L2',0,NULL)");
        // For X1 one 盒 is 10 个 and one 箱 is 5 盒, so its stock is 1×50 + 1×10 + 7 = 67 个 against a
        // minimum of 123. B01 and C01 get no row here, which tests goods without quantities.
        exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],"
             "[数量1],[数量2],[数量3],[最低库存1],[零售价1],[批发价1],[批发价2]) VALUES "
             "('A01','个',NULL,NULL,NULL,NULL,NULL,5,NULL,NULL,0,3.5,3,NULL),"
             "('A02','个',NULL,NULL,0,0,0,0,0,0,0,1,1,1),"
             "('X1','个','盒','箱',10,5,1,7,1,1,123,9,8,7)");
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on
        // half-loaded lists.
        ASSERT_TRUE(load_splb() && load_ckxx());
        register_query_windows();
    }
    // Deletes the query window while the databases and the script still exist, since members are
    // destroyed after TearDown. The lookup can give null when a test closed the window itself.
    void TearDown() override
    {
        if (QWidget* w = platform::loadedWindow(QStringLiteral("frmfind"))) delete w;
    }

    // Loads the window by its registered name. Tests that need it on the screen call show()
    // themselves.
    static frmfind* window()
    {
        return static_cast<frmfind*>(platform::loadWindow(QStringLiteral("frmfind")));
    }
    // Runs a statement straight against the main database, without a window or grid. Each value is
    // wrapped in a list of one, which is why callers take r[0].
    static QList<QStringList> column(const query::Statement& s, const QString& field)
    {
        QList<QStringList> out;
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(s.sql, dao::dbOpenSnapshot, s.params);
        for (; !rs.eof(); rs.moveNext()) out << QStringList{rs.field(field).toString()};
        return out;
    }
    // Texts of one grid column below the header row. A total row is included, so expected lists
    // for pages with totals end with its cell, often an empty one.
    static QStringList col(const platform::FlexGrid& g, int c)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
        return out;
    }
};

// Adds one retail line. The quantity goes into both quantity columns, and the unit price stays 1
// whatever the amount is, so amounts here are not quantity times price. The goods code is a
// dao::Value so that a test can pass Null.
void retail(int no, const char* day, const char* kind, const dao::Value& sp, int qty, const char* je)
{
    exec("INSERT INTO [零售记录]([单据编号],[时间],[时间time],[内容],[商品编号],[单位1],[数量1],[数量小计],[单价],[金额]) "
         "VALUES (?,?,'1899-12-30 10:20:30',?,?,'个',?,?,1,?)",
         {no, QString::fromUtf8(day), QString::fromUtf8(kind), sp, qty, qty, dao::Money::fromString(je)});
}

TEST_F(QueryTest, ThreeUnitTextsOfTheWorkedExample)
{
    // f1 counts 个 in a 盒 and f2 counts 盒 in a 箱. The stock is 7 + 1×10 + 1×5×10 = 67 and the
    // shortage 123 − 67 = 56.
    query::GoodsUnits g;
    g.present = true;
    g.units = {QStringLiteral("个"), QStringLiteral("盒"), QStringLiteral("箱")};
    g.f1 = dao::Money::fromInt(10), g.f2 = dao::Money::fromInt(5), g.f3 = dao::Money::fromInt(1);
    g.c1 = dao::Money::fromInt(7), g.c2 = dao::Money::fromInt(1), g.c3 = dao::Money::fromInt(1);
    g.minimum = dao::Money::fromInt(123);
    const query::SpkcTexts smallest = query::spkc_texts(g, false), split = query::spkc_texts(g, true);
    EXPECT_EQ((QStringList{smallest.stock, smallest.shortage, smallest.minimum}), (QStringList{"67个", "56个", "123个"}));
    // Split from the largest unit down: 67 = 50 + 10 + 7, and 123 = 2×50 + 2×10 + 3. For 56 = 50 +
    // 6 no 盒 is left, and a unit with a zero count is left out of the text.
    EXPECT_EQ((QStringList{split.stock, split.shortage, split.minimum}), (QStringList{"1箱1盒7个", "1箱6个", "2箱2盒3个"}));
}

TEST_F(QueryTest, RetailFiltersChooseTheirLines)
{
    // Ticket 123 has a sale and a return, 124 a code missing from the goods, 125 falls in April
    // and 126 has a Null code. Expected lists name a ticket once per line, so 123 appears twice.
    retail(123, "2024-03-01 00:00:00", "销售", "A01", 2, "7");
    retail(123, "2024-03-01 00:00:00", "退货", "A01", 1, "3.5");
    retail(124, "2024-03-31 00:00:00", "销售", "ZZ", 1, "10");
    retail(125, "2024-04-01 00:00:00", "销售", "A02", 1, "1");
    retail(126, "2024-03-02 00:00:00", "销售", dao::Value(), 1, "1");
    // A field left out of a filter keeps its default and adds no condition. In the case with month
    // 13 the first date is dropped while the second still applies, leaving the two lines of 1
    // March.
    struct Case {
        const char* name;
        query::LsjrFilter f;
        QStringList tickets;
    } cases[] = {
        {"no filter leaves out a Null goods code", {}, {"123", "123", "124", "125"}},
        {"ticket with leading zeros", {.djbh = "0000123"}, {"123", "123"}},
        {"last day counted whole", {.sj1 = "2024-03-01", .sj2 = "2024年03月31日"}, {"123", "123", "124"}},
        {"business type", {.ywlx = "退货"}, {"123"}},
        {"name with a quote", {.spmc = "梨'"}, {"125"}},
        {"code part, any case", {.spbh = "a0"}, {"123", "123", "125"}},
        {"date that is not a date adds nothing", {.sj1 = "2024-13-01", .sj2 = "2024-03-01"}, {"123", "123"}},
    };
    // EXPECT lets the remaining cases run after a failure, and the case name tells which one
    // failed. The comparison covers the order of the lines as well as their choice.
    for (const Case& c : cases) {
        QStringList got;
        for (const QStringList& r : column(query::lsjr_statement(c.f), QStringLiteral("单据编号"))) got << r[0];
        EXPECT_EQ(got, c.tickets) << c.name;
    }
}

TEST_F(QueryTest, RetailTabListsMissingGoodsAndEndsWithTheNetTotals)
{
    retail(123, "2024-03-01 00:00:00", "销售", "A01", 2, "7");
    retail(123, "2024-03-01 00:00:00", "退货", "A01", 1, "3.5");
    retail(124, "2024-03-31 00:00:00", "销售", "ZZ", 1, "10");
    frmfind* w = window();
    w->SSTab1->setCurrentIndex(1);
    click(w, "cmdlsjrfind");
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "MSFLSJR");
    // One header, three lines and the total row. The check is fatal because the reads below use
    // these row numbers.
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(gridRow(g, 1).mid(0, 9), (QStringList{"1", "销售", "0000123", "A01", "6901", "苹果", "大", "1.00", "2个"}));
    // Code ZZ is not in the goods table; the line is still listed, with the code and the three
    // goods texts replaced by the same word.
    EXPECT_EQ(gridRow(g, 3).mid(3, 4), (QStringList{"找不到", "找不到", "找不到", "找不到"}));
    // The day and the time of day are stored in two columns, and the grid joins them into one
    // text.
    EXPECT_EQ(g.textMatrix(1, 12), "2024-03-01 10:20:30");
    EXPECT_EQ(g.cellBackColor(2, 5), query::kReturnColour);
    // Returns are subtracted although they are stored as positive numbers: quantity 2 − 1 + 1 = 2,
    // amount 7 − 3.5 + 10 = 13.50.
    EXPECT_EQ((QStringList{g.textMatrix(4, 1), g.textMatrix(4, 8), g.textMatrix(4, 9)}), (QStringList{"合计", "2", "13.50"}));
    EXPECT_EQ(g.cellBackColor(4, 0), report::kTotalColour);
    // 合计行不参加排序
    clickHeader(*control<platform::FlexGrid>(w, "MSFLSJR"), 9);
    EXPECT_EQ(g.textMatrix(4, 1), "合计");
}

TEST_F(QueryTest, CashTabMatchesTheKindExactlyAndSumsBothColumns)
{
    // The fourth record has a Null kind and amounts in both columns. It must be neither listed nor
    // summed: with it the totals would be 35 and 155 instead of 30 and 150.
    exec("INSERT INTO [出入金记录]([单据编号],[时间],[内容],[入金],[出金]) VALUES "
         "(1,'2024-03-01 00:00:00','入金',100,NULL),(2,'2024-03-01 00:00:00','系统入金',50,NULL),"
         "(3,'2024-03-02 00:00:00','出金',NULL,30),(4,'2024-03-02 00:00:00',NULL,5,5)");
    frmfind* w = window();
    w->SSTab1->setCurrentIndex(2);
    click(w, "cmdcrjjrfind");
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "msfcrjjr");
    EXPECT_EQ(col(g, 1), (QStringList{"0000001", "0000002", "0000003", ""}));
    // The money paid out stands before the money paid in, and the Null amounts add nothing to
    // either sum.
    EXPECT_EQ(gridRow(g, 4).mid(2, 3), (QStringList{"合计", "30.00", "150.00"}));
    // The kind 入金 is also the tail of 系统入金, so a match on part of the text would wrongly bring in
    // record 2.
    choose(w, "cmbcrjjrlx", "入金");
    click(w, "cmdcrjjrfind");
    EXPECT_EQ(col(g, 1), (QStringList{"0000001", ""}));
}

TEST_F(QueryTest, TransferTabListsEachDocumentOnceThroughTheWholeLastDay)
{
    // Document 7 is stored twice and must be listed once. Document 8 has no warehouse and is left
    // out, 9 has no time, and 10 lies after the last day asked for.
    exec("INSERT INTO [转仓单]([转仓单编号],[仓库],[时间],[工号],[备注]) VALUES "
         "(7,'一库','2024-03-31 15:00:00','E1','晚'),(7,'一库','2024-03-31 15:00:00','E1','晚'),"
         "(8,NULL,'2024-03-10 00:00:00','E1',''),(9,'一库',NULL,'E2','无时间'),(10,'一库','2024-04-01 00:00:00','E1','')");
    frmfind* w = window();
    setText(w, "txtzcjrsj2", "2024-03-31");
    click(w, "cmdzcjrfind");
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "msfzcd");
    // The 15:00 of document 7 still counts as 31 March. Document 9 has a Null time and drops out
    // as soon as a date limit is set.
    EXPECT_EQ(col(g, 1), (QStringList{"0000007"}));
    setText(w, "txtzcjrsj2", "");
    click(w, "cmdzcjrfind");
    EXPECT_EQ(col(g, 1), (QStringList{"0000007", "0000009", "0000010"}));
    // With the limit cleared, document 9 comes back and its missing warehouse-side values and time
    // show as blanks rather than as a made-up date.
    EXPECT_EQ(gridRow(g, 2), (QStringList{"2", "0000009", "E2", "", "", "无时间"}));
}

TEST_F(QueryTest, StockTabListsGoodsWithoutQuantitiesAndNullFactors)
{
    frmfind* w = window();
    click(w, "cmdspkcfind");
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "msfspkc");
    EXPECT_EQ(col(g, 1), (QStringList{"A01", "A02", "B01", "X1"}));    // C01 没有名称，不列
    // A minimum of zero leaves the shortage and minimum cells blank, while Null conversion factors
    // still give the packing text 0个.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "A01", "6901", "苹果", "大", "水果", "5个", "", "", "0个", "2024-03-05",
                                           "0.00", "0.00"}));
    // B01 has no quantity row, so its stock, shortage, minimum and packing cells are blank, not
    // zero.
    EXPECT_EQ(gridRow(g, 3).mid(6, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(gridRow(g, 4).mid(6, 4), (QStringList{"67个", "56个", "123个", "1箱x5盒x10个"}));
    // With the shortage box ticked X1 remains, since its stock of 67 is below its minimum of 123.
    setChecked(w, "chkspkcqssp", true);
    click(w, "cmdspkcfind");
    EXPECT_EQ(col(g, 1), (QStringList{"X1"}));
}

// 档案页与商品库存页的最后进货时间一样写成日期
TEST_F(QueryTest, GoodsAndStockTabsShowTheLastPurchaseAsADate)
{
    frmfind* w = window();
    // Runs the same check on both pages, given as tab index, find button and grid.
    for (auto [tab, find, grid] : {std::tuple{0, "cmdfind", "msfda"}, std::tuple{6, "cmdspkcfind", "msfspkc"}}) {
        w->SSTab1->setCurrentIndex(tab);
        click(w, find);
        const platform::FlexGrid& g = *control<platform::FlexGrid>(w, grid);
        // Finds the column by its header text, so the test need not know its position on either
        // page.
        int c = 0;
        while (c < g.cols() && g.textMatrix(0, c) != "最后进货时间") ++c;
        // Stops here when no header matched; the read at column c below would otherwise lie
        // outside the grid.
        ASSERT_LT(c, g.cols()) << grid;
        EXPECT_EQ(g.textMatrix(1, 1), "A01") << grid;
        EXPECT_EQ(g.textMatrix(1, c), "2024-03-05") << grid;
    }
}

// 档案页的仓库：资料里没有的不查（说出来），有的列出它的库存
TEST_F(QueryTest, GoodsTabRefusesAWarehouseNotOnFile)
{
    // A01 holds 2 in this warehouse but 5 in total, so the expected 2个 below shows that the
    // warehouse quantity is used.
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES ('A01','一库',2,0,0)");
    frmfind* w = window();
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "msfda");
    setText(w, "cmbck", "二库");
    click(w, "cmdfind");
    EXPECT_EQ(ui.texts(), QStringList{"仓库资料里没有“二库”，请查对！"});
    // A refused warehouse runs no query: the grid has its header row and nothing else.
    EXPECT_EQ(g.rows(), 1);
    // Forget the first message, or the check that the second query shows none would fail.
    ui.clear();
    setText(w, "cmbck", "一库");
    click(w, "cmdfind");
    EXPECT_TRUE(ui.texts().isEmpty());
    // Naming a warehouse changes the stock shown, not the choice of goods: those without stock
    // there stay in the list.
    EXPECT_EQ(col(g, 1), (QStringList{"A01", "A02", "B01", "X1"}));
    EXPECT_EQ(g.textMatrix(1, 10), "2个");
}

// 档案页与商品库存页按类别（不分大小写）再按编号排，与写进去的次序无关
TEST_F(QueryTest, GoodsAndStockTabsListByCategoryThenCode)
{
    // Z9 is stored under a lower-case l1. Compared by case it would sort after L2; it has to stand
    // with the L1 goods.
    exec("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[使用]) VALUES ('Z9','后加的','l1',0),('A00','先','L2',0),"
         "('B02','乙','L1',0)");
    const QStringList want{"A01", "B02", "Z9", "A02", "A00", "B01", "X1"};   // 没有名称的 C01 不列出
    // Both pages build their own statement, so the same order is checked on each. The SQL is
    // printed on failure to tell them apart.
    for (const Statement& s : {query::da_statement({}), query::spkc_statement({})}) {
        QStringList codes;
        for (dao::Recordset rs = openMain().openRecordset(s.sql, dao::dbOpenSnapshot, s.params); !rs.eof(); rs.moveNext())
            codes << rs.field(QStringLiteral("商品编号")).toString();
        EXPECT_EQ(codes, want) << s.sql.toStdString();
    }
}

TEST_F(QueryTest, GoodsTabFiltersByNameWithAQuoteAndByCategoryWithItsSubcategories)
{
    // The typed ? stands for one character, so A?1 finds A01 and not A02. The purchase range ends
    // on the very day of A01, and goods with a Null date fall outside it.
    struct Case {
        const char* name;
        query::DaFilter f;
        QStringList codes;
    } cases[] = {
        {"all named goods", {}, {"A01", "A02", "B01", "X1"}},
        {"quote in the name", {.spmc = "梨'"}, {"A02"}},
        {"category and its sub-category", {.lb = "水果"}, {"A01", "A02"}},
        {"wildcard typed", {.spbh = "A?1"}, {"A01"}},
        {"last purchase range", {.sj1 = "2024-03-01", .sj2 = "2024-03-05"}, {"A01"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const QStringList& r : column(query::da_statement(c.f), QStringLiteral("商品编号"))) got << r[0];
        EXPECT_EQ(got, c.codes) << c.name;
    }
}

TEST_F(QueryTest, MarksFollowShiftAndCtrlAndTheAnchorStartsAfreshAfterARefill)
{
    frmfind* w = window();
    click(w, "cmdfind");
    auto& g = *control<platform::FlexGrid>(w, "msfda");
    // Header plus A01, A02, B01 and X1 in rows 1 to 4; the clicks below rely on this order.
    ASSERT_EQ(g.rows(), 5);
    // The in-use colour is painted on column 0, while marks are read from column 1, so the two can
    // be checked apart.
    EXPECT_EQ(g.cellBackColor(1, 0), query::kInUseColour);
    // Reads the marks back from the cell colours, which is what the user sees.
    auto marked = [&] {
        QList<int> rows;
        for (int r = 1; r < g.rows(); ++r)
            if (g.cellBackColor(r, 1) == query::kMarkColour) rows << r;
        return rows;
    };
    // The plain click makes row 2 the anchor, and Shift on row 4 marks the range 2 to 4. Ctrl then
    // takes out row 3 alone, and a plain click on row 1 drops the earlier marks.
    clickCell(g, 2, 2);
    clickCell(g, 4, 2, Qt::ShiftModifier);
    EXPECT_EQ(marked(), (QList<int>{2, 3, 4}));
    clickCell(g, 3, 2, Qt::ControlModifier);
    EXPECT_EQ(marked(), (QList<int>{2, 4}));
    clickCell(g, 1, 2);
    EXPECT_EQ(marked(), (QList<int>{1}));
    // 列出更少的行：Shift 的范围从新的锚行起，不出表格
    setText(w, "txtspmc", "苹果");
    click(w, "cmdfind");
    clickCell(g, 1, 2, Qt::ShiftModifier);
    EXPECT_EQ(marked(), (QList<int>{1}));
}

// 按“打印标价签”（打印选项关掉：不打印），给出打印数据里的各行
QList<QStringList> printLabels(frmfind* w, UiScript& ui)
{
    // The replies are queued before the click, because the dialogs open while it is still running.
    ui.answer(ui::vbNo).answerModal([](QWidget*) { return 0; });
    click(w, "cmdprn_bjq");
    dao::Database prn = open_prn_tempfile();
    // Sorted by the sequence number so that the rows compare in a fixed order.
    dao::Recordset rs = prn.openRecordset(QStringLiteral("SELECT * FROM [fr表_mx] ORDER BY [序号]"), dao::dbOpenSnapshot);
    QList<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList r;
        for (const char* f : {"序号", "商品_商品编号", "商品_商品名称", "商品_类别", "商品_批发价2", "单据_单位2", "单据_箱装比率"})
            r << rs.field(QString::fromUtf8(f)).toString();
        rows << r;
    }
    return rows;
}

// The first value is the grid row number, hence 2 and 4 and not 1 and 2. A02 has a Null second
// unit and zero factors, which print as an empty text and 0个.
const QList<QStringList> kLabelsOfRows2And4 = {{"2", "A02", "梨's", "梨类", "1.00", "", "0个"},
                                                {"4", "X1", "样品", "其它", "7.00", "盒", "1箱x5盒x10个"}};

TEST_F(QueryTest, PriceLabelsOfTheMarkedRowsReachThePrintData)
{
    frmfind* w = window();
    click(w, "cmdfind");
    auto& g = *control<platform::FlexGrid>(w, "msfda");
    clickCell(g, 2, 2);
    clickCell(g, 4, 2, Qt::ControlModifier);
    EXPECT_EQ(printLabels(w, ui), kLabelsOfRows2And4);
    // 没有商品的行与已删除的商品：提示，不结束
    EXPECT_TRUE(query::bjq_values({1, QString()}).isEmpty());
    // Neither an empty code nor a code that is not in the goods table yields label values.
    EXPECT_TRUE(query::bjq_values({1, QStringLiteral("NOPE")}).isEmpty());
}

// 点在最后一行下面或最后一列右边不是哪一行：标记不变（也不动上次单击的行），打印标价签的是涂了颜色的行
TEST_F(QueryTest, AClickBesideTheRowsChangesNoMarkAndTheLabelsFollowThePaintedRows)
{
    frmfind* w = window();
    w->show();
    w->resize(2600, 700);           // 表格比它的各列宽，右边留着空处
    // Lets the new size take effect before the clicks, which are aimed at places on the screen.
    QApplication::processEvents();
    click(w, "cmdfind");
    auto& g = *control<platform::FlexGrid>(w, "msfda");
    const auto marked = [&] {
        QList<int> rows;
        for (int r = 1; r < g.rows(); ++r)
            if (g.cellBackColor(r, 1) == query::kMarkColour) rows << r;
        return rows;
    };
    // The plain click on row 2 clears what the previous case left, so each case starts from marks
    // on rows 2 and 4 before clicking beside the rows.
    for (const BesideClick& c : kBesideClicks) {
        SCOPED_TRACE(c.name);
        systemClickCell(g, 2, 2);
        systemClickCell(g, 4, 2, Qt::ControlModifier);
        systemClickBeside(g, c.where, 4, c.keys);
        EXPECT_EQ(marked(), (QList<int>{2, 4}));
    }
    EXPECT_EQ(printLabels(w, ui), kLabelsOfRows2And4);
}

TEST_F(QueryTest, DrillLandsOnTheTabWithItsRowsAndKeepsOtherBoxes)
{
    // Batch 5 holds a code that is not in the goods table, and batch 6 a single line.
    exec("INSERT INTO [盘点记录表]([盘点编号],[仓库],[商品编号],[盘点前数量1],[盘点数量1],[盘点时间]) VALUES "
         "(5,'一库','X1',7,9,'2024-03-02 09:00:00'),(5,'一库','GONE',1,1,NULL),(6,'一库','A01',1,2,NULL)");
    frmfind* w = window();
    setText(w, "txtpdjrspmc", "");
    // The drill takes the tab index, the boxes to fill by name and the current staff number. It
    // fills the box, runs the query and switches to the page.
    find_drill(4, {{QStringLiteral("txtpdjrpdpc"), QStringLiteral("5")}}, QStringLiteral("E9"));
    EXPECT_EQ(w->SSTab1->currentIndex(), 4);
    EXPECT_EQ(w->txtdqgh->text(), "E9");
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "msfpdjr");
    EXPECT_EQ(col(g, 3), (QStringList{"X1", "GONE"}));     // 商品不在也列出
    EXPECT_EQ(gridRow(g, 1).mid(6, 2), (QStringList{"7个", "9个"}));
    setText(w, "txtpdjrspbh", "A01");
    find_drill(4, {{QStringLiteral("txtpdjrpdpc"), QStringLiteral("6")}}, QStringLiteral("E9"));
    EXPECT_EQ(col(g, 3), (QStringList{"A01"}));
}

TEST_F(QueryTest, CloseDuringAFillStopsItAndClosesAfterwards)
{
    // One transaction around the 3000 inserts saves a separate commit for each row.
    dao::DBEngine().beginTrans();
    for (int i = 0; i < 3000; ++i) retail(i + 1, "2024-03-01 00:00:00", "销售", "A01", 1, "1");
    dao::DBEngine().commitTrans();
    // The window may be deleted by its delayed close; QPointer then turns null instead of
    // dangling.
    QPointer<frmfind> w = window();
    w->show();
    w->SSTab1->setCurrentIndex(1);
    bool triedDuring = false;
    QTimer t;
    // An interval of zero fires whenever events are processed, so the handler gets its turn in the
    // middle of the fill.
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (w && w->filling() && !triedDuring) {
            triedDuring = true;
            EXPECT_FALSE(control<QWidget>(w, "cmdlsjrfind")->isEnabled());
            // close() returns false during the fill: the request is refused for the moment, and
            // the window closes once the fill has ended.
            EXPECT_FALSE(w->close());
        }
    });
    const int delay = report::FillRun::set_progress_delay(0);   // 进度窗口一出来事件就跑
    t.start();
    click(w, "cmdlsjrfind");
    t.stop();
    report::FillRun::set_progress_delay(delay);
    // Without an attempt during the fill, the checks below would prove nothing.
    ASSERT_TRUE(triedDuring);
    const int rows = control<platform::FlexGrid>(w, "MSFLSJR")->rows();
    // A complete fill would have 3002 rows: header, 3000 lines and total.
    EXPECT_LT(rows, 3002);                                // 停下了，没有合计行以外的混行
    // The delayed close comes through the event loop, so give it up to 20 rounds and leave as soon
    // as the window is gone.
    for (int i = 0; i < 20 && w; ++i) QApplication::processEvents();
    EXPECT_TRUE(!w || w->isHidden());
}

TEST_F(QueryTest, ProgressCountsTheRowsReadAndAConfirmedCancelKeepsThemWithTheTotalRow)
{
    dao::DBEngine().beginTrans();
    for (int i = 0; i < 3000; ++i) retail(i + 1, "2024-03-01 00:00:00", "销售", "A01", 1, "1");
    dao::DBEngine().commitTrans();
    frmfind* w = window();
    w->show();
    w->SSTab1->setCurrentIndex(1);
    // Queued in advance as the reply to the question that the cancel button brings up.
    ui.answer(ui::vbYes);
    bool seen = false;
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // The progress window belongs to the running fill and is not handed out, so it is looked
        // up among the visible top-level windows.
        frmproc* p = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmproc*>(top); f && f->isVisible()) p = f;
        if (!p || seen) return;
        seen = true;
        EXPECT_TRUE(p->lbtotal->isHidden());           // 不先数一遍总数
        EXPECT_TRUE(p->lbcur->text().startsWith(QStringLiteral("当前记录数：")));
        click(p, "cmdcancel");
    });
    t.start();
    const int delay = report::FillRun::set_progress_delay(0);   // 进度窗口一开始就出来
    click(w, "cmdlsjrfind");
    report::FillRun::set_progress_delay(delay);
    t.stop();
    ASSERT_TRUE(seen);
    const platform::FlexGrid& g = *control<platform::FlexGrid>(w, "MSFLSJR");
    ASSERT_LT(g.rows(), 3002);
    EXPECT_EQ(g.textMatrix(g.rows() - 1, 1), "合计");
    // Each line has quantity 1, so the total must equal the number of listed lines, which is the
    // row count less header and total row.
    EXPECT_EQ(platform::leadingNumber(g.textMatrix(g.rows() - 1, 8)), g.rows() - 2);   // 列出的行的数量
    EXPECT_TRUE(ui.shown().size() == 1 && ui.shown()[0].text == "你确认要终止当前的操作吗？");
}

TEST_F(QueryTest, OpensMaximisedInTheMainAreaAndClosesByCtrlF4)
{
    QMdiArea area;
    platform::setMdiArea(&area);
    area.resize(1000, 700);
    area.show();
    // openWindow also shows the window, unlike window() above, and puts it into an MDI subwindow
    // that becomes its parent.
    QPointer<QWidget> w = platform::openWindow(QStringLiteral("frmfind"));
    ASSERT_TRUE(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(sub->isMaximized());
    pressSystemKey(&area, Qt::Key_F4, Qt::ControlModifier);
    // Closing may need a few rounds of events; a deleted window and a hidden one both count as
    // closed.
    for (int i = 0; i < 5 && w; ++i) QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    // The area is a local of this test, so the shared pointer is reset while the area still
    // exists.
    platform::setMdiArea(nullptr);
}

// 收款单当中坏了一页：查询只显示它的错误，不再接着说“找不到记录！”（这个月里有几千行）
TEST_F(QueryTest, QueryThatFailsOnADamagedTableShowsItsErrorOnly)
{
    fixtures::damage_receipts_page(3000);
    frmfind* w = window();
    setText(w, "txtskdsj1", "2024-03-01");      // 按日期找出的行要排序：坏页在第一行之前就读到
    setText(w, "txtskdsj2", "2024-03-31");
    // Tells the script to expect the error box.
    ui.expectBox("ERR:");
    click(w, "cmdskdfind");
    // Exactly one message: a second box saying that no records were found would make the count 2.
    EXPECT_EQ(ui.texts().size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.lastText().contains("3049"));
}

} // namespace
