// 更改单据日期在真的屏幕上（xcb、Xvfb 与窗口管理器）：“更 改”之后的提示框真的显示，关掉时主窗口重新激活，
// 改过的日期还在列表里，“保存修改”真的存下；换到别的子窗口再回来时才重新列出。
// 鼠标单击、Shift、Ctrl 选中的行就是涂了颜色的行，“更 改”“保存修改”只动这些单据。
// 给过的日期在换子窗口之后（重新列出了）还在，“保存修改”写进它们。
#include "closing/closing_windows.h"
#include "closing/frmggdjrq.h"
#include "masterdata/masterdata_windows.h"
#include "redating_fixture.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "support/widgets.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

using closingtest::Closing;
using closingtest::Redating;

using fixtures::settle;
using fixtures::showAndPress;
using fixtures::waitFor;

// 子进程：由下面的测试在真的屏幕上启动，单独运行时什么也不做
TEST_F(Closing, DISABLED_RedatingOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(close(2024, 2, false));
    // Adds one log row for a retail document, so the list has a single data row, row 1.
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',100,'2024-02-15 10:00:00')");
    fixtures::MdiMainWindow screen;
    QMainWindow& main = screen.main;
    QMdiArea* area = screen.area;
    // Must come before openWindow, which finds the window by its registered name.
    register_closing_windows();
    auto* w = qobject_cast<frmggdjrq*>(platform::openWindow(QStringLiteral("frmggdjrq")));
    ASSERT_TRUE(w);
    settle(300);

    QStringList shown;
    // Records each message and then has the real box shown and pressed. A responder that merely
    // returned an answer would never take the activation away from the main window, and that is
    // what this test is about.
    const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
        shown << p.text;
        return showAndPress(p);
    });
    w->txtsj->setText(QStringLiteral("2024年03月20日"));
    testsupport::clickCell(*w->msf, 1, 1);
    w->cmdok->click();
    // Closing the box activates the main window again. The pause that follows leaves time for a
    // reload set off by this, which would put the old date back into the list.
    EXPECT_TRUE(waitFor([&] { return main.isActiveWindow(); }));
    settle(500);
    EXPECT_EQ(w->msf->textMatrix(1, 3), QStringLiteral("2024-03-20"));
    w->cmdsave->click();
    EXPECT_EQ(shown, (QStringList{"确认操作成功！", "保存操作成功！"}));
    EXPECT_EQ(scalar("SELECT [时间] FROM [零售记录] WHERE [单据编号]=100").toString(), "2024-03-20 00:00:00");
    // The only log row belonged to the saved document, so the log is empty now.
    EXPECT_EQ(rows("更改导入日期"), 0);

    // 别的电脑导入了一张：换到别的子窗口再回来时列出
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('批发总表',2,'2024-02-10 00:00:00')");
    QMdiSubWindow* other = area->addSubWindow(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    settle(200);
    // One row means just the header: the list is empty after the save, and neither the new log row
    // nor the switch away has caused a reload.
    EXPECT_EQ(w->msf->rows(), 1);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    settle(200);
    // Header and the imported document: coming back to the window is what lists it.
    EXPECT_EQ(w->msf->rows(), 2);
    EXPECT_EQ(w->msf->textMatrix(1, 1), QStringLiteral("批发总表"));
    ui::setResponder(old);
}

