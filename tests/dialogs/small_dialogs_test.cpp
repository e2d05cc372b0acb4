// 银行帐户选择、凭证的单位类型选择、树的增加与重命名
#include "dialogs/frmfl.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetyhzh.h"
#include "dialogs/frmjzpz_select_dw.h"
#include "dialogs_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include "testcaller.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using namespace testsupport;

namespace {

struct SmallDialogsTest : dialogstest::DialogsTest {};

TEST_F(SmallDialogsTest, BankAccountPickerHandsBackTheNameOnlyOnAChoice)
{
    {
        // This instance is used for reading the grid and is gone at the end of the block, before
        // pick opens its own window.
        frmgetyhzh p;
        EXPECT_EQ(gridRows(*p.msfyhzh), (QList<QStringList>{{"1", "01", "现金", "", "默认收款帐户", "默认付款帐户", "100.00"},
                                                            {"2", "02", "工行", "基本户", "", "", "2500.50"}}));
    }
    TestCaller caller;
    // A non-empty tag tells the two outcomes of a cancelled choice apart: left alone it still
    // reads as before, cleared it would be empty.
    platform::setTag(caller.msf, "上次的帐户");
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetyhzh*>(w);
        // Return on the header row chooses nothing, so the dialog stays open and has to be closed
        // by its button; pick then returns nullopt.
        pressKey(p->msfyhzh->view(), Qt::Key_Return);  // 当前是表头行：不做
        click(p, "cmdclose");
        return 0;
    });
    EXPECT_EQ(frmgetyhzh::pick(&caller, "收款单"), std::nullopt);
    EXPECT_EQ(platform::tagOf(caller.msf), "上次的帐户");

    ui.answerModal([](QWidget* w) {
        // Row 0 is the header, so row 2 is the second account, 工行. The double click both closes
        // the dialog and writes the name into the caller's grid tag.
        doubleClickCell(*static_cast<frmgetyhzh*>(w)->msfyhzh, 2, 1);
        return 0;
    });
    EXPECT_EQ(frmgetyhzh::pick(&caller, "付款单"), std::optional<QString>("工行"));
    EXPECT_EQ(platform::tagOf(caller.msf), "工行");

    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetyhzh*>(w);
        // The same double click on a valid row is ignored when the context is empty, and the tag
        // keeps 工行 from the previous choice.
        doubleClickCell(*p->msfyhzh, 1, 1);            // 不认识的情境：不写，不关
        EXPECT_FALSE(p->chosen());
        click(p, "cmdclose");
        return 0;
    });
    EXPECT_EQ(frmgetyhzh::pick(&caller, ""), std::nullopt);
    EXPECT_EQ(platform::tagOf(caller.msf), "工行");
}

