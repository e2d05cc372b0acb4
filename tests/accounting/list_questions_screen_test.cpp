// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：会计科目开着（它每次激活时保存树，
// 并从表里重新载入银行帐户列表）。银行帐户里选中 03，按“删 除”或“更 改”；问着的时候另一个工作站删了排在前面的 02，
// 人换到别的程序再回来、把主窗口最小化再还原、或别的子窗口开了又关，之后答“是”或“否”：动的只是 03，别的帐户不变，
// 没有别的提示，程序不崩。另一个工作站删的是 03 本身时，更改答“是”说它已不存在，什么也不动；之后表格是表里现在的
// 帐户，人点原来 03 那一行，框里放的是现在在那里的 04。
#include "accounting/frmkjkmlb.h"
#include "accounting_fixture.h"
#include "fixtures/realscreen.h"
#include "fixtures/table_rows.h"
#include "masterdata/frmyhzh.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/registry.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

using fixtures::Away;
using fixtures::Step;

// Holds the main window in which the chart and the bank window live, and the known set of accounts
// that each round starts from.
struct ListQuestionsScreen : accounting_test::Chart {
    fixtures::MdiMainWindow screen;

    // 银行帐户表换成 01 现金、02 工行乙、03 建行乙、04 工行丙（后三个余额为零），列表重新载入
    static void putBackAccounts()
    {
        exec("DELETE FROM [银行帐户]");
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('01','现金',100),('02','工行乙',0),('03','建行乙',0),"
             "('04','工行丙',0)");
        ASSERT_TRUE(load_yhzh());
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(ListQuestionsScreen, DISABLED_BankAccountsWhileTheChartIsOpen)
{
    // The mouse and keyboard steps need a real X11 display, so another Qt platform stops the test
    // here. The DISABLED_ prefix keeps it out of ordinary test runs.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // One chart window stays open through all the rounds; its activation is what reloads the
    // account list while a question is open.
    auto* chart = new frmkjkmlb;
    platform::showWindow(chart, platform::Raise::Yes);
    // Two entries lose account 02, which moves 03 up a row under the open question; the last loses
    // 03 itself. The change question quotes 建行丙, the name typed just before the button is pressed,
    // not the stored 建行乙.
    const struct {
        const char* button;
        const char* asks;
        const char* deleted;    // 问着的时候另一个工作站删的帐户
        const char* gone;       // 答“是”之后说的；空：不再说什么
    } actions[] = {{"cmdyhzhdel", "你确认要删除此银行帐户吗？", "02", nullptr},
                   {"cmdyhzhchg", "你确认要更改此建行丙信息吗？", "02", nullptr},
                   {"cmdyhzhchg", "你确认要更改此建行丙信息吗？", "03", "银行帐户不存在或已被删除，更改失败！"}};
    // Each action runs with each way of leaving the window, once answered yes and once no.
    for (const auto& action : actions)
        for (Away away : fixtures::kAways)
            for (bool yes : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1, %2 deleted, %3, %4")
                                 .arg(QString::fromLatin1(action.button), QString::fromLatin1(action.deleted),
                                      QString::fromLatin1(fixtures::awayName(away)), yes ? "是" : "否")
                                 .toStdString());
                putBackAccounts();
                const bool deleting = QString::fromLatin1(action.button) == "cmdyhzhdel";
                // The window deletes itself when closed, so a QPointer is used: it turns null
                // instead of dangling, and the step conditions can test it.
                QPointer<frmyhzh> w = new frmyhzh;
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->show();
                const auto rowid = [](const char* code) { return scalar("SELECT rowid FROM [银行帐户] WHERE [编号]=?", {code}).toLong(); };
                // Both rowids are read before anything is deleted, since a removed code can no
                // longer be looked up. The later checks follow the rowid, so acting on the wrong
                // account shows up even where the grid rows have shifted.
                const qint64 asked = rowid("03"), deleted = rowid(action.deleted);
                // The notice that the account is gone is due only when 03 itself was deleted and
                // the answer is yes.
                const bool told = action.gone && yes;

                QStringList shown;
                // Message box texts are recorded on the way through, and the real dialog is still
                // shown so that real input can answer it.
                const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
                    if (p.kind == ui::Prompt::MsgBox) shown << p.text;
                    return ui::showQtDialog(p);
                });
                const auto asking = [&] { return fixtures::boxAsking(QString::fromUtf8(action.asks)) != nullptr; };
                // The window counts as ready only if it still exists, is active and no modal
                // dialog stands in front of it.
                const auto ownWindowActive = [&] { return w && w->isActiveWindow() && !QApplication::activeModalWidget(); };
                fixtures::AwayState state;
                // 表格第 row 行（1 起）编号一格的中心；表格里的编号
                const auto cellOf = [&](int row) {
                    // The view's model does not count the fixed rows, so they are subtracted from
                    // the grid row. The cell centre is then mapped from the viewport to the grid
                    // widget, which is what the click is aimed at.
                    QTableView* view = w->msfyhzh->view();
                    const QModelIndex at = view->model()->index(row - w->msfyhzh->fixedRows(), 1);
                    return view->viewport()->mapTo(w->msfyhzh, view->visualRect(at).center());
                };
                const auto codes = [&] {
                    QStringList shown;
                    for (int r = 1; r < w->msfyhzh->rows(); ++r) shown << w->msfyhzh->textMatrix(r, 1);
                    return shown;
                };
                // 人点表格里 03 那一行（第 3 行），再（更改时改了名称）点按钮
                ASSERT_EQ(codes().indexOf("03"), 2);
                // Each step has a name, a condition to wait for and an action to carry out once it
                // holds. The other workstation deletes its account only after the question is up,
                // so the window asked about a list that was still current.
                std::vector<Step> steps{
                    {"the bank window active", ownWindowActive, [&] { fixtures::realClick(w->msfyhzh, cellOf(3)); }},
                    {"03 loaded", [&] { return w->txtbh->text() == QStringLiteral("03"); },
                     [&] {
                         // The name is typed only after 03 has been loaded; loading the row later
                         // would put the stored name back in the box.
                         if (!deleting) w->txtmc->setText(QStringLiteral("建行丙"));
                         fixtures::realClick(w->findChild<QPushButton*>(action.button));
                     }},
                    {"asked", asking, [&] { otherPc(QStringLiteral("DELETE FROM [银行帐户] WHERE [编号]='%1'").arg(QString::fromLatin1(action.deleted))); }},
                };
                // These steps go between the deletion and the answer, so the list can be reloaded
                // while the question is still waiting.
                for (Step& s : fixtures::awayAndBack(away, asking, chart, screen, state)) steps.push_back(std::move(s));
                steps.push_back(fixtures::answerBox("asked again", QString::fromUtf8(action.asks), yes ? "y" : "n"));
                if (told) steps.push_back(fixtures::answerBox("told it is gone", QString::fromUtf8(action.gone)));
                steps.push_back({"the bank window active after the answer", ownWindowActive, [] {}});
                if (told) {
                    // With 03 gone the codes are 01, 02, 04, so the third row, where 03 was
                    // loaded, now belongs to 04. Clicking it must load 04 and not bring back the
                    // old account.
                    steps.push_back({"the grid as the table now is", [&] { return codes() == QStringList({"01", "02", "04"}); },
                                     [&] { fixtures::realClick(w->msfyhzh, cellOf(3)); }});
                    steps.push_back({"the account now in the row where 03 was loaded",
                                     [&] { return w->txtbh->text() == QStringLiteral("04"); }, [] {}});
                }
                fixtures::Gestures run(std::move(steps));
                // The wait also ends on failure, so a step that gets stuck does not use up the
                // whole time limit.
                fixtures::waitFor([&] { return run.finished() || run.failed(); }, 10 * fixtures::kScreenWaitMs);
                fixtures::settle(300);      // 后来的提示也算上
                // The responder refers to the local list of texts, so it has to be replaced before
                // this round's variables go out of scope.
                ui::setResponder(old);
                EXPECT_TRUE(run.finished());

                // The question is expected exactly once, however often the window was left and
                // entered again.
                QStringList said{QString::fromUtf8(action.asks)};
                if (told) said << QString::fromUtf8(action.gone);
                EXPECT_EQ(shown, said);
                auto now = fixtures::rows_by_rowid(QStringLiteral("银行帐户"));
                EXPECT_FALSE(now.contains(deleted));
                // The row asked about survives unless the other workstation removed it or the user
                // said yes to deleting it. With 02 deleted and the change confirmed, for example,
                // 03 must still be there.
                EXPECT_EQ(now.contains(asked), deleted != asked && !(yes && deleting));
                if (yes && !deleting && deleted != asked) {
                    EXPECT_EQ(scalar("SELECT [名称] FROM [银行帐户] WHERE rowid=?", {asked}).toString(), "建行丙");
                }
                QStringList others{"01现金", "02工行乙", "04工行丙"};
                // If 02 was deleted, 01现金 and 04工行丙 remain; if 03 was deleted, nothing is removed
                // here because 03 is not in this list.
                others.removeIf([&](const QString& o) { return o.startsWith(QString::fromLatin1(action.deleted)); });
                EXPECT_EQ(scalar("SELECT group_concat([编号]||[名称]) FROM (SELECT * FROM [银行帐户] WHERE rowid<>? ORDER BY rowid)", {asked})
                              .toString(),
                          others.join(','));
                // Deleting is harmless if the window has already gone, since the QPointer then
                // yields null.
                delete w.data();
            }
    chart->closeUnasked();
}

// Starts the disabled test above by its full name, so the string must change along with the
// fixture or test name.
TEST(ListQuestionsOnScreen, TheAnswerActsOnTheAskedAccountWhateverHappenedUnderTheQuestion)
{
    fixtures::passesOnScreen("ListQuestionsScreen.DISABLED_BankAccountsWhileTheChartIsOpen");
}

} // namespace
