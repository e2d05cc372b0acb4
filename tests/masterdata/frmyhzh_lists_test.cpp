// 银行帐户：表格、单击、增加与更改的拒绝（次序与文字）、改与删只作用于框里的帐户、余额不为零的帐户、
// 编号清空的更改、打印；仓库与货架号列表
#include "data/lists_yhzh.h"
#include "masterdata/frmckxx.h"
#include "masterdata/frmyhzh.h"
#include "masterdata_fixture.h"
#include "platform/grid/flexgrid.h"
#include "print/frmprn.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

// Tests the bank account window: a row click loads an account into the boxes, and add, change and
// delete then work from those boxes. Results are compared in the dialog texts, the table 银行帐户, the
// grid and the loaded list g_yhzh. The starting accounts are 01 with a balance of 100.00, and 02
// and 03 with none. Clicking a row must come before changing or deleting, because it fixes which
// account is meant; moving the grid's current row afterwards must not redirect the action.
struct YhzhTest : masterdatatest::MasterdataTest {
    frmyhzh w;
    void select(int row)
    {
        // setRow only moves the current row; loading the boxes takes the click handler as well.
        // Later tests rely on this by calling setRow alone.
        w.msfyhzh->setRow(row);
        w.msfyhzh_Click();
    }
    QStringList codes() { return column("银行帐户", "编号"); }
    struct Refusal {
        const char* name;
        const char* bh;
        const char* mc;
        QString message;
    };
    // 每一行：填编号与名称，按 button，只显示这一条消息
    void expectRefusals(const char* button, std::initializer_list<Refusal> cases)
    {
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.name);
            setText(&w, "txtbh", c.bh);
            setText(&w, "txtmc", c.mc);
            // Earlier texts are dropped for each case, so the single expected message also proves
            // that no confirmation was asked. The account clicked before the call stays the chosen
            // one throughout.
            ui.clear();
            ui.answer(ui::vbOK);
            click(&w, button);
            EXPECT_EQ(ui.texts(), QStringList{c.message});
        }
    }
    QString stored(const QString& field, const QString& code)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [银行帐户] WHERE [编号]=?").arg(field), {code}).toString();
    }
};

TEST_F(YhzhTest, GridShowsAccountsWithFlagTextsAndBalance)
{
    EXPECT_EQ(gridRow(*w.msfyhzh, 0), QStringList({"序", "编号", "名称", "备注", "默认收款帐户", "默认付款帐户", "金额"}));
    EXPECT_EQ(w.msfyhzh->colWidth(2), 1500);
    // The two flags are shown as the column's own title when set and as an empty cell when not.
    EXPECT_EQ(gridRow(*w.msfyhzh, 1), QStringList({"1", "01", "现金", "", "默认收款帐户", "默认付款帐户", "100.00"}));
    EXPECT_EQ(gridRow(*w.msfyhzh, 3), QStringList({"3", "03", "建行", "", "", "默认付款帐户", "0.00"}));
}

TEST_F(YhzhTest, ClickLoadsTheAccountAndLocksOneWithABalance)
{
    // Account 01 holds 100.00, so its code, name and delete button are locked. Clicking 02, which
    // has no balance, must enable deleting again.
    select(1);
    EXPECT_EQ(textOf(&w, "txtje"), "100.00");
    EXPECT_TRUE(w.chkmrskzh->isChecked());
    EXPECT_FALSE(w.txtbh->isEnabled());
    EXPECT_FALSE(w.txtmc->isEnabled());
    EXPECT_FALSE(w.cmdyhzhdel->isEnabled());
    select(2);
    EXPECT_EQ(textOf(&w, "txtbz"), "基本户");
    EXPECT_TRUE(w.cmdyhzhdel->isEnabled());
}

TEST_F(YhzhTest, AddRefusalsComeInAccountOrder)
{
    // The last case shows the order of checking: accounts are gone through one by one, so the name
    // of 01 is met before the code of 02 and the name message wins. Checking all codes first would
    // report the code.
    expectRefusals("cmdyhzhadd", {
        {"empty", "", "x", "编号与名称不能为空！\r增加失败！"},
        {"code in other case", "01", "新", "编号已存在！\r增加失败！"},
        {"name after upper-casing", "09", "现金", "名称已存在！\r增加失败！"},
        {"name of the first, code of the second", "02", "现金", "名称已存在！\r增加失败！"},
    });
    EXPECT_EQ(codes().size(), 3);
}

