// 基本信息的对话框真的模态显示（与程序里一样），再用按键或按钮关掉：关不掉的对话框让测试失败
#include "goods_fixture.h"
#include "masterdata/frmadd.h"
#include "masterdata/frmckxx.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/frmyhzh.h"
#include "masterdata/frmywyxx.h"
#include "masterdata_fixture.h"
#include "support/widgets.h"
#include <QPointer>
#include <functional>

using namespace testsupport;

namespace {

using Act = std::function<void(QWidget*)>;

// 真的模态显示 w，由 act 关掉；关掉后删掉（关掉即删除的窗口已经删掉）
void runAndClose(UiScript& ui, QWidget* w, Act act)
{
    // Becomes null when the window deletes itself on closing, and deleting null does nothing. Both
    // kinds of window can therefore share the delete below.
    QPointer<QWidget> window = w;
    // Has to be handed over first, because showModal does not return until the window is closed.
    ui.runModal(std::move(act));
    ui::showModal(w);
    delete window;
}

struct ModalWindowsTest : masterdatatest::MasterdataTest {};

TEST_F(ModalWindowsTest, MasterDataDialogsCloseFromTheirOwnKeysAndButtons)
{
    const Act esc = [](QWidget* w) { pressWindowKey(w, Qt::Key_Escape); };
    // Makes an action for windows that ask before closing. The answer is queued before the click,
    // since the question comes up while the click is still being handled.
    auto confirmedClose = [this](const char* button) {
        return Act([this, button](QWidget* w) {
            ui.answer(ui::vbYes);                      // 你确认要退出当前窗口吗？
            click(w, button);
        });
    };
    // The windows are given as factories, so one is created only when its case runs and after the
    // fixture has filled the lists.
    const struct {
        const char* name;
        std::function<QWidget*()> make;
        Act act;
    } cases[] = {
        {"frmckxx 关闭", [] { return new frmckxx; }, [](QWidget* w) { click(w, "cmdclose"); }},
        {"frmhjhxx Esc", [] { return new frmhjhxx; }, esc},
        {"frmywyxx close box", [] { return new frmywyxx; }, [](QWidget* w) { w->close(); }},
        {"frmyhzh 关闭", [] { return new frmyhzh; }, confirmedClose("cmdclose")},
        {"frmyhzh Esc", [] { return new frmyhzh; },
         [this](QWidget* w) {
             // Esc leads to the same question as the close button in this window, so it needs an
             // answer as well.
             ui.answer(ui::vbYes);
             pressWindowKey(w, Qt::Key_Escape);
         }},
        {"frmwldwxx 关闭", [] { return new frmwldwxx; }, confirmedClose("cmdclose")},
        {"frmwldwlb Esc", [] { return new frmwldwlb; }, esc},
        {"frmwldwlb 关闭", [] { return new frmwldwlb; }, [](QWidget* w) { click(w, "cmdclose"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runAndClose(ui, c.make(), c.act);
    }
}

// Uses the product database, as frmadd works on products, not on the partners of the other suite.
struct GoodsModalTest : goodstest::GoodsTest {};

TEST_F(GoodsModalTest, GoodsFileClosesOnEscAfterItsQuestion)
{
    runAndClose(ui, new frmadd, [this](QWidget* w) {
        ui.answer(ui::vbYes);                          // 你确认要关闭当前窗口吗？
        pressWindowKey(w, Qt::Key_Escape);
    });
}

} // namespace
