// 提示开着时窗口被关掉（提示框的事件循环里：窗口框的关闭按钮、窗口菜单的关闭、Ctrl+W、窗口自己的关闭），
// 回答之后：程序还在，关掉的窗口没了，不再提示、不碰它；另一个窗口没存的行还在。
// 客户销售毛利汇总表、商品销售汇总表（客户编号“xc”，单击刷新），应付款明细（供应商编号“xc”，单击刷新），
// 付款单（Alt+Y，“增加失败 / 无付款记录”）。
// 真的屏幕上：提示框开着时按 Ctrl+W、点子窗口框的关闭按钮、窗口菜单，窗口与提示框都不动（模态挡着），
// 回答之后接着用；提示框开着时别处的代码关掉窗口，回答之后程序还在；另一个窗口没存的行还在。
// 提示框开着时收到 SIGTERM（注销、关机）：按次序结束，不崩溃。
#include "accounting/frmskfkd.h"
#include "accounting/type_amount.h"
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "fixtures/realscreen.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/registry.h"
#include "platform/window/signalend.h"
#include "platform/window/staff.h"
#include "reportframe/report_window.h"
#include "reports/reports_windows.h"
#include "receivables/receivables_windows.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using platform::ChildWindow;

// 窗口与它出提示的那一下
struct GoneWindow {
    const char* name;
    const char* typedBox;       // 打“xc”的框；付款单不打
    QString told;               // 回答之前关掉窗口的那个提示（开头）
};

// Filled before main runs, so notOnFileText has to work without a QApplication. The texts are
// compared as prefixes of the prompt.
const GoneWindow kGoneWindows[] = {
    {"frmkhxsmlhz", "cmbkhbh", lists::notOnFileText(QStringLiteral("客户"), QStringLiteral("xc"))},     // 客户销售毛利汇总表
    {"frmspxshzb", "cmbkhbh", lists::notOnFileText(QStringLiteral("客户"), QStringLiteral("xc"))},      // 商品销售汇总表
    {"frmyfkzbmx", "cmbgysbh", lists::notOnFileText(QStringLiteral("供应商"), QStringLiteral("xc"))},   // 应付款明细
    {"frmfkd", nullptr, QStringLiteral("增加失败\r无付款记录")},                                        // 付款单
};

enum class Gesture { Frame, WindowMenu, CtrlW, OwnClose };
const struct {
    Gesture gesture;
    const char* what;
} kGoneGestures[] = {{Gesture::Frame, "the frame's close"},
                     {Gesture::WindowMenu, "the window menu's Close"},
                     {Gesture::CtrlW, "Ctrl+W"},
                     {Gesture::OwnClose, "the window's own close"}};

// Needs w to sit directly in a QMdiSubWindow, since sub is used unchecked. The gestures enter at
// different places: three go through the sub-window, while OwnClose closes the inner widget and
// leaves the frame to follow.
void closeBy(Gesture g, ChildWindow* w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    switch (g) {
    case Gesture::Frame: sub->close(); return;
    case Gesture::WindowMenu:
        // The Close entry is recognised by its standard shortcuts, not by its label, which depends
        // on the language.
        for (QAction* a : sub->systemMenu()->actions())
            if (a->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close)) a->trigger();
        return;
    case Gesture::CtrlW: testsupport::pressSystemKey(sub, Qt::Key_W, Qt::ControlModifier); return;
    case Gesture::OwnClose: w->close(); return;
    }
}

// 回答之前，在提示框的事件循环里由计时器关掉窗口
ui::Answer closeThenAnswer(Gesture g, const QPointer<ChildWindow>& w)
{
    return testsupport::answerAfter([&] {
        if (w) closeBy(g, w);
    });
}

struct WindowGone : liststest::ListsTest {
    QMainWindow main;
    // setCentralWidget hands the area to main, which deletes it; the fixture must not.
    QMdiArea* area = new QMdiArea;

