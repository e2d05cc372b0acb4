// 外壳的每个对话框真的模态显示（与程序里一样），再用按键或按钮关掉：关不掉的对话框让测试失败
#include "shell/frmenter.h"
#include "shell/frmmain.h"
#include "shell/frmsoft_update.h"
#include "shell_fixture.h"
#include <functional>

namespace {

using shelltest::ShellTest;
using testsupport::click;
using testsupport::pressWindowKey;

using ModalWindowsTest = ShellTest;

// Each case's act is queued with ui.runModal before open() runs, because open() does not return
// until its dialog has closed.
TEST_F(ModalWindowsTest, ShellDialogsCloseFromTheirOwnKeysAndButtons)
{
    using Act = std::function<void(QWidget*)>;
    const Act esc = [](QWidget* w) { pressWindowKey(w, Qt::Key_Escape); };
    // The button name is captured by value, since the returned Act runs after this call has ended.
    auto clicking = [](const char* button) { return Act([button](QWidget* w) { click(w, button); }); };
    const struct {
        const char* name;
        Act act;
        std::function<void()> open;
        // The exit codes the case must leave in ended; an empty list means the dialog closes and
        // the program goes on.
        QList<int> ended;
    } cases[] = {
        {"frmenter Esc at the login ends the program", esc, [] { EXPECT_FALSE(frmenter::login()); }, {0}},
        {"frmggmm 关闭", clicking("cmdclose"),
         [] {
             frmenter* f = frmenter::load();
             // This click returns only once the password dialog has been closed, so the login
             // window is still there to be closed afterwards.
             click(f, "cmdggmm");
             f->close();
         },
         {}},
        {"frmexitsystem 返回软件", clicking("cmdclose"), [] { frmmain main; EXPECT_FALSE(main.close()); }, {}},
        {"frmexitsystem Esc exits", esc, [] { frmmain main; EXPECT_TRUE(main.close()); }, {0}},
        {"frm_find_db Esc ends the program", esc, [] { frmmain main; EXPECT_FALSE(main.MDIForm_Load({})); }, {0}},
        // 升级中关不掉（关闭与 Esc 都不理）；启动做完升级时把它删掉
        {"frmsoft_update refuses its close and Esc", [](QWidget* w) {
             // A false from close() is the refusal, and the window must still be visible after Esc
             // too. Only done(0) then lets showModal return.
             EXPECT_FALSE(w->close());
             pressWindowKey(w, Qt::Key_Escape);
             EXPECT_TRUE(w->isVisible());
             static_cast<QDialog*>(w)->done(0);
         },
         [] {
             frmsoft_update notice;
             ui::showModal(&notice);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's list, so without this an exit code from one case would be
        // counted in the next.
        ended.clear();
        ui.runModal(c.act);
        c.open();
        EXPECT_EQ(ended, c.ended);
    }
}

} // namespace
