// 系统设置的“结帐”页：启动结帐、结帐、删除结帐记录、撤消上次结帐几个按钮与显示的第一个未结帐月份
#include "closing/closing_fixture.h"
#include "closing/closing_windows.h"
#include "fixtures/lockholder.h"
#include "platform/window/registry.h"
#include "settings/frmset.h"
#include "support/widgets.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The window is built after the base fixture has prepared its databases, and each test drives it
// by clicking its real buttons. Replies to message boxes are queued on ui before a click and used
// up in order as the boxes appear, so a step's answers must stand above the click that needs them.
struct ClosingTab : closingtest::Closing {
    std::unique_ptr<frmset> w;
    void SetUp() override
    {
        Closing::SetUp();
        // This comes before the window is constructed, so that the settings row it loads already
        // points at the folder of the test database.
        openSys().execute("UPDATE [系统信息] SET [数据库路径]=?", {g_sjk_lj});
        w = std::make_unique<frmset>();
    }
    // 显示的月份与哪个按钮露着
    std::pair<QString, bool> shown() const { return {w->txtjzrq->text(), !w->cmdjz->isHidden() && w->cmdstartjz->isHidden()}; }
};

TEST_F(ClosingTab, ButtonsCloseUndoAndPurgeMonthsAndShowTheFirstOpenMonth)
{
    using S = std::pair<QString, bool>;
    // The second value is true when the closing button is shown and the start button hidden. It is
    // built on isHidden() because the window itself is not shown here, and isVisible() would be
    // false for both buttons whatever state they were put in.
    EXPECT_EQ(shown(), S("未启动结帐", false));
    // 启动结帐：取消输入或不确认都不做；二月起
    ui.answerText({}, ui::vbCancel);
    w->cmdstartjz->click();
    ui.answerText("2024-2").answer(ui::vbNo);
    w->cmdstartjz->click();
    EXPECT_EQ(rows("结帐月份"), 0);
    // Starting with 2024-2 closes February itself: one row is stored, and the first open month
    // becomes 2024年03月. The two attempts above left the table empty, so this is the first row.
    ui.answerText("2024-2").answer(ui::vbYes).expectBox("启动结帐成功！");
    w->cmdstartjz->click();
    EXPECT_EQ(shown(), S("2024年03月", true));

    // 结帐：更改导入日期表里还有单据时不结，问是否打开更改单据日期窗口
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('批发总表',2,'2024-02-10 00:00:00')");
    ui.expectBox("更改导入表中有未更改日期的单据，结帐失败。", ui::vbNo);
    w->cmdjz->click();
    EXPECT_EQ(platform::loadedWindow(QStringLiteral("frmggdjrq")), nullptr);
    // The window class has to be registered before the Yes answer below, which is what opens
    // frmggdjrq.
    register_closing_windows();
    w->txtdqgh->setText("E1");
    ui.expectBox("更改导入表中有未更改日期的单据，结帐失败。", ui::vbYes);
    w->cmdjz->click();
    // The test takes ownership of the window it finds, so the window is destroyed when the test
    // ends.
    std::unique_ptr<QWidget> redating(platform::loadedWindow(QStringLiteral("frmggdjrq")));
    ASSERT_TRUE(redating);
    // The text of txtdqgh is handed on to the window that opens, so it was set to E1 before the
    // click.
    EXPECT_EQ(testsupport::textOf(redating.get(), "txtdqgh"), "E1");
    EXPECT_EQ(rows("结帐月份"), 1);
    // With the log empty the same button goes on to its confirmation, and March closes.
    exec("DELETE FROM [更改导入日期]");
    ui.answer(ui::vbYes).expectBox("结帐成功！");
    w->cmdjz->click();
    EXPECT_EQ(shown(), S("2024年04月", true));
    // The fields of a row are month, 删除 and 年结存, so "2024年02月|0|0" is a closed month whose records
    // are still there.
    EXPECT_EQ(table("结帐月份"), (QStringList{"2024年02月|0|0", "2024年03月|0|0"}));

    // 删除结帐记录：最早的二月删掉表、仍算结过帐；三月是最后一个，不能删
    ui.expectBox("结帐月份：2024年02月", ui::vbYes).expectBox("删除结帐成功！");
    w->cmdback_deljzjr->click();
    // Deleting the records keeps February's row and sets its 删除 field to 1, while its Jc table is
    // dropped. The row has to stay for the month to go on counting as closed.
    EXPECT_EQ(table("结帐月份"), (QStringList{"2024年02月|1|0", "2024年03月|0|0"}));
    EXPECT_FALSE(openMain().tableExists(closing::jz_table(closing::JzTable::Jc, 2024, 2)));
    ui.expectBox("最后一个结帐月份的结帐记录不能删除！");
    w->cmdback_deljzjr->click();
    EXPECT_EQ(shown(), S("2024年04月", true));

    // 撤消上次结帐：不确认不做；撤消三月后，结帐记录已删除的二月不能撤消
    ui.expectBox("结帐月份：2024年03月", ui::vbNo);
    w->cmdback_cx_jzjr->click();
    EXPECT_EQ(rows("结帐月份"), 2);
    ui.answer(ui::vbYes).expectBox("撤消结帐成功！");
    w->cmdback_cx_jzjr->click();
    // Undoing removes March's row altogether, unlike the deletion above, so March is the first
    // open month again.
    EXPECT_EQ(shown(), S("2024年03月", true));
    ui.expectBox("结帐月份：2024年02月\r\r这个月的结帐记录已用“删除结帐记录”删除");
    w->cmdback_cx_jzjr->click();
    EXPECT_EQ(shown(), S("2024年03月", true));
    EXPECT_EQ(table("结帐月份"), QStringList{"2024年02月|1|0"});
    // Zero pending means the queued replies were all used, so no expected box failed to appear.
    EXPECT_EQ(ui.pending(), 0);
}

