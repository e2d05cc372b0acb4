// 本层的窗口按名字登记：主窗口的菜单项因此可用，单个窗口再打开还是同一个，工号复制进去
#include "masterdata_fixture.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include <QLabel>

namespace {

struct RegistryTest : masterdatatest::MasterdataTest {};

TEST_F(RegistryTest, MenuWindowsOpenOnceWithTheStaffNumber)
{
    for (const char* name : {"frmkhxx", "frmgysxx", "frmwldwxx", "frmwldwlb", "frmyhzh", "frmckxx", "frmhjhxx"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::isWindowRegistered(name));
        QWidget* w = platform::openWindow(name, platform::Raise::No);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(platform::openWindow(name, platform::Raise::No), w);
        EXPECT_EQ(w->findChild<QLabel*>("txtdqgh")->text(), "ADMIN");
        EXPECT_TRUE(w->isVisible());
    }
}

} // namespace
