// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的键盘）：综合查询的档案、零售、商品库存与盘点页，
// 在框里打了查不到的（或资料里没有的仓库）按回车：提示只出一次；在提示框上按回车关掉它，不再查一次
#include "data/db.h"
#include "data/lists_ck.h"
#include "fixtures/databases.h"
#include "fixtures/realscreen.h"
#include "platform/ui/qtdialogs.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/query_windows.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMessageBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Holds the databases for the child run. The test below is disabled so that an ordinary run passes
// over it; the last test in the file starts it by name.
struct QueryReturnScreen : ::testing::Test {
    fixtures::Databases dbs;
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(QueryReturnScreen, DISABLED_ReturnInABoxGivesOneMessage)
{
    // Real keyboard input needs a real X screen, so another Qt platform stops the test at once.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Just one warehouse exists, so xc typed in the warehouse box is unknown.
    openMain().execute("INSERT INTO [仓库信息]([仓库]) VALUES ('一库')");
    ASSERT_TRUE(load_ckxx());
    register_query_windows();
    fixtures::MdiMainWindow screen;
    auto* w = new query::frmfind;
    screen.area->addSubWindow(w);
    w->showMaximized();
    const struct {
        int tab;
        const char* box;
        const char* typed;
        QString message;
    } cases[] = {
        {0, "txtspmc", "zz", QStringLiteral("找不到记录！")},
        {0, "cmbck", "xc", QStringLiteral("仓库资料里没有“xc”，请查对！")},
        {1, "txtlsjrspbh", "zz", QStringLiteral("找不到记录！")},
        {6, "txtspkcspmc", "zz", QStringLiteral("找不到记录！")},
        {4, "txtpdjrspbh", "zz", QStringLiteral("找不到盘点记录！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        query::Tab* t = w->tab(c.tab);
        w->SSTab1->setCurrentIndex(c.tab);
        // Empties the page between cases; the first two share tab 0, and a leftover zz would
        // affect the second.
        t->reset();
        auto* box = t->page->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        // An editable combo box gives the focus to its inner line edit, so a child having the
        // focus counts too.
        const auto inBox = [box] { QWidget* f = QApplication::focusWidget(); return f && (f == box || box->isAncestorOf(f)); };
        QStringList shown;
        QElapsedTimer quiet;
        // Notes each message and still shows the real dialog, because the test is about the Return
        // key that closes it.
        const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
            shown << p.text;
            return ui::showQtDialog(p);
        });
        // Each step waits for its condition before acting. Return is thus pressed in the box only
        // once it has the focus, and the half second of quiet starts only after the message is
        // gone.
        fixtures::Gestures gestures({
            {"the window active", [&] { return w->isActiveWindow() && t->page->isVisible(); }, [&] { fixtures::realClick(box); }},
            {"the box focused", inBox,
             [&] {
                 fixtures::realType(QString::fromLatin1(c.typed));
                 fixtures::realKeys(QStringLiteral("Return"));
             }},
            fixtures::answerBox("told", c.message),
            {"the window active again", [&] { return !QApplication::activeModalWidget() && w->isActiveWindow(); },
             [&] { quiet.start(); }},
            // 后来的提示也算上（出来了就关掉它）
            {"half a second on", [&] { return quiet.elapsed() > 500 || QApplication::activeModalWidget(); },
             [] {
                 // An unexpected second message is closed so that it cannot block the run; it has
                 // already been noted in shown.
                 if (QWidget* m = QApplication::activeModalWidget()) m->close();
             }},
        });
        fixtures::waitFor([&] { return gestures.finished() || gestures.failed(); }, 5 * fixtures::kScreenWaitMs);
        // The responder refers to the local list shown, so it must be replaced before this round
        // of the loop ends.
        ui::setResponder(old);
        EXPECT_TRUE(gestures.finished());
        EXPECT_EQ(shown, QStringList{c.message}) << shown.join('|').toStdString();
    }
    delete w;
}

TEST(QueryReturnOnScreen, ReturnInABoxGivesOneMessage)
{
    fixtures::RealScreen screen;
    // Skips rather than fails on a machine that lacks the screen tools or the means of real input.
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    screen.expectPasses(QStringLiteral("QueryReturnScreen.DISABLED_ReturnInABoxGivesOneMessage"));
}

} // namespace
