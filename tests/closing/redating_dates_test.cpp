// 更改单据日期的日期框与两个按钮，像用户那样打字、点鼠标：第一个未结帐月份（三月）以外的日期“更 改”当即拒绝，
// 一行不改，之后给的三月日期照常保存；日期可带时刻（日历写长日期），读不成的说出来；“保存修改”在它的写事务里
// 对着那时的第一个未结帐月份再查；窗口打开时最大化。
#include "closing/closing_windows.h"
#include "fixtures/lockholder.h"
#include "platform/window/registry.h"
#include "platform/window/twips.h"
#include "redating_fixture.h"
#include "support/widgets.h"
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

using closingtest::dateOf;
using closingtest::logged;
using closingtest::moved;
using testsupport::gridRows;
using testsupport::systemClickCell;

// Drives the window through focus, keys and mouse clicks instead of setting texts directly, so the
// box and buttons are tested as a user reaches them.
struct RedatingDates : closingtest::RedatingWindow {
    // 日期框里原有的字换成 text
    void type(const QString& text)
    {
        testsupport::activate(w.get(), QStringLiteral("txtsj"));
        // Selecting everything makes the typed text replace the old one. An empty text types
        // nothing, so it needs the Delete key to clear the box.
        testsupport::pressFocusedKey(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) testsupport::pressFocusedKey(Qt::Key_Delete);
        testsupport::typeText(text);
    }
    static void press(QPushButton* b) { testsupport::systemClick(b, b->rect().center()); }
    // 第 row 行（只它）“更 改”为 day 并保存
    void redateRow(int row, const QString& day)
    {
        // Rows are counted in the current list, which shrinks with each save: after documents 1 to
        // 3 have left, row 1 is document 4.
        systemClickCell(*w->msf, row, 1);
        type(day);
        ui.expectBox("确认操作成功！");
        press(w->cmdok);
        ui.expectBox("保存操作成功！");
        press(w->cmdsave);
    }
};

const QString kRefusedInMarch = QStringLiteral("时间应选取在:2024年3月\r更改失败.");

// 三月以前的，与三月以后的（下个月，或年份打错：单据离开日志只能改进三月，结帐要等日志空了）
TEST_F(RedatingDates, ADayOutsideTheFirstOpenMonthIsRefusedAtOnceAndChangesNoRow)
{
    systemClickCell(*w->msf, 1, 1);
    // Shift extends the selection from row 1, so rows 1 to 3 are redated together.
    systemClickCell(*w->msf, 3, 1, Qt::ShiftModifier);
    const QList<QStringList> listed = gridRows(*w->msf);
    // Covers both edges of March 2024: the last minute of February and the first of April.
    // 2025-03-10 has the right month in the wrong year, so comparing months alone would let it
    // through.
    for (const char* day : {"2024-01-20", "2024-02-29 23:59", "2024年02月01日", "2024-04-01", "2025-03-10"}) {
        SCOPED_TRACE(day);
        type(QString::fromUtf8(day));
        press(w->cmdok);
        ASSERT_EQ(ui.texts(), QStringList{kRefusedInMarch});
        EXPECT_EQ(ui.shown().back().title, QStringLiteral("提示"));
        // Clears the recorded boxes, so the next date is checked against exactly one message.
        ui.clear();
        EXPECT_EQ(gridRows(*w->msf), listed);
    }
    // 拒绝过的日期没留下：这几行给三月的日期后照常保存，别的行不动
    type(QStringLiteral("2024年03月20日"));
    ui.expectBox("确认操作成功！");
    press(w->cmdok);
    ui.expectBox("保存操作成功！");
    press(w->cmdsave);
    EXPECT_EQ(moved(), "1,2,3");
    EXPECT_EQ(logged(), "4,5");

    // 没有给过日期的单据：说没有保存，什么也不写
    ui.expectBox("没有更改过的单据日期，没有保存。");
    press(w->cmdsave);
    EXPECT_EQ(logged(), "4,5");

    // 结帐都撤消了（结帐状态还没刷新日志）：哪天都不在已结帐的月份里，照常改、保存，日志的行也删掉
    exec("DELETE FROM [结帐月份]");
    redateRow(1, QStringLiteral("2024-01-20"));
    EXPECT_EQ(dateOf(4), "2024-01-20 00:00:00");
    EXPECT_EQ(logged(), "5");
}

