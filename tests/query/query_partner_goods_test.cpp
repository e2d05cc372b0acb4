// 综合查询窗口的客户页与供应商页：过滤、只许一个客户、资料框、没有 [商品数量] 的商品、锁重试
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "fixtures/databases.h"
#include "fixtures/lockholder.h"
#include "platform/window/registry.h"
#include "query/frmfind.h"
#include "query/query_windows.h"
#include "query/tabs.h"
#include "query_grid_helpers.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testsupport;
using query::frmfind;
using query::Side;

namespace {

using querytest::exec;

// Setup for the customer and supplier pages: a small set of goods, partners and prices in which
// single rows stand for the special cases, queried either by statement or through the window.
struct PartnerGoodsTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript ui;

    void SetUp() override
    {
        g_dj_xsd = QStringLiteral("0.00");
        // 梨类 has the code L11, which continues the code L1 of 水果, and is one level deeper; this
        // makes it the sub-category.
        exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
             "('水果','L1',0,1,'商品'),('梨类','L11',0,2,'商品'),('其它','L2',0,1,'商品')");
        // A02 has a quote in its name, C01 has no name, and D01 has no category.
        exec("INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[类别]) VALUES "
             "('A01','苹果','大','L1'),('A02','梨''s','小','L11'),('B01','香蕉','','L2'),('C01',NULL,'','L2'),"
             "('D01','无数量','',''),('E01','葡萄','','L2')");
        // D01 is missing here on purpose: goods without a quantity row must still be listed.
        exec("INSERT INTO [商品数量]([商品编号],[零售价1],[批发价1],[批发价2],[批发价3],[进货价1]) VALUES "
             "('A01',3.5,3,NULL,NULL,2),('A02',1,1,1,1,0.5),('B01',5,4,4,4,3),('C01',1,1,1,1,1),('E01',1,1,1,1,1)");
        exec("INSERT INTO [客户信息]([客户],[客户编号],[客户联系人],[客户电话],[客户开户行1],[客户帐号1],[客户流水号],"
             "[总金额],[总收款],[总去零金额],[未分配款],[欠款期限],[欠款上限]) VALUES "
             "('甲客户','K1','张三','123','工行','6222','12',100,30,5,2,30,1000),('乙客户','K2','李四','456',NULL,NULL,NULL,"
             "0,0,0,0,0,0),('丙客户','K3','王五',NULL,NULL,NULL,NULL,0,0,0,0,0,0)");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[供应商联系人],[总金额],[总付款],[总去零金额],[付款期限]) VALUES "
             "('丙厂','S1','赵六',50,20,1,15),('丁厂','S2',NULL,0,0,0,0)");
        // K3 has no price at all, and K9 has one but is not in the customer table. Both cases are
        // used in the window test.
        exec("INSERT INTO [kv批发单价]([商品编号],[客户编号],[单价],[客户商品编号]) VALUES "
             "('A01','K1',2.8,'KA'),('A02','K1',1.1,NULL),('C01','K1',1,NULL),('D01','K1',5,NULL),('B01','K2',4,NULL),"
             "('E01','K9',1,NULL)");
        exec("INSERT INTO [kv进货单价]([商品编号],[供应商编号],[单价]) VALUES ('A01','S1',2.5),('B01','S1',4),('B01','S2',3.8)");
        // The lists are loaded after the INSERTs, so that they hold the partners and categories
        // written above.
        ASSERT_TRUE(load_splb() && load_khxx() && load_gysxx());
        register_query_windows();
    }
    void TearDown() override
    {
        if (QWidget* w = platform::loadedWindow(QStringLiteral("frmfind"))) delete w;
    }

    static frmfind* window() { return static_cast<frmfind*>(platform::loadWindow(QStringLiteral("frmfind"))); }
};