    void SetUp() override
    {
        // One customer and one supplier are on file, so that the lists load with content while
        // "xc" matches neither.
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K01')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('供甲','G01')");
        ASSERT_TRUE(load_khxx() && load_gysxx());
        register_reports_windows();
        register_receivables_windows();
        platform::setMainStaffNumber(QStringLiteral("E1"));
        main.setCentralWidget(area);
        // Has to be set before any window opens, because these windows are expected inside a
        // sub-window of this area.
        platform::setMdiArea(area);
        main.resize(1400, 900);
        main.show();
    }
    void TearDown() override
    {
        // Clears the global pointer first: main and the area are destroyed after TearDown, and the
        // next test must not find a dangling area, staff number or old lists.
        platform::setMdiArea(nullptr);
        platform::setMainStaffNumber(QString());
        g_khxx.clear();
        g_gysxx.clear();
    }
    // The payment window is built by hand so that the staff number can be filled in before it is
    // shown. WA_DeleteOnClose is needed there, because the test expects a closed window to be
    // destroyed, not merely hidden.
    ChildWindow* open(const char* name)
    {
        if (QString::fromLatin1(name) != QLatin1String("frmfkd"))
            return qobject_cast<ChildWindow*>(platform::openWindow(QString::fromLatin1(name)));
        auto* w = new frmfkd;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->txtdqgh->setText("E1");
        platform::showWindow(w, platform::Raise::Yes);
        return w;
    }
};

TEST_F(WindowGone, AWindowClosedWhileItsMessageIsUpIsLeftAloneAfterTheAnswer)
{
    // Four windows by four gestures give sixteen runs, each with a new pair of windows.
    for (const GoneWindow& gw : kGoneWindows) {
        for (const auto& g : kGoneGestures) {
            SCOPED_TRACE(std::string(gw.name) + ", " + g.what);
            // The bystander: it holds an unsaved 12.34 throughout, so a close that hits the wrong
            // window, or all of them, shows up at the end of the run.
            QPointer<frmskd> other = new frmskd;
            other->setAttribute(Qt::WA_DeleteOnClose);
            platform::showWindow(other, platform::Raise::Yes);
            accounting_test::typeAmount(*other, {"现金"}, 2, "12.34");

            // QPointer turns null when the widget is destroyed, which is how the test can ask
            // about w and sub after they are gone.
            QPointer<ChildWindow> w = open(gw.name);
            ASSERT_TRUE(w);
            QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            // Forgets the prompts of the previous run, so the count checked below belongs to this
            // one.
            ui.clear();
            if (gw.typedBox) {
                testsupport::activate(w, QString::fromLatin1(gw.typedBox));
                testsupport::typeText(QStringLiteral("xc"));
                // The answer is queued before the click, because the prompt comes up inside it.
                // The callback runs while the prompt is open, checks its text and closes the
                // window before giving the answer.
                ui.answerWith([&](const ui::Prompt& p) {
                    EXPECT_TRUE(p.text.startsWith(gw.told)) << p.text.toStdString();
                    return closeThenAnswer(g.gesture, w);
                });
                auto* refresh = w->findChild<QPushButton*>(QStringLiteral("cmdref"));
                // The click on the refresh button is what brings up the refusal of the unknown
                // code, so the window is closed while its own click handling is still under way.
                testsupport::systemClick(refresh, refresh->rect().center());
            } else {
                // Two prompts come in this order: the confirmation is answered yes, and the
                // failure that follows is the one during which the window goes.
                ui.answer(ui::vbYes);       // 你确认要增加单据吗？
                ui.answerWith([&](const ui::Prompt& p) {
                    EXPECT_TRUE(p.text.startsWith(gw.told)) << p.text.toStdString();
                    return closeThenAnswer(g.gesture, w);
                });
                testsupport::pressAccessKey(w, Qt::Key_Y);
            }
            for (int pass = 0; pass < 2; ++pass) {      // 窗口删掉以后它的框才关（排队的）
                // Deferred deletes are sent explicitly, since processEvents alone does not carry
                // out deleteLater calls made at this loop level.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
            }
            // Zero pending means the queued answers were all used, so the expected prompts really
            // appeared.
            EXPECT_EQ(ui.pending(), 0);
            EXPECT_EQ(ui.texts().size(), gw.typedBox ? 1 : 2);      // 窗口没了以后不再提示
            EXPECT_TRUE(w.isNull());
            EXPECT_TRUE(sub.isNull());
            ASSERT_FALSE(other.isNull());
            EXPECT_TRUE(other->hasUnsavedChanges());
            EXPECT_EQ(other->txthjje->text(), "12.34");
            // Deleting the sub-window takes the form with it and skips the close path, where
            // unsaved lines could raise a question.
            delete other->parentWidget();
        }
    }
}

} // namespace

