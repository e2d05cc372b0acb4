// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：期初应收应付、现金银行、期初-资产负债权益
// 开着，另一个工作站启动了结帐（[结帐月份] 有了一行）。人换到别的程序再回来（先开过打印窗口的也一样），或别处的提示开着时
// 别的子窗口开了又关，或人没离开窗口就按了保存：“您已启动结帐，不能再设置期初值.”只说一次，在别的提示回答之后才说，
// 不叠在它上面；之后窗口只能看（保存的按钮停用），还开着，不再说。
#include "accounting/accounting_windows.h"
#include "accounting/frmqc_zcfz.h"
#include "accounting/frmqcxjyh.h"
#include "common/months.h"
#include "fixtures/realscreen.h"
#include "platform/ui/prompting.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/childwindow.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "qcysyf_fixture.h"
#include "receivables/frmqcysyf.h"
#include "receivables/receivables_windows.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

using fixtures::Step;
using qcysyf_test::Opening;

// Takes three opening-balance windows through four ways of meeting a closing that was started
// elsewhere, with real mouse and keyboard input. Each route is a list of steps, a condition to
// wait for and the action to take once it holds, which Gestures runs. Meanwhile a responder
// records each message box and how many prompts were open at that moment. From these records the
// test sees that the notice came once and never on top of another box. The disabled test does the
// work and is started by name from the one at the end.
const QString kElsewhere = QStringLiteral("别处的提示");

struct OpeningKind {
    const char* name;
    const char* save;       // 保存的按钮（期初应收应付：打开时显示的那一页的）
    const char* print;
};

const OpeningKind kOpeningKinds[] = {
    {"frmqcysyf", "cmdwldwchg", "cmdwldwprn"},
    {"frmqcxjyh", "cmdyhzhchg", "cmdyhzhprn"},
    {"frmqc_zcfz", "cmdchg", "cmdprn"},
};

// The values index routeNames in the test below, so the two must keep the same order.
enum class Route { OtherProgram, PrintThenOtherProgram, OtherMdiUnderABox, Save };