// 撤消唯一的结帐月份：回到未启动结帐，露出启动结帐；再撤消说没有可撤消的
TEST_F(ClosingTab, UndoingTheOnlyClosedMonthShowsClosingNotStarted)
{
    using S = std::pair<QString, bool>;
    ASSERT_TRUE(close(2024, 2, false));
    // The window was built in SetUp, before February was closed behind its back, so it has to read
    // the state again before the undo button is tried.
    w->show_jzzt();
    ui.answer(ui::vbYes).expectBox("撤消结帐成功！");
    w->cmdback_cx_jzjr->click();
    EXPECT_EQ(shown(), S("未启动结帐", false));
    ui.expectBox("没有可进行撤消的结帐记录！");
    w->cmdback_cx_jzjr->click();
    EXPECT_EQ(ui.pending(), 0);
}

// 别的电脑撤消了上次结帐（删掉三月的表与行）
void undoMarchElsewhere()
{
    QStringList sql{QStringLiteral("DELETE FROM [结帐月份] WHERE [结帐月份]='2024年03月'")};
    // A closed month owns one table for each of these four kinds, named from kind, year and month.
    // They go together with the row, so the database looks as it does after a real undo.
    for (closing::JzTable t : {closing::JzTable::Jc, closing::JzTable::Ysk, closing::JzTable::Yfk, closing::JzTable::Jzpz})
        sql << QStringLiteral("DROP TABLE [%1]").arg(closing::jz_table(t, 2024, 3));
    // The statements run in another process, so the open window learns of the change only through
    // the database.
    fixtures::otherProcess(mainDbPath(), sql);
}

