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
    EXPECT_TRUE(in_closed_month(QDate(2009, 12, 31)));
    EXPECT_FALSE(in_closed_month(QDate(2010, 1, 1)));
    // 最后一个结帐月份是 9999 年 12 月：下一个月写不成四位的年，日期照样都在已结帐的月份里
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('9999年12月')");
    EXPECT_EQ(first_open_day(), QDate(10000, 1, 1));
    EXPECT_TRUE(in_closed_month(QDate(9999, 12, 31)));
    EXPECT_THROW(require_open_month(QDate(2026, 5, 1)), ClosedMonthRefused);
    exec("DELETE FROM [结帐月份] WHERE [结帐月份]='9999年12月'");
    EXPECT_NO_THROW(require_open_month(QDate(2010, 1, 1)));
    EXPECT_THROW(require_open_month(QDate()), ClosedMonthRefused);

    // 读不成月份的值交给调用方的错误处理
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('坏月份')");
    // （已结帐的测试也不放行读不成的月份）
    for (const std::function<void()>& read : {std::function<void()>([] { get_xyjzyf(); }),
                                               std::function<void()>([] { in_closed_month(QDate(2030, 1, 1)); })}) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 13);
        }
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

    // 另一台电脑收回了权限、删掉了员工：按表里现在的（这边的列表还是旧的）
    otherPc("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='B01'");
    platform::setMainStaffNumber("B01");
    EXPECT_EQ(check_qx("系统设置"), 0);
    otherPc("DELETE FROM [员工信息] WHERE [工号]='B01'");
    ui.clear();
    EXPECT_EQ(check_qx("进入系统"), 0);
    EXPECT_EQ(ui.texts(), QStringList{"找不到工号:B01"});
    platform::setMainStaffNumber({});
}

} // namespace
