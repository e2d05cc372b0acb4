// 库存报表的窗口：每个都登记、真的显示一次；开机的库存报警排在最前，有缺货的商品时显示并列出。
#include "data/settings_xtxx.h"
#include "platform/window/registry.h"
#include "reportframe/report_window.h"
#include "reports/reports_windows.h"
#include "reports/stock_fixture.h"
#include "reports/windows_shown.h"
#include "shell/startup.h"
#include <QApplication>
#include <QCheckBox>

using namespace stocktest;

using StockWindows = StockData;

TEST_F(StockWindows, EveryWindowIsRegisteredAndShows)
{
    // Windows are opened by name, so registration has to come first.
    register_stock_report_windows();
    expect_windows_show({"frmspkchzb", "frmspkcmxb", "frmsphwb", "frmkcbjmxb", "frmwxssp", "frmpdykbgb"});
}

TEST_F(StockWindows, StartupAlertShowsTheShortGoodsOnlyWhenThereAreAny)
{
    register_stock_report_windows();
    // Switches the startup alert on; it is a global, so it is set back to 0 at the end for later
    // tests.
    g_ts_kcbzbj = 1;
    open_alerts();
    auto* w = dynamic_cast<report::ReportWindow*>(platform::loadedWindow(QStringLiteral("frmkcbjmxb")));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    QCoreApplication::processEvents();   // 刷新排在事件循环里
    EXPECT_EQ(column(w->msf, 1), QStringList{"A1"});
    // Removed by hand, otherwise the lookup after the second open_alerts would still find this
    // window.
    delete w;
    // With a minimum of zero no goods counts as short, so the alert must not open at all.
    exec("UPDATE [商品数量] SET [最低库存1]=0");
    open_alerts();
    EXPECT_FALSE(platform::loadedWindow(QStringLiteral("frmkcbjmxb")));
    g_ts_kcbzbj = 0;
}
