/*
 * Checks the window layer: opening registered windows in the main MDI area, wait cursors, the
 * current staff number, tree keys, key codes, unit and colour conversion, tabs and Enter on
 * buttons. The registry tests share a fixture that supplies the MDI area and registers three small
 * window classes. Windows are closed there and deleted later by posted events, so the tests
 * deliver DeferredDelete themselves before they check that a window is gone. Two of them close a
 * window while a scripted message is up, with Alive reporting the close to the code that asked.
 */
#include "platform/window/alive.h"
#include "platform/window/childwindow.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "platform/window/tabs.h"
#include "platform/window/tree.h"
#include "platform/window/twips.h"
#include "support/printers.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <stdexcept>

using namespace platform;

namespace {

// Counts how often the single-instance window is constructed. It's shared by the whole program, so
// a test that relies on it sets it to 0 first.
int loads = 0;

class frmtestonce : public ChildWindow {
public:
    frmtestonce() : ChildWindow("frmtestonce")
    {
        ++loads;
        // The fixed size is compared later with the size of the window inside its MDI frame.
        resize(500, 300);
    }
};

class frmtestnew : public ChildWindow {
public:
    frmtestnew() : ChildWindow("frmtestnew") { openMaximized = true; }
};

class frmtestdialog : public QDialog {};

} // namespace

