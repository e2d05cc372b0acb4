// 七个报表窗口都登记了，从登记处打开时真的显示出来，关掉即卸载。
#include "platform/window/registry.h"
#include "reportframe/report_window.h"
#include "reports/reports_windows.h"
#include "reports/staff_fixture.h"
#include <QApplication>

using stafftest::StaffData;

namespace {

TEST_F(StaffData, EveryStaffReportWindowOpensShownAndCloses)
{
    register_staff_report_windows();
    for (const char* name : {"frmywyxshzb_kh", "frmywyxsmxb_kh", "frmywysphzb", "frmywyspmxb", "frmjybb", "frmspxshzb",
                             "frmspxsmxb"}) {
        SCOPED_TRACE(name);
        auto* w = report::open_report(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->close());
        // Closing only schedules the deletion of the window, and no event loop runs here to carry
        // it out. Without this flush the registry could still hold the window in the check below.
        // w must not be used after this line.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(platform::loadedWindow(QString::fromUtf8(name)), nullptr);
    }
}

} // namespace
