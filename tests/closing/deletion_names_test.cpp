// 删除单据（客户、供应商、其它往来单位）：用户最后键入的那个框（编号框或名称框）说的是哪一个单位，另一个框只显示它；
// 选择窗口选来的算编号。别的电脑在键入之后、或问话框开着时把 1 号改名为戊、把原来的名称给了 2 号（或另加同名的
// 一行、删掉那一行）。问话说出表里现在的那一行；删除的事务里再认一次：键入的编号删它的单据，键入的名称说的是
// 编号框显示的那一行，只在它还叫这个名称时删它的单据（另有同名的行也是它）；认不出时提示认不出，显示的那一行
// 已不叫这个名称、认出的已不是问过的那一行时提示已在别处改动，都什么也不删、不记，两个框显示现在叫它的那一行。
// 名称框的列表里用键选的与用鼠标选的一样。
#include "closing/back_deldj.h"
#include "closing/frmback_deldj.h"
#include "closing_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "dialogs/recordpicker.h"
#include "fixtures/lockholder.h"
#include "platform/grid/flexgrid.h"
#include "support/widgets.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace {

using closingtest::Closing;
using closingtest::kDeleter;
using namespace testsupport;

// One value of the test parameter, so that the same tests run against three kinds of partner.
// Table and column names are text here because SQL cannot bind identifiers with a question mark;
// they are inserted into the statements, while codes are built from the prefix, as in K and 1
// giving K1.
struct Partner {
    const char* name;
    int kind;
    const char *table, *nameField, *codeField;
    const char* typed;      // 1 号的名称
    const char* dwlx;       // 收款单的单位类型
    const char* prefix;     // 编号的字头
    const char* unknown;    // 认不出时提示的开头
    const char* changed;
};

const Partner kPartners[] = {
    {"customer", closing::kDeldjKh, "客户信息", "客户", "客户编号", "甲", "客户", "K", "客户资料里没有“",
     "输入的客户已在别处改动，没有删除，请重新核对。"},
    {"supplier", closing::kDeldjGys, "供应商信息", "供应商", "供应商编号", "乙", "供应商", "G", "供应商资料里没有“",
     "输入的供应商已在别处改动，没有删除，请重新核对。"},
    {"other", closing::kDeldjWldw, "往来单位信息", "往来单位", "往来单位编号", "丙", "往来单位", "W", "往来单位资料里没有“",
     "输入的往来单位已在别处改动，没有删除，请重新核对。"},
};

// The tests play on two views of the partners: the lists this process loads in SetUp and the rows
// that another process changes afterwards. The window opens with the February range filled in, so
// a test needs to say only which partner it means and which boxes it expects. Expected answers are
// queued before the press that triggers them.
struct DeletionNames : Closing, ::testing::WithParamInterface<Partner> {
    const Partner& p = GetParam();
    std::unique_ptr<frmback_deldj> w;

