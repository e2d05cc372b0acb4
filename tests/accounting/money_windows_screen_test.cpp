// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：收款单、付款单、其它收入、费用支出、
// 现金费用、记帐凭证、单据收款、单据付款。
//   关窗口：单位框里留着认不出的“c”，按 Esc、关闭按钮、它的访问键、窗口框上的关闭按钮关掉，或窗口连同程序拆掉：
//     程序还在，不查对，窗口没了以后也不出提示（单据收款、单据付款只问它自己的“你确认要退出…吗?”，拆掉时不问）。
//   费用支出输入了一行、单据付款：Esc、关闭按钮、Alt+C、窗口框上的关闭按钮、窗口菜单的关闭、Ctrl+W 都先问关闭按钮
//     问的话，答“否”窗口与行都留着，答“是”关掉；没输入行的费用支出不问。
//   从菜单另开记帐凭证，单位框里留着认不出的字：焦点留在记帐凭证里，不被拉回去，也不提示。
//   Alt+C：每个有“&C”按钮的窗口都由它关掉，光标所在的框里不打进“c”。
#include "accounting/frmjzpz.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting/frmxssk.h"
#include "accounting_fixture.h"
#include "type_amount.h"
#include "fixtures/realscreen.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/registry.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {


using platform::ChildWindow;

// 窗口：怎样建，Alt+C 之前光标放在哪个框里，关闭按钮叫什么，关闭时问不问它自己的话
struct ClosingWindow {
    const char* name;
    // A plain function pointer, so only captureless lambdas and free functions fit. The window it
    // returns is not shown yet; open() does that.
    ChildWindow* (*make)();
    const char* nameBox;        // 单位名称框；没有时为可打字的另一个框
    const char* codeBox;        // 单位编号框；没有单位时为空
    const char* cancel;
    // Besides being the expected text, this works as a flag: a null pointer means closing must
    // raise no prompt, and in the partner box test a set pointer also means the window has no
    // radio button for the kind of partner.
    const char* asks;           // 关闭按钮问的话（开头）；不问时为空
};

// 现金费用 is the same class as 费用支出, switched over by xjfy_lock() before open() shows it.
ChildWindow* openXjfy()
{
    auto* w = new frmfyzc;
    w->xjfy_lock();
    return w;
}

const ClosingWindow kSkdWin{"收款单", []() -> ChildWindow* { return new frmskd; }, "cmbdwmc", "cmbdwbh", "cmdcancel", nullptr};
const ClosingWindow kFkdWin{"付款单", []() -> ChildWindow* { return new frmfkd; }, "cmbdwmc", "cmbdwbh", "cmdcancel", nullptr};
const ClosingWindow kQtsrWin{"其它收入", []() -> ChildWindow* { return new frmqtsr; }, "cmbdwmc", "cmbdwbh", "cmdcancel", nullptr};
const ClosingWindow kFyzcWin{"费用支出", []() -> ChildWindow* { return new frmfyzc; }, "cmbdwmc", "cmbdwbh", "cmdcancel", nullptr};
const ClosingWindow kXjfyWin{"现金费用", openXjfy, "txtdjh", nullptr, "cmdcancel", nullptr};
const ClosingWindow kJzpzWin{"记帐凭证", []() -> ChildWindow* { return new frmjzpz; }, "txtdjh", nullptr, "cmdcancel", nullptr};
const ClosingWindow kXsskWin{"单据收款", []() -> ChildWindow* { return new frmxssk; }, "cmbkh", "cmbkhbh", "cmdcancel",
                        "你确认要退出销售收款吗?"};
const ClosingWindow kCgfkWin{"单据付款", []() -> ChildWindow* { return new frmcgfk; }, "cmbgys", "cmbgysbh", "cmdclose",
                        "你确认要退出采购付款吗?"};

// The order matters. The partner box test picks a way with n % 5, so the first five values must
// stay the ways that make sense there, and wayName() uses the value as an index.
enum class CloseWay { Esc, Button, AltC, Frame, Destroy, WindowMenu, CtrlW };
const char* wayName(CloseWay w)
{
    // Kept in the order of CloseWay. A value added to the enum needs its name at the same
    // position, because the index is not checked.
    static const char* names[] = {"Esc", "button", "Alt+C", "frame", "destroyed", "window menu", "Ctrl+W"};
    return names[int(w)];
}

struct ClosingWindowsScreen : accounting_test::TypedChart {
    fixtures::MdiMainWindow screen;
    QStringList shown;          // 显示过的提示
    ui::Responder old;