TEST_F(PartnerGoodsTest, FiltersChooseGoodsWithANameAndTheirSubcategories)
{
    // The codes are the expected result in order. C01 is priced for K1 and would match ?1, yet
    // stays out for want of a name. The unknown category finds D01, whose category is empty. Of
    // the two suppliers of B01, 丁厂 gives one row.
    struct Case {
        const char* name;
        Side side;
        query::PartnerGoodsFilter f;
        QStringList codes;
    } cases[] = {
        {"every named goods of one customer", Side::Sales, {.partner = "甲客户"}, {"A01", "A02", "D01"}},
        {"category with its sub-category", Side::Sales, {.partner = "甲客户", .lb = "水果"}, {"A01", "A02"}},
        {"a category that is none: goods without category", Side::Sales, {.lb = "无此类"}, {"D01"}},
        {"name with a quote", Side::Sales, {.spmc = "梨'"}, {"A02"}},
        {"code part with a wildcard", Side::Sales, {.spbh = "?1"}, {"A01", "B01", "D01", "E01"}},
        {"any customer", Side::Sales, {}, {"A01", "A02", "B01", "D01", "E01"}},
        {"supplier", Side::Purchase, {.partner = "丁厂"}, {"B01"}},
    };
    for (const Case& c : cases) {
        const query::Statement s = query::partner_goods_statement(c.side, c.f);
        QStringList got;
        dao::Database db = openMain();
        for (dao::Recordset rs = db.openRecordset(s.sql, dao::dbOpenSnapshot, s.params); !rs.eof(); rs.moveNext())
            got << rs.field(QStringLiteral("p_商品编号")).toString();
        // Compares the order as well as the codes, and names the failing case.
        EXPECT_EQ(got, c.codes) << c.name;
    }
}

TEST_F(PartnerGoodsTest, OneCustomerIsShownWithItsGoodsAndAnythingElseLeavesTheGridEmpty)
{
    frmfind* w = window();
    w->SSTab1->setCurrentIndex(8);
    auto& g = *control<platform::FlexGrid>(w, "msfkhsp");
    // Reads the ten data boxes in a fixed order, so one comparison covers them all.
    // QStringList(10) further down is ten empty texts, meaning that every box was cleared.
    auto boxes = [&] {
        QStringList out;
        for (const char* b : {"txtkhkhmc", "txtkhkhbh", "txtkhlxr", "cmbkhkhh1", "txtkhzh1", "txtkhqkqx", "txtkhqksx",
                              "txtkhyszk", "txtkhwfpk", "txtkhlsh"})
            out << textOf(w, QString::fromUtf8(b));
        return out;
    };
    setText(w, "cmbkhkh", "甲客户");
    click(w, "cmdkhfind");
    // The amount owed is 100 - 30 - 5 = 65.00, so the unallocated 2.00 is not deducted but shown
    // in its own box. The serial number 12 is padded to seven digits.
    EXPECT_EQ(boxes(), (QStringList{"甲客户", "K1", "张三", "工行", "6222", "30", "1000.00", "65.00", "2.00", "0000012"}));
    ASSERT_EQ(g.rows(), 4);
    // The customer's own price 2.80 comes before the general prices. The two Null wholesale prices
    // leave their cells empty rather than showing 0.00.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"A01", "KA", "苹果", "大", "水果", "2.80", "3.50", "3.00", "", "", "2.00"}));
    // 没有 [商品数量] 的商品照样列出，价格格空着；没有名称的 C01 不列
    EXPECT_EQ(gridRow(g, 3), (QStringList{"D01", "", "无数量", "", "", "5.00", "", "", "", "", ""}));

    // 两个客户：提示，只有表头，资料框不变
    setText(w, "cmbkhkh", "");
    // The box is announced before the click that raises it. Without a customer name the goods
    // found belong to more than one customer.
    ui.expectBox("不能唯一确认单一客户，请增加查询条件。");
    click(w, "cmdkhfind");
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(boxes()[0], "甲客户");

    // 没有价格的客户：资料照列，表格只有表头
    setText(w, "cmbkhkh", "丙客户");
    click(w, "cmdkhfind");
    // The boxes are filled from the customer's record, so they do not depend on any price being
    // found.
    EXPECT_EQ(boxes().mid(0, 3), (QStringList{"丙客户", "K3", "王五"}));
    EXPECT_EQ(g.rows(), 1);

    // 不写客户，选中的商品只有甲客户的价：列甲客户
    setText(w, "cmbkhkh", "");
    setText(w, "cmbkhlb", "水果");
    click(w, "cmdkhfind");
    EXPECT_EQ(boxes()[0], "甲客户");
    // The header, A01 and A02; both are priced for K1 alone, which is what settles the customer.
    EXPECT_EQ(g.rows(), 3);

    // 不在列表里的名称与不在列表里的客户编号：资料框清空
    setText(w, "cmbkhkh", "无名");
    click(w, "cmdkhfind");
    EXPECT_EQ(boxes(), QStringList(10));
    setText(w, "cmbkhkh", "丙客户");
    // Fills the boxes again, so that the empty boxes after the next search are the work of that
    // search and not left from 无名.
    click(w, "cmdkhfind");
    setText(w, "cmbkhkh", "");
    setText(w, "cmbkhlb", "");
    setText(w, "txtkhspmc", "葡萄");
    click(w, "cmdkhfind");
    // 葡萄 is priced only for K9. That is a single customer, so the goods are listed, but there is
    // no record to fill the boxes from.
    EXPECT_EQ(boxes(), QStringList(10));
    EXPECT_EQ(g.textMatrix(1, 0), "E01");

    // 客户编号大小写不同也是两个客户
    exec("INSERT INTO [kv批发单价]([商品编号],[客户编号],[单价]) VALUES ('A01','k1',2.9)");
    setText(w, "cmbkhkh", "甲客户");
    // The goods name has to be emptied, or 葡萄 would still narrow the search and the two codes K1
    // and k1 would not meet.
    setText(w, "txtkhspmc", "");
    ui.expectBox("不能唯一确认单一客户");
    click(w, "cmdkhfind");
    EXPECT_EQ(g.rows(), 1);
    // Two boxes in the whole test: the other searches gave no message.
    EXPECT_EQ(ui.shown().size(), 2) << ui.lastText().toStdString();
}