TEST_F(Redating, DISABLED_SelectionOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    register_closing_windows();
    auto* w = qobject_cast<frmggdjrq*>(platform::openWindow(QStringLiteral("frmggdjrq")));
    ASSERT_TRUE(w);
    settle(300);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    // Clicks the first data column with the given keys and pauses briefly, so that the painted
    // colours read afterwards are up to date.
    const auto clickRow = [&](int row, Qt::KeyboardModifiers keys) {
        testsupport::systemClickCell(*w->msf, row, 1, keys);
        settle(50);
    };
    using V = std::vector<int>;
    // A click on 1 and Shift on 3 mark 1 to 3. Ctrl on 2 takes it out and Ctrl again puts it back.
    // After Shift on 4, a plain click on 2 leaves 2 alone, and Ctrl on 4 adds it, giving the 2 and
    // 4 used below.
    clickRow(1, Qt::NoModifier);
    clickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(closingtest::shownSelection(*w), (V{1, 2, 3}));
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(closingtest::shownSelection(*w), (V{1, 3}));
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(closingtest::shownSelection(*w), (V{1, 2, 3}));
    clickRow(4, Qt::ShiftModifier);
    clickRow(2, Qt::NoModifier);
    EXPECT_EQ(closingtest::shownSelection(*w), V{2});
    clickRow(4, Qt::ControlModifier);
    EXPECT_EQ(closingtest::shownSelection(*w), (V{2, 4}));
    // 点在最后一行下面、最后一列右边：不是哪一行，标记不变
    for (const testsupport::BesideClick& c : testsupport::kBesideClicks) {
        SCOPED_TRACE(c.name);
        testsupport::systemClickBeside(*w->msf, c.where, 4, c.keys);
        settle(50);
        EXPECT_EQ(closingtest::shownSelection(*w), (V{2, 4}));
    }

    QStringList shown;
    const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
        shown << p.text;
        return showAndPress(p);
    });
    // Clicks a button and then waits for the main window to be active again, since the message box
    // raised by the click takes the activation while it is up.
    const auto press = [&](QPushButton* b) {
        testsupport::systemClick(b, b->rect().center());
        EXPECT_TRUE(waitFor([&] { return screen.main.isActiveWindow(); }));
        settle(50);
    };
    // 已结帐的二月：当即拒绝，表格不变；带时刻的三月日期写进选中的两行
    w->txtsj->setText(QStringLiteral("2024-02-20"));
    press(w->cmdok);
    // The refusal is expected at the first button already, so nothing in the list may have changed
    // and no save is needed to find it out.
    EXPECT_EQ(w->msf->textMatrix(2, 3), QStringLiteral("2024-02-05 09:00:00"));
    w->txtsj->setText(QStringLiteral("2024年03月20日 15:30:00"));
    press(w->cmdok);
    EXPECT_EQ(w->msf->textMatrix(2, 3), QStringLiteral("2024-03-20 15:30:00"));
    press(w->cmdsave);
    ui::setResponder(old);
    // With February closed the refusal names March as the month to choose; the two successes
    // belong to the second date and its save.
    EXPECT_EQ(shown, (QStringList{"时间应选取在:2024年3月\r更改失败.", "确认操作成功！", "保存操作成功！"}));
    EXPECT_EQ(scalar("SELECT [时间] FROM [出入金记录] WHERE [单据编号]=2").toString(), "2024-03-20 15:30:00");
    // Both marked documents moved. The comparison goes by day, so the time 15:30:00 does not
    // matter here; it is checked for document 2 just above.
    EXPECT_EQ(closingtest::moved(), "2,4");
    EXPECT_EQ(scalar("SELECT group_concat([单据号]) FROM [更改导入日期]").toString(), "1,3,5");
}

