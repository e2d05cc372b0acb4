// 单据收款窗口：读取、合计行与余额框，点“收款”列打勾、输入本次去零、保存后重读；换了往来单位或没读到
// 单据时余额框清空，保存被拒；收款单交过来时按往来单位编号读取并写日期
#include "accounting/accounting_windows.h"
#include "accounting/frmxssk.h"
#include "dialogs/recordpicker.h"
#include "documents/documents_windows.h"
#include "platform/window/registry.h"
#include "accounting_fixture.h"
#include "data/lists_kh.h"
#include "platform/window/keys.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace testsupport;

// Gives the tests in this file partner K1 with two open documents: 101 owes 500 (1000 less 500
// already received) and 102 owes 300. The 600 not yet allocated cannot cover the 800 owed, so one
// document has to stay partly unpaid.
struct SettleWindow : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[日期],[收款期限],[当日流水号],[客户流水号],"
             "[合计金额],[已收款],[去零],[应收款],[状态]) VALUES "
             "(101,'K1','2006年01月03日','',1,0,1000,500,0,500,'有效'),"
             "(102,'K1','2006年01月05日','',2,2,300,0,0,300,'有效')");
        exec("UPDATE [客户信息] SET [未分配款]=600");
        // The partner list is loaded again because the UPDATE went straight to the table.
        ASSERT_TRUE(load_khxx());
    }
};

TEST_F(SettleWindow, LoadMarkRoundOffAndSave)
{
    frmxssk w;
    setText(&w, "cmbkhbh", "k1");
    click(&w, "cmdload");
    // Four rows: the heading, the two documents and the totals row.
    ASSERT_EQ(w.msf->rows(), 4);
    EXPECT_EQ(gridRow(*w.msf, 1).mid(0, 8), (QStringList{"2006年01月03日", "0000001", "0000000", "", "1000.00",
                                                          "500.00", "0.00", "500.00"}));
    EXPECT_EQ(gridRow(*w.msf, 3), (QStringList{" 合  计 ", "", "", "", "1300.00", "500.00", "0.00", "800.00", "0.00",
                                               "", "0.00", ""}));
    EXPECT_EQ(textOf(&w, "txtkyzje"), "600.00");
    EXPECT_EQ(textOf(&w, "txtskhye"), "600.00");

    // The order of the ticks decides the split. 102 takes its full 300 and leaves 300 of the 600,
    // so 101, which owes 500, gets just that remainder and the balance box reaches 0.00.
    clickCell(*w.msf, 2, 9);                    // 102：300
    clickCell(*w.msf, 1, 9);                    // 101：剩下的 300
    EXPECT_EQ(textOf(&w, "txtskhye"), "0.00");
    EXPECT_EQ(w.msf->textMatrix(1, 8), "300.00");
    clickCell(*w.msf, 1, 10);
    // The click on the round-off column must have opened the editor, otherwise the text typed
    // below would go nowhere useful.
    ASSERT_TRUE(w.tt->isVisible());
    w.tt->setText("2.5");
    pressKey(w.tt, Qt::Key_Return);
    EXPECT_EQ(w.msf->textMatrix(3, 10), "2.50");

    w.txtsj1->setText("2006年02月01日");
    // The answer is queued before the click because the message box comes up while the save is
    // still running.
    ui.answer(ui::vbOK);
    click(&w, "cmdok");
    EXPECT_EQ(ui.texts(), QStringList{"收款成功！"});
    // 102 结清后不再列出；101 还欠 197.5
    ASSERT_EQ(w.msf->rows(), 3);
    // 500 owed less 300 received less 2.5 rounded off leaves 197.50.
    EXPECT_EQ(w.msf->textMatrix(1, 7), "197.50");
    EXPECT_EQ(textOf(&w, "txtkyzje"), "0.00");
}

// 读取之后别的电脑作废了单据：不存，提示后重新读取，作废的不再列出
TEST_F(SettleWindow, DocumentVoidedElsewhereRefusesTheSaveAndReloads)
{
    frmxssk w;
    setText(&w, "cmbkhbh", "K1");
    click(&w, "cmdload");
    clickCell(*w.msf, 2, 9);                    // 102：300
    // The grid still shows 102 with its 300 ticked, so the save starts from figures the table no
    // longer agrees with.
    otherPc("UPDATE [批发总表] SET [状态]='作废' WHERE [批发单编号]=102");
    w.txtsj1->setText("2006年02月01日");
    ui.answer(ui::vbOK);
    click(&w, "cmdok");
    EXPECT_EQ(ui.texts(), QStringList{"单据已在别处收款、修改或作废，已重新读取，请重新分配本次收款。"});
    ASSERT_EQ(w.msf->rows(), 3);
    EXPECT_EQ(w.msf->textMatrix(1, 11), "101");
    // The refused allocation is gone from the box after the reload, and the stored unallocated
    // amount below is also still the full 600.
    EXPECT_EQ(textOf(&w, "txtskhye"), "600.00");
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("600"));
}

