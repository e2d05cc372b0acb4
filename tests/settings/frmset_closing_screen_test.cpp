// 系统设置的“结 帐”在真的屏幕上（xcb、Xvfb 与窗口管理器）：日志里还有单据、回答“是”时，更改单据日期窗口在
// 系统设置的前面（它的地方露出的是主窗口），是活动的子窗口，焦点在它里面；已经开着时再结帐也一样。
#include "closing/closing_fixture.h"
#include "closing/closing_windows.h"
#include "fixtures/realscreen.h"
#include "platform/window/registry.h"
#include "settings/frmset.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using closingtest::Closing;
using fixtures::settle;
using fixtures::waitFor;

// 更改单据日期窗口在前面、有焦点
void expectRedatingInFront(fixtures::MdiMainWindow& screen)
{
    QWidget* redating = platform::loadedWindow(QStringLiteral("frmggdjrq"));
    ASSERT_TRUE(redating);
    // 窗口系统在它中间（与左上角附近）给出的顶层窗口是主窗口，不是盖在上面的系统设置
    const QPoint points[] = {redating->rect().center(), QPoint(20, 20)};
    // All the conditions must hold at the same moment: the main window and the right child are
    // active, the focus is inside that child, and both points belong to the main window.
    auto inFront = [&] {
        QMdiSubWindow* sub = screen.area->activeSubWindow();
        if (!screen.main.isActiveWindow() || !sub || sub->widget() != redating) return false;
        if (!redating->isAncestorOf(QApplication::focusWidget())) return false;
        for (const QPoint& at : points)
            if (QApplication::topLevelAt(redating->mapToGlobal(at)) != &screen.main) return false;
        return true;
    };
    EXPECT_TRUE(waitFor(inFront));      // 激活、焦点与窗口的上下次序都要窗口系统转一圈
    // The state must also last. After a pause each condition is checked again on its own, so a
    // late change of focus or stacking is caught and the failure says which one broke.
    settle(300);
    EXPECT_TRUE(screen.main.isActiveWindow());
    QMdiSubWindow* sub = screen.area->activeSubWindow();
    EXPECT_TRUE(sub && sub->widget() == redating);
    EXPECT_TRUE(redating->isAncestorOf(QApplication::focusWidget())) << "focus: "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    for (const QPoint& at : points) EXPECT_EQ(QApplication::topLevelAt(redating->mapToGlobal(at)), &screen.main);
}

// 子进程：由下面的测试在真的屏幕上启动，单独运行时什么也不做
TEST_F(Closing, DISABLED_CloseMonthBringsTheRedatingWindowToTheFront)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    openSys().execute("UPDATE [系统信息] SET [数据库路径]=?", {g_sjk_lj});
    ASSERT_TRUE(close(2024, 2, false));
    // An entry dated 10 February falls in the month closed above; it is what the closing finds
    // left in the journal and asks about.
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('批发总表',2,'2024-02-10 00:00:00')");
    fixtures::MdiMainWindow screen;
    register_closing_windows();
    frmset set;
    set.txtdqgh->setText(QStringLiteral("E1"));
    set.sstabset->setCurrentIndex(4);
    set.move(screen.area->mapToGlobal(QPoint(0, 0)));   // 盖住子窗口出来的地方
    set.show();
    // The settings window must really be active first, otherwise the redating window could be in
    // front without having been brought there.
    ASSERT_TRUE(waitFor([&] { return set.isActiveWindow(); }));

    QStringList shown;
    const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
        shown << p.text;
        // The box is shown and its button pressed on the screen, so focus moves through a real
        // dialog before the redating window takes it.
        return fixtures::showAndPress(p);   // 第一个按钮：“是”
    });
    set.cmdjz->click();
    expectRedatingInFront(screen);

    // 开着时：回到系统设置再结帐
    set.raise();
    set.activateWindow();
    // Waiting again makes the second round start with the settings window active, while the
    // redating window is already open.
    ASSERT_TRUE(waitFor([&] { return set.isActiveWindow(); }));
    set.cmdjz->click();
    expectRedatingInFront(screen);
    ui::setResponder(old);
    // One question for each click, and still only the month closed at the start: answering yes
    // leads to redating, not to another closing.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(rows("结帐月份"), 1);
}

TEST(ClosingScreen, CloseMonthBringsTheRedatingWindowToTheFront)
{
    fixtures::RealScreen screen;
    // Without the programs a real screen needs, the test skips and names what is lacking.
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    screen.expectPasses(QStringLiteral("Closing.DISABLED_CloseMonthBringsTheRedatingWindowToTheFront"));
}

} // namespace