// 子进程：“确认操作成功！”开着时别的子窗口开了又关（更改单据日期是最大化的子窗口，又被显示、又成了活动的子窗口），
// 另一个工作站又导入了一张：问着的时候不重新列出，改过的日期还在；回答之后才重新列出（换过子窗口）
TEST_F(Closing, DISABLED_NoReloadUnderTheBoxOnARealScreen)
{
    // The window and the click on the button have to be real here: the box runs its own event
    // loop, and the sub-window changes take place inside it.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(close(2024, 2, false));
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',100,'2024-02-15 10:00:00')");
    fixtures::MdiMainWindow screen;
    register_closing_windows();
    auto* w = qobject_cast<frmggdjrq*>(platform::openWindow(QStringLiteral("frmggdjrq")));
    ASSERT_TRUE(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    w->txtsj->setText(QStringLiteral("2024年03月20日"));
    testsupport::clickCell(*w->msf, 1, 1);
    const QString done = QStringLiteral("确认操作成功！");
    // Watches the second sub-window, which is created in one step and closed in another; the
    // pointer turns null if closing destroys it.
    QPointer<QMdiSubWindow> other;
    const auto ownActive = [&] {
        return screen.main.isActiveWindow() && !QApplication::activeModalWidget() && screen.area->activeSubWindow() == sub;
    };
    // The first step opens the box, and the following ones run while it is still up: import a
    // document, open another sub-window, close it, and look at the list. The box is answered only
    // in the fourth step.
    const QStringList shown = fixtures::performShowing({
        {"the window active", ownActive, [&] { fixtures::realClick(w->cmdok); }},
        {"changed", [&] { return fixtures::boxAsking(done) != nullptr; },
         [&] {
             otherPc("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('批发总表',2,'2024-02-10 00:00:00')");
             other = screen.area->addSubWindow(new QLabel(QStringLiteral("另一个窗口")));
             other->show();
             screen.area->setActiveSubWindow(other);
         }},
        {"the other MDI window active", [&] { return screen.area->activeSubWindow() == other; }, [&] { other->close(); }},
        {"back at the box", [&] { return screen.area->activeSubWindow() == sub && fixtures::boxAsking(done) != nullptr; },
         [&] {
             // Gives a reload that was wrongly started by the activation time to show itself. Two
             // rows are the header and the redated document; a third would be the import.
             fixtures::settle(300);
             EXPECT_EQ(w->msf->rows(), 2);
             EXPECT_EQ(w->msf->textMatrix(1, 3), QStringLiteral("2024-03-20"));
             fixtures::answerKeys(fixtures::boxAsking(done), "Return");
         }},
        {"the window active after the answer", ownActive, [] {}},
    });
    EXPECT_EQ(shown, QStringList{done});
    // The reload put off during the box has to come after the answer: header, retail document 100
    // and the imported one.
    EXPECT_TRUE(fixtures::waitFor([&] { return w->msf->rows() == 3; }));
}

// 一张一张地给 1、2、3 号日期（单击行、日期、“更 改”、回答“确认操作成功！”），之后（atTheBox：第三个
// “确认操作成功！”还开着时）换到别的子窗口再回来；这时另一个工作站保存了 2 号（日期改了，日志的行删了），又导入了
// 6 号。回来后重新列出：6 号列出，1、3 号还是给过的日期，说 2 号的没保存；“保存修改”写进 1、3 号
void givenDatesAcrossASwitch(bool atTheBox)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    register_closing_windows();
    register_masterdata_windows();
    auto* w = qobject_cast<frmggdjrq*>(platform::openWindow(QStringLiteral("frmggdjrq")));
    ASSERT_TRUE(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    const QString done = QStringLiteral("确认操作成功！");
    const auto ownActive = [&] {
        return screen.main.isActiveWindow() && !QApplication::activeModalWidget() && screen.area->activeSubWindow() == sub;
    };
    // The list as it must still look under the open box: three given dates and two original times,
    // with document 2 present although its log row has already been deleted.
    const QStringList given{"1 2024-03-10", "2 2024-03-11", "3 2024-03-12", "4 2024-02-01 09:00:00", "5 2024-02-10 09:00:00"};
    // The document of row 2 is changed and unlogged in one go, as a save elsewhere would do, and
    // document 6 is added so that a reload can be recognised.
    const auto meanwhile = [] {
        Redating::otherPc("UPDATE [出入金记录] SET [时间]='2024-03-25 00:00:00' WHERE [单据编号]=2;"
                          "DELETE FROM [更改导入日期] WHERE [单据号]=2;"
                          "INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('出入金记录',6,'2024-02-25 09:00:00')");
    };
    std::vector<fixtures::Step> steps;
    for (int row = 1; row <= 3; ++row) {
        // Row n gets day 9 + n, so documents 1, 2 and 3 get 10, 11 and 12 March. Different dates
        // show whether each one stays with its own document.
        for (fixtures::Step& s : closingtest::giveOnScreen(w, row, QStringLiteral("2024年03月%1日").arg(9 + row), ownActive))
            steps.push_back(std::move(s));
        // With atTheBox the third box is left unanswered here; the steps that follow need it open
        // and answer it themselves with Return.
        if (row < 3 || !atTheBox) steps.push_back(fixtures::answerBox("the date given", done));
    }
    // 换到别的子窗口再回来。框开着时：别的子窗口开了又关（框底下的事件循环里）；框关着时：开了客户信息，按 Ctrl+F4 关掉
    fixtures::AwayState away;
    QPointer<QWidget> customers;
    const std::function<bool()> asking = [&] { return fixtures::boxAsking(done) != nullptr; };
    if (atTheBox) {
        steps.push_back({"the third box up", asking, meanwhile});
        for (fixtures::Step& s : fixtures::awayAndBack(fixtures::Away::OtherMdiWindow, asking, w, screen, away))
            steps.push_back(std::move(s));
        // Back at the same box the list must be the old one. Return then closes the box, and the
        // postponed reload may come.
        steps.push_back({"back at the box", [&] { return screen.area->activeSubWindow() == sub && asking(); },
                         [&] {
                             EXPECT_EQ(closingtest::listed(*w), given);
                             fixtures::realKeys("Return");
                         }});
    } else {
        // The log is changed first and the customer window opened afterwards, so the change is
        // already there when the redating window becomes active again.
        steps.push_back({"the dates given", ownActive, [&] {
                             meanwhile();
                             customers = platform::openWindow(QStringLiteral("frmkhxx"));
                         }});
        // Waits until the customer window itself is active; otherwise Ctrl+F4 could reach the
        // redating window and raise its question about unsaved dates.
        steps.push_back({"客户信息 active",
                         [&] { return customers && screen.main.isActiveWindow() && customers->isActiveWindow() &&
                                      screen.area->activeSubWindow() != sub; },
                         [] { fixtures::realKeys("ctrl+F4"); }});
    }
    const QString gone = QStringLiteral("出入金记录 2：已不在更改导入日期表里（别的电脑已改过日期或删除），这里给的新日期没有保存。");
    steps.push_back(fixtures::answerBox("the document saved elsewhere named", gone));
    // Document 3 has moved from row 3 to row 2 and kept its date, document 2 is gone, and document
    // 6 shows that the log was read again.
    steps.push_back({"the window active after the new list", ownActive,
                     [&] {
                         EXPECT_EQ(closingtest::listed(*w), (QStringList{"1 2024-03-10", "3 2024-03-12", "4 2024-02-01 09:00:00",
                                                                        "5 2024-02-10 09:00:00", "6 2024-02-25 09:00:00"}));
                         fixtures::realClick(w->cmdsave);
                     }});
    steps.push_back(fixtures::answerBox("saved", QStringLiteral("保存操作成功！")));
    steps.push_back({"the window active after the save", ownActive, [] {}});
    const QStringList shown = fixtures::performShowing(std::move(steps));
    // Three confirmations, then the lost document named once by the reload. The save adds plain
    // success, as the lost date is no longer held.
    EXPECT_EQ(shown, (QStringList{done, done, done, gone, QStringLiteral("保存操作成功！")}));
    EXPECT_EQ(closingtest::dateOf(1), "2024-03-10 00:00:00");
    // The date from the other workstation stands; 11 March must not overwrite it.
    EXPECT_EQ(closingtest::dateOf(2), "2024-03-25 00:00:00");
    EXPECT_EQ(closingtest::dateOf(3), "2024-03-12 00:00:00");
    EXPECT_EQ(closingtest::logged(), "4,5,6");
}

TEST_F(Redating, DISABLED_GivenDatesAcrossASwitchOnARealScreen) { givenDatesAcrossASwitch(false); }
TEST_F(Redating, DISABLED_GivenDatesAcrossASwitchUnderTheBoxOnARealScreen) { givenDatesAcrossASwitch(true); }

TEST(RedatingScreen, GivenDatesOutliveASwitchToAnotherWindowWithOrWithoutTheBoxUp)
{
    // Without the programs for a screen, or for real input, the test is skipped and says what is
    // missing, so it does not count as a failure.
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    for (const char* child : {"Redating.DISABLED_GivenDatesAcrossASwitchOnARealScreen",
                              "Redating.DISABLED_GivenDatesAcrossASwitchUnderTheBoxOnARealScreen"}) {
        // Names the child test in a failure message, as both run through the same function.
        SCOPED_TRACE(child);
        screen.expectPasses(QString::fromUtf8(child));
    }
}

// Needs real input besides the screen, because the child clicks and answers the box with the real
// mouse and keyboard.
TEST(RedatingScreen, TheGridIsNotReloadedWhileItsBoxIsUp)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    screen.expectPasses(QStringLiteral("Closing.DISABLED_NoReloadUnderTheBoxOnARealScreen"));
}

// Needs the screen alone: the child uses the clicks of testsupport and none of the real input
// helpers, so no check for these is made.
TEST(RedatingScreen, MouseClicksSelectTheRowsThatArePainted)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    screen.expectPasses(QStringLiteral("Redating.DISABLED_SelectionOnARealScreen"));
}

TEST(RedatingScreen, TheChangedDateSurvivesTheBoxThatReactivatesTheMainWindow)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    screen.expectPasses(QStringLiteral("Closing.DISABLED_RedatingOnARealScreen"));
}

} // namespace