    void SetUp() override
    {
        TypedChart::SetUp();
        // Each prompt is written down first and then really shown by Qt. The tests can therefore
        // compare the texts afterwards, while the box still has to be answered on the screen with
        // mouse or keyboard.
        old = ui::setResponder([this](const ui::Prompt& p) {
            shown << p.text;
            return ui::showQtDialog(p);
        });
    }
    void TearDown() override
    {
        // The responder captures this fixture, so the former one has to be back before the fixture
        // is destroyed.
        ui::setResponder(old);
        TypedChart::TearDown();
    }
    // Builds the window, fills in the operator number and shows it inside the main window.
    // Afterwards w->parentWidget() is its MDI frame; deleting that frame deletes the window with
    // it, which is how the tests clean up.
    ChildWindow* open(const ClosingWindow& m)
    {
        ChildWindow* w = m.make();
        w->txtdqgh->setText("ADMIN");
        platform::showWindow(w, platform::Raise::Yes);
        return w;
    }
    template <class W = QWidget>
    static W* control(QWidget* w, const char* name)
    {
        // Looks the control up by object name at any depth. A null name gives a null control,
        // which callers use for "this window has none".
        return name ? w->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    // 做完各步，别的不做
    static void run(std::vector<fixtures::Step> steps)
    {
        // The steps hold references to the caller's local variables. That works because this call
        // waits for the steps to end and the gestures object is gone before it returns. Waiting
        // stops on success, on failure or after five times the usual screen wait, and a failure is
        // recorded without leaving the test, so the caller's clean-up still runs.
        fixtures::Gestures gestures(std::move(steps));
        fixtures::waitFor([&] { return gestures.finished() || gestures.failed(); }, 5 * fixtures::kScreenWaitMs);
        EXPECT_TRUE(gestures.finished());
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(ClosingWindowsScreen, DISABLED_ClosingWithTextLeftInAPartnerBox)
{
    // The DISABLED_ prefix keeps GoogleTest from running this in an ordinary pass; the test
    // further down starts it by name. Without a real X display the clicks and keys would have
    // nothing to act on, so another platform fails at once.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const char* kinds[] = {"optkh", "optgys", "optwldw"};
    int n = 0;
    // Four windows with three kinds and two boxes give 24 cases, and the two that ask a question
    // add two each, 28 in all.
    for (const ClosingWindow* m : {&kSkdWin, &kFkdWin, &kQtsrWin, &kFyzcWin, &kXsskWin, &kCgfkWin}) {
        for (const char* kind : kinds) {
            // This compares pointers, not texts. It works because kind is copied out of the kinds
            // array itself.
            if (m->asks && kind != kinds[0]) continue;       // 单据收款、单据付款只有一种单位
            for (const char* boxName : {m->nameBox, m->codeBox}) {
                // 关的办法轮着来：每个窗口每种办法都有
                const CloseWay way = CloseWay(n++ % 5);
                SCOPED_TRACE(std::string(m->name) + ' ' + kind + ' ' + boxName + ' ' + wayName(way));
                shown.clear();
                // A QPointer turns null when the window is destroyed, and the last step waits for
                // exactly that.
                QPointer<ChildWindow> w = open(*m);
                // Null for the windows that ask. The first step then clicks the box instead, and
                // the step for the kind passes at once.
                auto* opt = control<QRadioButton>(w, m->asks ? nullptr : kind);
                auto* box = control<QComboBox>(w, boxName);
                QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
                // A step is a name, a condition to wait for and the gesture made once it holds.
                // Each condition thus confirms the gesture before it: "c typed" must be true
                // before the closing gesture is made.
                std::vector<fixtures::Step> steps{
                    {"the window active", [&] { return w->isActiveWindow(); },
                     [&] { opt ? fixtures::realClick(opt) : fixtures::realClick(box); }},
                    {"the kind chosen", [&] { return !opt || opt->isChecked(); }, [&] { fixtures::realClick(box); }},
                    {"the box focused", [&] { return box->hasFocus(); }, [] { fixtures::realType("c"); }},
                    {"c typed", [&] { return box->currentText() == "c"; },
                     [&] {
                         switch (way) {
                         case CloseWay::Esc: return fixtures::realKeys("Escape");
                         case CloseWay::Button: return fixtures::realClick(control(w, m->cancel));
                         case CloseWay::AltC: return fixtures::realKeys("alt+c");
                         case CloseWay::Frame: return fixtures::realClick(sub, fixtures::titleBarButton(sub));
                         // Deletes the frame, and the window inside it, without any close request,
                         // then falls through to the plain return.
                         case CloseWay::Destroy: delete sub;       // 程序退出时拆掉开着的窗口
                         default: return;
                         }
                     }},
                };
                // A destroyed window asks nothing. A step waiting for the question would never be
                // met there.
                if (m->asks && way != CloseWay::Destroy)
                    steps.push_back(fixtures::answerBox("asked", QString::fromUtf8(m->asks), QMessageBox::Yes));
                // The gesture is empty because this step only waits.
                steps.push_back({"the window gone", [&] { return w.isNull(); }, [] {}});
                run(std::move(steps));
                fixtures::settle(300);      // 窗口没了以后还出不出提示
                // The whole list is compared, so a complaint about the unknown "c" fails the case
                // even when the window did close and its own question was asked.
                EXPECT_EQ(shown, m->asks && way != CloseWay::Destroy ? QStringList{QString::fromUtf8(m->asks)} : QStringList())
                    << shown.join('|').toStdString();
                // A box still open here would block the input of the next case.
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                // After a good run both pointers are already null and this does nothing. After a
                // failed step it removes the window, so that the next case starts without it; w is
                // tested second because deleting the frame normally takes it along.
                delete sub;
                if (!w.isNull()) delete w;
            }
        }
    }
}

TEST(ClosingWindowsOnScreen, CloseWithTextLeftInAPartnerBoxQuietlyAndTheProgramLives)
{
    // The name is a plain string that the compiler does not check, so renaming the disabled test
    // means changing it here too. This side uses TEST without the fixture, so the parent process
    // builds no main window.
    fixtures::passesOnScreen("ClosingWindowsScreen.DISABLED_ClosingWithTextLeftInAPartnerBox");
}

// 子进程
TEST_F(ClosingWindowsScreen, DISABLED_AnotherWindowOpenedFromTheMenuKeepsTheKeys)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QMenu* menu = screen.main.menuBar()->addMenu(QStringLiteral("业务"));
    QPointer<ChildWindow> jzpz;
    // The window is created by the click on the menu item, in the middle of the steps. Until then
    // jzpz is null, and it becomes null again when the window is deleted at the end of a case, so
    // each case begins without one.
    QAction* item = menu->addAction(QStringLiteral("记帐凭证"), [&] { jzpz = open(kJzpzWin); });
    fixtures::settle(100);
    for (const ClosingWindow* m : {&kSkdWin, &kFyzcWin}) {
        for (const char* kind : {"optkh", "optwldw"}) {
            SCOPED_TRACE(std::string(m->name) + ' ' + kind);
            shown.clear();
            ChildWindow* w = open(*m);
            auto* opt = control<QRadioButton>(w, kind);
            auto* box = control<QComboBox>(w, m->nameBox);
            // Both halves are needed. The new window can be the active one in the MDI area while
            // the focus has been pulled back to the partner box, and then the keys would still go
            // to the old window.
            auto inFront = [&] {
                QWidget* f = QApplication::focusWidget();
                return jzpz && screen.area->activeSubWindow() == jzpz->parentWidget() && f && jzpz->isAncestorOf(f);
            };
            // The unknown "xc" is left in the box by opening another window through the menu, not
            // by closing. "xyz" is typed only once the new window has the focus.
            run({
                {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(opt); }},
                {"the kind chosen", [&] { return opt->isChecked(); }, [&] { fixtures::realClick(box); }},
                {"the box focused", [&] { return box->hasFocus(); }, [] { fixtures::realType("xc"); }},
                {"xc typed", [&] { return box->currentText() == "xc"; },
                 [&] { fixtures::realClick(screen.main.menuBar(), screen.main.menuBar()->actionGeometry(menu->menuAction()).center()); }},
                {"the menu open", [&] { return menu->isVisible(); }, [&] { fixtures::realClick(menu, menu->actionGeometry(item).center()); }},
                {"记帐凭证 in front", inFront, [] { fixtures::realType("xyz"); }},
            });
            fixtures::settle(300);
            EXPECT_TRUE(inFront());
            // Had the focus gone back, some of "xyz" would have landed here and the text would no
            // longer be just "xc".
            EXPECT_EQ(box->currentText(), "xc");
            EXPECT_EQ(shown, QStringList());
            // Each frame takes its window along. The second one is tested first because the menu
            // item may not have been reached when a step failed.
            delete w->parentWidget();
            if (jzpz) delete jzpz->parentWidget();
        }
    }
}

TEST(ClosingWindowsOnScreen, AWindowOpenedFromTheMenuKeepsTheFocusAndTheKeys)
{
    fixtures::passesOnScreen("ClosingWindowsScreen.DISABLED_AnotherWindowOpenedFromTheMenuKeepsTheKeys");
}

// 子进程
TEST_F(ClosingWindowsScreen, DISABLED_AltCClosesEveryWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const ClosingWindow* m : {&kSkdWin, &kFkdWin, &kQtsrWin, &kFyzcWin, &kXjfyWin, &kJzpzWin, &kXsskWin, &kCgfkWin}) {
        SCOPED_TRACE(m->name);
        shown.clear();
        QPointer<ChildWindow> w = open(*m);
        // Fetched as a plain QWidget because the box is a combo box in the windows with a partner
        // and a line edit, txtdjh, in 现金费用 and 记帐凭证. The two have different signals for a changed
        // text.
        QWidget* box = control(w, m->nameBox);
        QStringList typed;
        // Connected after open(), so texts filled in while the window was being built do not
        // count. Every later change is kept, so a "c" that was typed and then removed again would
        // still be seen.
        if (auto* c = qobject_cast<QComboBox*>(box)) QObject::connect(c, &QComboBox::editTextChanged, [&](const QString& t) { typed << t; });
        else QObject::connect(static_cast<QLineEdit*>(box), &QLineEdit::textChanged, [&](const QString& t) { typed << t; });
        std::vector<fixtures::Step> steps{
            {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(box); }},
            {"the box focused", [&] { return box->hasFocus(); }, [] { fixtures::realKeys("alt+c"); }},
        };
        if (m->asks) steps.push_back(fixtures::answerBox("asked", QString::fromUtf8(m->asks), QMessageBox::Yes));
        steps.push_back({"the window gone", [&] { return w.isNull(); }, [] {}});
        run(std::move(steps));
        // Empty means that Alt+C acted purely as an access key and put no letter into the box.
        EXPECT_EQ(typed, QStringList());
        EXPECT_EQ(shown, m->asks ? QStringList{QString::fromUtf8(m->asks)} : QStringList());
        if (!w.isNull()) delete w->parentWidget();
    }
}