TEST_F(SmallDialogsTest, PartyKindChooserWritesThePartnerIntoTheAccountPicker)
{
    TestCaller kjkmlb("frmkjkmlb");
    // The old text shows whether the label is really overwritten, both by a choice and by a return
    // without one.
    kjkmlb.label("lbfrom")->setText("旧");
    // Two handlers are queued because the dialogs follow one another: the click on cmdkh in the
    // chooser leads to the customer picker, which the second handler serves. Their order must
    // match the order of opening.
    ui.answerModal([](QWidget* w) {
          auto* chooser = static_cast<frmjzpz_select_dw*>(w);
          EXPECT_FALSE(chooser->cmdgys->isEnabled());   // 应收款合计：只有客户与往来单位
          EXPECT_TRUE(chooser->cmdkh->isEnabled());
          click(chooser, "cmdkh");
          return 0;
      })
        .answerModal([](QWidget* w) {
            auto* p = static_cast<frmgetkh*>(w);
            EXPECT_EQ(p->caller()->objectName(), "frmkjkmlb");
            // The grid is filled from the current tree node, so the node is set first and
            // disp_khmc called after it. Row 1 under KB is then customer K004.
            p->tv->setCurrentItem(platform::findCodeNode(p->tv, "KB"));
            p->disp_khmc(false);
            doubleClickCell(*p->msf, 1, 1);
            return 0;
        });
    frmjzpz_select_dw::choose_party(&kjkmlb, "__应收款合计");
    // The label's text carries the code and its tag the kind of partner; the caller needs both to
    // know which list K004 belongs to.
    EXPECT_EQ(kjkmlb.label("lbfrom")->text(), "K004");
    EXPECT_EQ(platform::tagOf(kjkmlb.label("lbfrom")), "客户");

    ui.answerModal([](QWidget* w) {
        auto* chooser = static_cast<frmjzpz_select_dw*>(w);
        EXPECT_FALSE(chooser->cmdkh->isEnabled());
        click(chooser, "cmdret");
        return 0;
    });
    // Unlike the bank account picker, leaving this chooser without a choice clears the target:
    // K004 and its kind from the first half are both gone.
    frmjzpz_select_dw::choose_party(&kjkmlb, "__应付款合计");
    EXPECT_EQ(kjkmlb.label("lbfrom")->text(), "");
    EXPECT_EQ(platform::tagOf(kjkmlb.label("lbfrom")), "");
}

// Builds a four-node tree three levels deep and replaces the clock of frmfl, since new nodes take
// their code from the time.
struct TreeDialogTest : ::testing::Test {
    testsupport::UiScript ui;
    QTreeWidget tv;
    // Readings the clock will hand out, first one first. An empty queue gives an invalid time and
    // not the real one, so an unplanned reading shows up in the code of the new node.
    QList<QDateTime> times;

    TreeDialogTest()
    {
        // The first character of a key is not part of the code: the key _B is shown in the dialog
        // as B.
        auto node = [](const QString& text, const QString& key) {
            auto* n = new QTreeWidgetItem(QStringList{text});
            platform::setNodeKey(n, key);
            return n;
        };
        QTreeWidgetItem* a = node("资产", "=A");
        a->addChild(node("现金", "=A1"));
        a->child(0)->addChild(node("零用金", "_A11"));
        tv.addTopLevelItem(a);
        tv.addTopLevelItem(node("负债", "_B"));
        frmfl::clock() = [this] {
            const QDateTime t = times.isEmpty() ? QDateTime() : times.takeFirst();
            return t;
        };
    }
    // The clock is static and its lambda holds this fixture's address, so the real clock must be
    // back before the fixture goes.
    ~TreeDialogTest() override { frmfl::clock() = [] { return QDateTime::currentDateTime(); }; }

    // Flattens the tree in preorder to one string, each node as dashes for its level, then name
    // and key. A root has one dash, so --现金/=A1 is a child of the root before it.
    QString shape() const
    {
        QStringList out;
        for (const QTreeWidgetItem* n : platform::preorder(&tv))
            out << QString(platform::nodeLevel(n), '-') + n->text(0) + '/' + platform::nodeKey(n);
        return out.join(' ');
    }
};

TEST_F(TreeDialogTest, DuplicateNameAnywhereIsRefused)
{
    frmfl f;
    // get_tv gives the dialog its tree and the window title selects the action, so both are set
    // before cmdok_Click.
    f.get_tv(&tv);
    f.setWindowTitle("增加科目");
    f.cmdok_Click();                                   // 空名称：什么也不做
    f.txtlb->setText("零用金");
    f.cmdok_Click();
    // The first refused name sits on the third level and this one at the root, so the search
    // covers the whole tree and not just the siblings.
    f.txtlb->setText("负债");
    f.cmdok_Click();
    EXPECT_EQ(ui.texts(), QStringList({"类别已存在，操作失败!", "类别已存在，操作失败!"}));
    EXPECT_EQ(ui.shown()[0].style, ui::vbOKOnly);
    EXPECT_EQ(f.txtlb->text(), "负债");                 // 拒绝后对话框不变
    EXPECT_EQ(platform::preorder(&tv).size(), 4);

    // 重命名：自己不算重名；名称改成大写
    tv.setCurrentItem(tv.topLevelItem(1));
    ui.clear();
    ui.answerModal([](QWidget* w) {
        auto* d = static_cast<frmfl*>(w);
        EXPECT_EQ(d->txtlbbh->text(), "B");
        d->txtlb->setText("fuzhai");
        d->cmdok_Click();
        return 0;
    });
    frmfl::edit_tree(&tv, "重命名科目");
    EXPECT_EQ(tv.topLevelItem(1)->text(0), "FUZHAI");
}

