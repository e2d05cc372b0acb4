// 会计科目窗口：保存的先序与层次、银行帐户节点的重建、编辑的拒绝、选科目的三种情境，
// 以及别的窗口或电脑保存之后本窗口再保存不放回旧树、不丢在用标记与在用的银行节点、不删别处用上的科目
#include "accounting/frmkjkmlb.h"
#include "accounting/kjkm_tree.h"
#include "accounting_fixture.h"
#include "dialogs/frmjzpz_select_dw.h"
#include <QPushButton>
#include "platform/grid/flexgrid.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

using namespace platform;

// The tests drive the window's handlers directly and queue the reply to each message box in ui
// beforehand. Two views are then compared: the rows in the table, through stored(), and the nodes
// in the window's tree, through findCodeNode.
struct ChartWindow : accounting_test::Chart {
    static QStringList stored()
    {
        QStringList out;
        // Sorting by [id] returns the rows in the order they were stored, so comparing two results
        // also checks the preorder. Each row becomes code, in-use flag and level, for example
        // "K-FW 1 3".
        dao::Recordset rs = openMain().openRecordset(
            "SELECT * FROM [类别] WHERE [项目]='会计科目' ORDER BY [id]", dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs["类别编号"].toString(), rs["类别使用"].toString(),
                                                  rs["类别层次"].toString());
        return out;
    }
    static void select(frmkjkmlb& w, const QString& code) { w.tv->setCurrentItem(findCodeNode(w.tv, code)); }
};

TEST_F(ChartWindow, ActivationRebuildsBankNodesAndStoresThePreorder)
{
    exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('3','建行',0)");
    exec("DELETE FROM [银行帐户] WHERE [名称]='工行'");
    // The in-memory bank list has to be reloaded after the two direct writes, because the window
    // builds its bank nodes from that list and not from the rows just changed.
    ASSERT_TRUE(load_yhzh());
    frmkjkmlb w;
    w.activate();
    const QStringList rows = stored();
    // Preorder puts a parent straight before its children: the bank total at level 2 is followed
    // by its one remaining account at level 3, and the receivables total returns to level 2.
    EXPECT_EQ(rows.mid(0, 5), (QStringList{"__资产类 0 1", "__现金 0 2", "__全部银行存款合计 0 2", "__建行 0 3",
                                           "__应收款合计 0 2"}));
    EXPECT_EQ(rows.size(), 17);
    EXPECT_FALSE(rows.join(',').contains("__工行"));
    // The in-memory chart counts from 1, so entry 4 is the row at index 3 of the stored list. It
    // must follow the save, or later lookups would still find the old bank node.
    EXPECT_EQ(g_kjkm_bh(4), "__建行");
    EXPECT_EQ(g_kjkm_cc(4), 3);
    EXPECT_TRUE(ui.shown().isEmpty());

    // 没改过的树再保存：同样的行、同样的次序，一行也不重写
    const QString ids = scalar("SELECT group_concat([id]) FROM [类别]").toString();
    w.cmdlbupdate_Click();      // 窗口没显示：不提示
    EXPECT_EQ(stored(), rows);
    EXPECT_EQ(scalar("SELECT group_concat([id]) FROM [类别]").toString(), ids);
}