// 日期框的字：短日期或日历写的长日期，可带时刻；表格里写成一般日期（有时刻时跟在日期后面）。
// 读不成的字（空着也是）“更 改”说读不出来，一行不改、什么也没给
TEST_F(RedatingDates, TheDateBoxTakesATimeOfDayAndTheCalendarsLongDate)
{
    const QString form = QStringLiteral("\r请按 2024-03-20 或 2024年03月20日 的样子输入，后面可带时刻，如 2024-03-20 15:30。");
    struct Case {
        const char* typed;
        const char* shown;      // 第 2 行（4 号）“更 改”后的时间；空：读不成
        QString said;
    };
    // A time is shown only when one was typed. Surrounding blanks and single-digit months are
    // accepted, while hour 25, words after the date and slashes are not.
    const Case cases[] = {
        {"2024-03-10 15:30", "2024-03-10 15:30:00", "确认操作成功！"},
        {"2024年03月10日 8:05:09", "2024-03-10 08:05:09", "确认操作成功！"},
        {"2024年03月10日", "2024-03-10", "确认操作成功！"},
        {" 2024-3-10 ", "2024-03-10", "确认操作成功！"},
        {"2024-03-10 25:00", nullptr, "更改日期“2024-03-10 25:00”读不出来，没有更改。" + form},
        {"2024-03-10 下午", nullptr, "更改日期“2024-03-10 下午”读不出来，没有更改。" + form},
        {"2024/03/10", nullptr, "更改日期“2024/03/10”读不出来，没有更改。" + form},
        {"", nullptr, "更改日期没有输入，没有更改。" + form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each text starts from a freshly opened window, so a date accepted in one round cannot
        // count as unsaved in the next.
        reopen();
        systemClickCell(*w->msf, 2, 2);
        type(QString::fromUtf8(c.typed));
        press(w->cmdok);
        EXPECT_EQ(ui.texts(), QStringList{c.said});
        EXPECT_EQ(w->msf->textMatrix(2, 3), c.shown ? QString::fromUtf8(c.shown) : QStringLiteral("2024-02-05 09:00:00"));
        // Only an accepted date leaves something to save; text that cannot be read must not mark
        // the window as changed.
        EXPECT_EQ(w->hasUnsavedChanges(), c.shown != nullptr);
        ui.clear();
    }
}

// “更 改”之后别的电脑结了帐或撤消了结帐：保存在写事务里对着那时的第一个未结帐月份再查，给的日期已不在那个月里时
// 拒绝而一行不改，说是哪几张；那几行还选着，给那个月的日期后保存，单据离开日志，列表只剩没改的
struct RecheckCase {
    const char* name;
    bool marchClosed;           // 给日期时三月已结帐
    const char* given;
    const char* meanwhile;      // 别的电脑写的
    QString refused;
    const char* then;           // 之后给的、保存了的日期
};
// In the first case 03-20 is given while March is open; March is then closed, April becomes the
// first open month and 04-02 is saved. In the second, 04-10 fits until March is reopened, then
// lies after it, and 03-31, the last day of March, is accepted.
const RecheckCase kRecheckCases[] = {
    {"closed_meanwhile", false, "2024-03-20", "INSERT INTO [结帐月份]([结帐月份]) VALUES ('2024年03月')",
     "时间应选取在:2024年4月\r更改失败.\r出入金记录 1、出入金记录 2：给的新日期在已结帐的月份里。", "2024-04-02"},
    {"undone_meanwhile", true, "2024-04-10", "DELETE FROM [结帐月份] WHERE [结帐月份]='2024年03月'",
     "时间应选取在:2024年3月\r更改失败.\r出入金记录 1、出入金记录 2：给的新日期在2024年3月之后。", "2024-03-31"},
};

struct RedatingRecheck : RedatingDates, ::testing::WithParamInterface<RecheckCase> {};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RedatingRecheck, ::testing::ValuesIn(kRecheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RedatingRecheck, TheSaveRechecksTheFirstOpenMonthInsideItsTransaction)
{
    const RecheckCase& c = GetParam();
    if (c.marchClosed) {
        ASSERT_TRUE(close(2024, 3, true));
        // Reloads after the closing so that the window works with April as the first open month;
        // the 04-10 given below depends on it.
        w->load_ggdrrq();
    }
    systemClickCell(*w->msf, 1, 1);
    systemClickCell(*w->msf, 2, 1, Qt::ControlModifier);
    type(QString::fromUtf8(c.given));
    ui.expectBox("确认操作成功！");
    press(w->cmdok);
    fixtures::otherProcess(mainDbPath(), {QString::fromUtf8(c.meanwhile)});
    // Taken after the other process has written, so its change is not mistaken for one made by the
    // refused save.
    const QStringList before = everything();
    ui.expectBox(c.refused);
    press(w->cmdsave);
    EXPECT_EQ(ui.lastText(), c.refused);
    EXPECT_EQ(everything(), before);
    // The refused dates stay pending and the rows stay selected, which is why the next date is
    // typed without clicking the rows again.
    EXPECT_TRUE(w->hasUnsavedChanges());

    type(QString::fromUtf8(c.then));
    ui.expectBox("确认操作成功！");
    press(w->cmdok);
    ui.expectBox("保存操作成功！");
    press(w->cmdsave);
    // A date typed without a time is stored as midnight.
    const QString then = QString::fromUtf8(c.then) + " 00:00:00";
    EXPECT_EQ(dateOf(1), then);
    EXPECT_EQ(dateOf(2), then);
    EXPECT_EQ(logged(), "3,4,5");
    EXPECT_EQ(closingtest::listed(*w), (QStringList{"3 2024-02-15 09:00:00", "4 2024-02-01 09:00:00", "5 2024-02-10 09:00:00"}));
}

TEST_F(RedatingDates, OpensMaximisedWithTheGridFillingTheWindow)
{
    // Drops the window opened by the fixture, so that the one examined is opened by name inside
    // the MDI area.
    w.reset();
    QMdiArea area;
    platform::setMdiArea(&area);
    area.resize(1200, 800);
    area.show();
    register_closing_windows();
    // A QPointer becomes null if the window is destroyed, so the cast below never works on a
    // dangling pointer.
    QPointer<QWidget> opened = platform::openWindow(QStringLiteral("frmggdjrq"));
    auto* f = qobject_cast<frmggdjrq*>(opened.data());
    ASSERT_TRUE(f);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    // The grid keeps the same margin on the right as its x on the left, less a further 150 twips,
    // so the expected width follows from the window's own width.
    EXPECT_EQ(f->msf->width(), f->width() - 2 * f->msf->x() - platform::twipsToPixels(150));
    EXPECT_GT(f->width(), 1000);
    // The area is a local object, so the platform must let go of its pointer before the test ends.
    platform::setMdiArea(nullptr);
}

} // namespace
