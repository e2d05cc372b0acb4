// 主窗口按名字打开本层的窗口：查询菜单是浏览方式的新窗口，类别窗口各一个
#include "dialogs/dialogs_windows.h"
#include "dialogs/frmgetkh.h"
#include "dialogs_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "platform/window/tag.h"
#include "support/widgets.h"
#include <QApplication>
#include <QLabel>

namespace {

struct RegistryTest : dialogstest::DialogsTest {};

TEST_F(RegistryTest, MenuWindowsOpenByName)
{
    // Registration has to come before openWindow can find these windows by name.
    register_dialogs_windows();
    platform::setMainStaffNumber("ADMIN");
    g_getkh_sc_lbbh = "KA";
    // 主窗口的查询菜单：lbmain.Tag、msf_init、最大化
    auto browse = [] {
        // The callback sets the tag before it invokes msf_init, so the initialisation runs with
        // the browse mode already in place.
        QWidget* w = platform::openWindow("frmgetkh", platform::Raise::No, [](QWidget* w) {
            platform::setTag(w->findChild<QLabel*>("lbmain"), "查询");
            QMetaObject::invokeMethod(w, "msf_init");
        });
        w->showMaximized();
        // The cast gives null if the name led to another class, which the ASSERT below catches
        // before a or b is used.
        return dynamic_cast<frmgetkh*>(w);
    };
    auto* a = browse();
    auto* b = browse();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->browse());
    EXPECT_TRUE(a->isMaximized());
    EXPECT_EQ(a->msf->cols(), 30);
    EXPECT_EQ(a->msf->rows(), 1);                      // 选中记住的类别，但列表是空的
    EXPECT_EQ(testsupport::textOf(a, "txtdqgh"), "ADMIN");
    // Two openings give the same pointer, so frmsplb has a single instance, while the two frmgetkh
    // windows above differ.
    EXPECT_EQ(platform::openWindow("frmsplb"), platform::openWindow("frmsplb"));
    for (const char* name : {"frmgetgys", "frmgetwldw", "frmkhlb", "frmgyslb"})
        EXPECT_NE(platform::openWindow(name), nullptr) << name;
    // Closes what was opened here, so that no window stays visible into the next test.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
}

} // namespace