TEST_F(ChartWindow, EditsAreRefusedOnRootsBuiltInsAndUsedAccounts)
{
    // The flag is written straight to the table, so load_kjkm must run before the window is built
    // from the chart in memory.
    exec("UPDATE [类别] SET [类别使用]=1 WHERE [类别编号]='K-FW'");
    ASSERT_TRUE(load_kjkm());
    frmkjkmlb w;
    // Each handler is held as a member pointer, so one loop can select a node, run the operation
    // and check the refusal.
    struct Case {
        const char* code;
        void (frmkjkmlb::*op)();
        const char* message;
    };
    const Case cases[] = {
        {"__资产类", &frmkjkmlb::cmdlbadd_Click, "会计科目必须建立在四大类科目下。"},
        {"__现金", &frmkjkmlb::cmdlbaddchild_Click, "系统内建科目,不能再分类."},
        {"__现金", &frmkjkmlb::cmdlbrename_Click, "系统内建科目,不能重命名."},
        {"K-FW", &frmkjkmlb::cmdlbdel_Click, "科目已被使用或是系统内建的科目，不能删除！"},
        {"K-GDZC", &frmkjkmlb::cmdlbdel_Click, "科目已被使用或是系统内建的科目，不能删除！"},    // 下级在用
        {"__待摊费用", &frmkjkmlb::cmdlbdel_Click, "科目已被使用或是系统内建的科目，不能删除！"},
    };
    for (const Case& c : cases) {
        select(w, QString::fromUtf8(c.code));
        ui.answer(ui::vbOK);
        (w.*c.op)();
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(ui.shown().last().title, ui::appTitle()) << c.code;     // 程序的标题，不是“提示”
        EXPECT_EQ(ui.shown().last().style, ui::vbOKOnly);
        EXPECT_FALSE(w.edited());
    }
    // A refused add must not leave a fifth root behind, and the empty queue below shows that every
    // refusal used up exactly the one reply prepared for it.
    EXPECT_EQ(w.tv->topLevelItemCount(), 4);
    EXPECT_EQ(ui.pending(), 0);
}

TEST_F(ChartWindow, DeleteNeedsASaveBeforeTheNextPick)
{
    frmkjkmlb w;
    select(w, "K-SSZB");
    ui.answer(ui::vbYes);
    w.cmdlbdel_Click();
    EXPECT_FALSE(findCodeNode(w.tv, "K-SSZB"));
    // With a deletion still unsaved, picking even an unrelated account is refused. Otherwise the
    // caller could receive an account from a tree that differs from the table.
    select(w, "K-DQJK");
    ui.answer(ui::vbOK);
    w.tv_pick();
    EXPECT_EQ(ui.lastText(), "请先单击‘保存’按钮。");
    // Activation saves the pending deletion as well as rebuilding the bank nodes, which is why the
    // edited mark clears without a click on the save button.
    w.activate();
    EXPECT_FALSE(w.edited());
    EXPECT_FALSE(stored().join(',').contains("K-SSZB"));
}

TEST_F(ChartWindow, PicksAnswerTheCallerByContext)
{
    platform::ChildWindow caller(QStringLiteral("caller"));
    QLabel* l[3];
    // The caller is a plain ChildWindow without members for these controls, so their object names
    // l1 to l3 and msf are part of the setup.
    for (int i = 0; i < 3; ++i) {
        l[i] = new QLabel(&caller);
        l[i]->setObjectName(QStringLiteral("l%1").arg(i + 1));
    }
    auto* msf = new platform::FlexGrid(&caller);
    msf->setObjectName("msf");

    struct Case {
        const char* context;
        const char* code;
        const char* l1;
        const char* l2;
        const char* tag;
    };
    // For a voucher, l1 gets the name of the direct parent and l2 the account's own name: the bank
    // account gives its bank total, not the root above it. For an expense, the name goes into the
    // grid's tag and both labels stay empty. A pick that does not fit the context writes nothing.
    const Case cases[] = {
        {"记帐凭证", "K-DQJK", "负债类", "短期借款", ""},
        {"记帐凭证", "__工行", "全部银行存款合计", "工行", ""},
        {"记帐凭证", "__资产类", "", "", ""},             // 顶层
        {"记帐凭证", "K-GDZC", "", "", ""},               // 有下级
        {"费用支出", "K-FZ", "", "", "房租"},
        {"费用支出", "K-DQJK", "", "", ""},               // 路径里没有“费用合计”
        {"其它收入", "K-FZ", "", "", ""},
    };
    for (const Case& c : cases) {
        // The caller is shared by all cases, so the labels and the tag are emptied first.
        // Otherwise a refused pick would appear to have written the previous case's result.
        for (QLabel* x : l) x->clear();
        platform::setTag(msf, QString());
        frmkjkmlb w;
        w.GET_FRM(&caller);
        w.lbfrom->setText(QString::fromUtf8(c.context));
        select(w, QString::fromUtf8(c.code));
        w.tv_pick();
        EXPECT_EQ(l[0]->text(), QString::fromUtf8(c.l1)) << c.context << c.code;
        EXPECT_EQ(l[1]->text(), QString::fromUtf8(c.l2)) << c.context << c.code;
        EXPECT_EQ(platform::tagOf(msf), QString::fromUtf8(c.tag)) << c.context << c.code;
    }
    // 应收款合计：单位类型选择里没有供应商；“返 回”不写调用方，科目窗口照样关掉
    for (QLabel* x : l) x->clear();
    {
        frmkjkmlb w;
        w.GET_FRM(&caller);
        w.lbfrom->setText("记帐凭证");
        // The window is shown first so that the isHidden check after the pick proves something: a
        // window that was never shown is hidden anyway.
        w.show();
        select(w, "__应收款合计");
        // The handler is queued before the pick because the partner chooser is modal and runs
        // inside tv_pick.
        ui.answerModal([](QWidget* win) {
            auto* chooser = qobject_cast<frmjzpz_select_dw*>(win);
            EXPECT_FALSE(chooser->cmdgys->isEnabled());
            EXPECT_TRUE(chooser->cmdkh->isEnabled());
            chooser->cmdret->click();
            return 0;
        });
        w.tv_pick();
        EXPECT_TRUE(l[0]->text().isEmpty());
        EXPECT_TRUE(w.isHidden());
    }
    // The last picked code is a global that outlives the window. It is set to another account
    // here, so the next window's selection can only come from that value.
    EXPECT_EQ(g_kjkmlb_sc_lbbh, "__应收款合计");
    g_kjkmlb_sc_lbbh = "K-FZ";
    frmkjkmlb next;             // 新窗口选中上次选的科目
    EXPECT_EQ(nodeCode(next.tv->currentItem()), "K-FZ");
    // The log holds only the chooser, so none of the refused picks in the table above showed a
    // message.
    EXPECT_EQ(ui.texts(), QStringList{"frmjzpz_select_dw"});
}