TEST_F(Opening, DISABLED_ClosingStartedElsewhereOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    // The windows are opened by name further down, so their names have to be registered first.
    register_receivables_windows();
    register_accounting_windows();
    const char* routeNames[] = {"another program", "print window, then another program", "another MDI window under a box",
                                "save pressed"};
    for (const OpeningKind& ow : kOpeningKinds)
        for (Route route : {Route::OtherProgram, Route::PrintThenOtherProgram, Route::OtherMdiUnderABox, Route::Save}) {
            SCOPED_TRACE(std::string(ow.name) + ", " + routeNames[int(route)]);
            // The previous route left a closed month behind; without removing it the window would
            // meet the closing as soon as it opens.
            exec("DELETE FROM [结帐月份]");
            // The QPointer turns null when the window is destroyed, which the end of the loop
            // waits for.
            QPointer<QWidget> w = platform::openWindow(QString::fromLatin1(ow.name));
            ASSERT_TRUE(w);
            auto* save = w->findChild<QPushButton*>(QString::fromLatin1(ow.save));
            auto* print = w->findChild<QPushButton*>(QString::fromLatin1(ow.print));
            ASSERT_TRUE(save && print);
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());

            QStringList shown;
            QList<int> depths;      // 每个消息框开着时开着几层提示（叠在别的提示上时大于 1）
            // The responder refers to shown and depths, which live only for this pass of the loop,
            // so the old one must be put back before they go.
            const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
                if (p.kind != ui::Prompt::MsgBox) return ui::showQtDialog(p);
                shown << p.text;
                depths << ui::promptDepth();
                // After four boxes an empty answer is returned without showing anything, so a
                // notice that keeps coming back fails the test instead of blocking it.
                return shown.size() > 4 ? ui::Answer{} : ui::showQtDialog(p);      // 一说再说时不再真的显示
            });
            // An active main window is not enough: no modal box may be open, and the window under
            // test must be the active one among the child windows.
            const auto ownActive = [&] {
                return screen.main.isActiveWindow() && !QApplication::activeModalWidget() && screen.area->activeSubWindow() == sub;
            };
            // Declared outside the steps because one step starts the other program and a later one
            // ends it.
            std::unique_ptr<fixtures::OtherClient> other;
            QPointer<QMdiSubWindow> otherSub;
            const std::vector<Step> otherProgram{
                {"the window active", ownActive,
                 [&] {
                     // The month is closed while the window is active, and only then does the
                     // other program take over. The notice is thus due on coming back.
                     closeFirstMonth();
                     other = std::make_unique<fixtures::OtherClient>();
                 }},
                {"the other program active", [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; },
                 [&] {
                     other->quit();
                     fixtures::realActivate(&screen.main);
                 }},
            };
            std::vector<Step> steps;
            if (route == Route::PrintThenOtherProgram) {
                steps.push_back({"the window active before printing", ownActive, [&] { fixtures::realClick(print); }});
                steps.push_back({"the print window", [] {
                                     auto* p = qobject_cast<frmprn*>(QApplication::activeModalWidget());
                                     return p && p->isActiveWindow();
                                 },
                                 [] { fixtures::realKeys("Escape"); }});
                steps.push_back(fixtures::answerBox("asked whether to leave printing", QStringLiteral("你确认要退出当前窗口吗？"), "y"));
                // 打印窗口关掉后窗口管理器不一定把激活还给主窗口：人点回主窗口
                steps.push_back({"printing closed", [] { return !QApplication::activeModalWidget(); },
                                 [&] { fixtures::realActivate(&screen.main); }});
                // The question asked on leaving the print window was recorded too. It is dropped
                // here so that only boxes after the closing are compared.
                steps.push_back({"back from printing", ownActive, [&] {
                                     shown.clear();
                                     depths.clear();
                                 }});
            }
            if (route == Route::OtherMdiUnderABox) {
                steps.push_back({"the window active", ownActive, [&] {
                                     closeFirstMonth();
                                     // msgbox returns only when it is answered. Posting it through
                                     // the event loop lets this step finish, so the following
                                     // steps can run while the box is open.
                                     QTimer::singleShot(0, [] { ui::msgbox(kElsewhere); });
                                 }});
                steps.push_back({"the box from elsewhere", [] { return fixtures::boxAsking(kElsewhere) != nullptr; },
                                 [&] {
                                     otherSub = screen.area->addSubWindow(new QLabel(QStringLiteral("另一个窗口")));
                                     otherSub->show();
                                     // The other window is activated from code, because the open
                                     // box keeps the user from clicking in the main window.
                                     screen.area->setActiveSubWindow(otherSub);
                                 }});
                steps.push_back({"the other MDI window active", [&] { return screen.area->activeSubWindow() == otherSub; },
                                 [&] { otherSub->close(); }});
                // 别的子窗口走了，这个窗口又成了活动的子窗口，别处的提示还开着
                steps.push_back({"the window active again under the box from elsewhere",
                                 [&] { return screen.area->activeSubWindow() == sub && fixtures::boxAsking(kElsewhere); },
                                 [] { fixtures::answerKeys(fixtures::boxAsking(kElsewhere), "Return"); }});
            } else if (route == Route::Save) {
                steps.push_back({"the window active", ownActive, [&] {
                                     closeFirstMonth();
                                     // The click follows the closing at once, without leaving the
                                     // window, so here the notice can only come from saving.
                                     fixtures::realClick(save);
                                 }});
            } else {
                // Copied, not moved, since the second of these steps is used again after the
                // notice.
                steps.insert(steps.end(), otherProgram.begin(), otherProgram.end());
            }
            steps.push_back(fixtures::answerBox("told", kQcClosed));
            steps.push_back({"the window active after the answer", ownActive, [] {}});
            fixtures::Gestures run(std::move(steps));
            fixtures::waitFor([&] { return run.finished() || run.failed(); }, 10 * fixtures::kScreenWaitMs);
            // All steps may be finished before a repeated notice arrives, so the test waits a
            // little longer before it counts.
            fixtures::settle(1000);     // 一说再说的话这时也来了
            EXPECT_TRUE(run.finished());
            const QStringList told = route == Route::OtherMdiUnderABox ? QStringList{kElsewhere, kQcClosed} : QStringList{kQcClosed};
            EXPECT_EQ(shown, told);
            // Each box must have been the only prompt open. A notice raised while the box from
            // elsewhere was still there would be recorded with depth 2.
            EXPECT_EQ(depths, QList<int>(told.size(), 1));
            EXPECT_FALSE(save->isEnabled());

            // 窗口只能看，照样开着；再来回一次不再说
            shown.clear();
            ASSERT_TRUE(w && w->isVisible());
            // The month is already closed, so this round only leaves and comes back. The reused
            // step ends the new client and activates the main window again.
            fixtures::Gestures again({{"the window active", ownActive, [&] { other = std::make_unique<fixtures::OtherClient>(); }},
                                      otherProgram[1],
                                      {"the window active again", ownActive, [] {}}});
            fixtures::waitFor([&] { return again.finished() || again.failed(); }, 5 * fixtures::kScreenWaitMs);
            fixtures::settle(500);
            EXPECT_TRUE(again.finished());
            EXPECT_EQ(shown, QStringList());
            ui::setResponder(old);
            // Closes without the question whether to leave, which nobody would answer at this
            // point.
            static_cast<platform::ChildWindow*>(w.data())->closeUnasked();
            fixtures::waitFor([&] {
                // Posted deletions are delivered explicitly, so that the window is really gone
                // before the next route opens one of the same kind.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return w.isNull();
            });
        }
}

TEST(OpeningOnScreen, TheClosedMonthIsSaidOnceAfterOtherPromptsAndTheWindowStaysReadOnly)
{
    // A normal run skips tests whose name begins with DISABLED_, so this one passes on the full
    // name of the test to be run on the screen.
    fixtures::passesOnScreen("Opening.DISABLED_ClosingStartedElsewhereOnARealScreen");
}

} // namespace