TEST(WaitCursor, RestoredOnEveryWayOut)
{
    auto work = [](bool fail) {
        WaitCursor hourglass;
        {
            WaitCursor inner;   // 嵌套的也各自恢复
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Override cursors form a stack: the end of the inner one must leave the outer one's
        // cursor in force.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // Leaves by exception while the cursor is set, so only the destructor can restore it.
        if (fail) throw std::runtime_error("engine error");
    };
    EXPECT_THROW(work(true), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    work(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    WaitCursor early;
    early.release();   // 显示消息前先恢复；析构时不再恢复一次
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// 主窗口的 MDI 区与两个登记过的测试窗口
struct WindowRegistry : ::testing::Test {
    QMdiArea area;
    WindowRegistry()
    {
        area.resize(1000, 800);
        setMdiArea(&area);
        // The constructor runs for each test of the fixture, so the same names are registered
        // repeatedly in one process.
        registerWindow<frmtestonce>("frmtestonce", Instancing::Single);
        registerWindow<frmtestnew>("frmtestnew", Instancing::New);
        registerWindow<frmtestdialog>("frmtestdialog", Instancing::Single);
    }
    // The destructor body runs before the members are destroyed, so the registry lets go of the
    // area while it still exists.
    ~WindowRegistry() override { setMdiArea(nullptr); }
};

TEST_F(WindowRegistry, SingleWindowsOpenOnceNewWindowsEveryTime)
{
    EXPECT_TRUE(isWindowRegistered("frmtestonce"));
    EXPECT_FALSE(isWindowRegistered("frmnotbuilt"));
    // Asking for a name that was never registered gives a null pointer, not an exception.
    EXPECT_EQ(openWindow("frmnotbuilt"), nullptr);

    loads = 0;
    setMainStaffNumber("A01");
    QWidget* first = openWindow("frmtestonce");
    setMainStaffNumber("B02");
    // Finds the loaded window instead of building another, and still brings in the staff number
    // changed since the first opening.
    QWidget* second = openWindow("frmtestonce", Raise::No);
    EXPECT_EQ(first, second);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(static_cast<ChildWindow*>(first)->txtdqgh->text(), "B02");   // 第二次打开时刷新工号
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.activeSubWindow()->widget(), first);
    // 子窗口框按窗口的大小（窗口没有布局），整个在 MDI 区里
    EXPECT_EQ(first->size(), QSize(500, 300));
    // The frame's position is relative to the viewport, so the two rectangles can be compared
    // directly.
    EXPECT_TRUE(area.viewport()->rect().contains(first->parentWidget()->geometry()));

    QWidget* a = openWindow("frmtestnew");
    QWidget* b = openWindow("frmtestnew");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->parentWidget()->isMaximized());
    EXPECT_EQ(area.subWindowList().size(), 3);
    // Two of these windows are open, but the name doesn't stand for a single one, so the lookup
    // gives null.
    EXPECT_EQ(loadedWindow("frmtestnew"), nullptr);

    // 关掉即卸载：再打开时重新载入
    first->parentWidget()->close();
    // Closing only schedules the deletion. No event loop runs in the test, so the event is
    // delivered here by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedWindow("frmtestonce"), nullptr);
    openWindow("frmtestonce");
    EXPECT_EQ(loads, 2);
}

TEST_F(WindowRegistry, ClosingAChildFromItsOwnButtonClosesItsFrame)
{
    QWidget* normal = openWindow("frmtestonce");
    QWidget* maximized = openWindow("frmtestnew");
    ASSERT_EQ(area.subWindowList().size(), 2);
    // 子窗口框显示程序的图标
    EXPECT_EQ(area.subWindowList()[0]->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    for (QWidget* w : {maximized, normal}) {
        w->close();                                   // 窗口自己的“关闭”按钮做的事
        // One pass isn't enough, since handling one deletion posts the event for the next step.
        // Ordinary events and deferred deletions are delivered by separate calls.
        for (int i = 0; i < 3; ++i) {                 // 删掉窗口，关掉框，删掉框
            QApplication::sendPostedEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// 提示开着时（它的事件循环里）窗口框被关掉：窗口等最外层的提示回答完才删，问的代码由 Alive 知道它关掉了；
// 别的窗口照旧
TEST_F(WindowRegistry, AWindowClosedWhileAMessageIsUpIsDeletedOnlyAfterTheAnswer)
{
    // At depth 1 the window is closed under the only message; at depth 2 it's closed under an
    // inner message while the outer one is still unanswered.
    for (const int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        QPointer<QWidget> w = openWindow("frmtestnew");
        QPointer<QWidget> other = openWindow("frmtestonce");
        auto* button = new QPushButton(w);
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // Watches a button inside the window, not the window itself: closing the window must count
        // for its children too.
        const Alive alive(button), otherAlive(other);
        testsupport::UiScript ui;
        auto closeInLoop = [&](const ui::Prompt&) {
            const ui::Answer a = testsupport::answerAfter([&] { sub->close(); });
            EXPECT_FALSE(w.isNull());       // 提示还开着：还没删
            return a;
        };
        if (depth == 2) {
            // Answers are taken in order, so the outer message gets this one. It asks the inner
            // message, which takes closeInLoop, queued after it. Once the inner answer is in, the
            // window must still exist.
            ui.answerWith([&](const ui::Prompt&) {
                ui::msgbox("inner");
                EXPECT_FALSE(w.isNull());
                return ui::Answer{ui::vbOK, {}};
            });
        }
        ui.answerWith(closeInLoop);
        ui::msgbox("outer");
        // The last answer only frees the deletion to go ahead; the object stays until the event is
        // delivered below. Alive already reports the close, so the asking code can stop before
        // touching the window.
        EXPECT_FALSE(w.isNull());
        EXPECT_FALSE(alive);
        EXPECT_TRUE(otherAlive);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(sub.isNull());
        EXPECT_FALSE(other.isNull());
        EXPECT_EQ(area.subWindowList().size(), 1);
        // Deletes the frame together with the window in it, so the next depth starts with an empty
        // area.
        delete other->parentWidget();
    }
}

// 关掉即删的顶层对话框也等回答完才删；提示开着时关掉又打开了的留着，问的代码却知道它关掉过（又打开的不是问的那一次）
TEST_F(WindowRegistry, ADialogClosedWhileAMessageIsUpIsDeletedOnlyAfterTheAnswer)
{
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "closed");
        QPointer<QWidget> w = openWindow("frmtestdialog");
        ASSERT_TRUE(w->isWindow());
        const Alive alive(w);
        // Filled in only after the window has been opened again, because an Alive made then must
        // hold while the earlier one stays false.
        std::unique_ptr<Alive> reopenedAlive;
        testsupport::UiScript ui;
        ui.answerWith([&](const ui::Prompt&) {
            const ui::Answer a = testsupport::answerAfter([&] {
                w->close();
                if (reopened) {
                    // The closed dialog hasn't been deleted yet, so opening it again brings back
                    // the same object.
                    EXPECT_EQ(openWindow("frmtestdialog"), w.data());
                    reopenedAlive = std::make_unique<Alive>(w);
                }
            });
            EXPECT_FALSE(w.isNull());
            return a;
        });
        ui::msgbox("asked");
        EXPECT_FALSE(alive);
        if (reopened) {
            EXPECT_TRUE(*reopenedAlive);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reopened dialog outlives the delivery of deferred deletions; the one left closed is
        // gone by now.
        EXPECT_EQ(w.isNull(), !reopened);
        EXPECT_EQ(loadedWindow("frmtestdialog"), w.data());
        // Removes the reopened dialog before the next round. After the plain close the pointer is
        // null and this does nothing.
        delete w;
    }
}

TEST(MainStaffNumber, FollowsTheBoundLabel)
{
    setMainStaffNumber("X1");
    {
        QLabel label("ADMIN");
        // From here the label is the source: its text replaces the X1 set earlier, reads follow it
        // and setMainStaffNumber writes to it.
        bindMainStaffLabel(&label);
        EXPECT_EQ(mainStaffNumber(), "ADMIN");
        label.setText("KEEPER");   // 主窗口改自己的标签
        EXPECT_EQ(mainStaffNumber(), "KEEPER");
        setMainStaffNumber("C3");
        EXPECT_EQ(label.text(), "C3");
    }
    EXPECT_EQ(mainStaffNumber(), "C3");   // 标签没了，用最后的值
}

TEST(TreeKeys, CodeNodesAreFoundUnderEitherPrefix)
{
    QTreeWidget tv;
    auto* root = new QTreeWidgetItem(&tv, QStringList{"资产类"});
    // A key is one prefix character, = or _, followed by the code. Only the first character is
    // dropped, so this node's code is __资产类, with its own underscores.
    setNodeKey(root, "=__资产类");
    auto* child = new QTreeWidgetItem(root, QStringList{"现金"});
    setNodeKey(child, "_a01");
    auto* leaf = new QTreeWidgetItem(child, QStringList{"零钱"});
    setNodeKey(leaf, "=A0101");
    EXPECT_EQ(findCodeNode(&tv, "__资产类"), root);
    EXPECT_EQ(findCodeNode(&tv, "A01"), child);     // 不分大小写
    EXPECT_EQ(findCodeNode(&tv, "a0101"), leaf);
    EXPECT_EQ(findCodeNode(&tv, "B"), nullptr);
    EXPECT_EQ(nodeCode(child), "a01");
    // The root counts as level 1.
    EXPECT_EQ(nodeLevel(leaf), 3);
    EXPECT_EQ(preorder(&tv), (QList<QTreeWidgetItem*>{root, child, leaf}));
}

TEST(Keys, KeyCodesShiftMasksAndAccessKeysOfCaptions)
{
    struct K {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
    };
    // The keypad flag matters for some keys: 5 gives 101 there. Keypad Enter still gives 13, and
    // Shift doesn't change the 65 of A because it's reported separately by vbShiftState.
    for (K k : {K{Qt::Key_Minus, Qt::KeypadModifier, 109}, K{Qt::Key_5, Qt::KeypadModifier, 101},
                K{Qt::Key_A, Qt::ShiftModifier, 65}, K{Qt::Key_Enter, Qt::KeypadModifier, 13},
                K{Qt::Key_Delete, Qt::NoModifier, 46}, K{Qt::Key_Down, Qt::NoModifier, 40},
                K{Qt::Key_F2, Qt::NoModifier, 113}}) {
        QKeyEvent e(QEvent::KeyPress, k.key, k.mods);
        EXPECT_EQ(vbKeyCode(&e), k.code) << k.key;
    }
    QKeyEvent ctrlShift(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vbShiftState(&ctrlShift), vbShiftMask | vbCtrlMask);
    // A single & is dropped, while a doubled one stands for a real & and names no access key, so
    // accessKey gives a null character for it. Access keys come back in upper case.
    EXPECT_EQ(plainCaption("&C取消"), "C取消");
    EXPECT_EQ(plainCaption("存&&取"), "存&取");
    EXPECT_EQ(accessKey("&o确定"), QChar('O'));
    EXPECT_EQ(accessKey("存&&取"), QChar());
}

TEST(Twips, GeometryAndColours)
{
    EXPECT_EQ(twipsToPixels(1500), 100);
    EXPECT_EQ(twipsToPixels(1200), 80);
    // Fifteen twips make a pixel, and the result is rounded, not cut off: 1000 / 15 is 66.67 and
    // gives 67.
    EXPECT_EQ(twipsToPixels(1000), 67);
    EXPECT_EQ(vbColor(0xFF8080), QColor(0x80, 0x80, 0xFF));   // &HFF8080：蓝 FF
    // The lowest byte is red: 00C0FFFF splits into blue C0, green FF and red FF.
    EXPECT_EQ(vbColor(0x00C0FFFF), QColor(0xFF, 0xFF, 0xC0));
}

TEST(Tabs, ClickReportsThePreviousTab)
{
    QTabWidget tabs;
    for (const char* c : {"商品", "零售", "现金"}) addTabPage(&tabs, c);
    QList<int> previous;
    // Connected after the pages were added, so selecting the first page while the tabs are built
    // isn't reported. Going from 0 to 2 reports 0, and then going to 1 reports 2.
    onTabClick(&tabs, [&](int p) { previous << p; });
    tabs.setCurrentIndex(2);
    tabs.setCurrentIndex(1);
    EXPECT_EQ(previous, (QList<int>{0, 2}));
}

TEST(WindowKeys, EnterOnAFocusedButtonPressesIt)
{
    QWidget w;
    auto* button = new QPushButton("进 入", &w);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the button as if it had the focus, once for the main Enter key and once
        // for the keypad's, which makes two clicks.
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(clicks, 2);
    button->setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // A disabled button ignores the key, so the count stays at 2.
    EXPECT_EQ(clicks, 2);
}
