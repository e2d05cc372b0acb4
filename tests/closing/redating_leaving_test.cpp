// 更改单据日期里给过的日期还没保存时关窗口（Ctrl+F4、窗口框的关闭按钮、Ctrl+W）或退出程序（系统 → 退出系统 →
// 直接退出、主窗口的关闭），真的屏幕上人的手势：先问要不要保存。取消留着窗口（与程序）和日期，否丢下日期关掉
// （再打开列着原来的日期），是保存后关掉；保存被拒时（别的电脑结了帐）窗口与日期都留着。
#include "closing/closing_windows.h"
#include "redating_fixture.h"
#include "platform/window/registry.h"
#include "shell/frmexitsystem.h"
#include "shell/frmmain.h"
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

using namespace closingtest;
using fixtures::answerBox;
using fixtures::Step;

const QString kSaveAsked = QStringLiteral("更改过的单据日期还没有保存，要保存吗？");

// Takes the steps by value and moves each one into the list, keeping their order.
void appendSteps(std::vector<Step>& steps, std::vector<Step> more)
{
    for (Step& s : more) steps.push_back(std::move(s));
}

// Disabled, so an ordinary run passes over it; the RedatingLeavingScreen test below names it to be
// run on a screen. One window is kept by Cancel, closed by No, opened again, kept by a refused
// save and finally closed by a successful one.
TEST_F(Redating, DISABLED_ClosingWithGivenDatesOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    register_closing_windows();
    // A QPointer becomes null when its window is destroyed, which is how the later steps recognise
    // that the window has really gone and was not just hidden.
    QPointer<frmggdjrq> w;
    QPointer<QMdiSubWindow> sub;
    // Assigns the outer w and sub instead of making new variables. The steps hold references to
    // these, so after the second call they act on the new window.
    const auto open = [&] {
        w = qobject_cast<frmggdjrq*>(platform::openWindow(QStringLiteral("frmggdjrq")));
        sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    };
    open();
    // The null test comes first because the lambda is also polled around closing. The modal check
    // keeps the next gesture from being sent while a message box is still up.
    const auto ownActive = [&] {
        return w && screen.main.isActiveWindow() && !QApplication::activeModalWidget() && screen.area->activeSubWindow() == sub;
    };
    // The month named is the next one open: once March is closed as well, dates have to be in
    // April 2024.
    const QString refused = QStringLiteral("时间应选取在:2024年4月\r更改失败.\r出入金记录 2：给的新日期在已结帐的月份里。");
    std::vector<Step> steps;
    appendSteps(steps, giveOnScreen(w, 1, QStringLiteral("2024年03月10日"), ownActive));
    steps.push_back(answerBox("the date given", kGivenText));
    steps.push_back({"the window active", ownActive, [] { fixtures::realKeys("ctrl+F4"); }});
    steps.push_back(answerBox("asked at Ctrl+F4", kSaveAsked, QMessageBox::Cancel));
    // Cancel must leave both the window and the given date. The list shows 2024-03-10, the date
    // typed as 2024年03月10日, and the next attempt to close goes through the button on the frame.
    steps.push_back({"the window kept", ownActive, [&] {
                         EXPECT_EQ(listed(*w).front(), "1 2024-03-10");
                         fixtures::realClick(sub, fixtures::titleBarButton(sub));
                     }});
    steps.push_back(answerBox("asked at the frame's close", kSaveAsked, QMessageBox::No));
    // Answering No must leave the database untouched, which is checked before the window is opened
    // afresh.
    steps.push_back({"the window gone", [&] { return w.isNull(); }, [&] {
                         EXPECT_EQ(dateOf(1), "2024-02-20 09:00:00");
                         open();
                     }});
    // The ready condition also requires row 1 to show its original time, proving that the date
    // dropped with the old window has not come back with the new one.
    appendSteps(steps, giveOnScreen(w, 2, QStringLiteral("2024年03月12日"), [&] {
               return ownActive() && listed(*w).front() == "1 2024-02-20 09:00:00";
           }));
    steps.push_back(answerBox("the date given again", kGivenText));
    // March is closed elsewhere after 2024-03-12 was accepted, so the refusal can come only from a
    // check made at the save, not from the one made when the date was given.
    steps.push_back({"the window active again", ownActive, [] {
                         Redating::otherPc("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2024年03月')");
                         fixtures::realKeys("ctrl+w");
                     }});
    steps.push_back(answerBox("asked at Ctrl+W", kSaveAsked, QMessageBox::Yes));
    steps.push_back(answerBox("the save refused", refused));
    // The refused save must not lose the date. Opening March again lets the same date go through
    // on the next attempt without being typed again.
    steps.push_back({"the window kept after the refusal", ownActive, [&] {
                         EXPECT_EQ(listed(*w).at(1), "2 2024-03-12");
                         Redating::otherPc("DELETE FROM [结帐月份] WHERE [结帐月份]='2024年03月'");
                         fixtures::realKeys("ctrl+F4");
                     }});
    steps.push_back(answerBox("asked once more", kSaveAsked, QMessageBox::Yes));
    steps.push_back(answerBox("saved", kSavedText));
    steps.push_back({"the window gone after the save", [&] { return w.isNull(); }, [] {}});
    const QStringList shown = fixtures::performShowing(std::move(steps));
    // The full text of the question is taken from the run and only its beginning is compared.
    // value() gives an empty string when too few boxes appeared, so the test fails without an
    // index error.
    const QString asked = shown.value(1);
    EXPECT_TRUE(asked.startsWith(kSaveAsked)) << asked.toStdString();
    // The boxes in order: given, Cancel, No, given again, Yes, refused, Yes, saved. The question
    // has to read the same all four times.
    EXPECT_EQ(shown, (QStringList{kGivenText, asked, asked, kGivenText, asked, refused, asked, kSavedText}));
    EXPECT_EQ(dateOf(1), "2024-02-20 09:00:00");
    EXPECT_EQ(dateOf(2), "2024-03-12 00:00:00");
    EXPECT_EQ(logged(), "1,3,4,5");
}