namespace {

// 真的屏幕上提示开着时做的手势
enum class ScreenGesture { CtrlW, Frame, WindowMenu, Elsewhere };
// A modal box holds back user input but not a direct call to close(), so the last gesture alone is
// expected to remove the window.
const struct {
    ScreenGesture gesture;
    const char* what;
    bool blocked;       // 模态的提示框挡着：窗口不动
} kScreenGestures[] = {{ScreenGesture::CtrlW, "Ctrl+W", true},
                       {ScreenGesture::Frame, "the frame's close button", true},
                       {ScreenGesture::WindowMenu, "the window menu's icon", true},
                       {ScreenGesture::Elsewhere, "closed by code elsewhere", false}};

struct WindowGoneScreen : liststest::ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K01')");
        ASSERT_TRUE(load_khxx());
        register_reports_windows();
        platform::setMainStaffNumber(QStringLiteral("E1"));
    }
    void TearDown() override
    {
        platform::setMainStaffNumber(QString());
        g_khxx.clear();
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(WindowGoneScreen, DISABLED_GesturesWhileARefusalIsUp)
{
    // The steps use real mouse and keyboard input, which needs the X11 platform; on another one
    // the test stops here.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    const QString told = lists::notOnFileText(QStringLiteral("客户"), QStringLiteral("xc"));
    QPointer<frmskd> other = new frmskd;        // 另一个窗口：收款单，输入了一行没存
    other->setAttribute(Qt::WA_DeleteOnClose);
    platform::showWindow(other, platform::Raise::Yes);
    accounting_test::typeAmount(*other, {"现金"}, 2, "12.34");
    for (const auto& g : kScreenGestures) {
        SCOPED_TRACE(g.what);
        QPointer<report::ReportWindow> w = report::open_report(QStringLiteral("frmkhxsmlhz"));     // 客户销售毛利汇总表
        ASSERT_TRUE(w);
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        bool shownWhileUp = false;     // 提示框开着时窗口还显示着
        QElapsedTimer since;
        // Each step has a name, a condition to wait for and an act done once it holds. Every
        // condition is the visible result of the act before it, so slow drawing delays the run
        // instead of sending input to the wrong place.
        std::vector<fixtures::Step> steps{
            {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(w->cmbbh); }},
            {"the code box focused", [&] { return w->cmbbh->hasFocus(); }, [] { fixtures::realType(QStringLiteral("xc")); }},
            {"xc typed", [&] { return w->cmbbh->currentText() == "xc"; }, [&] { fixtures::realClick(w->cmdref); }},
            {"told", [&] { return fixtures::boxAsking(told) != nullptr; },
             [&] {
                 // Started just before the gesture; the next step waits more than 500 ms from
                 // here, so a gesture that wrongly got through has time to take effect.
                 since.start();
                 switch (g.gesture) {
                 case ScreenGesture::CtrlW: return fixtures::realKeys(QStringLiteral("ctrl+w"));
                 case ScreenGesture::Frame: return fixtures::realClick(sub, fixtures::titleBarButton(sub));
                 case ScreenGesture::WindowMenu:
                     return fixtures::realClick(sub, fixtures::titleBarButton(sub, QStyle::SC_TitleBarSysMenu));
                 case ScreenGesture::Elsewhere: sub->close(); return;
                 }
             }},
            {"the gesture given time", [&] { return since.elapsed() > 500; },
             [&] {
                 // Sampled before Return answers the box: afterwards the box is gone and the
                 // question could no longer be asked. w is tested first because the Elsewhere
                 // gesture may have destroyed it.
                 shownWhileUp = w && w->isVisible() && fixtures::boxAsking(told);
                 fixtures::realKeys(QStringLiteral("Return"));
             }},
        };
        if (g.blocked) {
            // 回答之后接着用：再单击刷新，照样提示
            steps.push_back({"back in the code box", [&] { return !QApplication::activeModalWidget() && w->cmbbh->hasFocus(); },
                             [&] { fixtures::realClick(w->cmdref, w->cmdref->rect().center() - QPoint(8, 0)); }});
            // The second refusal proves that the window still works, which is why blocked gestures
            // expect the text twice in the result.
            steps.push_back(fixtures::answerBox("told again", told));
        }
        steps.push_back({"answered", [] { return !QApplication::activeModalWidget(); }, [] {}});
        const QStringList shown = fixtures::performShowing(std::move(steps));
        // Gives queued deletions time to run before the pointers are checked.
        fixtures::settle(300);
        EXPECT_EQ(shown, g.blocked ? (QStringList{told, told}) : QStringList{told});
        EXPECT_EQ(shownWhileUp, g.blocked);
        EXPECT_EQ(w.isNull(), !g.blocked);
        EXPECT_EQ(sub.isNull(), !g.blocked);
        ASSERT_FALSE(other.isNull());
        EXPECT_TRUE(other->hasUnsavedChanges());
        EXPECT_EQ(other->txthjje->text(), "12.34");
        // Clears away the window that survived a blocked gesture, so the next round starts with
        // the bystander alone. After Elsewhere the pointer is null and the delete does nothing.
        delete sub;
    }
    delete other->parentWidget();
}

