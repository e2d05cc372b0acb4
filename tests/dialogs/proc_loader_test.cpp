// 进度窗口的约定：计数、确认后取消、不取消、空记录集不显示、Esc
#include "dialogs/frmproc.h"
#include "dialogs/proc_loader.h"
#include "data/db.h"
#include "fixtures/databases.h"
#include "platform/window/tag.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace dialogs;

namespace {

// Base for the progress window tests. The answers queued in ui reply to the message boxes the code
// raises, and what was shown can be read back afterwards, so no test waits for a person.
struct ProcTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    // Inserts n shelf rows H1 to Hn in ascending order; a test that needs a known row count calls
    // this before it opens its recordset.
    void shelves(int n)
    {
        dao::Database db = openMain();
        for (int i = 1; i <= n; ++i)
            db.execute(QStringLiteral("INSERT INTO [货架号信息] ([货架号]) VALUES (?)"), {QStringLiteral("H%1").arg(i)});
    }
    static dao::Recordset open(dao::Database& db)
    {
        return db.openRecordset(QStringLiteral("SELECT [货架号] FROM [货架号信息]"), dao::dbOpenSnapshot);
    }
};

// Finds the progress window by type among the application's top-level widgets, hidden ones
// included. A null result after the work therefore means that the window has been destroyed, not
// merely hidden.
frmproc* shownProc()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmproc*>(w)) return p;
    return nullptr;
}

TEST_F(ProcTest, CountersFollowTheRowsAndTheWindowGoesAwayAfterwards)
{
    shelves(3);
    dao::Database db = openMain();
    dao::Recordset rs = open(db);
    QStringList seen;
    // The callback runs while the window is up, so its state has to be checked in here. A failed
    // ASSERT leaves this one callback and not the test, and the rows after it are still visited.
    const bool done = proc_rows(rs, {.tableCaption = QStringLiteral("出入金记录")}, [&](int i) {
        frmproc* p = shownProc();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(p->cmdcancel->isHidden());         // 不可取消的加载不显示取消按钮
        EXPECT_EQ(p->pb->minimum(), 0);
        EXPECT_EQ(p->pb->maximum(), 3);
        EXPECT_EQ(p->lbtotal->text(), "出入金记录:总记录数：3");
        // 界面最多每 30 毫秒刷新一次，第一行与最后一行一定刷新
        if (i != 2) seen << QString::number(p->pb->value()) + '/' + p->lbcur->text() + '/' + rs.field(0).toString();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, QStringList({"1/当前记录数：1/H1", "3/当前记录数：3/H3"}));
    EXPECT_EQ(shownProc(), nullptr);
}

TEST_F(ProcTest, EmptyRecordsetShowsNoWindow)
{
    dao::Database db = openMain();
    dao::Recordset rs = open(db);
    int calls = 0;
    // An empty recordset counts as finished and not as cancelled: the result is true although the
    // callback never ran.
    EXPECT_TRUE(proc_rows(rs, {.cancellable = true}, [&](int) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(ProcTest, ConfirmedCancelStopsBeforeTheNextRow)
{
    shelves(5);
    dao::Database db = openMain();
    dao::Recordset rs = open(db);
    // The reply must be queued before the loop starts, because the question is asked inside the
    // click made during row 2.
    ui.answer(ui::vbYes);
    QList<int> worked;
    const bool done = proc_rows(rs, {.cancellable = true}, [&](int i) {
        worked << i;
        if (i == 2) {
            frmproc* p = shownProc();
            // The click returns once the question is answered. Yes leaves the tag at 1, the
            // callback for row 2 still runs to its end, and the loop stops before row 3, so the
            // rows worked are 1 and 2 and proc_rows returns false.
            testsupport::click(p, "cmdcancel");
            EXPECT_FALSE(p->isVisible());              // 确认之后窗口不再显示
            EXPECT_EQ(platform::tagOf(p->cmdcancel), "1");
        }
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(worked, QList<int>({1, 2}));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].text, "你确认要终止当前的操作吗？");
    EXPECT_EQ(ui.shown()[0].title, "进度");
    EXPECT_EQ(ui.shown()[0].style, ui::vbYesNo | ui::vbInformation);
    EXPECT_EQ(shownProc(), nullptr);
}

TEST_F(ProcTest, CancelFollowsTheTagWhoeverSetsIt)
{
    frmproc p;
    EXPECT_FALSE(p.cancelled());
    // cancelled() follows the button's tag at the moment of the call and latches nothing: 1 turns
    // it on and 0 turns it off again, with no click involved.
    platform::setTag(p.cmdcancel, QStringLiteral("1"));
    EXPECT_TRUE(p.cancelled());
    platform::setTag(p.cmdcancel, QStringLiteral("0"));
    EXPECT_FALSE(p.cancelled());
}

TEST_F(ProcTest, DeclinedCancelShowsTheWindowAgainAndGoesOn)
{
    shelves(4);
    dao::Database db = openMain();
    dao::Recordset rs = open(db);
    // No puts the tag back to 0 and the window back on screen, so the loop carries on and the four
    // rows are worked.
    ui.answer(ui::vbNo);
    int worked = 0;
    EXPECT_TRUE(proc_rows(rs, {.cancellable = true}, [&](int i) {
        ++worked;
        if (i == 1) {
            frmproc* p = shownProc();
            testsupport::pressKey(p, Qt::Key_Escape);  // Esc 按取消按钮
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(platform::tagOf(p->cmdcancel), "0");
        }
    }));
    EXPECT_EQ(worked, 4);
    EXPECT_EQ(ui.texts(), QStringList{"你确认要终止当前的操作吗？"});
}

TEST_F(ProcTest, EscDoesNothingWhileTheCancelButtonIsHidden)
{
    // ProcRun is driven by hand here, without a recordset. No answer is queued, since Esc must not
    // raise the question while the cancel button is hidden.
    ProcRun run(false);
    run.start(2);
    testsupport::pressKey(run.window(), Qt::Key_Escape);
    EXPECT_TRUE(run.window()->isVisible());
    EXPECT_TRUE(run.step(1));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(ProcTest, UnknownTotalShowsTheRowsReadWithoutATotalUntilATotalIsGiven)
{
    ProcRun run(true);
    // With an unknown total the bar's minimum and maximum are both 0, which Qt draws as a busy
    // indicator.
    run.start(ProcRun::kUnknownTotal);
    frmproc* p = run.window();
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->cmdcancel->isHidden());
    EXPECT_TRUE(p->lbtotal->isHidden());
    EXPECT_EQ(p->pb->maximum(), 0);                    // 进度条只表示在走
    EXPECT_TRUE(run.step(1));
    EXPECT_EQ(p->lbcur->text(), "当前记录数：1");
    // The second start reuses the window, so p stays valid; the total label comes back and the bar
    // gets the range 7.
    run.start(7, QStringLiteral("零售记录"));          // 同一个窗口接着数一张知道总数的表
    EXPECT_FALSE(p->lbtotal->isHidden());
    EXPECT_EQ(p->lbtotal->text(), "零售记录:总记录数：7");
    EXPECT_EQ(p->pb->maximum(), 7);
}

TEST_F(ProcTest, NoticeShowsItsTextWithoutTotal)
{
    {
        ProcNotice notice(QStringLiteral("开始网上连接..."));
        frmproc* p = shownProc();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->lbcur->text(), "开始网上连接...");
        EXPECT_TRUE(p->lbtotal->isHidden());
    }
    EXPECT_EQ(shownProc(), nullptr);
}

} // namespace
