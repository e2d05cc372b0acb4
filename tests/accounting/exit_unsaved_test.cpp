// 退出程序时窗口里还有没保存的收款单或凭证：退出对话框之后先问“单据尚未保存…”，答“否”就回到软件
#include "accounting/frmjzpz.h"
#include "accounting/frmskfkd.h"
#include "accounting_fixture.h"
#include "type_amount.h"
#include "platform/ui/prompt.h"
#include "shell/frmmain.h"
#include "support/widgets.h"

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

} // namespace
