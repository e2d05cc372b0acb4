// 第一个未结帐月份与权限检查
#include "common/months.h"
#include "common/rights.h"
#include "data/lists_fixture.h"
#include "data/lists_yg.h"
#include "platform/window/staff.h"

namespace {

using liststest::ListsTest;

TEST_F(ListsTest, FirstOpenMonthFollowsTheLastClosedOne)
{
    EXPECT_EQ(get_xyjzyf(), "");                    // 从没结过帐
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2005年03月')");
    EXPECT_EQ(get_xyjzyf(), "2005年04月");
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2008年10月'),('2008年09月')");   // 存放顺序不算，按文字顺序
    EXPECT_EQ(get_xyjzyf(), "2008年11月");
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2009年12月')");
    EXPECT_EQ(get_xyjzyf(), "2010年01月");          // 跨年

    // 读不成月份的值交给调用方的错误处理
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('坏月份')");
    try {
        get_xyjzyf();
        ADD_FAILURE() << "no error";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(ListsTest, RightsOfTheLoggedInStaffMember)
{
    exec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('B01','乙','x',':进入系统:系统设置:'),('C01','丙','x','')");
    ASSERT_TRUE(load_ygxx());
    struct Case {
        const char* gh;
        const char* right;
        int held;
    };
    const Case cases[] = {
        {"B01", "系统设置", 1}, {"B01", "进入系统", 1}, {"B01", "超级用户", 0},
        {"B01", "系统", 0},                         // 只是别的权限名的一部分
        {"C01", "进入系统", 0},                     // 权限串为空：0，不提示
        {"ADMIN", "隐藏利润", 0},                  // 建库的第一个员工看得到利润
    };
    for (const Case& c : cases) {
        platform::setMainStaffNumber(QString::fromUtf8(c.gh));
        EXPECT_EQ(check_qx(QString::fromUtf8(c.right)), c.held) << c.gh << ' ' << c.right;
    }
    EXPECT_TRUE(ui.shown().isEmpty());

    // 工号按原样比较：不在列表里的提示“找不到工号:”
    for (const char* gh : {"Z99", "b01"}) {
        ui.clear();
        platform::setMainStaffNumber(QString::fromUtf8(gh));
        EXPECT_EQ(check_qx("进入系统"), 0);
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.lastText(), QStringLiteral("找不到工号:") + gh);
        EXPECT_EQ(ui.shown().first().title, "提示");
    }
    EXPECT_EQ(platform::mainStaffNumber(), "b01");   // 读它不改它
    platform::setMainStaffNumber({});
}

} // namespace