// 窗口 A 载入之后，别的电脑把“房屋”记为在用、加了一个科目；A 删掉“房屋”与“实收资本”再保存：
// 在用的“房屋”留下且仍在用，别人加的科目留下，只有“实收资本”没了；A 的树随之更新，房屋不能再删
TEST_F(ChartWindow, SavingAnOlderTreeKeepsWhatOthersStoredSince)
{
    frmkjkmlb a;
    // This write comes after the window was built, so the window still takes the account for
    // unused and lets the user delete it. The conflict only comes up at the save.
    otherPc("UPDATE [类别] SET [类别使用]=1 WHERE [类别编号]='K-FW';"
            "INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('利息','K-LX',0,3,'会计科目')");
    for (const char* code : {"K-FW", "K-SSZB"}) {
        select(a, QString::fromUtf8(code));
        ui.answer(ui::vbYes);
        a.cmdlbdel_Click();
    }
    a.show();
    ui.answer(ui::vbOK);
    a.cmdlbupdate_Click();
    EXPECT_EQ(ui.lastText(), "更新成功！");
    const QString rows = stored().join(',');
    EXPECT_TRUE(rows.contains("K-FW 1 3")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("K-LX 0 3")) << rows.toStdString();
    EXPECT_FALSE(rows.contains("K-SSZB"));
    // The parent carries the flag as well: its child at level 3 is in use, so the level 2 account
    // may not be deleted either.
    EXPECT_TRUE(rows.contains("K-GDZC 1 2"));       // 在用科目的上级
    // For this account, whose stored flag is now 1, the node key is "=" followed by the code. The
    // refusal below shows that the refreshed tree acts on it.
    EXPECT_EQ(nodeKey(findCodeNode(a.tv, "K-FW")), "=K-FW");
    EXPECT_TRUE(findCodeNode(a.tv, "K-LX"));
    select(a, "K-FW");
    ui.answer(ui::vbOK);
    a.cmdlbdel_Click();
    EXPECT_EQ(ui.lastText(), "科目已被使用或是系统内建的科目，不能删除！");
    a.hide();
}