TEST_F(TreeDialogTest, AddsBesideUnderOrAtTheRootWithAFreshClockCode)
{
    const QDateTime t(QDate(2024, 5, 6), QTime(14, 3, 7));
    // 第二次加在同一秒：等到时钟换了一秒
    times = {t, t, t, t.addSecs(1)};
    // The current node stays on 现金 for both additions: 增加类别 puts 银行 beside it, 增加子类别 puts ABC
    // under it. The first takes one reading, 14:03:07. The second skips the two equal readings and
    // takes 14:03:08, so the codes stay distinct; the name is turned to upper case.
    tv.setCurrentItem(tv.topLevelItem(0)->child(0));
    frmfl f;
    f.get_tv(&tv);
    f.setWindowTitle("增加类别");
    f.txtlb->setText("银行");
    f.cmdok_Click();
    EXPECT_TRUE(f.txtlb->text().isEmpty());
    EXPECT_TRUE(f.txtlbbh->text().isEmpty());
    f.setWindowTitle("增加子类别");
    f.txtlb->setText("abc");
    f.cmdok_Click();
    EXPECT_EQ(shape(), "-资产/=A --现金/=A1 ---零用金/_A11 ---ABC/_2024-05-06 14:03:08 --银行/_2024-05-06 14:03:07 "
                       "-负债/_B");
    EXPECT_TRUE(times.isEmpty());

    // The title still says 增加子类别, but with nothing selected there is no parent, so the new node
    // goes to the end of the roots, index 2.
    tv.clearSelection();
    times = {t.addSecs(5)};
    f.txtlb->setText("末尾");
    f.cmdok_Click();
    EXPECT_EQ(tv.topLevelItem(2)->text(0), "末尾");
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 名称框里回车同按“确 认”（会计科目与往来单位类别两个窗口的增加子科目、增加子类别都一样）：加上，框空出来接着加；
// 重命名改了名就关掉
TEST_F(TreeDialogTest, EnterInTheNameBoxConfirms)
{
    const QDateTime t(QDate(2024, 5, 6), QTime(14, 3, 7));
    times = {t, t.addSecs(1)};
    // stays is true for the adding actions, which empty the box for the next name; a rename leaves
    // the name standing in it.
    const struct {
        const char* action;
        const char* name;
        bool stays;
    } cases[] = {{"增加子类别", "abc", true}, {"增加子科目", "def", true}, {"重命名科目", "fuzhai", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Set again on each round so that the three actions work on the same root. The rename
        // comes last and keeps the key _B and the two children added before it.
        tv.setCurrentItem(tv.topLevelItem(1));
        ui.answerModal([&](QWidget* w) {
            auto* d = static_cast<frmfl*>(w);
            d->txtlb->setText(c.name);
            pressKey(d->txtlb, Qt::Key_Return, Qt::NoModifier, "\r");
            EXPECT_EQ(d->txtlb->text().isEmpty(), c.stays);
            return 0;
        });
        frmfl::edit_tree(&tv, c.action);
    }
    EXPECT_EQ(shape(), "-资产/=A --现金/=A1 ---零用金/_A11 -FUZHAI/_B --ABC/_2024-05-06 14:03:07 --DEF/_2024-05-06 14:03:08");
}

} // namespace
