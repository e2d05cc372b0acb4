// 类别选择窗口：情境写回下拉框、名称取自缓存列表、共用的记住类别、浏览时不写、没选节点不做
#include "data/lists_lb.h"
#include "dialogs/frmgyslb.h"
#include "dialogs/frmkhlb.h"
#include "dialogs/frmsplb.h"
#include "dialogs_fixture.h"
#include "platform/window/registry.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include "testcaller.h"
#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

using namespace testsupport;

namespace {

struct CategoryPickerTest : dialogstest::DialogsTest {};

// 选中 code 的节点后双击
auto chooseNode(const QString& code)
{
    // The code is captured by value because the lambda runs later, once the modal window is open.
    // The cast is unchecked, so this answer fits only windows derived from CategoryPicker. It
    // calls choose() directly and sends no mouse event.
    return [code](QWidget* w) {
        auto* p = static_cast<dialogs::CategoryPicker*>(w);
        p->tv->setCurrentItem(platform::findCodeNode(p->tv, code));
        p->choose();
        return 0;
    };
}

TEST_F(CategoryPickerTest, ContextsWriteTheNamedComboBox)
{
    // Gives the cached entry for SA1 a name that differs from its tree node, so the result shows
    // which of the two was used.
    g_splb.edit(2).mc = "进口水果（列表）";                // 名称取自缓存列表，不取节点文字
    struct Case { const char* context; const char* box; } cases[] = {{"商品库存", "cmbspkclb"}, {"价格表", "cmblb"}};
    for (const Case& c : cases) {
        TestCaller caller;
        ui.answerModal(chooseNode("SA1"));
        frmsplb::pick(&caller, QString::fromUtf8(c.context));
        EXPECT_EQ(caller.combo(QString::fromUtf8(c.box))->currentText(), "进口水果（列表）") << c.context;
    }
    TestCaller caller;
    // A third-level category yields its own name alone, without those of its parents.
    ui.answerModal(chooseNode("KA11"));
    frmkhlb::pick(&caller, "商品销售明细表");
    EXPECT_EQ(caller.combo("cmbkhlb")->currentText(), "城东");
    ui.answerModal(chooseNode("GA"));
    frmgyslb::pick(&caller, "供应商供货汇总表");
    EXPECT_EQ(caller.combo("cmbgyslb")->currentText(), "厂家");
}

TEST_F(CategoryPickerTest, QueryWindowContextsWriteFrmfindItself)
{
    // The contexts below concern the query window itself, so it is registered under its real name
    // with a TestCaller standing in for it.
    platform::registerWindow("frmfind", platform::Instancing::Single, [] { return new TestCaller("frmfind"); });
    auto* frmfind = static_cast<TestCaller*>(platform::loadWindow("frmfind"));
    // Answers are used in order: SB for the first pick and SA for the second. Both come from the
    // goods tree, yet the context sends them to the customer and supplier boxes.
    ui.answerModal(chooseNode("SB")).answerModal(chooseNode("SA"));
    frmsplb::pick(frmfind, "客户查询");
    frmsplb::pick(frmfind, "供应商查询");
    EXPECT_EQ(frmfind->combo("cmbkhlb")->currentText(), "饮料");
    EXPECT_EQ(frmfind->combo("cmbgyslb")->currentText(), "水果");
    delete frmfind;
}

TEST_F(CategoryPickerTest, RememberedCodeIsSharedAndBrowsingWritesNothing)
{
    // Opened without a caller, so the only trace of a choice is the remembered code in
    // g_lb_sc_lbbh.
    frmsplb browse;
    browse.tv->setCurrentItem(platform::findCodeNode(browse.tv, "SB"));
    pressKey(browse.tv, Qt::Key_Return);                 // 商品类别：回车也选中
    EXPECT_EQ(g_lb_sc_lbbh, "SB");
    // A window built afterwards starts on the remembered node, which is why it has to be created
    // after the key press.
    frmsplb next;
    ASSERT_EQ(next.tv->selectedItems().size(), 1);
    EXPECT_EQ(platform::nodeCode(next.tv->selectedItems().first()), "SB");

    frmkhlb kh;
    kh.tv->setCurrentItem(platform::findCodeNode(kh.tv, "KA"));
    pressKey(kh.tv, Qt::Key_Return);                     // 客户类别：回车不做
    EXPECT_EQ(g_lb_sc_lbbh, "SB");
    // The customer window writes the same variable as the goods window, so its code replaces SB.
    kh.choose();
    EXPECT_EQ(g_lb_sc_lbbh, "KA");
    frmsplb none;                                        // 商品树里没有 KA：不选节点
    EXPECT_TRUE(none.tv->selectedItems().isEmpty());
    none.choose();                                       // 没有选中的节点：什么也不变
    EXPECT_EQ(g_lb_sc_lbbh, "KA");
}

} // namespace