// 退出程序：系统 → 退出系统 → 直接退出，问的时候答取消，程序、窗口与日期都留着；主窗口关掉（Alt+F4）→ 直接退出，
// 答是：保存了，程序结束
TEST_F(Redating, DISABLED_ExitingWithGivenDatesOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QList<int> ended;
    // Replaces the ending of the program by recording its exit code, so that the test can go on
    // and look at the database. The earlier ender is put back after the steps.
    const ui::ProgramEnder oldEnder = ui::setProgramEnder([&](int code) { ended << code; });
    frmmain main;
    main.resize(1400, 900);
    main.show();
    ASSERT_TRUE(fixtures::waitFor([&] { return main.isActiveWindow(); }));
    register_closing_windows();
    QPointer<frmggdjrq> w = qobject_cast<frmggdjrq*>(platform::openWindow(QStringLiteral("frmggdjrq")));
    ASSERT_TRUE(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    const auto ownActive = [&] {
        return main.isActiveWindow() && !QApplication::activeModalWidget() && main.mdi->activeSubWindow() == sub;
    };
    QMenu* sys = main.findChild<QMenu*>(QStringLiteral("mnusys"));
    QAction* exit = main.findChild<QAction*>(QStringLiteral("mnuexit"));
    ASSERT_TRUE(sys && exit);
    // Returns the dialog only when it is the active modal widget and also the active window, so
    // that a click is not sent before it can take input; otherwise null.
    const auto exitDialog = [] {
        auto* d = qobject_cast<frmexitsystem*>(QApplication::activeModalWidget());
        return d && d->isActiveWindow() ? d : nullptr;
    };
    // Dereferences the dialog without a check, so it may serve only as the action of a step whose
    // condition has just found the dialog.
    const auto directExit = [&] { fixtures::realClick(exitDialog()->cmdexit); };
    std::vector<Step> steps;
    appendSteps(steps, giveOnScreen(w, 1, QStringLiteral("2024年03月10日"), ownActive));
    steps.push_back(answerBox("the date given", kGivenText));
    steps.push_back({"the window active", ownActive, [&] {
                         fixtures::realClick(main.menuBar(), main.menuBar()->actionGeometry(sys->menuAction()).center());
                     }});
    steps.push_back({"系统 open", [&] { return sys->isVisible(); }, [&] { fixtures::realClick(sys, sys->actionGeometry(exit).center()); }});
    steps.push_back({"the exit dialog", [&] { return exitDialog() != nullptr; }, directExit});
    steps.push_back(answerBox("asked at the exit", kSaveAsked, QMessageBox::Cancel));
    // Cancel has to stop the whole exit: no exit code is recorded, and the window still lists the
    // date for the second attempt.
    steps.push_back({"the program kept", ownActive, [&] {
                         EXPECT_TRUE(ended.isEmpty());
                         EXPECT_EQ(listed(*w).front(), "1 2024-03-10");
                         fixtures::realKeys("alt+F4");
                     }});
    steps.push_back({"the exit dialog again", [&] { return exitDialog() != nullptr; }, directExit});
    steps.push_back(answerBox("asked at the main window's close", kSaveAsked, QMessageBox::Yes));
    steps.push_back(answerBox("saved", kSavedText));
    steps.push_back({"the program ended", [&] { return !ended.isEmpty(); }, [] {}});
    const QStringList shown = fixtures::performShowing(std::move(steps));
    ui::setProgramEnder(oldEnder);
    // Exactly one ending with code 0: the cancelled attempt must not add another.
    EXPECT_EQ(ended, QList<int>{0});
    // Date given, question, question, saved. The exit dialog is not among the texts counted.
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.value(3), kSavedText);
    EXPECT_EQ(dateOf(1), "2024-03-10 00:00:00");
    EXPECT_EQ(logged(), "2,3,4,5");
}

TEST(RedatingLeavingScreen, ClosingTheWindowWithGivenDatesAsksToSaveDropOrStay)
{
    // The name is that of the fixture and the disabled test above, and must be changed together
    // with them.
    fixtures::passesOnScreen("Redating.DISABLED_ClosingWithGivenDatesOnARealScreen");
}

TEST(RedatingLeavingScreen, ExitingTheProgramWithGivenDatesAsksToSaveOrStay)
{
    fixtures::passesOnScreen("Redating.DISABLED_ExitingWithGivenDatesOnARealScreen");
}

} // namespace
