// 退出程序时窗口里还有没保存的收款单或凭证：退出对话框之后先问“单据尚未保存…”，答“否”就回到软件；
// 几个窗口都有时逐个放到前面各问一次
#include "accounting/frmjzpz.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting_fixture.h"
#include "type_amount.h"
#include "platform/ui/prompt.h"
#include "shell/frmmain.h"
#include "platform/window/registry.h"
#include "support/widgets.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

using accounting_test::typeAmount;

struct ExitWithUnsaved : accounting_test::Chart {
    QList<int> ended;
    ui::ProgramEnder oldEnder;
    void SetUp() override
    {
        Chart::SetUp();
        oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    }
    void TearDown() override { ui::setProgramEnder(oldEnder); }
};

TEST_F(ExitWithUnsaved, DirectExitAsksFirstWhileAReceiptOrAVoucherHoldsAnAmount)
{
    const QString question = "单据尚未保存，你确认要退出吗？";
    struct Case {
        const char* window;
        bool commit;        // 金额已收下，或还在格内编辑框里
        int answer;         // 0：不该问
    };
    const Case cases[] = {
        {"frmskd", true, ui::vbNo},  {"frmskd", false, ui::vbNo}, {"frmskd", true, ui::vbYes},
        {"frmjzpz", true, ui::vbNo}, {"frmjzpz", false, ui::vbYes},
        {"", false, 0},             // 没有单据窗口：不问
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.commit ? " committed" : " in the editor"));
        ended.clear();
        ui.clear();
        frmmain main;
        std::unique_ptr<frmskd> receipt;
        std::unique_ptr<frmjzpz> voucher;
        if (QString(c.window) == "frmskd") {
            receipt = std::make_unique<frmskd>();
            receipt->setAttribute(Qt::WA_DeleteOnClose, false);
            receipt->show();
            typeAmount(*receipt, {"现金"}, 2, "12.5", c.commit);
        } else if (QString(c.window) == "frmjzpz") {
            voucher = std::make_unique<frmjzpz>();
            voucher->setAttribute(Qt::WA_DeleteOnClose, false);
            voucher->show();
            typeAmount(*voucher, {"", "负债类", "短期借款"}, 3, "100", c.commit);
        }
        ui.answerModal([](QWidget* w) {
            testsupport::click(w, "cmdexit");
            return 0;
        });
        if (c.answer) ui.answer(c.answer);
        const bool exits = c.answer != ui::vbNo;
        EXPECT_EQ(main.close(), exits);
        EXPECT_EQ(ended, exits ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(ui.texts().count(question), c.answer != 0 ? 1 : 0);     // 只问一次
        EXPECT_EQ(ui.pending(), 0);
    }
}

// 记帐凭证、费用支出、收款单各有一行没保存：直接退出后每个窗口放到前面各问一次（前面的先问）；
// 答“否”就回到软件，那个窗口与后面的都留着，不再问后面的
TEST_F(ExitWithUnsaved, DirectExitAsksForEachUnsavedWindowInTurn)
{
    const QString question = "单据尚未保存，你确认要退出吗？";
    const struct {
        const char* name;
        QList<int> answers;
    } cases[] = {
        {"all three yes", {ui::vbYes, ui::vbYes, ui::vbYes}},
        {"no on the second", {ui::vbYes, ui::vbNo}},
        {"no on the first", {ui::vbNo}},
        {"no on the last", {ui::vbYes, ui::vbYes, ui::vbNo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        ui.clear();
        frmmain main;
        main.show();
        auto* voucher = new frmjzpz;
        auto* expense = new frmfyzc;
        auto* receipt = new frmskd;
        const QList<QPointer<platform::ChildWindow>> opened{voucher, expense, receipt};
        for (platform::ChildWindow* w : opened) platform::showWindow(w, platform::Raise::Yes);
        typeAmount(*voucher, {"", "负债类", "短期借款"}, 3, "100");
        typeAmount(*expense, {"房租"}, 2, "12.34");
        typeAmount(*receipt, {"现金"}, 2, "12.5");
        ui.answerModal([](QWidget* w) {
            testsupport::click(w, "cmdexit");
            return 0;
        });
        QStringList raised;
        for (int answer : c.answers)
            ui.answerWith([&, answer](const ui::Prompt&) {
                QMdiSubWindow* front = main.mdi->activeSubWindow();
                raised << (front ? front->widget()->objectName() : QString());
                return ui::Answer{answer, {}};
            });
        const bool exits = !c.answers.contains(ui::vbNo);
        EXPECT_EQ(main.close(), exits);
        EXPECT_EQ(ended, exits ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(ui.texts().count(question), c.answers.size());
        EXPECT_EQ(ui.pending(), 0);
        // 后开的在前面，先问它；每次问的是放到前面的那个，各不相同
        const QStringList order{"frmskd", "frmfyzc", "frmjzpz"};
        EXPECT_EQ(raised, order.mid(0, c.answers.size()));
        for (const auto& w : opened) {
            EXPECT_TRUE(w);
            if (!exits && w) {
                EXPECT_TRUE(w->hasUnsavedChanges());
            }
        }
    }
}

} // namespace