// 窗口显示的第一个未结帐月份已不对（别的电脑在窗口读了之后、或在问“结帐后不能再输入新的凭证”时撤消了上次结帐）：
// 结帐不结显示的那个月，说结帐记录已被改动，窗口重新显示
TEST_F(ClosingTab, ClosingRefusesAMonthTheBoxNoLongerMatches)
{
    using S = std::pair<QString, bool>;
    // Both rounds use the same database, so the end of the loop has to bring it back to no closed
    // months.
    for (const bool duringQuestion : {false, true}) {
        SCOPED_TRACE(duringQuestion ? "undone while the question is shown" : "undone before the button is pressed");
        ASSERT_TRUE(close(2024, 2, false));
        ASSERT_TRUE(close(2024, 3, true));
        w->show_jzzt();
        ASSERT_EQ(shown(), S("2024年04月", true));
        if (duringQuestion) {
            // The callback runs while the question is open. The undo therefore lands after the
            // window has begun closing April and before anything is written, which a check made
            // before the question could not notice.
            ui.answerWith([](const ui::Prompt& p) {
                EXPECT_TRUE(p.text.contains("结帐后不能再输入新的凭证"));
                undoMarchElsewhere();
                return ui::Answer{ui::vbYes, {}};
            });
        } else {
            undoMarchElsewhere();
            // The question is still asked in this case and answered Yes; the refusal comes after
            // it.
            ui.answer(ui::vbYes);
        }
        ui.expectBox("结帐记录已被其他电脑改动，请重新操作！");
        w->cmdjz->click();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(table("结帐月份"), QStringList{"2024年02月|0|0"});
        // No April table may be left by the refused attempt.
        EXPECT_FALSE(openMain().tableExists(closing::jz_table(closing::JzTable::Jc, 2024, 4)));
        EXPECT_EQ(shown(), S("2024年03月", true));
        // 重新显示之后结的是三月
        ui.answer(ui::vbYes).expectBox("结帐成功！");
        w->cmdjz->click();
        EXPECT_EQ(table("结帐月份"), (QStringList{"2024年02月|0|0", "2024年03月|0|0"}));
        // 下一轮从头来
        ui.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbYes).answer(ui::vbOK);
        // Each undo uses one Yes for the question and one OK for the result, hence four queued
        // replies for two clicks: March goes first, then February.
        w->cmdback_cx_jzjr->click();
        w->cmdback_cx_jzjr->click();
        ASSERT_EQ(rows("结帐月份"), 0);
    }
}

// 启动结帐：别的电脑在问的时候已启动了结帐，这里不再启动；月份在当前月份之后的不收，重新问
TEST_F(ClosingTab, StartingRefusesWhenAnotherWorkstationStartedAndAMonthAfterThisOne)
{
    using S = std::pair<QString, bool>;
    // December 9999 is refused with a box and the month is asked for again; the queued Cancel then
    // ends the attempt with nothing stored.
    ui.answerText("9999-12").expectBox("启动结帐的月份不能在当前月份之后").answerText({}, ui::vbCancel);
    w->cmdstartjz->click();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(rows("结帐月份"), 0);

    // The other process inserts February while the confirmation for January is open. January must
    // then get neither a row nor a table, and the window shows March, the month after the row it
    // found.
    ui.answerText("2024-1").answerWith([](const ui::Prompt&) {
        fixtures::otherProcess(mainDbPath(), {"INSERT INTO [结帐月份]([结帐月份],[删除],[年结存]) VALUES ('2024年02月',0,0)"});
        return ui::Answer{ui::vbYes, {}};
    });
    ui.expectBox("结帐记录已被其他电脑改动，请重新操作！");
    w->cmdstartjz->click();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(table("结帐月份"), QStringList{"2024年02月|0|0"});
    EXPECT_FALSE(openMain().tableExists(closing::jz_table(closing::JzTable::Jc, 2024, 1)));
    EXPECT_EQ(shown(), S("2024年03月", true));
}

// 状态每次都从数据库读：别的电脑结了帐，再显示时是它之后的月份；显示时顺带清掉不再落在结帐月份里的日志行
TEST_F(ClosingTab, ShowJzztReadsTheMonthsAnotherWorkstationClosed)
{
    ASSERT_TRUE(close(2024, 2, false));
    // One log row falls in February, which is closed, and one in March, which is still open.
    // Showing the state keeps the first and deletes the second.
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('批发总表',2,'2024-02-10 00:00:00'),"
         "('零售记录',100,'2024-03-15 10:00:00')");
    w->show_jzzt();
    EXPECT_EQ(shown(), (std::pair<QString, bool>("2024年03月", true)));
    EXPECT_EQ(table("更改导入日期"), QStringList{"批发总表|2|2024-02-10 00:00:00"});
}

} // namespace