// 这台电脑的帐户列表还没有工行；别处加了工行、记了帐，它的科目节点在用：本窗口保存时不丢这个节点
TEST_F(ChartWindow, BankNodeInUseSurvivesAStaleBankList)
{
    exec("DELETE FROM [银行帐户] WHERE [名称]='工行'");
    ASSERT_TRUE(load_yhzh());
    frmkjkmlb w;
    // The order matters: the bank list was loaded without this account and the window is already
    // open, so only a fresh look at the tables during the save can tell that the node is needed.
    otherPc("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('2','工行',50);"
            "INSERT INTO [收款单]([银行帐户],[收款金额],[单据类型]) VALUES ('工行',50,'记帐凭证');"
            "UPDATE [类别] SET [类别使用]=1 WHERE [类别编号]='__工行'");
    w.activate();
    EXPECT_TRUE(stored().join(',').contains("__工行 1 3")) << stored().join(',').toStdString();
    ASSERT_TRUE(findCodeNode(w.tv, "__工行"));
    EXPECT_EQ(nodeKey(findCodeNode(w.tv, "__工行")), "=__工行");
    // The in-memory bank list has caught up too, so the kept node has a matching account again.
    EXPECT_TRUE(g_yhzh.find(&Yhzh::mc, "工行"));
}

