// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：记帐凭证的总帐科目格里打科目名回车。
//   上次在别处选的是房租：打科目名“rent”（不分大小写）回车，这一行记 Rent，不开科目窗口；
//   打“ren”回车，科目窗口打开在 Rent 上，再回车就选了它。（xdotool 在 Xvfb 上打不出汉字，科目名用英文）
// 给了 KORVI_TEST_SHOT 时把打开着科目窗口的屏幕存成这个图。
#include "accounting/frmjzpz.h"
#include "accounting/frmkjkmlb.h"
#include "accounting_fixture.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/registry.h"
#include "platform/window/tree.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>

namespace {

// The new account goes into the table first and the chart is loaded after it, so the form under
// test can find Rent. setResponder hands back the responder it replaces; TearDown puts that one
// back before the base class is torn down.
struct VoucherScreen : accounting_test::Chart {
    fixtures::MdiMainWindow screen;
    ui::Responder old;

    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('Rent','K-RENT',0,2,'会计科目')");
        ASSERT_TRUE(load_kjkm());
        old = ui::setResponder(ui::showQtDialog);
    }
    void TearDown() override
    {
        ui::setResponder(old);
        // The last chosen account is a global, so it is emptied here and cannot carry over into
        // the next test in the same process.
        g_kjkmlb_sc_lbbh.clear();
        Chart::TearDown();
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(VoucherScreen, DISABLED_TypedAccountName)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Starts from a choice other than K-RENT. The checks for K-RENT further down can then only
    // pass if the typed text decided the account, not the earlier choice.
    g_kjkmlb_sc_lbbh = "K-FZ";
    auto* w = new frmjzpz;
    w->txtdqgh->setText("ADMIN");
    platform::showWindow(w, platform::Raise::Yes);
    // Turns null by itself if the form is destroyed during the gestures, so the deletion at the
    // end is skipped in that case.
    QPointer<frmjzpz> win(w);
    // Has a side effect: it makes the given cell the current one, because cellRect() takes no cell
    // and answers for the current one. The click then lands in the middle of that cell.
    const auto cell = [w](int row, int col) {
        w->msf->setRow(row);
        w->msf->setCol(col);
        return w->msf->cellRect().center();
    };
    // Looked up afresh at each call, since the chart window does not exist until the second
    // Return. The result is null while no modal window, or one of another type, is active.
    const auto chart = [] { return qobject_cast<frmkjkmlb*>(QApplication::activeModalWidget()); };
    // Each entry is a name, a condition and an action. The condition of one entry is the visible
    // result of the action before it, so keys are sent only once the window has caught up; the
    // last entry has nothing left to do and only waits for row 2.
    fixtures::Gestures gestures({
        {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(w->msf, cell(1, 1)); }},
        {"the editor open", [&] { return w->tt->isVisible() && w->tt->hasFocus(); }, [] { fixtures::realType("rent"); }},
        {"rent typed", [&] { return w->tt->text() == "rent"; }, [] { fixtures::realKeys("Return"); }},
        {"row 1 taken", [&] { return w->msf->textMatrix(1, 2) == "Rent"; },
         [&] {
             // With the full name typed, row 1 must be filled without the chart ever being left
             // open on top.
             EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
             fixtures::realClick(w->msf, cell(2, 1));
         }},
        {"the editor open again", [&] { return w->tt->isVisible() && w->tt->hasFocus(); }, [] { fixtures::realType("ren"); }},
        {"ren typed", [&] { return w->tt->text() == "ren"; }, [] { fixtures::realKeys("Return"); }},
        {"the chart open", [&] { return chart() && chart()->isActiveWindow() && chart()->tv->hasFocus(); },
         [&] {
             // Without a current item the code becomes an empty string, and the comparison fails
             // instead of following a null pointer.
             QTreeWidgetItem* n = chart()->tv->currentItem();
             EXPECT_EQ(n ? platform::nodeCode(n) : QString(), "K-RENT");
             fixtures::settle(200);
             if (!qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT"))
                 chart()->screen()->grabWindow(0).save(qEnvironmentVariable("KORVI_TEST_SHOT"));
             fixtures::realKeys("Return");
         }},
        {"row 2 taken", [&] { return !chart() && w->msf->textMatrix(2, 2) == "Rent"; }, [] {}},
    });
    // One time limit covers all eight steps together, and a failed step ends the wait early.
    fixtures::waitFor([&] { return gestures.finished() || gestures.failed(); }, 5 * fixtures::kScreenWaitMs);
    ASSERT_TRUE(gestures.finished());
    // The name was typed into column 1 but ends up in column 2, while column 1 receives the class
    // above it.
    EXPECT_EQ(w->msf->textMatrix(1, 1), "支出类");
    EXPECT_EQ(w->msf->textMatrix(2, 1), "支出类");
    EXPECT_EQ(g_kjkmlb_sc_lbbh, "K-RENT");
    if (win) delete win->parentWidget();
}

TEST(VoucherOnScreen, TypedAccountNameIsTakenOrOpensTheChartOnTheClosestAccount)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    // The name must match the fixture and test above exactly, including the DISABLED_ prefix that
    // keeps it out of an ordinary run.
    screen.expectPasses(QStringLiteral("VoucherScreen.DISABLED_TypedAccountName"));
}

} // namespace
