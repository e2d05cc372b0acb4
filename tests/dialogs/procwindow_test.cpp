// 低层的进度窗口（platform::ProcWindow 载入的 frmproc）：模态窗口开着时它归那个窗口，经窗口系统按的 Esc
// 到它的取消；问要不要终止的时候过程做完、窗口卸掉了也不出错。
#include "dialogs/frmproc.h"
#include "platform/window/procwindow.h"
#include "platform/window/registry.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QDialog>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testsupport::UiScript;

const QString kStopAsk = QStringLiteral("你确认要终止当前的操作吗？");

struct ProcWindowTest : ::testing::Test {
    // Registers frmproc under its name first, as ProcWindow gets the window from the registry and
    // these tests never construct one themselves. Instancing::New asks for a fresh window at each
    // opening.
    ProcWindowTest() { platform::registerWindow<frmproc>(QStringLiteral("frmproc"), platform::Instancing::New); }
};

// 经窗口系统按的 Esc：模态窗口挡住不归它的窗口的键（Alt+C 在真的屏幕上测，offscreen 平台不按助记键）
TEST_F(ProcWindowTest, UnderAModalWindowItBelongsToItAndTakesEsc)
{
    QDialog owner;
    owner.resize(400, 300);
    bool cancelled = false;
    UiScript ui;
    // The handler queued here runs once showModal below has opened the owner, so the progress
    // window is created under a window that is already modal. The two replies are used in order,
    // No and then Yes.
    ui.runModal([&](QWidget* w) {
          platform::ProcWindow proc(true, false);
          proc.start(10, QStringLiteral("总页数：10"));
          testsupport::pressSystemKey(proc.window(), Qt::Key_Escape);   // 回答“否”：接着走
          EXPECT_TRUE(proc.window()->isVisible());
          EXPECT_FALSE(proc.cancelled());
          testsupport::pressSystemKey(proc.window(), Qt::Key_Escape);   // 回答“是”
          // Copied out because proc is destroyed when the handler returns, before the expectation
          // below reads the result.
          cancelled = proc.cancelled();
          EXPECT_TRUE(w->isVisible()) << "Esc did not reach the modal window";
          static_cast<QDialog*>(w)->reject();
      })
        .answer(ui::vbNo)
        .answer(ui::vbYes);
    ui::showModal(&owner);
    EXPECT_TRUE(cancelled);
    // The first recorded entry belongs to the modal window itself, so the two questions start at
    // index 1.
    EXPECT_EQ(ui.texts().mid(1), QStringList({kStopAsk, kStopAsk}));
}

TEST_F(ProcWindowTest, WorkThatEndsWhileItAsksToStopUnloadsTheWindowSafely)
{
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer);
        // The optional lets the answer callback destroy the ProcWindow while the click that raised
        // the question is still on the call stack. Both replies are tried, because each continues
        // differently after the question returns.
        std::optional<platform::ProcWindow> proc;
        proc.emplace(true, false);
        proc->start(3, QStringLiteral("总页数：3"));
        UiScript ui;
        ui.answerWith([&](const ui::Prompt&) {
            proc.reset();   // 问的时候过程做完了
            return ui::Answer{answer, {}};
        });
        testsupport::click(proc->window(), QStringLiteral("cmdcancel"));
        EXPECT_FALSE(proc.has_value());
        EXPECT_EQ(ui.texts(), QStringList{kStopAsk});
    }
}

} // namespace
