// 会计科目窗口作选择窗口时真的模态显示：回车选中当前科目并关掉，Esc 不选就关掉
#include "accounting/frmkjkmlb.h"
#include "accounting_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include <QTreeWidget>

namespace {

using ModalWindowsTest = accounting_test::Chart;

TEST_F(ModalWindowsTest, AccountPickerChoosesOnEnterAndClosesOnEsc)
{
    platform::ChildWindow caller(QStringLiteral("frmqtsz"));
    auto* msf = new platform::FlexGrid(&caller);
    msf->setObjectName("msf");
    // The tag on the caller's grid carries the result: the chosen account's name after Enter,
    // nothing after Esc.
    const struct {
        int key;
        const char* tag;
    } cases[] = {{Qt::Key_Return, "房租"}, {Qt::Key_Escape, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared each time, or 房租 from the Enter case would still be there when Esc is checked.
        platform::setTag(msf, QString());
        frmkjkmlb picker;
        // The picker lives on the stack, so closing it must not delete it.
        picker.setAttribute(Qt::WA_DeleteOnClose, false);
        picker.GET_FRM(&caller);
        picker.lbfrom->setText("费用支出");
        picker.tv->setCurrentItem(platform::findCodeNode(picker.tv, "K-FZ"));
        // The key press is arranged first because showModal does not return until the picker
        // closes.
        ui.runModal([&](QWidget* w) { testsupport::pressWindowKey(w, c.key); });
        ui::showModal(&picker);
        EXPECT_EQ(platform::tagOf(msf), c.tag);
    }
}

} // namespace
