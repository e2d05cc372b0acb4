// 本层的窗口按名字登记：主窗口的菜单项因此可用，菜单打开它们（单个窗口，再打开还是同一个）并复制工号
#include "masterdata_fixture.h"
#include "platform/window/registry.h"
#include "shell/frmmain.h"
#include <QAction>
#include <QLabel>

namespace {

struct RegistryTest : masterdatatest::MasterdataTest {};

TEST_F(RegistryTest, MainMenuOpensEachWindowOnceWithTheStaffNumber)
{
    // The staff number is set before anything is opened, since each opened window must show this
    // same ADMIN in its own txtdqgh.
    frmmain main;
    main.txtdqgh->setText("ADMIN");
    main.show();
    main.refreshAvailability();
    const std::pair<const char*, const char*> items[] = {
        {"mnukhxx", "frmkhxx"}, {"mnugysxx", "frmgysxx"}, {"mnuqtwldwxx", "frmwldwxx"}, {"mnuqtwldwlb", "frmwldwlb"},
        {"mnuyhzh", "frmyhzh"}, {"mnuckxx", "frmckxx"},   {"mnuhjhxx", "frmhjhxx"}};
    for (auto [item, window] : items) {
        SCOPED_TRACE(item);
        // ASSERT ends the whole test at the first disabled item, because running it could not show
        // anything useful about its window.
        ASSERT_TRUE(main.menuAction(item)->isEnabled());
        main.run(item);
        QWidget* w = platform::loadedWindow(window);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->findChild<QLabel*>("txtdqgh")->text(), "ADMIN");
        main.run(item);
        // The pointer kept from the first run is compared with the one registered now, so a second
        // window built under the same name would fail.
        EXPECT_EQ(platform::loadedWindow(window), w);
    }
}

} // namespace
