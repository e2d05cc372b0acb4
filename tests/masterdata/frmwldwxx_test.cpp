// 其它往来单位信息：回车查找、增加、更改、删除与它们的拒绝，同名同编号（增加与更改都查），
// 在用的往来单位，类别框的新类别与类别窗口的写回，列表满了，数据库锁着
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "fixtures/lockholder.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata_fixture.h"
#include "platform/dao/dao.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include <QApplication>
#include <QComboBox>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Drives the partner window through its boxes and buttons and compares three results: the dialog
// texts, the rows of 往来单位信息 and the loaded list g_wldwxx. Answers are queued in ui before the
// click that raises the dialogs, in the order they will appear. The starting partners are W001,
// which is in use, and W002, which is not. Several tests write through OtherWorkstation after the
// list was loaded, so that list and table disagree and the check against the table is what counts.
// The number of queued answers matters too: a lone OK means a refusal before the confirmation,
// while Yes followed by OK means a refusal after it.
struct WldwxxTest : masterdatatest::MasterdataTest {
    frmwldwxx w;
    QStringList codes() { return column("往来单位信息", "往来单位编号", "[往来单位编号]"); }
    // The column name is put into the SQL text because a name cannot be bound; the code is bound.
    // The value comes back as text, so amounts are compared as "0" or "125".
    QString stored(const QString& field, const QString& code)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [往来单位信息] WHERE [往来单位编号]=?").arg(field), {code})
            .toString();
    }
    // Overwrites just the two boxes. A code loaded before by get_wldwxx stays loaded, which lets a
    // test load W002 and then type another name or code over it.
    void fill(const QString& name, const QString& code)
    {
        setText(&w, "txtwldwwldwmc", name);
        setText(&w, "txtwldwwldwbh", code);
    }
};