TEST_F(YhzhTest, AddAppendsUpperCasedWithZeroBalanceAndEmptiesTheBoxes)
{
    setText(&w, "txtbh", "a9");
    setText(&w, "txtmc", "农行'%");
    setText(&w, "txtbz", "note");
    setChecked(&w, "chkmrskzh", true);
    ui.answer(ui::vbYes);
    click(&w, "cmdyhzhadd");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要增加此银行帐户吗？"});
    // A9 goes to the end and gets row number 4 in the grid.
    EXPECT_EQ(codes(), QStringList({"01", "02", "03", "A9"}));
    EXPECT_EQ(stored("名称", "A9"), "农行'%");
    EXPECT_EQ(stored("备注", "A9"), "NOTE");
    EXPECT_EQ(stored("金额", "A9"), "0");
    EXPECT_EQ(gridRow(*w.msfyhzh, 4), QStringList({"4", "A9", "农行'%", "NOTE", "默认收款帐户", "", "0.00"}));
    EXPECT_EQ(textOf(&w, "txtbh"), "");
    // The check box is reset together with the text boxes, so the next added account does not
    // inherit the default flag.
    EXPECT_FALSE(w.chkmrskzh->isChecked());
}

TEST_F(YhzhTest, ChangeActsOnTheClickedAccountAndKeepsItsBalance)
{
    select(2);
    w.msfyhzh->setRow(3);                         // 别处改了当前行（如重填表格之后）
    setText(&w, "txtmc", "工商银行");
    setChecked(&w, "chkmrfkzh", true);
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("UPDATE [银行帐户] SET [金额]=[金额]+9 WHERE [编号]='02'");
    ui.answer(ui::vbYes);
    click(&w, "cmdyhzhchg");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要更改此工商银行信息吗？"});
    EXPECT_EQ(stored("名称", "02"), "工商银行");
    EXPECT_EQ(stored("默认付款帐户", "02"), "1");
    // The balance was 0 when the account was clicked and 9 was posted since. The change must leave
    // that 9 alone instead of writing back the old 0.
    EXPECT_EQ(stored("金额", "02"), "9");
    EXPECT_EQ(stored("名称", "03"), "建行");
    EXPECT_EQ(textOf(&w, "txtmc"), "工商银行");     // 框留着
    // 再改一次仍是这个帐户（表格重填过）
    setText(&w, "txtbz", "again");
    ui.answer(ui::vbYes);
    click(&w, "cmdyhzhchg");
    EXPECT_EQ(stored("备注", "02"), "AGAIN");
}

TEST_F(YhzhTest, ChangeRefusals)
{
    // Account 02 stays chosen for all the cases, so its own code and name are left out when
    // looking for duplicates.
    select(2);
    expectRefusals("cmdyhzhchg", {
        {"empty name", "02", "", "名称不能为空！\r更改失败！"},
        {"emptied code", "", "工行", "编号不能为空！\r更改失败！"},
        {"code of another, as typed", "03", "工行", "03已存在！\r更改失败！"},
        {"name of another, as typed", "02", "建行", "建行已存在！\r更改失败！"},
    });
    EXPECT_EQ(codes(), QStringList({"01", "02", "03"}));
    // 自己的编号与名称不算重
    setText(&w, "txtbh", "02");
    setText(&w, "txtmc", "工行");
    ui.answer(ui::vbYes);
    click(&w, "cmdyhzhchg");
    EXPECT_EQ(stored("名称", "02"), "工行");
}

TEST_F(YhzhTest, DeleteRemovesTheClickedAccountOnly)
{
    click(&w, "cmdyhzhdel");                      // 框空：什么也不问
    select(2);
    // The current row is now 03, but the boxes still hold 02, and 02 is the account that must go.
    w.msfyhzh->setRow(3);
    ui.answer(ui::vbNo);
    click(&w, "cmdyhzhdel");
    EXPECT_EQ(codes().size(), 3);
    ui.answer(ui::vbYes);
    click(&w, "cmdyhzhdel");
    EXPECT_EQ(ui.texts(), QStringList({"你确认要删除此银行帐户吗？", "你确认要删除此银行帐户吗？"}));
    EXPECT_EQ(codes(), QStringList({"01", "03"}));
    // Rows are renumbered after the deletion: 03 moves from number 3 to 2.
    EXPECT_EQ(gridRow(*w.msfyhzh, 2), QStringList({"2", "03", "建行", "", "", "默认付款帐户", "0.00"}));
}

TEST_F(YhzhTest, AccountWithABalancePostedElsewhereIsNotDeleted)
{
    select(2);
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("UPDATE [银行帐户] SET [金额]=[金额]+5 WHERE [编号]='02'");
    // The window still sees a zero balance and asks; the 5 posted meanwhile is noticed only after
    // Yes.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdyhzhdel");
    EXPECT_EQ(ui.lastText(), "帐户余额不为零，不能删除！\r删除失败！");
    EXPECT_EQ(codes(), QStringList({"01", "02", "03"}));
    EXPECT_EQ(g_yhzh.count(), 3);
}

