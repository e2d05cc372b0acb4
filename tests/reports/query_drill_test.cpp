// 报表钻到综合查询的收款单页与付款单页（真的查询窗口）：先选单位种类再写名称，列出这个单位在期间里的行
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "query/query_windows.h"
#include "reports/margin_drill.h"
#include "reports/sales_drill.h"
#include "reports/staff_drill.h"
#include "support/widgets.h"
#include <QRadioButton>
#include <QTabWidget>

using namespace testsupport;

namespace {

struct QueryDrill : liststest::ListsTest {
    void SetUp() override
    {
        g_dj_xsd = QStringLiteral("0.00");
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K1'),('乙','K2')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('丙','G1'),('甲','G2')");
        ASSERT_TRUE(load_khxx() && load_gysxx());
        exec("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[单据类型]) VALUES "
             "(1,'2024-03-31 10:00:00','K1','客户',10,'应收款'),(2,'2024-03-05 00:00:00','K2','客户',20,'应收款'),"
             "(3,'2024-04-01 00:00:00','K1','客户',30,'应收款'),(4,'2024-03-05 00:00:00','G2','供应商',40,'应收款')");
        exec("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[单据类型]) VALUES "
             "(1,'2024-03-05 00:00:00','G1','供应商',50,'应付款'),(2,'2024-03-05 00:00:00','G2','供应商',60,'应付款')");
        register_query_windows();
    }
    void TearDown() override { delete platform::loadedWindow(QStringLiteral("frmfind")); }

    static QWidget* query() { return platform::loadWindow(QStringLiteral("frmfind")); }
    static QStringList numbers(const char* grid)
    {
        const auto& g = *control<platform::FlexGrid>(query(), QString::fromLatin1(grid));
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, 1);
        return out;
    }
};

TEST_F(QueryDrill, ReceiptAndPaymentDrillsListThePartnersRows)
{
    // 用户先在收款单页选了供应商：钻取换回客户，名称“甲”按客户查
    control<QRadioButton>(query(), "optskd_gys")->click();
    staff::find_receipts("K1", "2024年03月01日", "2024年03月31日", "E1");
    EXPECT_EQ(numbers("msfskd"), (QStringList{"0000001"}));
    EXPECT_EQ(query()->findChild<QTabWidget*>("SSTab1")->currentIndex(), 10);

    control<QRadioButton>(query(), "optskd_gys")->click();
    sales::query_receipts(nullptr, "K2", "2024-03-01", "2024-03-31");
    EXPECT_EQ(numbers("msfskd"), (QStringList{"0000002"}));

    margin::open_query_tab({11, {"optfkd_gys"}, {{"cmbfkddw", "甲"}, {"txtfkdsj1", "2024-03-01"}, {"txtfkdsj2", ""}}, {},
                            "cmdfkdfind"},
                           nullptr);
    EXPECT_EQ(numbers("msffkd"), (QStringList{"0000002"}));
    EXPECT_EQ(query()->findChild<QTabWidget*>("SSTab1")->currentIndex(), 11);
}

} // namespace
