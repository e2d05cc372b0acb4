// 报表钻到综合查询的批发单页、进货单页、收款单页与付款单页（真的查询窗口）：单位按编号交来，列出这个单位在
// 期间里的行（单位列表里没有的编号、同名的两个单位也不错）
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "query/query_windows.h"
#include "reports/query_drill.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace testsupport;

namespace {

struct QueryDrill : liststest::ListsTest {
    void SetUp() override
    {
        g_dj_xsd = QStringLiteral("0.00");
        // 甲 is the name of customers K1 and K3 and also of suppliers G2 and G3, so a search by
        // name would mix their rows. K9 and G9 appear in documents below but in neither list.
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K1'),('乙','K2'),('甲','K3')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('丙','G1'),('甲','G2'),('甲','G3')");
        // The lists are loaded after the inserts, so that the drills find these partners in them.
        ASSERT_TRUE(load_khxx() && load_gysxx());
        // Receipt 1 is at 10:00 on the last day of the period, so the end date must cover the
        // whole day; receipt 3, at midnight on 1 April, lies just outside. Receipt 4 is a
        // supplier's and must not turn up for customer 甲.
        exec("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[单据类型]) VALUES "
             "(1,'2024-03-31 10:00:00','K1','客户',10,'应收款'),(2,'2024-03-05 00:00:00','K2','客户',20,'应收款'),"
             "(3,'2024-04-01 00:00:00','K1','客户',30,'应收款'),(4,'2024-03-05 00:00:00','G2','供应商',40,'应收款'),"
             "(5,'2024-03-06 00:00:00','K3','客户',50,'应收款'),(6,'2024-03-07 00:00:00','K9','客户',60,'应收款')");
        // Document 14 belongs to K1 and lies within the period but is 作废; K1 is expected to show
        // 11 alone.
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[退货],[状态]) VALUES "
             "(11,'K1',1,1,'2024-03-02 00:00:00',10,0,'有效'),(12,'K3',1,2,'2024-03-02 00:00:00',20,0,'有效'),"
             "(13,'K9',1,3,'2024-03-03 00:00:00',30,0,'有效'),(14,'K1',2,1,'2024-03-04 00:00:00',40,0,'作废'),"
             "(15,'K2',1,1,'2024-03-05 00:00:00',50,0,'有效')");
        exec("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[单据类型]) VALUES "
             "(1,'2024-03-05 00:00:00','G1','供应商',50,'应付款'),(2,'2024-03-05 00:00:00','G2','供应商',60,'应付款'),"
             "(3,'2024-03-06 00:00:00','G3','供应商',70,'应付款'),(4,'2024-03-07 00:00:00','G9','供应商',80,'应付款')");
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[退货],[状态]) VALUES "
             "(21,'G2',1,1,'2024-03-02 00:00:00',10,0,'有效'),(22,'G3',1,2,'2024-03-02 00:00:00',20,0,'有效'),"
             "(23,'G9',1,3,'2024-03-03 00:00:00',30,0,'有效')");
        register_query_windows();
    }
    // Each test gets a fresh query window, so filters chosen in one do not carry over into the
    // next.
    void TearDown() override { delete platform::loadedWindow(QStringLiteral("frmfind")); }

    // The tests set a button through one call and read a grid through another, so they count on
    // getting the same window each time.
    static QWidget* query() { return platform::loadWindow(QStringLiteral("frmfind")); }
    // 批发单页（或进货单页）列出的单据编号（最后一列，合计行除外）
    static QStringList documents(const char* grid = "msfpfd")
    {
        const auto& g = *control<platform::FlexGrid>(query(), QString::fromLatin1(grid));
        QStringList out;
        // Row 0 is the heading and the last row the total: a grid of 3 rows yields one document.
        for (int r = 1; r < g.rows() - 1; ++r) out << g.textMatrix(r, g.cols() - 1);
        return out;
    }
    static QStringList numbers(const char* grid)
    {
        const auto& g = *control<platform::FlexGrid>(query(), QString::fromLatin1(grid));
        QStringList out;
        // These grids have no total row, so the loop runs to the very end; the number is in column
        // 1, padded to seven digits.
        for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, 1);
        return out;
    }
};

TEST_F(QueryDrill, ReceiptAndPaymentDrillsListThePartnersRows)
{
    // 用户先在收款单页选了供应商：钻取换回客户，名称“甲”按客户查
    control<QRadioButton>(query(), "optskd_gys")->click();
    // The dates come in the long Chinese form here and as 2024-03-01 further down; both have to
    // give the same kind of period.
    drill::receipts("K1", "2024年03月01日", "2024年03月31日", "E1");
    EXPECT_EQ(numbers("msfskd"), (QStringList{"0000001"}));
    EXPECT_EQ(query()->findChild<QTabWidget*>("SSTab1")->currentIndex(), 10);

    // The drill before switched the page to customers, so the supplier button is pressed again to
    // repeat the starting position.
    control<QRadioButton>(query(), "optskd_gys")->click();
    drill::receipts("K2", "2024-03-01", "2024-03-31", "E1");
    EXPECT_EQ(numbers("msfskd"), (QStringList{"0000002"}));

    // With the end date left empty, payment 2 of 5 March must still be listed.
    drill::payments("G2", "2024-03-01", "", "E1");
    EXPECT_EQ(numbers("msffkd"), (QStringList{"0000002"}));
    EXPECT_EQ(query()->findChild<QTabWidget*>("SSTab1")->currentIndex(), 11);
}

TEST_F(QueryDrill, PartnerDrillsFilterByTheCode)
{
    // 同名的 K1、K3，客户列表里没有的 K9（名称为空）：都只列这个编号的单据
    const struct {
        const char* code;
        QStringList receipts, documents;
    } cases[] = {
        {"K1", {"0000001"}, {"11"}},
        {"K3", {"0000005"}, {"12"}},
        {"K9", {"0000006"}, {"13"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // All rounds use the same window, so each drill also has to replace the code left by the
        // one before: K3 must show receipt 5 and no longer receipt 1.
        drill::receipts(c.code, "2024-03-01", "2024-03-31", "E1");
        EXPECT_EQ(numbers("msfskd"), c.receipts);
        drill::wholesale(c.code, "2024-03-01", "2024-03-31", "E1");
        EXPECT_EQ(documents(), c.documents);
    }
    // 供应商也一样：同名的 G2、G3，供应商列表里没有的 G9
    const struct {
        const char* code;
        QStringList payments, documents;
    } suppliers[] = {
        {"G2", {"0000002"}, {"21"}},
        {"G3", {"0000003"}, {"22"}},
        {"G9", {"0000004"}, {"23"}},
    };
    for (const auto& c : suppliers) {
        SCOPED_TRACE(c.code);
        drill::payments(c.code, "2024-03-01", "2024-03-31", "E1");
        EXPECT_EQ(numbers("msffkd"), c.payments);
        // G2, G3 and G9 own one purchase each, so a filter by the name 甲 would show both 21 and 22
        // where one is expected.
        drill::purchases(c.code, "2024-03-01", "2024-03-31", "E1");
        EXPECT_EQ(documents("msfjhd"), c.documents);
    }
    // 用户再改客户框：按名称，编号不再管用
    auto* kh = control<QComboBox>(query(), "cmbpfdkh");
    // The last wholesale drill was for K9. If its code still applied, the search would list 13 or
    // nothing; by the name 乙 it finds document 15 of K2.
    kh->setCurrentText("乙");
    control<QPushButton>(query(), "cmdpfdfind")->click();
    EXPECT_EQ(documents(), (QStringList{"15"}));
}

} // namespace
