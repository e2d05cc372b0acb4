// 商品的成本单价
#include "common/costprice.h"
#include "data/lists_fixture.h"
#include "data/settings_htxtsz.h"
#include "support/money.h"

namespace {

using liststest::ListsTest;
using dao::Money;

TEST_F(ListsTest, CostPriceFollowsTheCostMethod)
{
    exec("INSERT INTO [商品信息]([商品编号],[加权平均价],[最后进货价]) VALUES "
         "('P1',0,3.2),('P2',7.25,0),('P3',0,0),('P4',NULL,NULL)");
    exec("INSERT INTO [商品数量]([商品编号],[进货价1]) VALUES ('P1',8.5),('P2',9),('P3',0),('NOGOODS',4)");
    struct Case {
        int method;
        const char* code;
        const char* cost;
    };
    const Case cases[] = {
        {1, "P1", "8.5"},       // 加权平均价为 0：取进货价1
        {1, "P2", "7.25"},
        {0, "P1", "3.2"},       // 最后进货价，不看加权平均价
        {2, "P1", "3.2"},       // 1 以外的都按最后进货价
        {0, "P2", "9"},
        {1, "P3", "0"},         // 进货价1 也是 0：就是 0
        {1, "p2", "7.25"},      // 代码不分大小写
        {1, "NOGOODS", "0"},    // 不在 [商品信息] 里：0，不看 [商品数量]
        {1, "P4", "0"},         // 没有 [商品数量] 行：0
    };
    const int saved = g_cb_hs;
    for (const Case& c : cases) {
        g_cb_hs = c.method;
        EXPECT_EQ(get_sp_cbj(QString::fromUtf8(c.code)), m(c.cost)) << c.method << ' ' << c.code;
    }
    g_cb_hs = saved;

    // 引擎错误交给调用方
    exec("DROP TABLE [商品数量]");
    g_cb_hs = 1;
    EXPECT_THROW(get_sp_cbj("P1"), dao::DaoError);
    g_cb_hs = saved;
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
