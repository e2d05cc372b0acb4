// 本层的每个对话框真的模态显示（与程序里一样），再用按键或按钮关掉：关不掉的对话框让测试失败
#include "dialogs/frmdate.h"
#include "dialogs/frmfl.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmgetwldw.h"
#include "dialogs/frmgetyhzh.h"
#include "dialogs/frmgyslb.h"
#include "dialogs/frmjzpz_select_dw.h"
#include "dialogs/frmkhlb.h"
#include "dialogs/frmproc.h"
#include "dialogs/frmsplb.h"
#include "dialogs_fixture.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include "testcaller.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

using namespace testsupport;

namespace {

struct ModalWindowsTest : dialogstest::DialogsTest {};

using Act = std::function<void(QWidget*)>;

// The key is captured by value, because the returned action runs later, when this call has long
// ended.
Act pressing(int key)
{
    return [key](QWidget* w) { pressWindowKey(w, key); };
}

// Only the pointer is captured, so the name must outlive the action; the callers pass string
// literals.
Act clicking(const char* button)
{
    return [button](QWidget* w) { click(w, button); };
}

// 树上选中类别、回车列出，双击列表的第一行选中
Act choosingFirstOf(const char* category)
{
    return [category](QWidget* w) {
        auto* p = static_cast<dialogs::RecordPicker*>(w);
        p->tv->setCurrentItem(platform::findCodeNode(p->tv, category));
        // The key goes to the window and not straight to the tree, so the tree must have the focus
        // for Return to list the category.
        p->tv->setFocus();
        pressWindowKey(w, Qt::Key_Return);
        doubleClickCell(*p->msf, 1, 1);
    };
}

// Runs four pickers through three ways of closing, twelve modal sessions in all. Every picker
// needs a context whose target box can be read back and a category that lists at least one row,
// since choosingFirstOf double-clicks row 1.
TEST_F(ModalWindowsTest, RecordPickersCloseOnAChoiceOnEscAndOnTheirCloseButton)
{
    struct Picker {
        const char* name;
        std::function<void(TestCaller*)> pick;
        const char* category;
        std::function<QString(const TestCaller&)> written;
    };
    const Picker pickers[] = {
        {"frmgetkh", [](TestCaller* c) { frmgetkh::pick(c, "收款单"); }, "KA",
         [](const TestCaller& c) { return c.combo("cmbdwbh")->currentText(); }},
        {"frmgetgys", [](TestCaller* c) { frmgetgys::pick(c, "供应商商品动态表"); }, "GA",
         [](const TestCaller& c) { return c.combo("cmbgysbh")->currentText(); }},
        {"frmgetwldw", [](TestCaller* c) { frmgetwldw::pick(c, "查询"); }, "WA",
         [](const TestCaller& c) { return c.edit("txtwldwwldwbh")->text(); }},
        {"frmgetsp", [](TestCaller* c) { frmgetsp::pick(c, "商品库存汇总表"); }, "SA1",
         [](const TestCaller& c) { return c.edit("txtspbh")->text(); }},
    };
    for (const Picker& p : pickers) {
        const struct {
            const char* how;
            Act act;
            bool writes;
        } ways[] = {{"choice", choosingFirstOf(p.category), true},
                    {"Esc", pressing(Qt::Key_Escape), false},
                    {"close button", clicking("cmdclose"), false}};
        for (const auto& way : ways) {
            // The trace names the picker and the way it was closed, since the same expectation is
            // reached from all twelve combinations.
            SCOPED_TRACE(std::string(p.name) + " closed by " + way.how);
            TestCaller caller;
            // The action is handed over before pick opens the window, as pick does not return
            // until the window has closed.
            ui.runModal(way.act);
            p.pick(&caller);
            // The box must be empty exactly when the way of closing does not choose: for Esc
            // writes is false, so isEmpty() is expected to be true.
            EXPECT_EQ(p.written(caller).isEmpty(), !way.writes);
        }
    }
}

// Each case pairs the action that closes a dialog with the call that opens it. Coming back from
// open() is the main result; a few cases also check what was written or returned.
TEST_F(ModalWindowsTest, OtherDialogsCloseFromTheirOwnKeysAndButtons)
{
    QTreeWidget tree;
    auto* node = new QTreeWidgetItem(&tree, {"资产"});
    // The node gets a key and becomes the current item before frmfl opens on this tree.
    platform::setNodeKey(node, "=A");
    tree.setCurrentItem(node);
    // Shared by both frmdate cases. Neither of them confirms a date, so the box must still be
    // empty after the loop.
    QLineEdit dateBox;
    QWidget dateCaller;
    QWidget dateImage(&dateCaller);

    const struct {
        const char* name;
        Act act;
        std::function<void()> open;
    } cases[] = {
        {"frmkhlb Esc", pressing(Qt::Key_Escape), [] { TestCaller c; frmkhlb::pick(&c, "商品销售明细表"); }},
        {"frmgyslb Esc", pressing(Qt::Key_Escape), [] { TestCaller c; frmgyslb::pick(&c, "供应商供货汇总表"); }},
        {"frmsplb Enter chooses",
         [](QWidget* w) {
             auto* p = static_cast<dialogs::CategoryPicker*>(w);
             p->tv->setCurrentItem(platform::findCodeNode(p->tv, "SA1"));
             // As in choosingFirstOf, focus goes to the tree before Return is sent through the
             // window. The category picker has no list of records, so this one key both chooses
             // and closes.
             p->tv->setFocus();
             pressWindowKey(w, Qt::Key_Return);
         },
         [] {
             TestCaller c;
             frmsplb::pick(&c, "商品库存");
             EXPECT_FALSE(c.combo("cmbspkclb")->currentText().isEmpty());
         }},
        {"frmdate Esc", pressing(Qt::Key_Escape), [&] { frmdate::popup(&dateImage, &dateBox); }},
        {"frmdate 返回", clicking("cmdexit"), [&] { frmdate::popup(&dateImage, &dateBox); }},
        {"frmgetyhzh Esc", pressing(Qt::Key_Escape),
         [] {
             TestCaller c;
             // Leaving without a choice is reported as nullopt, which the caller can tell from a
             // chosen account.
             EXPECT_EQ(frmgetyhzh::pick(&c, "收款单"), std::nullopt);
         }},
        {"frmgetyhzh 关闭", clicking("cmdclose"), [] { TestCaller c; frmgetyhzh::pick(&c, "收款单"); }},
        {"frmjzpz_select_dw 返回", clicking("cmdret"),
         [] {
             TestCaller c("frmkjkmlb");
             frmjzpz_select_dw::choose_party(&c, "__应收款合计");
         }},
        {"frmfl 关闭", clicking("cmdclose"), [&] { frmfl::edit_tree(&tree, "增加科目"); }},
        {"frmproc Esc asks, then cancels",
         [this](QWidget* w) {
             // The answer has to be queued before Esc is pressed, because the question appears
             // while that key is still being handled.
             ui.answer(ui::vbYes);
             pressWindowKey(w, Qt::Key_Escape);
         },
         [this] {
             auto* f = new frmproc;
             f->cmdcancel->show();
             ui::showModal(f);
             EXPECT_EQ(ui.lastText(), "你确认要终止当前的操作吗？");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.runModal(c.act);
        c.open();
    }
    EXPECT_EQ(dateBox.text(), "");
}

} // namespace
