// 每个登记过的窗口与打印窗口按自己的大小打开：标签与按钮的文字不比控件宽，控件不在客户区的左边或上边以外，
// 看得见的控件不盖住别的控件的文字（真的屏幕上的见 window_layout_screen_test.cpp）
#include "app/all_windows.h"
#include "print/frmprn.h"
#include "small_report.h"
#include "data/lists_fixture.h"
#include "data/settings_htxtsz.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "support/layoutfaults.h"
#include <QApplication>

namespace {

using testsupport::layoutFaults;

struct WindowLayout : liststest::ListsTest {
    void SetUp() override
    {
        ASSERT_TRUE(load_htxtsz());
        register_all_windows();
        platform::setMainStaffNumber(QStringLiteral("ADMIN"));
    }
    void TearDown() override { platform::setMainStaffNumber(QString()); }
};

TEST_F(WindowLayout, EveryWindowShowsItsTextsWholeAtItsDesignedSize)
{
    const QStringList names = platform::registeredWindows();
    ASSERT_GT(names.size(), 50);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = platform::loadWindow(name);
        ASSERT_TRUE(w);
        platform::copyStaffNumber(w);
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(layoutFaults(w), QStringList());
        delete w;
    }
}

// 打印窗口不登记（调用方带着表格打开它）
TEST_F(WindowLayout, ThePrintWindowShowsItsTextsWhole)
{
    platform::FlexGrid grid;
    reportstest::fillSmallReport(grid);
    frmprn f;
    f.get_data(&grid, PrnColumns::EveryVisible, QStringLiteral("客户销售汇总表"), QString(), QString());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(&f), QStringList());
}

} // namespace
