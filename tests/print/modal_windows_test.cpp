// 打印的对话框真的模态显示（与程序里一样），再用按键或按钮关掉：关不掉的对话框让测试失败
#include "fixtures/databases.h"
#include "print/frmfr_prn.h"
#include "print/frmprn.h"
#include "print/frmprnset_readme.h"
#include "print/tiber/prnedit.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Each case pairs an action with a function that opens a dialog. open() returns only after the
// dialog has closed, so the action has to run while the dialog is showing.
TEST(PrintModalWindows, PrintDialogsCloseFromTheirOwnKeysAndButtons)
{
    fixtures::Databases dbs;
    UiScript ui;
    const QString templateFile = QDir(dbs.dirs().program()).filePath("模板.fr3");
    using Act = std::function<void(QWidget*)>;
    const Act esc = [](QWidget* w) { pressWindowKey(w, Qt::Key_Escape); };
    const struct {
        const char* name;
        Act act;
        std::function<void()> open;
    } cases[] = {
        {"frmprn Esc",
         [&ui](QWidget* w) {
             // The answer is queued before the key press because the question comes up during the
             // press itself; queued afterwards it would be too late.
             ui.answer(ui::vbYes);                    // 你确认要退出当前窗口吗？
             pressWindowKey(w, Qt::Key_Escape);
         },
         [] { frmprn f; ui::showModal(&f); }},
        {"frmprn 关闭",
         [&ui](QWidget* w) {
             ui.answer(ui::vbYes);                    // 你确认要退出当前窗口吗？
             click(w, "cmdclose");
         },
         [] { frmprn f; ui::showModal(&f); }},
        {"frmfr_prn Esc", esc, [] { frmfr_prn::choose("进货单"); }},
        {"frmprnset_readme 关闭", [](QWidget* w) { click(w, "cmdclose"); }, [] { frmprnset_readme f; ui::showModal(&f); }},
        {"template editor 关闭", [](QWidget* w) { click(w, "cmdclose"); },
         [&] { tiber::TemplateEditor f(templateFile); ui::showModal(&f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The action must be registered before open(), which blocks until the dialog is closed.
        ui.runModal(c.act);
        c.open();
    }
}

} // namespace