// 收付款按名称找帐户：别处记了收付款（余额又回到零）的帐户不能改名称、不能删除，只改编号与备注仍可以
TEST_F(YhzhTest, AccountWithPostingsElsewhereKeepsItsName)
{
    for (const char* table : {"收款单", "付款单", "费用支出", "其它收入"}) {
        SCOPED_TRACE(table);
        // Clicking again puts 工行 back into the boxes after the refused renaming of the previous
        // round.
        select(2);
        // The posting carries only the account name and leaves the balance at zero, so the balance
        // check alone would let the deletion pass.
        masterdatatest::OtherWorkstation(dbs.mainPath())
            .exec(QStringLiteral("INSERT INTO [%1] ([银行帐户]) VALUES ('工行')").arg(QString::fromUtf8(table)));
        setText(&w, "txtmc", "工商银行");
        ui.clear();
        ui.answer(ui::vbYes).answer(ui::vbOK);
        click(&w, "cmdyhzhchg");
        EXPECT_EQ(ui.lastText(), "帐户已有收付款记录，不能更改名称！\r更改失败！");
        ui.answer(ui::vbYes).answer(ui::vbOK);
        click(&w, "cmdyhzhdel");
        EXPECT_EQ(ui.lastText(), "帐户已有收付款记录，不能删除！\r删除失败！");
        EXPECT_EQ(stored("名称", "02"), "工行");
        EXPECT_EQ(g_yhzh_mc(2), "工行");
        // Empties the table so that the next round is refused because of its own posting.
        exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(table)));
    }
    exec("INSERT INTO [收款单] ([银行帐户]) VALUES ('工行')");
    select(2);
    // The name stays 工行, so the posting still finds its account and the new code 22 is accepted.
    setText(&w, "txtbh", "22");
    setText(&w, "txtbz", "改备注");
    ui.answer(ui::vbYes);
    click(&w, "cmdyhzhchg");
    EXPECT_EQ(stored("名称", "22"), "工行");
    EXPECT_EQ(stored("备注", "22"), "改备注");
}

// 别处改了名称、这里的列表还是旧名称：只改备注也不把旧名称写回去
TEST_F(YhzhTest, StaleNameIsNotWrittenOverARenamedAccountInUse)
{
    select(2);
    masterdatatest::OtherWorkstation(dbs.mainPath())
        .exec("UPDATE [银行帐户] SET [名称]='工商银行' WHERE [编号]='02';"
              "INSERT INTO [收款单] ([银行帐户]) VALUES ('工商银行')");
    setText(&w, "txtbz", "改备注");
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdyhzhchg");
    EXPECT_EQ(ui.lastText(), "帐户已有收付款记录，不能更改名称！\r更改失败！");
    EXPECT_EQ(stored("名称", "02"), "工商银行");
    // The refusal also brings the list up to date: it now has the new name, not the one shown at
    // the click.
    EXPECT_EQ(g_yhzh_mc(2), "工商银行");
}

TEST_F(YhzhTest, PrintHandsTheGridWithItsTitle)
{
    ui.answerModal([](QWidget* p) {
        EXPECT_EQ(textOf(p, "txtmaintitle"), "银行帐户");
        return 0;
    });
    click(&w, "cmdyhzhprn");
}

// Uses the same database fixture without building the bank account window.
struct ListWindowsTest : masterdatatest::MasterdataTest {};

TEST_F(ListWindowsTest, WarehouseListShowsFlagsAsNumbersAndClosesWithoutAsking)
{
    frmckxx ck;
    EXPECT_EQ(gridRow(*ck.msfck, 0), QStringList({"序", "仓库名称", "仓库编号", "零售默认仓库", "批发默认仓库",
                                                   "进货默认仓库", "提货默认仓库", "备注"}));
    // Flags appear as 1 and 0 here, unlike in the bank account grid, which shows texts.
    EXPECT_EQ(gridRow(*ck.msfck, 1), QStringList({"1", "总仓", "C01", "1", "0", "0", "1", "一楼"}));
    ui.answerModal([](QWidget* p) {
        EXPECT_EQ(textOf(p, "txtmaintitle"), "仓库信息");
        return 0;
    });
    click(&ck, "cmdckprn");
    ck.show();
    // No answer is queued, since this window closes without a question.
    click(&ck, "cmdclose");
    EXPECT_FALSE(ck.isVisible());
}

TEST_F(ListWindowsTest, ShelfNumberListAndItsPrint)
{
    frmhjhxx h;
    EXPECT_EQ(gridRows(*h.msfhjh), QList<QStringList>({{"1", "A-01"}, {"2", "B-02"}}));
    // The shelf number window has no close button at all, so none may be found among its children.
    EXPECT_EQ(h.findChild<QPushButton*>("cmdclose"), nullptr);
    ui.answerModal([](QWidget* p) {
        EXPECT_EQ(textOf(p, "txtmaintitle"), "货架号信息");
        return 0;
    });
    click(&h, "cmdhjhprn");
}

} // namespace
