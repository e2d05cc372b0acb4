// 收款单与付款单窗口：新单据的样子、单位类型、帐户与金额的格内编辑和合计、帐户窗口取消时格子不变、
// 别的电脑刚加的帐户键入名称就认、确认保存（先检查还是先问）、转到结算窗口与重置、不在列表里的单位编号不存
#include "accounting/accounting_windows.h"
#include "accounting/frmskfkd.h"
#include "accounting/frmxssk.h"
#include "accounting_fixture.h"
#include "common/dateformats.h"
#include "dialogs/frmgetyhzh.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/childwindow.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/registry.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace platform;

// Receipts and payments share a base class, so the same helpers serve both, and each test chooses
// the kind through open().
struct MoneyWindow : accounting_test::Chart {
    std::unique_ptr<frmskfkd> w;
    void open(bool payment)
    {
        // The two branches have different pointer types, so one is cast to the base to give the
        // conditional a common type. Closing must not delete the window, because the unique_ptr
        // owns it.
        w.reset(payment ? static_cast<frmskfkd*>(new frmfkd) : new frmskd);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->txtdqgh->setText("ADMIN");
    }
    void type(int row, int col, const QString& text, int commitKey = vbKeyReturn)
    {
        w->msf->setRow(row);
        w->msf->setCol(col);
        w->msf_KeyDown(vbKeyReturn);
        w->tt->setText(text);
        w->tt_KeyDown(commitKey);
    }
    // 帐户格上回车：帐户窗口里选第 i 个帐户（0 为不选就关掉）
    void pickAccount(int row, int i)
    {
        // The handler runs while type() is still busy, because the account picker is modal. Row 0
        // is the heading, which leaves i = 0 free to mean that nothing is chosen.
        ui.answerModal([this, i](QWidget* win) {
            auto* picker = qobject_cast<frmgetyhzh*>(win);
            EXPECT_EQ(picker->lbfrom->text(), w->windowTitle());
            if (i) {
                picker->msfyhzh->setRow(i);
                picker->choose();
            }
            return 0;
        });
        type(row, 0, w->msf->textMatrix(row, 0));
    }
    void partner(const char* code)
    {
        // Setting the text alone does not look the partner up, so the check that fills in the name
        // and the balance display are called here explicitly.
        w->dw.cmbdwbh->setEditText(QString::fromUtf8(code));
        w->dw.checkCode(); w->show_balance();
    }
};

TEST_F(MoneyWindow, NewReceiptAndKindChange)
{
    open(false);
    EXPECT_EQ(w->objectName(), "frmskd");
    EXPECT_TRUE(w->dw.optkh->isChecked());
    EXPECT_EQ(w->dw.cmbdwmc->count(), 1);
    EXPECT_EQ(w->dw.cmbdwbh->itemText(0), "K1");
    EXPECT_TRUE(w->dw.cmbdwmc->currentText().isEmpty());
    EXPECT_EQ(w->txtsj1->text(), long_date_text(QDate::currentDate()));
    EXPECT_TRUE(w->txthjje->text().isEmpty());
    EXPECT_EQ(w->msf->rows(), 50);
    EXPECT_EQ(testsupport::gridRow(*w->msf, 0), (QStringList{"银行帐户", "摘要", "金额"}));
    // The same member has a different object name in each kind of window: txtysk for a receipt and
    // txtyfk for a payment.
    EXPECT_EQ(w->txtye->objectName(), "txtysk");

    // 类型改为供应商：列表换成供应商，行与合计不动
    pickAccount(1, 2);
    type(1, 2, "12.5");
    w->dw.optgys->click();
    EXPECT_EQ(w->dw.cmbdwbh->itemText(0), "G1");
    EXPECT_TRUE(w->dw.cmbdwbh->currentText().isEmpty());
    EXPECT_EQ(w->txthjje->text(), "12.50");
    // The code is found regardless of case: "g1" brings up the partner stored as G1.
    partner("g1");
    EXPECT_EQ(w->dw.cmbdwmc->currentText(), "丙");
    EXPECT_EQ(w->txtye->text(), "200.00");      // 收款单看供应商：−(总金额 − 总付款 − 总去零金额)
}

