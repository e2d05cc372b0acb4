// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：其它往来单位信息的类别框里打了
// 新类别“xc”再点按钮。关闭只问它自己的话（答“否”窗口留着），清空不问；增加先问类别，答“否”清掉类别框照样做下去
// （名称与编号空着，说不能为空），再点增加不再问类别。
#include "fixtures/realscreen.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata_fixture.h"
#include "platform/ui/qtdialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

namespace {


const QString kCategory = QStringLiteral("此类别为新类别，你确认要增加此类别吗？");
const QString kLeave = QStringLiteral("你确认要退出当前窗口吗？");
const QString kEmpty = QStringLiteral("往来单位名称与往来单位编号不能为空！");

struct WldwxxScreen : masterdatatest::MasterdataTest {};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(WldwxxScreen, DISABLED_ButtonsAfterANewCategoryOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // 每个框：按钮，之后的提示与各自的回答（"n" 为否，"Return" 为确定）
    const struct {
        const char* button;
        std::vector<std::pair<QString, QString>> told;
        bool clickedTwice;
        const char* categoryAfter;
    } cases[] = {
        {"cmdclose", {{kLeave, "n"}}, false, "xc"},
        {"cmdclear", {}, false, ""},
        {"cmdwldwadd", {{kCategory, "n"}, {kEmpty, "Return"}, {kEmpty, "Return"}}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        frmwldwxx w;
        w.show();
        auto* button = w.findChild<QPushButton*>(QString::fromLatin1(c.button));
        QStringList shown;
        // The responder records each prompt and then shows a real dialog, so the real keys have
        // something to answer. It refers to the local list, so the old one must be put back before
        // this round ends.
        const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
            shown << p.text;
            return ui::showQtDialog(p);
        });
        // The window counts as ready only when no dialog is open above it; otherwise the next real
        // click could land on a box that is still closing.
        const auto active = [&] { return !QApplication::activeModalWidget() && w.isActiveWindow(); };
        std::vector<fixtures::Step> steps{
            {"the window active", [&] { return w.isActiveWindow(); }, [&] { fixtures::realClick(w.cmbwldwlb); }},
            {"the category box focused", [&] { return w.cmbwldwlb->hasFocus(); }, [] { fixtures::realType("xc"); }},
            {"xc typed", [&] { return w.cmbwldwlb->currentText() == "xc"; }, [&] { fixtures::realClick(button); }},
        };
        for (size_t k = 0; k < c.told.size(); ++k) {
            const auto& [text, key] = c.told[k];
            steps.push_back(fixtures::answerBox("told", text, key));
            // With three prompts this holds at k = 1, so the second click comes after the first
            // message about empty fields and before the last expected one.
            if (c.clickedTwice && k + 2 == c.told.size())
                steps.push_back({"the window active again", active, [&] { fixtures::realClick(button); }});
        }
        steps.push_back({"the window active at the end", active, [] {}});
        fixtures::Gestures gestures(std::move(steps));
        fixtures::waitFor([&] { return gestures.finished() || gestures.failed(); }, 5 * fixtures::kScreenWaitMs);
        fixtures::settle(300);      // 后来的提示也算上
        ui::setResponder(old);
        EXPECT_TRUE(gestures.finished());
        QStringList want;
        for (const auto& t : c.told) want << t.first;
        // Only the text before the first carriage return is compared, since the constants hold
        // just the opening line of a prompt.
        for (QString& s : shown) s = s.section('\r', 0, 0);
        EXPECT_EQ(shown, want) << shown.join('|').toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.cmbwldwlb->currentText(), QString::fromLatin1(c.categoryAfter));
    }
}

TEST(WldwxxOnScreen, ButtonsAfterANewCategoryAskAboutItAtMostOnce)
{
    fixtures::RealScreen screen;
    // Without the screen programs or the input tools the test is skipped, not failed, so the suite
    // still runs on machines that lack them.
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    screen.expectPasses(QStringLiteral("WldwxxScreen.DISABLED_ButtonsAfterANewCategoryOnARealScreen"));
}

} // namespace
