// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：客户信息窗口。
//   类别与开户行的下拉列表开着时第一下 Esc 只收起列表，第二下才关窗口（改过的先问）；没有类别时类别的列表
//   也打开（一行灰的说明），Esc 一样。
//   Ctrl+F4 关掉前面的子窗口，像别的关法一样：改过的一条先问，答“否”窗口与改的都留着，答“是”关掉。
#include "fixtures/realscreen.h"
#include "masterdata/frmkhxx.h"
#include "masterdata_fixture.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/registry.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

using fixtures::Step;

const QString kCloseQuestion = QStringLiteral("你确认要退出当前窗口吗？");

// Shows real dialogs in place of scripted answers. The responder notes the text of a prompt and
// then opens the Qt dialog, which the simulated mouse and keyboard must answer; the former
// responder is put back in the destructor.
struct RecordScreen : masterdatatest::MasterdataTest {
    fixtures::MdiMainWindow screen;
    QStringList shown;
    ui::Responder old = ui::setResponder([this](const ui::Prompt& p) {
        shown << p.text;
        return ui::showQtDialog(p);
    });
    ~RecordScreen() override { ui::setResponder(old); }

    static frmkhxx* open()
    {
        auto* w = new frmkhxx;
        platform::showWindow(w, platform::Raise::Yes);
        w->get_khxx("K001", "编号");
        return w;
    }
    // A step is a name, a condition to wait for and an action to carry out then. The wait ends
    // when the gestures finish or fail, or at five times the usual limit, and an unfinished
    // sequence fails the test.
    static void run(std::vector<Step> steps)
    {
        fixtures::Gestures gestures(std::move(steps));
        fixtures::waitFor([&] { return gestures.finished() || gestures.failed(); }, 5 * fixtures::kScreenWaitMs);
        EXPECT_TRUE(gestures.finished());
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(RecordScreen, DISABLED_EscWithAListOpenAndCtrlF4)
{
    // The gestures need a real X11 window; another Qt platform would have nothing for them to act
    // on.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The order matters: the second case deletes the customer categories from the database, and
    // they stay deleted for the third, which uses the bank box instead.
    const struct {
        const char* box;
        bool noCategories;      // 类别表里没有客户类别：列表里只有一行灰的说明
    } cases[] = {{"cmbkhlb", false}, {"cmbkhlb", true}, {"cmbkhkhh1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.noCategories ? ", no categories" : ""));
        if (c.noCategories) {
            exec("DELETE FROM [类别] WHERE [项目]='客户'");
            // The lists still hold the deleted categories until they are loaded again.
            loadLists();
        }
        shown.clear();
        QPointer<frmkhxx> w = open();
        testsupport::setText(w, "txtkhdh", "123");         // 改过：关掉时问
        QPointer<QComboBox> box = w->findChild<QComboBox*>(QString::fromLatin1(c.box));
        // Checks box first, because it becomes null when the window is deleted.
        const auto listOpen = [&] { return box && box->view()->isVisible(); };
        bool keptAfterFirstEsc = false;
        run({
            {"the window active", [&] { return w->isActiveWindow(); },
             [&] { fixtures::realClick(box, QPoint(box->width() - 8, box->height() / 2)); }},     // 下拉箭头
            {"the list open", listOpen, [] { fixtures::realKeys("Escape"); }},
            {"the list closed", [&] { return !listOpen(); },
             [&] {
                 // Gives a wrongly forwarded Esc time to close the window or raise its question
                 // before the state is noted. The result is kept in a variable because the window
                 // is gone by the time it is checked.
                 fixtures::settle(300);
                 keptAfterFirstEsc = w && w->isVisible() && shown.isEmpty();
                 fixtures::realKeys("Escape");
             }},
            fixtures::answerBox("asked", kCloseQuestion, "y"),
            {"the window gone", [&] { return w.isNull(); }, [] {}},
        });
        EXPECT_TRUE(keptAfterFirstEsc);
        // Exactly one question in total: the first Esc asked nothing.
        EXPECT_EQ(shown, QStringList{kCloseQuestion});
    }

    shown.clear();
    QPointer<frmkhxx> w = open();
    auto* phone = w->findChild<QLineEdit*>(QStringLiteral("txtkhdh"));
    bool keptAfterNo = false;
    // Types with the real keyboard, so focus has to be in the box first. The fixture gives K001 no
    // phone, so the box then reads exactly 123.
    run({
        {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(phone); }},
        {"the phone box focused", [&] { return phone->hasFocus(); }, [] { fixtures::realType("123"); }},
        {"typed", [&] { return phone->text() == "123"; }, [] { fixtures::realKeys("ctrl+F4"); }},
        fixtures::answerBox("asked", kCloseQuestion, "n"),
        {"the window active again", [&] { return w && w->isActiveWindow() && !QApplication::activeModalWidget(); },
         [&] {
             // Noted before the second Ctrl+F4, which destroys the box.
             keptAfterNo = phone->text() == "123";
             fixtures::realKeys("ctrl+F4");
         }},
        fixtures::answerBox("asked again", kCloseQuestion, "y"),
        {"the window gone", [&] { return w.isNull(); }, [] {}},
    });
    EXPECT_TRUE(keptAfterNo);
    // One question for each Ctrl+F4, the one refused and the one accepted.
    EXPECT_EQ(shown, QStringList(2, kCloseQuestion));
}

TEST(RecordOnScreen, EscClosesAnOpenListFirstAndCtrlF4ClosesTheWindowAsking)
{
    // Must match the suite and test name above to the letter. The DISABLED_ prefix keeps an
    // ordinary run from starting that test without a real screen.
    fixtures::passesOnScreen("RecordScreen.DISABLED_EscWithAListOpenAndCtrlF4");
}

} // namespace