TEST_F(WldwxxTest, EnterInTheNameBoxLoadsThePartnerWithItsBalance)
{
    w.show();
    // hasFocus() is true only in the active window, so without this the focus checks below would
    // fail.
    QApplication::setActiveWindow(&w);
    setText(&w, "txtwldwwldwmc", "大楼房东");
    w.txtwldwwldwmc->setFocus();
    pressKey(w.txtwldwwldwmc, Qt::Key_Return);
    EXPECT_EQ(textOf(&w, "txtwldwwldwbh"), "W001");
    // The tag holds the code of the loaded partner, apart from what the box shows. Changing goes
    // by the tag, as the last part of this test shows.
    EXPECT_EQ(platform::tagOf(w.txtwldwwldwbh), "W001");
    EXPECT_EQ(textOf(&w, "cmbwldwlb"), "房东");
    EXPECT_EQ(textOf(&w, "lblbbh"), "WA");
    EXPECT_EQ(textOf(&w, "txtwldwsr"), "100.00");
    EXPECT_EQ(textOf(&w, "txtwldwzc"), "30.00");
    // The balance is income less expense: 100.00 - 30.00 = 70.00.
    EXPECT_EQ(textOf(&w, "txtwldwysk"), "70.00");
    EXPECT_TRUE(w.txtwldwwldwbh->hasFocus());
    // 开户行框与类别框里回车也移到下一个控件
    w.cmbwldwkhh[0]->setFocus();
    // The key goes to the inner line edit, because that is where an editable combo box takes its
    // typing.
    pressKey(w.cmbwldwkhh[0]->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(w.txtwldwzh[0]->hasFocus());
    w.cmbwldwlb->setFocus();
    w.cmbwldwlb->setEditText("其他");
    pressKey(w.cmbwldwlb->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(textOf(&w, "lblbbh"), "WB");
    EXPECT_TRUE(w.txtwldwlxr->hasFocus());
    // 没有的名称：框里的都留着，载入的编号清掉，“更改”被拒
    setText(&w, "txtwldwwldwmc", "新单位");
    w.txtwldwwldwmc->setFocus();
    pressKey(w.txtwldwwldwmc, Qt::Key_Return);
    // The box still reads W001 while the tag is empty, so the refusal that follows can come only
    // from the missing loaded code.
    EXPECT_EQ(textOf(&w, "txtwldwwldwbh"), "W001");
    EXPECT_EQ(platform::tagOf(w.txtwldwwldwbh), "");
    ui.answer(ui::vbOK);
    click(&w, "cmdwldwchg");
    EXPECT_EQ(ui.lastText(), "更改失败！\r未选中往来单位");
}

TEST_F(WldwxxTest, AddStoresUpperCasedLiteralTextsInCodeOrderAndMarksTheCategory)
{
    const QString longText(400, QChar(u'长'));
    // The quote would end an SQL string, and *, % and _ are wildcards in searches. All must be
    // stored as typed, with just the letters upper-cased.
    fill("a'b*%_c", "w000");
    setText(&w, "txtwldwdz", longText);
    w.cmbwldwlb->setEditText("其他");
    // The category text was set from code, so the leave handler is called by hand to turn 其他 into
    // its code WB. A known category raises no question.
    w.categoryLeft(false);
    EXPECT_EQ(textOf(&w, "lblbbh"), "WB");
    ui.answer(ui::vbYes);
    click(&w, "cmdwldwadd");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要增加此往来单位信息吗？"});
    // The row added last comes first, because w000 became W000 and sorts before W001.
    EXPECT_EQ(codes(), QStringList({"W000", "W001", "W002"}));
    EXPECT_EQ(stored("往来单位", "W000"), "A'B*%_C");
    EXPECT_EQ(stored("往来单位地址", "W000"), longText);
    EXPECT_EQ(stored("收入", "W000"), "0");
    EXPECT_EQ(stored("使用", "W000"), "0");
    // Using a category must mark it in the table and in the loaded category list, otherwise the
    // two would disagree until the next load.
    EXPECT_EQ(scalar("SELECT [类别使用] FROM [类别] WHERE [类别编号]='WB'").toInt(), 1);
    EXPECT_EQ(g_wldwlb_sy(3), 1);
    EXPECT_EQ(g_wldw_bh(1), "W000");                        // 缓存也按编号的次序
    EXPECT_EQ(textOf(&w, "txtwldwwldwmc"), "");
    w.get_wldwxx("a'b*%_c", "名称");
    EXPECT_EQ(textOf(&w, "txtwldwsr"), "0.00");
    EXPECT_EQ(textOf(&w, "txtwldwysk"), "0.00");
}

TEST_F(WldwxxTest, AddAndChangeRefuseNamesAndCodesOfOtherPartners)
{
    struct Case {
        const char* name;
        // This field also picks the button: empty clicks cmdwldwadd, a code is loaded first and
        // then cmdwldwchg is clicked.
        const char* load;     // 先载入的编号（更改）；空为增加
        const char* mc;
        const char* bh;
        QString message;
    } cases[] = {
        {"add: empty code", "", "X", "", "往来单位名称与往来单位编号不能为空！\r增加失败！"},
        {"add: name in other case", "", "大楼房东", "W9", "往来单位名称或往来单位编号已存在！\r增加失败！"},
        {"add: code in other case", "", "新", "w002", "往来单位名称或往来单位编号已存在！\r增加失败！"},
        {"change: empty name", "W002", "", "W002", "往来单位编号与往来单位名称不能为空！\r更改失败！"},
        {"change: name of another", "W002", "大楼房东", "W002", "往来单位名称或往来单位编号已存在！\r更改失败！"},
        {"change: code of another", "W002", "物业公司", "w001", "往来单位名称或往来单位编号已存在！\r更改失败！"},
        {"change: code of a partner in use", "W001", "大楼房东", "W009", "往来单位已经被使用，操作失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps a code loaded by the previous case out of this one. Loading must
        // come before fill, since it writes the same boxes.
        w.clear_wldwxx();
        if (*c.load) w.get_wldwxx(c.load, "编号");
        fill(c.mc, c.bh);
        ui.clear();
        ui.answer(ui::vbOK);
        click(&w, *c.load ? "cmdwldwchg" : "cmdwldwadd");
        // Exactly one text means that the refusal came before any confirmation question.
        EXPECT_EQ(ui.texts(), QStringList{c.message});
    }
    EXPECT_EQ(codes(), QStringList({"W001", "W002"}));
    EXPECT_EQ(stored("往来单位", "W002"), "物业公司");
}

TEST_F(WldwxxTest, PartnerInUseMayChangeEverythingButItsCode)
{
    // W001 is in use, yet its name and account number may change as long as the code box still
    // holds W001. Income and the in-use mark must survive the change.
    w.get_wldwxx("W001", "编号");
    setText(&w, "txtwldwwldwmc", "大楼业主");
    setText(&w, "txtwldwzh2", "6222 01");
    ui.answer(ui::vbYes);
    click(&w, "cmdwldwchg");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要更改此大楼业主信息吗？"});
    EXPECT_EQ(stored("往来单位", "W001"), "大楼业主");
    EXPECT_EQ(stored("往来单位帐号2", "W001"), "6222 01");
    EXPECT_EQ(stored("收入", "W001"), "100");
    EXPECT_EQ(stored("使用", "W001"), "1");
    EXPECT_EQ(g_wldw_mc(1), "大楼业主");
    // 不在用的可以改编号
    w.get_wldwxx("W002", "编号");
    setText(&w, "txtwldwwldwbh", "w003");
    ui.answer(ui::vbYes);
    click(&w, "cmdwldwchg");
    EXPECT_EQ(codes(), QStringList({"W001", "W003"}));
    // The list counts from 1, and the recoded partner keeps second place because W003 still sorts
    // after W001.
    EXPECT_EQ(g_wldwxx.find(&Wldw::bh, "W003"), 2);
}

TEST_F(WldwxxTest, ChangeKeepsIncomePostedElsewhereAfterLoading)
{
    w.get_wldwxx("W001", "编号");
    // Runs after loading, so the window still holds income 100 while the table has 125. Writing
    // the loaded amount back would lose the 25.
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("UPDATE [往来单位信息] SET [收入]=[收入]+25 WHERE [往来单位编号]='W001'");
    setText(&w, "txtwldwdh", "5551");
    ui.answer(ui::vbYes);
    click(&w, "cmdwldwchg");
    EXPECT_EQ(stored("收入", "W001"), "125");
    EXPECT_EQ(stored("往来单位电话", "W001"), "5551");
}

TEST_F(WldwxxTest, DeleteRemovesThePartnerOfTheCodeBox)
{
    // 在用的不能删
    w.get_wldwxx("W001", "编号");
    // One OK is enough here: the loaded list already knows W001 is in use, so no confirmation is
    // asked.
    ui.answer(ui::vbOK);
    click(&w, "cmdwldwdel");
    EXPECT_EQ(ui.texts(), QStringList{"往来单位已被使用，操作失败。"});
    // 名称框是别的往来单位的名称也照样按编号删
    fill("大楼房东", "w002");
    ui.clear();
    ui.answer(ui::vbYes);
    click(&w, "cmdwldwdel");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要删除此往来单位信息吗？"});
    EXPECT_EQ(codes(), QStringList{"W001"});
    EXPECT_EQ(g_wldwxx.count(), 1);
    fill("无", "W404");
    ui.clear();
    // An unknown code is found out only after the confirmation, hence Yes for the question and OK
    // for the refusal.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdwldwdel");
    EXPECT_EQ(ui.lastText(), "往来单位不存在，操作失败。");
    // 名称或编号空：什么也不问
    fill("", "W001");
    ui.clear();
    click(&w, "cmdwldwdel");
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(WldwxxTest, CodeAddedElsewhereSinceLoadingIsRefused)
{
    masterdatatest::OtherWorkstation(dbs.mainPath())
        .exec("INSERT INTO [往来单位信息] ([往来单位编号],[往来单位]) VALUES ('W005','别处加的')");
    fill("这里加的", "w005");
    // The loaded list does not know W005, so the question is asked and the clash shows up only
    // against the table.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdwldwadd");
    EXPECT_EQ(ui.lastText(), "往来单位名称或往来单位编号已存在！\r增加失败！");
    EXPECT_EQ(stored("往来单位", "W005"), "别处加的");
    EXPECT_EQ(scalar("SELECT count(*) FROM [往来单位信息]").toInt(), 3);
    // The table has three partners and the list still two: a refused add does not put the other
    // workstation's row into the list.
    EXPECT_EQ(g_wldwxx.count(), 2);
}

TEST_F(WldwxxTest, PartnerMarkedInUseElsewhereIsNotDeleted)
{
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("UPDATE [往来单位信息] SET [使用]=1 WHERE [往来单位编号]='W002'");
    fill("物业公司", "W002");
    // In the list W002 is still free, so the question comes first; the mark in the table then
    // stops the deletion.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdwldwdel");
    EXPECT_EQ(ui.lastText(), "往来单位已被使用，操作失败。");
    EXPECT_EQ(codes(), QStringList({"W001", "W002"}));
    EXPECT_EQ(g_wldwxx.count(), 2);
}

TEST_F(WldwxxTest, CodeOfAPartnerMarkedInUseElsewhereIsNotChanged)
{
    // Loading comes before the other workstation's update, so the window holds the old mark 0 when
    // the code is changed.
    w.get_wldwxx("W002", "编号");
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("UPDATE [往来单位信息] SET [使用]=1 WHERE [往来单位编号]='W002'");
    setText(&w, "txtwldwwldwbh", "W003");
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdwldwchg");
    EXPECT_EQ(ui.lastText(), "往来单位已经被使用，操作失败！");
    EXPECT_EQ(codes(), QStringList({"W001", "W002"}));
    EXPECT_EQ(g_wldw_bh(2), "W002");
}

// 使用标记还是 0（别处记了帐、标记被重设）：删除与改编号按表里的收付款、费用、其它收入、凭证与期初查
TEST_F(WldwxxTest, PartnerWithMoneyPostedElsewhereIsNotDeletedNorRecoded)
{
    // Each row leaves a trace of W002 in one place while 使用 stays 0. The receipt has the code in
    // lower case, which must still match W002, and the voucher keeps it in 明细科目.
    struct Case {
        const char* name;
        const char* use;
    } cases[] = {
        {"receipt", "INSERT INTO [收款单] ([单位编号],[单位类型],[收款金额]) VALUES ('w002','往来单位',10)"},
        {"payment", "INSERT INTO [付款单] ([单位编号],[单位类型],[付款金额]) VALUES ('W002','往来单位',10)"},
        {"expense", "INSERT INTO [费用支出] ([单位编号],[单位类型],[金额]) VALUES ('W002','往来单位',10)"},
        {"other income", "INSERT INTO [其它收入] ([单位编号],[单位类型],[金额]) VALUES ('W002','往来单位',10)"},
        {"voucher", "INSERT INTO [记帐凭证] ([明细科目],[单位类型],[借方]) VALUES ('W002','往来单位',10)"},
        {"opening value", "UPDATE [往来单位信息] SET [期初支出]=10 WHERE [往来单位编号]='W002'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        masterdatatest::OtherWorkstation(dbs.mainPath()).exec(QString::fromUtf8(c.use));
        fill("物业公司", "W002");
        ui.clear();
        ui.answer(ui::vbYes).answer(ui::vbOK);
        click(&w, "cmdwldwdel");
        EXPECT_EQ(ui.lastText(), "往来单位已被使用，操作失败。");
        // Deleting goes by the code box, but changing needs a loaded partner, so W002 is loaded
        // before its code is overwritten.
        w.get_wldwxx("W002", "编号");
        setText(&w, "txtwldwwldwbh", "W003");
        ui.answer(ui::vbYes).answer(ui::vbOK);
        click(&w, "cmdwldwchg");
        EXPECT_EQ(ui.lastText(), "往来单位已经被使用，操作失败！");
        EXPECT_EQ(codes(), QStringList({"W001", "W002"}));
        EXPECT_EQ(g_wldwxx.count(), 2);
        // Removes this case's trace, so that the next case is refused because of its own row and
        // not a leftover one.
        for (const char* t : {"收款单", "付款单", "费用支出", "其它收入", "记帐凭证"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        exec("UPDATE [往来单位信息] SET [期初支出]=0");
    }
    // 别的单位类型用着同一个编号不算
    exec("INSERT INTO [收款单] ([单位编号],[单位类型],[收款金额]) VALUES ('W002','客户',10)");
    fill("物业公司", "W002");
    ui.answer(ui::vbYes);
    click(&w, "cmdwldwdel");
    EXPECT_EQ(codes(), QStringList{"W001"});
}

TEST_F(WldwxxTest, FullListIsRefusedBeforeAnything)
{
    // Counts from 3 to 2000, which adds 1998 rows to the two existing ones and fills the list to
    // exactly 2000.
    exec("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
         "INSERT INTO [往来单位信息] ([往来单位编号],[往来单位]) SELECT printf('W%04d',i), 'P'||i FROM n");
    // The rows went in by SQL behind the list's back, so it is reloaded; otherwise it would still
    // count 2.
    ASSERT_TRUE(load_wldwxx());
    ASSERT_EQ(g_wldwxx.count(), 2000);
    fill("再一个", "X1");
    ui.answer(ui::vbOK);
    click(&w, "cmdwldwadd");
    EXPECT_EQ(ui.texts(), QStringList{"往来单位信息最多 2000 条，不能再增加！"});
    EXPECT_EQ(scalar("SELECT count(*) FROM [往来单位信息]").toInt(), 2000);
}

TEST_F(WldwxxTest, LockedDatabaseLeavesTableAndListUnchanged)
{
    // Shortens the wait for the lock so that the change fails quickly. The longer wait is set
    // again once the lock is gone.
    dao::DBEngine().setBusyTimeout(20);
    w.get_wldwxx("W002", "编号");
    setText(&w, "txtwldwwldwmc", "改了");
    {
        // The lock lives only inside these braces, so the reads below run on a free database.
        fixtures::LockHolder lock(dbs.mainPath());
        ui.answer(ui::vbYes).answer(ui::vbOK);
        click(&w, "cmdwldwchg");
    }
    dao::DBEngine().setBusyTimeout(3000);
    // ASSERT stops the test here if the second text is missing, because it is indexed on the next
    // line.
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[1].startsWith("网络忙，请稍后重试!")) << ui.texts()[1].toStdString();
    EXPECT_EQ(stored("往来单位", "W002"), "物业公司");
    EXPECT_EQ(g_wldw_mc(2), "物业公司");
}

TEST_F(WldwxxTest, NewCategoryTypedIsAddedThroughTheTreeEditor)
{
    w.cmbwldwlb->setEditText("新类别");
    ui.answer(ui::vbYes).answerModal([](QWidget* p) {
        auto* lb = dynamic_cast<frmwldwlb*>(p);
        // Opened for a newly typed category, the tree window gets no caller name; opened by
        // cmdgetlb it gets 往来单位信息.
        EXPECT_EQ(lb->lbfrom->text(), "");
        lb->tv->clearSelection();
        // The tree window opens dialogs of its own while the outer answer is still running, so
        // they get a script of their own.
        testsupport::UiScript inner;
        inner.answerModal([](QWidget* fl) {
            setText(fl, "txtlb", "新类别");
            click(fl, "cmdok");
            fl->close();
            return 0;
        });
        inner.answer(ui::vbOK);
        lb->mnuadd_Click();
        lb->cmdlbupdate_Click();
        lb->close();
        return 0;
    });
    w.categoryLeft(true);
    EXPECT_EQ(ui.texts().first(), "此类别为新类别，你确认要增加此类别吗？\r\r否：不增加这个类别，类别框清空（往来单位不带类别）。");
    EXPECT_FALSE(textOf(&w, "lblbbh").isEmpty());
    EXPECT_EQ(get_wldwlbmc(textOf(&w, "lblbbh")), "新类别");
    // Positions in the combo box start at 0, so 3 means the new category comes after the three
    // existing ones.
    EXPECT_EQ(w.cmbwldwlb->findText("新类别"), 3);
    // 回答“否”：不增加，框与编号都空着（存的就是看到的）
    w.cmbwldwlb->setEditText("又一个");
    ui.answer(ui::vbNo);
    w.categoryLeft(true);
    EXPECT_EQ(textOf(&w, "cmbwldwlb"), "");
    EXPECT_EQ(textOf(&w, "lblbbh"), "");
}

// 类别框里打了新类别再按按钮：关闭、清空不问类别；别的按钮问一次，问话说出答“否”清掉类别框（存的是看到的：没有类别）
// 照样做下去，再按不再问
TEST_F(WldwxxTest, ButtonsAfterANewCategoryAskAboutItAtMostOnce)
{
    // The closing 。 is left off because goesOn goes in front of it: for cmdwldwadd the text ends
    // in ，照样增加往来单位。
    const QString ask = "此类别为新类别，你确认要增加此类别吗？\r\r否：不增加这个类别，类别框清空（往来单位不带类别）";
    const auto no = [](UiScript& s) { s.answer(ui::vbNo); };
    // A modal window is recorded in texts() under its window name, so own lists frmgetwldw and
    // frmwldwlb next to the message texts.
    const auto modal = [](UiScript& s) { s.answerModal([](QWidget*) { return 0; }); };
    const struct {
        const char* button;
        bool asks;                                     // 问类别
        std::function<void(UiScript&)> answerOwn;      // 按钮自己的对话框
        QStringList own;
        QString goesOn = {};                           // 类别问话里“否”之后按钮照样做的
    } cases[] = {
        {"cmdclose", false, no, {"你确认要退出当前窗口吗？"}},
        {"cmdclear", false, {}, {}},
        {"cmdwldwadd", true, no, {"你确认要增加此往来单位信息吗？"}, "，照样增加往来单位"},
        {"cmdwldwchg", true, {}, {"更改失败！\r未选中往来单位"}, "，照样更改往来单位"},
        {"cmdwldwdel", true, no, {"你确认要删除此往来单位信息吗？"}, "，照样删除往来单位"},
        {"cmdgetwldw", true, modal, {"frmgetwldw"}, ""},
        {"cmdgetlb", true, modal, {"frmwldwlb"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Every case gets a new window, so no typed or cleared category carries over from the
        // button before.
        frmwldwxx f;
        setText(&f, "txtwldwwldwmc", "新单位");
        setText(&f, "txtwldwwldwbh", "W9");
        activate(&f, "cmbwldwlb");
        typeText("xc");
        auto* b = control<QPushButton>(&f, c.button);
        // Buttons that ask are clicked twice: the first click brings the category question and
        // their own dialog, the second their own dialog alone.
        for (int round = 0; round < (c.asks ? 2 : 1); ++round) {
            UiScript s;
            if (c.asks && round == 0) s.answer(ui::vbNo);
            if (c.answerOwn) c.answerOwn(s);
            systemClick(b, b->rect().center());
            EXPECT_EQ(s.texts(), c.asks && round == 0 ? QStringList{ask + c.goesOn + "。"} + c.own : c.own) << "click " << round + 1;
            // Puts the focus back so that the second click leaves the category box again; the
            // emptied box must not bring the question back.
            if (c.asks) f.cmbwldwlb->setFocus();
        }
        EXPECT_TRUE(f.isVisible());
        // Answering No empties the box and so does cmdclear, while refusing to close leaves the
        // typed xc in place.
        EXPECT_EQ(textOf(&f, "cmbwldwlb"), c.asks || QString(c.button) == "cmdclear" ? "" : "xc");
        EXPECT_EQ(textOf(&f, "lblbbh"), "");
    }
}

// 名称框里打了名称按 Tab 到编号框，接着打的编号留在编号框里
TEST_F(WldwxxTest, TabFromTheNameGoesToTheCodeBox)
{
    activate(&w, "txtwldwwldwmc");
    typeText("Fang");
    pressFocusedKey(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "txtwldwwldwbh");
    typeText("w9");
    ui.answer(ui::vbYes);
    systemClick(w.cmdwldwadd, w.cmdwldwadd->rect().center());
    EXPECT_EQ(ui.texts(), QStringList{"你确认要增加此往来单位信息吗？"});
    // Finding FANG under W9 shows that both typed texts stayed in their own boxes after Tab.
    EXPECT_EQ(stored("往来单位", "W9"), "FANG");
}

TEST_F(WldwxxTest, TabFromTheCategoryGoesToTheContactBox)
{
    activate(&w, "cmbwldwlb");
    typeText("物业");
    pressFocusedKey(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "txtwldwlxr");
    // 物业 is a known category, so leaving the box by Tab asks nothing.
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(WldwxxTest, CategoryChosenInTheTreeIsWrittenBack)
{
    w.show();
    ui.answerModal([](QWidget* p) {
        auto* lb = dynamic_cast<frmwldwlb*>(p);
        EXPECT_EQ(lb->lbfrom->text(), "往来单位信息");
        lb->tv->setCurrentItem(platform::findCodeNode(lb->tv, "WA1"));
        lb->choose();
        return 0;
    });
    click(&w, "cmdgetlb");
    EXPECT_EQ(textOf(&w, "cmbwldwlb"), "物业");
    EXPECT_EQ(textOf(&w, "lblbbh"), "WA1");
    // The chosen code is also left in this global, besides the label and the box of the window.
    EXPECT_EQ(g_wldwlb_sc_lbbh, "WA1");
}

TEST_F(WldwxxTest, PickerChoiceLoadsThePartner)
{
    // Part of a name is enough: 物业 leaves one row in the picker, 物业公司, and choosing it loads W002
    // like Enter does.
    setText(&w, "txtwldwwldwmc", "物业");
    ui.answerModal(chooseTheOnlyRow());
    click(&w, "cmdgetwldw");
    EXPECT_EQ(textOf(&w, "txtwldwwldwbh"), "W002");
    EXPECT_EQ(platform::tagOf(w.txtwldwwldwbh), "W002");
    EXPECT_EQ(textOf(&w, "cmbwldwlb"), "物业");
}

TEST_F(WldwxxTest, DocumentWindowsOpenItModalWithTheTypedPartner)
{
    // add_new opens a window of its own, not w, so its boxes are checked from inside the modal
    // answer while it is open.
    ui.answerModal([](QWidget* p) {
        EXPECT_EQ(textOf(p, "txtwldwwldwbh"), "W7");
        EXPECT_EQ(textOf(p, "txtwldwwldwmc"), "新房东");
        EXPECT_EQ(textOf(p, "txtdqgh"), "ADMIN");
        return 0;
    });
    frmwldwxx::add_new("W7", "新房东");
}

TEST_F(WldwxxTest, CloseAsksFirst)
{
    w.show();
    ui.answer(ui::vbNo);
    click(&w, "cmdclose");
    EXPECT_TRUE(w.isVisible());
    ui.answer(ui::vbYes);
    click(&w, "cmdclose");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ui.texts(), QStringList({"你确认要退出当前窗口吗？", "你确认要退出当前窗口吗？"}));
}

} // namespace