    void SetUp() override
    {
        Closing::SetUp();
        ASSERT_TRUE(close(2024, 2, false));
        exec("UPDATE [批发总表] SET [应收款]=0");
        // 2 号叫己（客户 K2 已有，叫丁）
        exec(QStringLiteral("INSERT INTO [%1]([%2],[%3]) SELECT '己',? WHERE NOT EXISTS (SELECT 1 FROM [%1] WHERE [%3]=?)")
                 .arg(u(p.table), u(p.nameField), u(p.codeField)),
             {code(2), code(2)});
        // The lists are loaded after number 2 has been inserted and before the window is made, so
        // that both partners can be found from the boxes. A change made later through elsewhere()
        // leaves these lists with the old names, and the tests depend on that.
        ASSERT_TRUE(load_khxx() && load_gysxx() && load_wldwxx());
        receiptOf(1);
        receiptOf(2);
        w = std::make_unique<frmback_deldj>();
        w->txtdqgh->setText(kDeleter);
        w->show();
        choose(w.get(), "cmbdelitem", closing::deldj_kinds().at(p.kind));
        w->txtsj1->setText("2024-02-01");
        w->txtsj2->setText("2024-02-29");
    }
    static QString u(const char* s) { return QString::fromUtf8(s); }
    QString code(int n) const { return u(p.prefix) + QString::number(n); }
    void receiptOf(int n) const { receipt("2024-02-20 00:00:00", "现金", "10", "应收款", p.dwlx, code(n).toUtf8().constData()); }
    // 二月有收款的编号
    QString received() const
    {
        // The inner query sorts the codes so that the joined text can be compared with a fixed
        // string, for example K1,K2 while both receipts stand and K2 once those of K1 are gone.
        return scalar("SELECT group_concat([单位编号]) FROM (SELECT [单位编号] FROM [收款单] WHERE [单位类型]=? AND [日期] LIKE "
                      "'2024-02%' ORDER BY [单位编号])",
                      {u(p.dwlx)})
            .toString();
    }
    // 像用户那样在一个框里打字（QTest 的键），Tab 离开：另一个框按本机的列表填上
    void typeInto(QComboBox* box, const QString& text)
    {
        activate(w.get(), box->objectName());
        systemType(text);
        pressSystemKey(w.get(), Qt::Key_Tab);
    }
    // Makes the code box the last one typed in. Seeing the name of number 1 appear proves that the
    // local list answered while it still agreed with the database; for a customer, K1 brings up 甲.
    void typeCode()
    {
        typeInto(w->cmbdwbh, code(1));
        ASSERT_EQ(w->cmbdwmc->currentText(), u(p.typed));
    }
    // The counterpart of typeCode: the name box is the last one typed in and the code box only
    // follows. The two helpers can leave the same pair of texts on the screen, yet deletion must
    // treat them differently.
    void typeName()
    {
        typeInto(w->cmbdwmc, u(p.typed));
        ASSERT_EQ(w->cmbdwbh->currentText(), code(1));
    }
    // 别的电脑：1 号改名为戊，1 号原来的名称给了 2 号
    QStringList swapped() const
    {
        // The first three arguments fill %1 to %3 and leave %4 and %5 for the two uses below.
        // Number 1 gives up its name before number 2 takes it: for customers K1 goes from 甲 to 戊,
        // then K2 from 丁 to 甲, so the two never share a name on the way.
        const QString set = QStringLiteral("UPDATE [%1] SET [%2]='%4' WHERE [%3]='%5'").arg(u(p.table), u(p.nameField), u(p.codeField));
        return {set.arg("戊", code(1)), set.arg(u(p.typed), code(2))};
    }
    // The statements run in another process, so nothing in this window hears of them. Whatever the
    // boxes show next comes from the window looking at the database again.
    void elsewhere(const QStringList& sql) const { fixtures::otherProcess(mainDbPath(), sql); }
    QString question(const QString& name, const QString& code) const
    {
        return closing::deldj_kinds().at(p.kind) + QStringLiteral("：%1（编号：%2）").arg(name, code) + '\r' +
               QStringLiteral("你确认现在要删除单据吗？");
    }
    // 问话框：文字须是 text；开着时别的电脑做 sql，然后按“是”
    void answerYes(const QString& text, const QStringList& sql = {})
    {
        // The handler runs later, when the delete button brings up the question, so it keeps its
        // own copies of the text and the statements. It runs the statements after checking the
        // text and before returning Yes, which places the change between the question and the
        // deletion that follows it.
        ui.answerWith([this, text, sql](const ui::Prompt& prompt) {
            EXPECT_EQ(prompt.text, text);
            if (!sql.isEmpty()) elsewhere(sql);
            return ui::Answer{ui::vbYes, {}};
        });
    }
    void pressDelete() { systemClick(w->cmddel, w->cmddel->rect().center()); }
    QStringList boxes() const { return {w->cmbdwbh->currentText(), w->cmbdwmc->currentText()}; }
    // 别的电脑换了名称之后按删除：问的是 1 号现在的样子，删掉的是它的单据，另一个的留着
    void swapThenDelete()
    {
        // The rename comes before the press, so the question must already carry 戊, a name the
        // local list does not know. Nothing pending at the end proves that both the question and
        // the success message appeared.
        elsewhere(swapped());
        answerYes(question("戊", code(1)));
        ui.expectBox("删除操作成功！");
        pressDelete();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(received(), code(2));
    }
    // 说的是名称（编号框显示 1 号）时别的电脑换了名称：不问，什么也不删、不记；两个框显示现在叫它的 2 号
    void swapThenRefused()
    {
        elsewhere(swapped());
        // Taken after the rename, so the later comparison shows what the delete button did and not
        // what the other computer did. No Yes is queued, because the refusal has to come before
        // any question.
        const QStringList before = everything();
        ui.expectBox(p.changed);
        pressDelete();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(boxes(), (QStringList{code(2), u(p.typed)}));
    }
};