TEST(ClosingWindowsOnScreen, AltCClosesEveryWindowThatShowsIt)
{
    fixtures::passesOnScreen("ClosingWindowsScreen.DISABLED_AltCClosesEveryWindow");
}

// 子进程
TEST_F(ClosingWindowsScreen, DISABLED_EveryWayOfClosingAsksBeforeTheLineIsLost)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    struct Case {
        const ClosingWindow* m;
        bool line;      // 输入了一行（费用支出：房租 12.34）
    };
    for (const Case& c : {Case{&kFyzcWin, true}, Case{&kFyzcWin, false}, Case{&kCgfkWin, false}}) {
        // The window's own question comes first, then the one about an unsaved line. 费用支出 without
        // a line gives an empty text, which below means that one gesture must close it with no
        // prompt.
        const QString question = c.m->asks ? QString::fromUtf8(c.m->asks)
                                 : c.line  ? QStringLiteral("单据尚未保存，你确认要退出吗？")
                                           : QString();
        // Destroy is left out because these cases are about closing requests that can be refused.
        for (const CloseWay way : {CloseWay::Esc, CloseWay::Button, CloseWay::AltC, CloseWay::Frame, CloseWay::WindowMenu,
                                   CloseWay::CtrlW}) {
            SCOPED_TRACE(std::string(c.m->name) + (c.line ? " with a line, " : ", ") + wayName(way));
            shown.clear();
            QPointer<ChildWindow> w = open(*c.m);
            QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            // The cast is unchecked, so line may be true only for a window that is a frmqtsz, as
            // 费用支出 is.
            if (c.line) accounting_test::typeAmount(*static_cast<frmqtsz*>(w.data()), {"房租"}, 2, "12.34");
            QString totalKept;
            std::vector<fixtures::Step> steps;
            // 关的手势：窗口在前、没有提示框时做
            auto closeBy = [&](const char* what) {
                // Used twice when a question is expected. The second time it must wait until the
                // box answered with "否" has gone, otherwise the gesture would hit the box and not
                // the window.
                steps.push_back({what, [&] { return w && w->isActiveWindow() && !QApplication::activeModalWidget(); },
                                 [&] {
                                     // Read anew before each closing gesture. The value left at
                                     // the end is therefore the one seen after "否", which shows
                                     // that the line survived.
                                     if (c.line) totalKept = w->findChild<QLineEdit*>(QStringLiteral("txthjje"))->text();
                                     switch (way) {
                                     case CloseWay::Esc: return fixtures::realKeys("Escape");
                                     case CloseWay::Button: return fixtures::realClick(control(w, c.m->cancel));
                                     case CloseWay::AltC: return fixtures::realKeys("alt+c");
                                     case CloseWay::Frame: return fixtures::realClick(sub, fixtures::titleBarButton(sub));
                                     case CloseWay::WindowMenu:
                                         return fixtures::realClick(sub, fixtures::titleBarButton(sub, QStyle::SC_TitleBarSysMenu));
                                     case CloseWay::CtrlW: return fixtures::realKeys("ctrl+w");
                                     case CloseWay::Destroy: return;
                                     }
                                 }});
                // The other ways are done with one gesture. The window menu has only been opened
                // so far and needs a second step to choose the item.
                if (way != CloseWay::WindowMenu) return;
                steps.push_back({"the window menu open", [&] { return sub->systemMenu()->isVisible(); }, [&] {
                                     QMenu* menu = sub->systemMenu();
                                     // The close item is recognised by its standard shortcut, not
                                     // by its label, which depends on the language.
                                     for (QAction* a : menu->actions())
                                         if (a->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close))
                                             fixtures::realClick(menu, menu->actionGeometry(a).center());
                                 }});
            };
            auto answer = [&](const char* what, QMessageBox::StandardButton button) {
                steps.push_back(fixtures::answerBox(what, question, button));
            };
            // With a question the order is gesture, "否", gesture, "是", window gone. Without one it
            // is gesture, window gone.
            closeBy("the window in front");
            if (!question.isEmpty()) {
                answer("asked", QMessageBox::No);
                closeBy("the window kept");
                answer("asked again", QMessageBox::Yes);
            }
            steps.push_back({"the window gone", [&] { return w.isNull(); }, [] {}});
            run(std::move(steps));
            // The question appears twice, once for "否" and once for "是".
            const QStringList asked = question.isEmpty() ? QStringList() : QStringList{question, question};
            EXPECT_EQ(shown, asked);
            if (c.line) {
                EXPECT_EQ(totalKept, "12.34");     // 答“否”以后行还在
            }
            if (!w.isNull()) delete sub;
        }
    }
}