TEST_F(MoneyWindow, LinesAndTotal)
{
    open(true);
    EXPECT_EQ(w->txtye->objectName(), "txtyfk");
    type(3, 2, "40");                       // 没有帐户：金额作 0
    EXPECT_TRUE(w->msf->textMatrix(3, 2).isEmpty());
    EXPECT_EQ(w->txthjje->text(), "0.00");

    pickAccount(1, 2);
    EXPECT_EQ(w->msf->textMatrix(1, 0), "工行");
    // After a pick the selection moves on to the summary in the same row. The point is written as
    // column, row.
    EXPECT_EQ(QPoint(w->msf->col(), w->msf->row()), QPoint(1, 1));
    struct Step {
        const char* typed;
        const char* cell;
        const char* total;
    };
    // Each step replaces the amount in the same cell, so the total goes from 12.50 to 10.00 and
    // not to 22.50. Text without a number empties the cell and takes its amount out of the total.
    for (const Step& s : {Step{"12.5", "12.50", "12.50"}, Step{"10", "10.00", "10.00"}, Step{"abc", "", "0.00"},
                          Step{"7", "7.00", "7.00"}}) {
        type(1, 2, QString::fromUtf8(s.typed));
        EXPECT_EQ(w->msf->textMatrix(1, 2), QString::fromUtf8(s.cell)) << s.typed;
        EXPECT_EQ(w->txthjje->text(), QString::fromUtf8(s.total)) << s.typed;
    }

    // 帐户窗口不选就关掉：格子不变，金额还在
    pickAccount(1, 0);
    EXPECT_EQ(w->msf->textMatrix(1, 0), "工行");
    EXPECT_EQ(w->txthjje->text(), "7.00");
    // 打进帐户格的字不算数；清空帐户格（Delete 后下）整行清掉，金额离开合计
    type(1, 1, "房租");
    // Down leaves the cell without opening the picker, so "xyz" is dropped and the account stays.
    type(1, 0, "xyz", vbKeyDown);
    EXPECT_EQ(w->msf->textMatrix(1, 0), "工行");
    w->msf->setRow(1);
    w->msf->setCol(0);
    // Delete opens the editor with empty text, and Down then commits it. An empty account clears
    // the summary and the amount too, because an amount without an account does not count.
    w->msf_KeyDown(vbKeyDelete);
    EXPECT_TRUE(w->tt->text().isEmpty());
    w->tt_KeyDown(vbKeyDown);
    EXPECT_EQ(testsupport::gridRow(*w->msf, 1), (QStringList{"", "", ""}));
    EXPECT_EQ(w->txthjje->text(), "0.00");
    EXPECT_EQ(ui.texts(), (QStringList{"frmgetyhzh", "frmgetyhzh"}));      // 只有帐户窗口，没有消息
}

// 别的电脑刚加的帐户：键入名称回车就认（列表从表里重新载入一次），帐户窗口也列出；不存在的名称说明，格子不变
TEST_F(MoneyWindow, AccountAddedOnAnotherWorkstationIsTakenByNameAndListed)
{
    open(false);
    otherPc("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('3','农行',0)");
    type(1, 0, "农行");
    EXPECT_EQ(w->msf->textMatrix(1, 0), "农行");
    // The name is not in the table yet, so even a fresh load cannot find it. The same account is
    // added afterwards and then has to appear in the picker.
    ui.expectBox("找不到银行帐户“建行”，请查对！");
    type(2, 0, "建行");
    EXPECT_TRUE(w->msf->textMatrix(2, 0).isEmpty());

    otherPc("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('4','建行',0)");
    int listed = 0;
    ui.answerModal([&listed](QWidget* win) {
        auto* picker = qobject_cast<frmgetyhzh*>(win);
        listed = picker->msfyhzh->rows() - 1;
        picker->msfyhzh->setRow(listed);
        picker->choose();
        return 0;
    });
    // Return on an empty account cell opens the picker. It lists four accounts, the two added here
    // among them, and the handler takes the last row.
    type(2, 0, "");
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(w->msf->textMatrix(2, 0), "建行");
    EXPECT_EQ(ui.pending(), 0);
}