TEST_F(SettleWindow, BoxesClearedWhenNothingIsLoadedAndSaveRefused)
{
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('乙','K2')");      // 没有单据
    ASSERT_TRUE(load_khxx());
    frmxssk w;
    // K1 is loaded first so that both boxes hold figures; empty boxes after K2 then prove that
    // they were cleared.
    setText(&w, "cmbkhbh", "K1");
    click(&w, "cmdload");
    setText(&w, "cmbkhbh", "K2");
    ui.answer(ui::vbOK);
    click(&w, "cmdload");
    EXPECT_EQ(textOf(&w, "txtkyzje"), "");
    EXPECT_EQ(textOf(&w, "txtskhye"), "");
    ui.answer(ui::vbOK);
    click(&w, "cmdok");
    EXPECT_EQ(ui.texts(), (QStringList{"当前客户无未结清的单据！", "没有可保存的单据。"}));
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("600"));

    ui.answer(ui::vbNo);
    w.cmdexit_Click();
    EXPECT_EQ(ui.lastText(), "你确认要退出销售收款吗?");
}

TEST_F(SettleWindow, ReceiptWindowHandsOverPartnerAndDate)
{
    register_accounting_windows();
    frmxssk* w = open_settlement(SettleKind::Xssk, "K1", "E7", "2006年03月01日");
    ASSERT_TRUE(w);
    // No click on cmdload here: the documents are already read when open_settlement returns.
    EXPECT_EQ(w->msf->rows(), 4);
    EXPECT_EQ(textOf(w, "txtsj1"), "2006年03月01日");
    EXPECT_EQ(textOf(w, "cmbkh"), "甲");           // 名称框显示表里的名称
    EXPECT_EQ(w->txtdqgh->text(), "E7");
    EXPECT_EQ(w->windowTitle(), "单据收款");
    delete w;
}

TEST_F(SettleWindow, PickerTypeAheadAndViewingADocument)
{
    register_documents_windows();
    frmxssk w;
    w.txtdqgh->setText("E7");
    // 名称框打“甲”时补全不用动；选择窗口按名称预查，选中后写回编号
    setText(&w, "cmbkh", "甲");
    // The picker runs modally inside the click on cmdgetkh, so its handler has to be in place
    // beforehand. Choosing row 1 takes the first partner below the heading.
    ui.answerModal([](QWidget* picker) {
        auto* p = static_cast<dialogs::RecordPicker*>(picker);
        EXPECT_EQ(p->txtval->text(), "甲");
        p->msf->setRow(1);
        p->choose();
        return 1;
    });
    click(&w, "cmdgetkh");
    EXPECT_EQ(textOf(&w, "cmbkhbh"), "K1");

    // 编号框打“k”补全成 k1（打的字不变，补上的部分来自列表），照样读出 K1 的单据
    setText(&w, "cmbkhbh", "");
    setText(&w, "cmbkhbh", "k");
    EXPECT_EQ(textOf(&w, "cmbkhbh"), "k1");

    click(&w, "cmdload");
    // 表头与合计行上什么也不做
    for (int r : {0, 3}) {
        w.msf->setRow(r);
        click(&w, "cmdckxsd");
        EXPECT_FALSE(platform::loadedWindow("frmpf")) << r;
    }
    w.msf->setRow(2);
    // Column 9 is set so that the later check on column 11 shows that viewing the document moved
    // the current cell.
    w.msf->setCol(9);
    click(&w, "cmdckxsd");
    auto* pf = platform::loadedWindow("frmpf");
    ASSERT_TRUE(pf);
    EXPECT_EQ(textOf(pf, "txtdjbh"), "0000102");
    EXPECT_EQ(textOf(pf, "txtdqgh"), "E7");
    EXPECT_EQ(w.msf->col(), 11);
    // The test did not create this window itself but found it by name, and it deletes it here.
    delete pf;
}

} // namespace