// A typed code identifies the row whatever its name, so the swap costs nothing: the receipts of
// number 1 go and the name box catches up with 戊. The second half takes the row itself away, first
// while the question is open and then with the row already missing when the button is pressed.
TEST_P(DeletionNames, ATypedCodeMeansItsRowWhateverItIsNowCalled)
{
    typeCode();
    swapThenDelete();
    EXPECT_EQ(boxes(), (QStringList{code(1), "戊"}));
    EXPECT_EQ(rows("删除记录"), 1);

    // 问话框开着时别的电脑删掉了 1 号：什么也不删、不记；再按时问之前就认不出
    receiptOf(1);
    answerYes(question("戊", code(1)),
              {QStringLiteral("DELETE FROM [%1] WHERE [%2]='%3'").arg(u(p.table), u(p.codeField), code(1))});
    ui.expectBox(p.unknown);
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    // The receipt put back for number 1 must survive although Yes was answered, because the row it
    // was asked about no longer exists when the deletion looks again. The count of deletion
    // records stays at the one left by the first, successful deletion.
    EXPECT_EQ(received(), code(1) + ',' + code(2));
    EXPECT_EQ(rows("删除记录"), 1);
    const QStringList before = everything();
    ui.expectBox(p.unknown);
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(everything(), before);
}

TEST_P(DeletionNames, APickedRowIsMeantByItsCode)
{
    typeName();
    // 按名称框预查，选中第一行：选的是 1 号这一行，之后名称给了别人也删它的
    ui.answerModal([](QWidget* picker) {
        // The cast holds only if the modal window is the record picker, which is what the button
        // clicked below opens. The handler is queued before that click because the picker is modal
        // and the click does not finish until it has been answered.
        auto* r = static_cast<dialogs::RecordPicker*>(picker);
        r->msf->setRow(1);
        r->choose();
        return 1;
    });
    systemClick(w->cmdgetdw, w->cmdgetdw->rect().center());
    ASSERT_EQ(boxes(), (QStringList{code(1), u(p.typed)}));
    pressSystemKey(w.get(), Qt::Key_Tab);       // 离开名称框：它只显示，编号不变
    // The name was typed first, and without the pick the swap would end in a refusal, as in the
    // test of the typed name. Expecting a deletion here shows that the pick replaced the typed
    // name by the code of the row.
    swapThenDelete();
}

TEST_P(DeletionNames, AChoiceFromTheNameListMeansTheName)
{
    // The code is typed first so that the click in the list has something to change. The clicked
    // item is the name already on display, so both texts stay as they were; what changes is which
    // box counts, and swapThenRefused shows it by expecting a refusal.
    typeCode();
    // 名称框的下拉列表里点这个名称：之后说的是名称
    w->cmbdwmc->showPopup();
    QAbstractItemView* list = w->cmbdwmc->view();
    const QModelIndex item = list->model()->index(w->cmbdwmc->findText(u(p.typed)), 0);
    // visualRect gives its rectangle in the coordinates of the viewport, so the click must go to
    // the viewport and not to the view. The list has to be closed before the test goes on, since
    // an open popup would take the next click meant for the delete button.
    systemClick(list->viewport(), list->visualRect(item).center());
    ASSERT_FALSE(list->isVisible());
    ASSERT_EQ(boxes(), (QStringList{code(1), u(p.typed)}));
    swapThenRefused();
}