// 子进程：主事件循环里，提示框开着时收到 SIGTERM（注销、关机）：提示框不等回答，程序按次序结束
// （与现在一样不问、不跑窗口的关闭代码），结束之前说出窗口与另一个窗口没存的行还在
TEST_F(WindowGoneScreen, DISABLED_SignalEndWhileARefusalIsUp)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    platform::endOnSignals();
    // Real dialogs are needed here: the signal has to arrive while a message box runs its own
    // event loop.
    ui::setResponder(ui::showQtDialog);
    fixtures::MdiMainWindow screen;
    const QString told = lists::notOnFileText(QStringLiteral("客户"), QStringLiteral("xc"));
    QPointer<frmskd> other = new frmskd;
    platform::showWindow(other, platform::Raise::Yes);
    accounting_test::typeAmount(*other, {"现金"}, 2, "12.34");
    QPointer<report::ReportWindow> w = report::open_report(QStringLiteral("frmkhxsmlhz"));
    ASSERT_TRUE(w);
    // Reports from inside the ending itself, while both windows should still exist. The parent
    // test reads this line from the output, so its wording must match the text looked for there.
    ui::atCleanEnd([&] {
        std::printf("ended in order: window %s, other window's lines %s\n", w ? "kept" : "gone",
                    other ? other->txthjje->text().toUtf8().constData() : "gone");
        // Output to a pipe is buffered, so without the flush the line could be lost when the
        // process ends.
        std::fflush(stdout);
    });
    // Kept in a named object so that it lives on while runUntilEnd below runs the event loop; the
    // last step sends SIGTERM to this very process once the refusal is up.
    fixtures::Gestures gestures({
        {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(w->cmbbh); }},
        {"the code box focused", [&] { return w->cmbbh->hasFocus(); }, [] { fixtures::realType(QStringLiteral("xc")); }},
        {"xc typed", [&] { return w->cmbbh->currentText() == "xc"; }, [&] { fixtures::realClick(w->cmdref); }},
        {"told", [&] { return fixtures::boxAsking(told) != nullptr; }, [] { ::kill(::getpid(), SIGTERM); }},
    });
    platform::runUntilEnd();
}

TEST(WindowGoneOnScreen, ASignalEndWhileARefusalIsUpEndsInOrder)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    QTemporaryDir folder;
    QString output;
    // The child must still report the signal in its exit status, 128 + 15 = 143 on Linux, even
    // though it ended in order.
    EXPECT_EQ(screen.run(QStringLiteral("WindowGoneScreen.DISABLED_SignalEndWhileARefusalIsUp"), folder.path(), &output),
              128 + SIGTERM)
        << output.toStdString();
    // The exit status alone would not show an orderly end; this line is printed by the child's
    // clean-end handler and carries the unsaved 12.34.
    EXPECT_TRUE(output.contains("ended in order: window kept, other window's lines 12.34")) << output.toStdString();
}

TEST(WindowGoneOnScreen, GesturesWhileARefusalIsUpLeaveTheProgramAndTheOtherWindowsAlive)
{
    fixtures::passesOnScreen("WindowGoneScreen.DISABLED_GesturesWhileARefusalIsUp");
}

} // namespace