TEST_F(PartnerGoodsTest, SupplierTabShowsItsDataBoxesAndTenColumns)
{
    frmfind* w = window();
    w->SSTab1->setCurrentIndex(9);
    // No supplier is chosen: 苹果 is priced by S1 alone, and that settles it.
    setText(w, "txtgysspmc", "苹果");
    click(w, "cmdgysfind");
    auto& g = *control<platform::FlexGrid>(w, "msfgyssp");
    // One column fewer than on the customer page, as there is no partner's own goods code. 2.50 is
    // the supplier's price and 2.00 the general purchase price.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"A01", "苹果", "大", "水果", "2.50", "3.50", "3.00", "", "", "2.00"}));
    // The amount payable is 50 - 20 - 1 = 29.00.
    EXPECT_EQ((QStringList{textOf(w, "txtgysgysmc"), textOf(w, "txtgysfkqx"), textOf(w, "txtgysyfzk")}),
              (QStringList{"丙厂", "15", "29.00"}));
    setText(w, "txtgysspmc", "");
    // With the goods name gone both S1 and S2 have prices, so the supplier is no longer unique.
    ui.expectBox("不能唯一确认单一供应商，请增加查询条件。");
    click(w, "cmdgysfind");
    EXPECT_EQ(g.rows(), 1);
}

TEST_F(PartnerGoodsTest, ALockHeldByAnotherWorkstationIsWaitedOutWithoutDuplicatedRows)
{
    frmfind* w = window();
    setText(w, "cmbkhkh", "甲客户");
    // The wait of 1000 ms is shorter than the 1.5 seconds the lock is held, so a single wait is
    // not enough and the search has to try again.
    dao::DBEngine().setBusyTimeout(1000);
    {
        fixtures::LockHolder other(mainDbPath(), fixtures::Hold::Exclusive, 1.5);
        click(w, "cmdkhfind");
    }
    // The timeout belongs to the shared engine and would otherwise stay shortened for later tests.
    dao::DBEngine().setBusyTimeout(3000);
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.lastText().toStdString();
    QStringList codes;
    const auto& g = *control<platform::FlexGrid>(w, "msfkhsp");
    for (int r = 1; r < g.rows(); ++r) codes << g.textMatrix(r, 0);
    // Rows left over from an interrupted attempt would show up here as repeated codes.
    EXPECT_EQ(codes, (QStringList{"A01", "A02", "D01"}));
}

} // namespace