// 名称框里用键换到 2 号的名称（关着的框里按 ↓；或 Alt+↓ 打开列表，按 ↓ 走到它，回车）：和用鼠标选的一样，
// 说的是这个名称，编号框跟着它，问话说出它，删的是它的单据
TEST_P(DeletionNames, AChoiceByKeysInTheNameBoxMeansTheChosenName)
{
    // Read from the table and not written out, because number 2 is called 丁 among the customers
    // but 己 in the kinds where SetUp had to add it.
    const QString other =
        scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=?").arg(u(p.nameField), u(p.table), u(p.codeField)), {code(2)})
            .toString();
    QComboBox* box = w->cmbdwmc;
    struct Way {
        const char* name;
        bool list;          // 在打开的列表里走
        Qt::Key choose;     // 选定的键
    };
    // In the closed box Down itself makes the choice, so that entry has no choosing key; its
    // Key_unknown is never pressed because the list flag is false.
    const Way ways[] = {{"down in the closed box", false, Qt::Key_unknown},
                        {"down in the list, Return", true, Qt::Key_Return},
                        {"down in the list, Enter", true, Qt::Key_Enter}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The previous round ended with number 2 in both boxes. Resetting the index as well as the
        // text makes the Down presses start again from the name of number 1, which typeCode fills
        // in.
        for (QComboBox* b : {w->cmbdwbh, w->cmbdwmc}) {     // 两个框从空的起
            b->setCurrentIndex(-1);
            b->setEditText(QString());
        }
        typeCode();
        activate(w.get(), box->objectName());
        if (way.list) {
            pressSystemKey(w.get(), Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(box->view()->isVisible());
        }
        // While the list is open, Down moves the highlighted item and the choice is not made yet,
        // so progress is read from the view. In the closed box the text itself changes.
        auto lit = [&] { return way.list ? box->view()->currentIndex().data().toString() : box->currentText(); };
        // The number of presses is limited by the number of items, so a name that is missing from
        // the list ends in the failed check below and not in an endless loop.
        for (int i = 0; i < box->count() && lit() != other; ++i) pressSystemKey(w.get(), Qt::Key_Down);
        ASSERT_EQ(lit(), other);
        if (way.list) {
            pressSystemKey(w.get(), way.choose);
            ASSERT_FALSE(box->view()->isVisible());
        }
        EXPECT_EQ(boxes(), (QStringList{code(2), other}));
        answerYes(question(other, code(2)));
        ui.expectBox("删除操作成功！");
        pressDelete();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(received(), code(1));
        // Puts back the receipt just deleted, so the next way starts with receipts for both
        // numbers and a deletion of the wrong partner would be noticed.
        receiptOf(2);
    }
}

// The same swap that a typed code survives must stop a typed name, because number 1, which the
// code box showed, no longer bears it. The refusal moves the boxes to number 2, so a second press
// is a new request about that row and may go through.
TEST_P(DeletionNames, ATypedNameMeansTheRowTheCodeBoxShowed)
{
    typeName();
    swapThenRefused();

    // 再按：编号框显示的 2 号叫这个名称，问的、删的是它
    answerYes(question(u(p.typed), code(2)));
    ui.expectBox("删除操作成功！");
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(received(), code(1));
    EXPECT_EQ(rows("删除记录"), 1);

    // 问话框开着时名称又回到 1 号：不是问过的那一行，什么也不删；两个框显示现在的那一行
    receiptOf(2);
    const QString set = QStringLiteral("UPDATE [%1] SET [%2]='%4' WHERE [%3]='%5'").arg(u(p.table), u(p.nameField), u(p.codeField));
    // Number 2 drops the name before number 1 takes it back, all while the question about number 2
    // is open. The name still finds a row, but not the one the user agreed to, so Yes must delete
    // nothing.
    answerYes(question(u(p.typed), code(2)), {set.arg("己", code(2)), set.arg(u(p.typed), code(1))});
    ui.expectBox(p.changed);
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(received(), code(1) + ',' + code(2));
    EXPECT_EQ(rows("删除记录"), 1);
    EXPECT_EQ(boxes(), (QStringList{code(1), u(p.typed)}));
}

// Goes through three states of one typed name: two rows hold it and the code box settles which,
// two rows hold it with no code to settle it, and no row holds it. The first deletes; the other
// two give the same message, without a question.
TEST_P(DeletionNames, ANameAnotherRowAlsoTakesMeansTheShownRowAndANameNoRowHoldsIsRefused)
{
    typeName();
    elsewhere({QStringLiteral("INSERT INTO [%1]([%2],[%3]) VALUES ('%4','%5')")
                   .arg(u(p.table), u(p.nameField), u(p.codeField), u(p.typed), code(3))});
    answerYes(question(u(p.typed), code(1)));
    ui.expectBox("删除操作成功！");
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(received(), code(2));

    // 编号框空着时两行同名：说不清是哪一个
    receiptOf(1);
    // Emptying the code box removes what told the two rows apart. For customers K1 and K3 are both
    // called 甲 now, so the name alone must not pick one of them.
    w->cmbdwbh->setEditText(QString());
    QStringList before = everything();
    ui.expectBox(p.unknown);
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(everything(), before);

    // The condition is on the name and not on a code, so number 1 and number 3 are both renamed to
    // 戊 and nobody holds the typed name any longer. The snapshot is then taken again, because this
    // rename is a change of its own.
    elsewhere({QStringLiteral("UPDATE [%1] SET [%2]='戊' WHERE [%2]='%3'").arg(u(p.table), u(p.nameField), u(p.typed))});
    before = everything();
    ui.expectBox(p.unknown);
    pressDelete();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(everything(), before);
}

// 资料里没有的名称：Tab、Alt+D、单击“删除单据”都只说一次资料里没有它，光标回到名称框，什么也不删、不记。
// 之后换删除项目不查对：两个框清空，按新的项目认
TEST_P(DeletionNames, AnUnknownNameIsToldOnceAndTheKindCanStillBeChanged)
{
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"Tab", [this] { pressSystemKey(w.get(), Qt::Key_Tab); }},
        {"Alt+D", [this] { pressAccessKey(w.get(), Qt::Key_D); }},
        {"click on delete", [this] { pressDelete(); }},
    };
    // One snapshot serves all six rounds, three ways of leaving with two names, since none of them
    // may change the database.
    const QStringList before = everything();
    for (const Way& way : ways) {
        for (const QString name : {"xc", "王房东"}) {
            SCOPED_TRACE(std::string(way.name) + ", " + name.toStdString());
            ui.clear();
            activate(w.get(), "cmbdwmc");
            // The name of the previous round is still in the box. Selecting it makes the typing
            // replace it, so the message can be compared with exactly one name.
            w->cmbdwmc->lineEdit()->selectAll();
            systemType(name);
            way.leave();
            // Comparing the whole list of messages catches a repetition: leaving the box and
            // starting the deletion could each complain, and the user must be told once.
            EXPECT_EQ(ui.texts(), QStringList{u(p.dwlx) + "资料里没有“" + name + "”，请查对！"});
            EXPECT_EQ(focusedName(), "cmbdwmc");
            EXPECT_EQ(everything(), before);
        }
    }

    ui.clear();
    systemClick(w->cmbdelitem, w->cmbdelitem->rect().center());     // 焦点移到删除项目上：不查对
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.texts().join('|').toStdString();
    w->cmbdelitem->hidePopup();
    // Picks a kind different from the one under test: customers change to suppliers, the other two
    // change to customers. K1 or G1 typed afterwards must then be found in the list of the new
    // kind.
    const int other = p.kind == closing::kDeldjKh ? closing::kDeldjGys : closing::kDeldjKh;
    choose(w.get(), "cmbdelitem", closing::deldj_kinds().at(other));
    EXPECT_EQ(boxes(), (QStringList{"", ""}));
    typeInto(w->cmbdwbh, other == closing::kDeldjKh ? "K1" : "G1");
    EXPECT_FALSE(w->cmbdwmc->currentText().isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.texts().join('|').toStdString();
}

// The generator uses the English name of the parameter because test names may contain only ASCII
// letters, digits and underscores. The tests therefore end in /customer, /supplier or /other.
INSTANTIATE_TEST_SUITE_P(Kinds, DeletionNames, ::testing::ValuesIn(kPartners),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
