// 更改、删除一行之前的问话开着时，另一个工作站删了或加了一行（排在问的那一行前面），本机的列表又从表里重新载入了
// （别的窗口存了科目、键入的编号列表里没有，都会重新载入）：答“是”动的是问的那一行（按编号找回），别的行都不变；
// 答“否”什么也不动。问的那一行在问的时候被删掉了（本机的列表重新载入过或没有）：说它已不存在，什么也不动，
// 之后表格是表里现在的样子，框都空着（银行帐户再按“更改”说先单击一个），单击原来它那一行放进框里的是现在在那里的。
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"
#include "fixtures/table_rows.h"
#include "masterdata/frmkhxx.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/frmyhzh.h"
#include "masterdata_fixture.h"
#include "platform/grid/flexgrid.h"
#include <QPointer>

using namespace testsupport;

namespace {

struct ReloadedLists : masterdatatest::MasterdataTest {
    ReloadedLists()
    {
        // The fixture already holds accounts 01 to 03. Adding 04 gives 03 a successor, so when an
        // earlier row or 03 itself disappears, another account moves into row 3 and an answer
        // applied by row number would hit it.
        exec("INSERT INTO [银行帐户] ([编号],[名称],[金额]) VALUES ('04','工行丙',0)");
        exec("INSERT INTO [往来单位信息] ([往来单位编号],[往来单位],[类别]) VALUES ('W003','第三家','WB')");
        exec("INSERT INTO [客户信息] ([客户编号],[客户],[类别]) VALUES ('K003','丙商店','KB'),('K004','丁商店','KB')");
        // Loading comes after the inserts, because bankAccount looks the code up in g_yhzh and
        // would not find a row the list was read without.
        loadLists();
    }
};

// Opens a bank account window with the given code in its boxes. The position found in g_yhzh is
// used directly as the grid row, so list and grid must be in the same order. The click handler is
// called by hand, which works before the window is shown. The caller owns the window and deletes
// it.
QWidget* bankAccount(const char* code)
{
    auto* w = new frmyhzh;
    w->msfyhzh->setRow(g_yhzh.find(&Yhzh::bh, QString::fromUtf8(code)));
    w->msfyhzh_Click();
    return w;
}

// 银行帐户的表格列着的编号
QStringList listedCodes(const frmyhzh& w)
{
    // Starts at 1 because row 0 is the header; column 1 holds the code.
    QStringList out;
    for (int r = 1; r < w.msfyhzh->rows(); ++r) out << w.msfyhzh->textMatrix(r, 1);
    return out;
}

// The null pointers choose what the test expects. A null field means a deletion, a null reload
// leaves the local list stale, and a non-null gone means that the other workstation removed the
// asked row itself, so a yes must lead to that message and no write.
struct ReloadCase {
    const char* name;
    const char* table;
    const char* keyField;
    const char* asked;                      // 问的那一行的编号
    // A plain function pointer, so the lambdas in the table capture nothing. Each call builds a
    // new window, which the test deletes.
    QWidget* (*open)();                     // 载入问的那一行，框里改好（更改：field 改成 typed）
    const char* button;
    const char* meanwhile;                  // 另一个工作站在问的时候写的
    bool (*reload)();                       // 空：本机不重新载入
    const char* field;                      // 空：删除
    const char* typed;
    const char* gone;                       // 问的那一行被删掉了：说的话
};

// In the first case 03 is asked about at row 3. Deleting 02 and reloading moves 03 to row 2 and 04
// to row 3, so a window that remembered the row number would rename 04. The inserted W0025 shifts
// the other way: it sorts between W002 and W003 and pushes W003 one row down.
const ReloadCase kReloadCases[] = {
    {"bank_change_earlier_deleted", "银行帐户", "编号", "03",
     [] {
         QWidget* w = bankAccount("03");
         setText(w, "txtmc", "建行乙");
         return w;
     },
     "cmdyhzhchg", "DELETE FROM [银行帐户] WHERE [编号]='02'", load_yhzh, "名称", "建行乙", nullptr},
    {"bank_delete_earlier_deleted", "银行帐户", "编号", "03", [] { return bankAccount("03"); }, "cmdyhzhdel",
     "DELETE FROM [银行帐户] WHERE [编号]='02'", load_yhzh, nullptr, nullptr, nullptr},
    {"bank_delete_asked_deleted", "银行帐户", "编号", "03", [] { return bankAccount("03"); }, "cmdyhzhdel",
     "DELETE FROM [银行帐户] WHERE [编号]='03'", load_yhzh, nullptr, nullptr, "此银行帐户已不存在，没有删除。"},
    {"bank_change_asked_deleted_not_reloaded", "银行帐户", "编号", "03",
     [] {
         // This case has no reload, so the list still contains 03 after the table has lost it. The
         // window can learn that the account is gone only from the table.
         QWidget* w = bankAccount("03");
         setText(w, "txtmc", "建行丙");
         return w;
     },
     "cmdyhzhchg", "DELETE FROM [银行帐户] WHERE [编号]='03'", nullptr, "名称", "建行丙", "银行帐户不存在或已被删除，更改失败！"},
    {"bank_change_asked_deleted", "银行帐户", "编号", "03",
     [] {
         QWidget* w = bankAccount("03");
         setText(w, "txtmc", "建行丙");
         return w;
     },
     "cmdyhzhchg", "DELETE FROM [银行帐户] WHERE [编号]='03'", load_yhzh, "名称", "建行丙", "银行帐户不存在或已被删除，更改失败！"},
    {"partner_change_earlier_inserted", "往来单位信息", "往来单位编号", "W003",
     [] {
         auto* w = new frmwldwxx;
         w->get_wldwxx("W003", "编号");
         setText(w, "txtwldwlxr", "ZZ1Y");
         // The cast fixes the lambda's return type. Without it the type would be frmwldwxx*, and
         // the lambda would not convert to the QWidget* (*)() member.
         return static_cast<QWidget*>(w);
     },
     "cmdwldwchg", "INSERT INTO [往来单位信息] ([往来单位编号],[往来单位],[类别]) VALUES ('W0025','新加的','WB')", load_wldwxx,
     "往来单位联系人", "ZZ1Y", nullptr},
    {"partner_delete_earlier_deleted", "往来单位信息", "往来单位编号", "W003",
     [] {
         auto* w = new frmwldwxx;
         w->get_wldwxx("W003", "编号");
         return static_cast<QWidget*>(w);
     },
     "cmdwldwdel", "DELETE FROM [往来单位信息] WHERE [往来单位编号]='W002'", load_wldwxx, nullptr, nullptr, nullptr},
    {"customer_change_earlier_deleted", "客户信息", "客户编号", "K003",
     [] {
         auto* w = new frmkhxx;
         w->get_khxx("K003", "编号");
         setText(w, "txtkhlxr", "ZZ1Y");
         return static_cast<QWidget*>(w);
     },
     "cmdkhchg", "DELETE FROM [客户信息] WHERE [客户编号]='K001'", load_khxx, "客户联系人", "ZZ1Y", nullptr},
};

// The parameter is a pair of case index and answer, so the 8 cases run as 16 tests, each with its
// own fixture and tables.
struct ReloadedDuringQuestion : ReloadedLists, ::testing::WithParamInterface<std::tuple<int, bool>> {};

INSTANTIATE_TEST_SUITE_P(Cases, ReloadedDuringQuestion,
                         ::testing::Combine(::testing::Range(0, int(std::size(kReloadCases))), ::testing::Bool()), [](const auto& info) {
                             // Builds names such as bank_change_earlier_deleted_yes. googletest
                             // needs them unique and made of letters, digits and underscores,
                             // which also restricts the name column of the table.
                             return std::string(kReloadCases[std::get<0>(info.param)].name) + (std::get<1>(info.param) ? "_yes" : "_no");
                         });

TEST_P(ReloadedDuringQuestion, TheAnswerActsOnTheAskedRowFoundAgainByItsCode)
{
    const auto [index, yes] = GetParam();
    const ReloadCase& c = kReloadCases[index];
    const QString table = QString::fromUtf8(c.table);
    // The rowid is read before the other workstation writes. It identifies the asked row in the
    // table whatever its position in a list becomes.
    const qint64 asked = scalar(QStringLiteral("SELECT rowid FROM [%1] WHERE [%2]=?").arg(table, QString::fromUtf8(c.keyField)),
                                {QString::fromUtf8(c.asked)})
                             .toLong();
    // QPointer turns null if the window is destroyed during the test, and the delete at the end
    // then does nothing.
    QPointer<QWidget> w = c.open();
    w->show();
    QHash<qint64, QString> under;       // 问的时候表里的样子（另一个工作站写过之后）
    // This callback runs while the question is open, so the foreign write and the reload fall
    // between the question and its answer. The snapshot is taken last; whatever differs from it
    // afterwards was done by the answer.
    ui.answerWith([&](const ui::Prompt&) {
        masterdatatest::OtherWorkstation(dbs.mainPath()).exec(QString::fromUtf8(c.meanwhile));
        if (c.reload) { EXPECT_TRUE(c.reload()); }
        under = fixtures::rows_by_rowid(table);
        return ui::Answer{yes ? ui::vbYes : ui::vbNo, {}};
    });
    // The second box appears only when yes is answered for a row that is gone. It must be expected
    // before the click, because the click returns only after both boxes have been answered.
    const bool told = c.gone && yes;
    if (told) ui.expectBox(QString::fromUtf8(c.gone));
    click(w, c.button);
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(ui.texts().size(), told ? 2 : 1) << ui.texts().join('|').toStdString();

    auto after = fixtures::rows_by_rowid(table);
    if (yes && c.field && !c.gone) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE rowid=?").arg(QString::fromUtf8(c.field), table), {asked}).toString(),
                  QString::fromUtf8(c.typed));
        // The changed field has been checked by itself, so the asked row leaves both snapshots and
        // the comparison below covers the remaining rows.
        after.remove(asked);
        under.remove(asked);
    } else if (yes && !c.gone) {
        EXPECT_FALSE(after.contains(asked));
        // After a deletion the row is missing from the table already and is taken out of the
        // earlier snapshot only. For a no, or for a row already gone, neither snapshot is touched
        // and they must match completely.
        under.remove(asked);
    }
    EXPECT_EQ(after, under);        // 别的行都不变
    // 说过已不存在之后格里是表里现在的帐户，单击原来它那一行（03 是第 3 行）放进框里的是现在那一行的 04
    if (auto* bank = dynamic_cast<frmyhzh*>(w.data()); bank && told) {
        EXPECT_EQ(listedCodes(*bank), QStringList({"01", "02", "04"}));
        for (const char* box : {"txtbh", "txtmc", "txtbz", "txtje"}) EXPECT_EQ(textOf(w, box), QString()) << box;
        // The emptied boxes must also mean that no account is selected, so another change asks for
        // a click first instead of reporting 03 again.
        ui.expectBox("请先在银行帐户列表里单击要更改的帐户！");
        click(w, "cmdyhzhchg");
        EXPECT_EQ(ui.pending(), 0);
        clickCell(*bank->msfyhzh, 3, 1);
        EXPECT_EQ(bank->txtbh->text(), "04");
    }
    delete w;
}

// 框里的帐户在别处删掉了、列表又重新载入过：“更改”不问就说它已不存在，框清空，表格是现在的帐户
TEST_F(ReloadedLists, ChangingABankAccountGoneFromTheReloadedListSaysSoAndEmptiesTheBoxes)
{
    // The downcast holds because bankAccount creates a frmyhzh.
    auto* w = static_cast<frmyhzh*>(bankAccount("03"));
    w->show();
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("DELETE FROM [银行帐户] WHERE [编号]='03'");
    ASSERT_TRUE(load_yhzh());
    ui.expectBox("银行帐户不存在或已被删除，更改失败！");
    click(w, "cmdyhzhchg");
    // Exactly one text proves that the message came without a confirmation question before it.
    EXPECT_EQ(ui.texts().size(), 1);
    EXPECT_EQ(w->txtbh->text(), QString());
    EXPECT_EQ(w->txtmc->text(), QString());
    EXPECT_EQ(listedCodes(*w), QStringList({"01", "02", "04"}));
    delete w;
}

} // namespace
