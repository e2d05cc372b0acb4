// 主窗口的菜单打开商品档案、业务员信息与价格表（登记之后可用，各一个窗口，复制工号）
#include "goods_fixture.h"
#include "masterdata/frmadd.h"
#include "masterdata/frmjgb.h"
#include "masterdata/frmywyxx.h"
#include "masterdata/goods_windows.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "shell/frmmain.h"
#include "support/widgets.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

using namespace testsupport;

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
struct GoodsWindowsTest : goodstest::GoodsTest {};

TEST_F(GoodsWindowsTest, MenuItemsOpenTheWindowsOnce)
{
    // Registration comes before refreshAvailability, which is expected to leave the three menu
    // items enabled.
    register_goods_windows();
    frmmain main;
    main.show();
    main.refreshAvailability();
    for (const char* item : {"mnudoc", "mnuywyxx", "mnuspjxjgb"})
        EXPECT_TRUE(main.menuAction(item)->isEnabled()) << item;
    // Set before a window is opened, since the three windows are expected to show this number in
    // txtdqgh.
    platform::setMainStaffNumber("ADMIN");

    main.run("mnudoc");
    auto* add = qobject_cast<frmadd*>(platform::loadedWindow("frmadd"));
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(add->parentWidget());                 // 顶层窗口，不在 MDI 区里
    EXPECT_EQ(add->txtdqgh->text(), "ADMIN");
    // Loads a product so that the second run of the menu item can be told apart from a fresh,
    // empty window: the name 苹果 must still be there.
    add->get_spxx("G001");
    main.run("mnudoc");                                 // 再开：同一个窗口，内容留着
    EXPECT_EQ(platform::loadedWindow("frmadd"), add);
    EXPECT_EQ(add->txtspmc->text(), "苹果");

    main.run("mnuywyxx");
    auto* ywy = qobject_cast<frmywyxx*>(platform::loadedWindow("frmywyxx"));
    ASSERT_TRUE(ywy);
    EXPECT_EQ(ywy->txtdqgh->text(), "ADMIN");
    // The header row plus the two salesmen of the fixture.
    EXPECT_EQ(ywy->msfywy->rows(), 3);

    main.run("mnuspjxjgb");
    auto* jgb = qobject_cast<frmjgb*>(platform::loadedWindow("frmjgb"));
    ASSERT_TRUE(jgb);
    EXPECT_EQ(jgb->txtdqgh->text(), "ADMIN");
    // Unlike frmadd, the price table sits in an MDI subwindow, which is its parent widget.
    auto* sub = qobject_cast<QMdiSubWindow*>(jgb->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    click(jgb, "cmdfind");
    // One header, two rows for G001, three for G002 and two for the odd code: 8.
    EXPECT_EQ(jgb->msfjh->rows(), 8);
    main.run("mnuspjxjgb");
    EXPECT_EQ(platform::loadedWindow("frmjgb"), jgb);
    EXPECT_TRUE(ui.shown().isEmpty());
    // The number outlives the main window, so it is emptied again for the tests that follow.
    platform::setMainStaffNumber(QString());
}

} // namespace