// 载入之后别处把科目用上了（期初值、费用、其它收入、凭证）：本窗口删掉它再保存，它留在表里并提示；
// 之后按表里的现况也不能再删。为零的期初值不算用着
TEST_F(ChartWindow, AccountsUsedElsewhereAreNotDeleted)
{
    // In each case the account is deleted in the window first and used elsewhere afterwards, so
    // only the check made while saving can catch it. The expense row has the code in lower case
    // and must still match. Use of a sub-account protects its parent, and the message then names
    // the parent.
    struct Case {
        const char* name;
        const char* code;
        const char* use;
        const char* shown;      // 提示的科目名称；空为照删
    } cases[] = {
        {"opening value", "K-SSZB", "INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-SSZB',1000)", "实收资本"},
        {"expense", "K-FZ", "INSERT INTO [费用支出]([费用类别],[金额]) VALUES ('k-fz',30)", "房租"},
        {"other income", "K-DQJK", "INSERT INTO [其它收入]([收入类别],[金额]) VALUES ('K-DQJK',20)", "短期借款"},
        {"voucher", "K-DQJK", "INSERT INTO [记帐凭证]([总帐科目],[明细科目],[单位类型]) VALUES ('__负债类','K-DQJK','')", "短期借款"},
        {"sub-account's opening value", "K-GDZC", "INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-FW',5)", "固定资产"},
        {"zero opening value", "K-SSZB", "INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-SSZB',0)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QString::fromUtf8(c.code), shown = QString::fromUtf8(c.shown);
        frmkjkmlb w;
        select(w, code);
        // Clearing the log for each case keeps the positions fixed: text 0 is the delete question,
        // text 1 the refusal if there is one, and the success message comes last.
        ui.clear();
        ui.answer(ui::vbYes);
        w.cmdlbdel_Click();
        otherPc(QString::fromUtf8(c.use));
        w.show();
        // A kept account takes two replies, one for the refusal and one for the success message.
        // One that is really deleted takes only the second.
        if (!shown.isEmpty()) ui.answer(ui::vbOK);
        ui.answer(ui::vbOK);
        w.cmdlbupdate_Click();
        EXPECT_EQ(ui.lastText(), "更新成功！");
        // The space after the code ends the match at the code, because stored() puts the flag
        // right after it.
        EXPECT_EQ(stored().join(',').contains(code + ' '), !shown.isEmpty());
        EXPECT_EQ(bool(findCodeNode(w.tv, code)), !shown.isEmpty());
        if (!shown.isEmpty()) {
            EXPECT_EQ(ui.texts().at(1), shown + "：科目已被使用，不能删除！");
            select(w, code);
            ui.answer(ui::vbOK);
            w.cmdlbdel_Click();
            EXPECT_EQ(ui.lastText(), "科目已被使用或是系统内建的科目，不能删除！");
            EXPECT_FALSE(w.edited());
        }
        w.hide();
        // The cases share one database. Without this, the first opening value of 1000 would still
        // protect K-SSZB in the last case, which expects a value of zero to let it go.
        for (const char* t : {"资产负债权益期初", "费用支出", "其它收入", "记帐凭证"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
    }
}

TEST_F(ChartWindow, FailedSaveShowsNoSuccess)
{
    frmkjkmlb w;
    const QStringList before = stored();
    // Writes to the chart table fail from here on, after the starting rows have been read for
    // comparison.
    failWrites("类别");
    select(w, "K-SSZB");
    ui.answer(ui::vbYes);
    w.cmdlbdel_Click();
    w.show();
    ui.answer(ui::vbOK);
    w.cmdlbupdate_Click();
    // The two boxes are the delete question and the error, so no success message follows. The
    // table, the edited mark and the 17 entries in memory all stay as they were, and the user can
    // save again.
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(w.edited());
    EXPECT_EQ(g_kjkm.count(), 17);
    w.hide();
}

// 问“你确认要删除此科目吗？”时窗口被代码关掉，答“是”：科目不删，窗口没有改动
TEST_F(ChartWindow, AWindowClosedWhileTheDeleteQuestionIsUpDeletesNothing)
{
    frmkjkmlb w;
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    select(w, "K-SSZB");
    // The reply comes from a callback that closes the window first and then answers yes, so the
    // handler resumes in a window that is already closed.
    ui.answerWith([&](const ui::Prompt&) { return testsupport::answerAfter([&] { w.closeUnasked(); }, ui::vbYes); });
    w.cmdlbdel_Click();
    EXPECT_EQ(ui.texts(), QStringList{"你确认要删除此科目吗？"});
    EXPECT_TRUE(findCodeNode(w.tv, "K-SSZB"));
    EXPECT_FALSE(w.edited());
}

} // namespace

// 问“你确认要删除此科目吗？”时树重建过（窗口又存了一次）、别的电脑删了或用上了这个科目：答“是”删的只是按编号
// 找回的那一个，找不回或已用上时照实说；别的科目一个不动
TEST_F(ChartWindow, TheDeleteActsOnTheAccountFoundAgainAfterTheQuestion)
{
    // The three cases are an account that is still there, one that has gone and one that is now in
    // use. A null message means that the question is the only text shown.
    const struct {
        const char* code;
        const char* meanwhile;      // 问着的时候别的电脑做的（之后窗口重建了树）
        const char* said;           // 答“是”之后说的
        bool stays;
    } cases[] = {
        {"K-SSZB", nullptr, nullptr, false},
        {"K-DQJK", "DELETE FROM [类别] WHERE [类别编号]='K-DQJK'", "此科目已不存在，没有删除。", false},
        {"K-FZ", "UPDATE [类别] SET [类别使用]=1 WHERE [类别编号]='K-FZ'", "科目已被使用或是系统内建的科目，不能删除！", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        frmkjkmlb w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        select(w, c.code);
        QStringList expected;       // 重建后存下的，删掉的只有问的那个
        ui.clear();
        ui.answerWith([&](const ui::Prompt&) {
            return testsupport::answerAfter([&] {
                if (c.meanwhile) exec(QString::fromUtf8(c.meanwhile));
                w.activate();
                // The expected rows are read after the rebuild but before the deletion goes on, so
                // they already contain what the other computer did.
                expected = stored();
                // The pattern is anchored at the code and its space, so it finds just that row. If
                // the row has already gone, value(0) is an empty string and removeAll changes
                // nothing.
                if (!c.stays) expected.removeAll(expected.filter(QRegularExpression('^' + QString::fromUtf8(c.code) + ' ')).value(0));
            }, ui::vbYes);
        });
        w.cmdlbdel_Click();
        QStringList said{"你确认要删除此科目吗？"};
        if (c.said) said << QString::fromUtf8(c.said);
        EXPECT_EQ(ui.texts(), said);
        w.cmdlbupdate_Click();
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(!expected.filter(QString::fromUtf8(c.code)).isEmpty(), c.stays);
        w.hide();
    }
}