TEST_F(MoneyWindow, SavesHandsOverAndStartsAgain)
{
    // The windows are registered before the save, which opens the settlement window that is later
    // looked up by its name.
    register_accounting_windows();
    // An unpaid purchase of 80 gives the settlement window a row to show, and its number 7 is
    // checked there.
    exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[日期],[付款期限],[当日流水号],[供应商流水号],"
         "[合计金额],[已付款],[去零],[应付款],[状态]) VALUES (7,'G1','2006年01月02日','',1,1,80,0,0,80,'有效')");
    open(true);
    w->dw.optgys->click();
    partner("G1");
    w->txtsj1->setText("2006年01月05日");
    w->txtdjh->setText("D-9");
    pickAccount(1, 1);
    type(1, 2, "30");
    pickAccount(2, 2);
    type(2, 1, "货款");
    type(2, 2, "20");

    // 付款单先问再检查；保存后问是否分配
    ui.clear();
    // The first yes confirms the save and the second starts the allocation, which hands the
    // payment over to the settlement window.
    ui.answer(ui::vbYes).answer(ui::vbYes);
    w->cmdok->click();
    EXPECT_EQ(ui.texts(), (QStringList{"你确认要增加单据吗？", "付款单增加成功！\r\r现在开始分配单据吗?"}));
    EXPECT_EQ(ui.lastText(), "付款单增加成功！\r\r现在开始分配单据吗?");
    // Each grid line becomes a row with its own number and account. The note is "付款单：" followed by
    // the summary, so the first line, which has none, ends after the colon.
    EXPECT_EQ(scalar("SELECT group_concat([付款单编号] || [银行帐户] || [付款金额] || [备注], ';') FROM [付款单]").toString(),
              "1现金30.0付款单：;2工行20.0付款单：货款");
    // Both lines count towards the supplier's total paid: 30 + 20 raises it by 50 to 250.
    EXPECT_EQ(money("供应商信息", "总付款", "供应商编号", "G1"), m("250"));
    auto* settle = dynamic_cast<frmcgfk*>(loadedWindow(QStringLiteral("frmcgfk")));
    ASSERT_TRUE(settle);
    EXPECT_EQ(settle->cmbmc->currentText(), "丙");
    EXPECT_EQ(settle->settlement().dwbh, "G1");
    EXPECT_EQ(settle->msf->textMatrix(1, 11), "7");
    EXPECT_EQ(settle->txtsj1->text(), "2006年01月05日");
    EXPECT_EQ(settle->txtdqgh->text(), "ADMIN");
    // The settlement window does not belong to the payment window under test, so it is deleted
    // here and does not stay loaded for later tests.
    delete settle;

    // 窗口重来：类型还是供应商
    EXPECT_TRUE(w->dw.optgys->isChecked());
    EXPECT_TRUE(w->txthjje->text().isEmpty());
    EXPECT_TRUE(w->txtdjh->text().isEmpty());
    EXPECT_TRUE(w->msf->textMatrix(1, 0).isEmpty());
    EXPECT_EQ(w->txtsj1->text(), long_date_text(QDate::currentDate()));
}

TEST_F(MoneyWindow, ReceiptChecksBeforeAskingAndRefusesUnknownCode)
{
    open(false);
    w->dw.optwldw->click();
    w->dw.cmbdwmc->setEditText("丁");
    w->dw.cmbdwbh->setEditText("W9");          // 不在往来单位列表里（没经过查对）
    pickAccount(1, 1);
    type(1, 2, "5");
    ui.clear();
    // Only one reply is queued: the receipt checks the partner code before it asks for
    // confirmation, so the refusal is the only box. Nothing is stored and the entered total of
    // 5.00 remains.
    ui.answer(ui::vbOK);
    w->cmdok->click();
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.lastText(), "往来单位资料里没有“W9”，请查对！");
    EXPECT_EQ(rows("收款单"), 0);
    EXPECT_EQ(w->txthjje->text(), "5.00");

    // 往来单位：只有成功的消息，没有分配
    ui.clear();
    w->dw.cmbdwbh->setEditText("W1");
    // With a valid code the same entries go through. A partner of this kind has nothing to
    // allocate, so the second box is a plain success message answered with OK.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdok->click();
    EXPECT_EQ(ui.texts(), (QStringList{"你确认要增加单据吗？", "收款单增加成功！"}));
    EXPECT_EQ(money("往来单位信息", "支出", "往来单位编号", "W1"), m("11"));
    // The receipt of 5 is added to the cash account, which then stands at 105.
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("105"));
    EXPECT_TRUE(w->dw.optwldw->isChecked());
    EXPECT_TRUE(w->txthjje->text().isEmpty());
}

} // namespace