TEST(ClosingWindowsOnScreen, EveryWayOfClosingAsksWhatTheCloseButtonAsks)
{
    fixtures::passesOnScreen("ClosingWindowsScreen.DISABLED_EveryWayOfClosingAsksBeforeTheLineIsLost");
}

// 子进程
TEST_F(ClosingWindowsScreen, DISABLED_AnAccessKeyWithAListOpen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    struct Case {
        const char* key;
        const char* button;
        bool asks;      // 先说缺了什么（单据里没有行）：Esc 答它
    };
    // Alt+Y presses the OK button on an empty document, which complains and leaves the window
    // open. Alt+C presses the close button and the window goes away.
    for (const Case& c : {Case{"alt+y", "cmdok", true}, Case{"alt+c", "cmdcancel", false}}) {
        SCOPED_TRACE(c.key);
        QPointer<ChildWindow> w = open(kSkdWin);
        // A QPointer, because after Alt+C the box is destroyed together with its window and is
        // still looked at below.
        QPointer<QComboBox> box = control<QComboBox>(w, kSkdWin.nameBox);
        int clicks = 0;
        // Counts real presses of the button: closing the list alone leaves it at 0, and a key
        // handled twice would make it 2.
        QObject::connect(control<QPushButton>(w, c.button), &QPushButton::clicked, [&] { ++clicks; });
        std::vector<fixtures::Step> steps{
            {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(box); }},
            {"the box focused", [&] { return box->hasFocus(); }, [] { fixtures::realKeys("alt+Down"); }},
            {"the list open", [&] { return box->view()->isVisible(); }, [&] { fixtures::realKeys(c.key); }},
        };
        // The box must be dismissed here, since the last step waits until no modal window is left.
        if (c.asks) steps.push_back(fixtures::answerBox("told", QStringLiteral("增加失败\r无收款记录，请查对！"), "Escape"));
        steps.push_back({"the button pressed", [&] { return clicks == 1 && !QApplication::activeModalWidget(); }, [] {}});
        run(std::move(steps));
        // A box that no longer exists counts as having its list closed.
        EXPECT_FALSE(box && box->view()->isVisible());
        if (w) delete w->parentWidget();
    }
}

TEST(ClosingWindowsOnScreen, AnAccessKeyPressedWithAListOpenClosesTheListAndActs)
{
    fixtures::passesOnScreen("ClosingWindowsScreen.DISABLED_AnAccessKeyWithAListOpen");
}

} // namespace
