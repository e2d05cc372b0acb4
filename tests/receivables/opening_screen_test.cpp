// 期初应收应付在真的屏幕上（xcb、Xvfb 与窗口管理器）：启动结帐之后头一次打开就说“不能再设置期初值”，
// 只说一次（提示框关掉时主窗口重新激活，不再说），改的按钮都不能按。
#include "fixtures/realscreen.h"
#include "platform/window/registry.h"
#include "qcysyf_fixture.h"
#include "receivables/frmqcysyf.h"
#include "receivables/receivables_windows.h"
#include <QApplication>
#include <QPushButton>

namespace {

using namespace qcysyf_test;

using fixtures::settle;
using fixtures::showAndPress;
using fixtures::waitFor;

// GoogleTest leaves out tests with a DISABLED_ prefix in an ordinary run; TheClosedMonthIsSaidOnce
// below names this one and expects it to pass on its real screen. The platform check stops it at
// once anywhere but under xcb.
TEST_F(Opening, DISABLED_ClosedOpeningOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    closeFirstMonth();
    fixtures::MdiMainWindow screen;
    register_receivables_windows();
    QStringList shown;
    // The text is added before the size is compared, so prompts one to four are really shown and
    // pressed, and from the fifth on an empty answer comes back without a box. A message that
    // keeps returning therefore ends in a failed comparison.
    const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
        shown << p.text;
        return shown.size() < 5 ? showAndPress(p) : ui::Answer{};
    });
    auto* w = qobject_cast<frmqcysyf*>(platform::openWindow(QStringLiteral("frmqcysyf")));
    ASSERT_TRUE(w);
    // 头一次激活时说，提示框关掉后主窗口重新激活；之后再看一会儿，不再说
    EXPECT_TRUE(waitFor([&] { return !shown.isEmpty() && !QApplication::activeModalWidget() && screen.main.isActiveWindow(); }));
    settle(1000);
    // Comparing the whole list checks the wording and the count together: a second message would
    // make it two entries long.
    EXPECT_EQ(shown, QStringList{kQcClosed});
    for (QPushButton* b : {w->cmdkhchg, w->cmdgyschg, w->cmdwldwchg}) EXPECT_FALSE(b->isEnabled());
    ui::setResponder(old);
}

TEST(OpeningScreen, TheClosedMonthIsSaidOnce)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    screen.expectPasses(QStringLiteral("Opening.DISABLED_ClosedOpeningOnARealScreen"));
}

} // namespace
