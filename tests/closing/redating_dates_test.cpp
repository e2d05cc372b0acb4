// 更改单据日期的日期框与两个按钮，像用户那样打字、点鼠标：第一个未结帐月份（三月）之前的日期“更 改”当即拒绝，
// 一行不改，之后给的三月日期照常保存；日期可带时刻（日历写长日期）；“保存修改”在它的写事务里对着那时的
// 第一个未结帐月份再查；窗口打开时最大化。
#include "closing/closing_windows.h"
#include "closing/jz_commands.h"
#include "closing/jz_run.h"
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

struct RedatingDates : closingtest::RedatingWindow {
    // 日期框里原有的字换成 text
    void type(const QString& text)
    {
        testsupport::activate(w.get(), QStringLiteral("txtsj"));
        testsupport::pressFocusedKey(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) testsupport::pressFocusedKey(Qt::Key_Delete);
        testsupport::typeText(text);
    }
    static void press(QPushButton* b) { testsupport::systemClick(b, b->rect().center()); }
    // 第 row 行（只它）“更 改”为 day 并保存
    void redateRow(int row, const QString& day)
    {
        systemClickCell(*w->msf, row, 1);
        type(day);
        ui.expectBox("确认操作成功！");
        press(w->cmdok);
        ui.expectBox("保存操作成功！");
        press(w->cmdsave);
    }
};

const QString kRefusedInMarch = QStringLiteral("时间应选取在:2024年3月\r更改失败.");

TEST_F(RedatingDates, ADayBeforeTheFirstOpenMonthIsRefusedAtOnceAndChangesNoRow)
{
    systemClickCell(*w->msf, 1, 1);
    systemClickCell(*w->msf, 3, 1, Qt::ShiftModifier);
    const QList<QStringList> listed = gridRows(*w->msf);
    for (const char* day : {"2024-01-20", "2024-02-29 23:59", "2024年02月01日"}) {
        SCOPED_TRACE(day);
        type(QString::fromUtf8(day));
        press(w->cmdok);
        ASSERT_EQ(ui.texts(), QStringList{kRefusedInMarch});
        EXPECT_EQ(ui.shown().back().title, QStringLiteral("提示"));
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

    // 从没结过帐：“更 改”与“保存修改”什么也不做，不说话
    exec("DELETE FROM [结帐月份]");
    ui.clear();
    systemClickCell(*w->msf, 1, 1);
    type(QStringLiteral("2024-01-20"));
    press(w->cmdok);
    press(w->cmdsave);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(w->msf->textMatrix(1, 3), "2024-02-01 09:00:00");
}

// 日期框的字：短日期或日历写的长日期，可带时刻；表格里写成一般日期（有时刻时跟在日期后面）。
// 读不成的字两个按钮都不动
TEST_F(RedatingDates, TheDateBoxTakesATimeOfDayAndTheCalendarsLongDate)
{
    struct Case {
        const char* typed;
        const char* shown;      // 第 2 行（4 号）“更 改”后的时间；空：读不成，什么也不做
    };
    const Case cases[] = {
        {"2024-03-10 15:30", "2024-03-10 15:30:00"},
        {"2024年03月10日 8:05:09", "2024-03-10 08:05:09"},
        {"2024年03月10日", "2024-03-10"},
        {" 2024-3-10 ", "2024-03-10"},
        {"2024-03-10 25:00", nullptr},
        {"2024-03-10 下午", nullptr},
        {"2024-03-32", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reopen();
        systemClickCell(*w->msf, 2, 2);
        type(QString::fromUtf8(c.typed));
        if (c.shown) ui.expectBox("确认操作成功！");
        press(w->cmdok);
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(w->msf->textMatrix(2, 3), c.shown ? QString::fromUtf8(c.shown) : QStringLiteral("2024-02-05 09:00:00"));
        if (!c.shown) {
            EXPECT_TRUE(ui.shown().isEmpty());
        }
        ui.clear();
    }

    // 保存带时刻的日期；框里的字读不成时“保存修改”不存
    reopen();
    systemClickCell(*w->msf, 2, 2);
    type(QStringLiteral("2024-03-10 15:30"));
    ui.expectBox("确认操作成功！");
    press(w->cmdok);
    type(QStringLiteral("2024-03-10 15:"));
    press(w->cmdsave);
    EXPECT_EQ(dateOf(2), "2024-02-05 09:00:00");
    type(QStringLiteral("2024-03-11 09:00"));
    ui.expectBox("保存操作成功！");
    press(w->cmdsave);
    EXPECT_EQ(dateOf(2), "2024-03-10 15:30:00");
    EXPECT_EQ(logged(), "1,3,4,5");
}

// “更 改”之后别的电脑结了三月的帐：保存在写事务里对着四月再查，拒绝而一行不改，说是哪几张；那几行还选着，
// 给四月的日期后保存
TEST_F(RedatingDates, TheSaveRechecksTheFirstOpenMonthInsideItsTransaction)
{
    systemClickCell(*w->msf, 1, 1);
    systemClickCell(*w->msf, 2, 1, Qt::ControlModifier);
    type(QStringLiteral("2024-03-20"));
    ui.expectBox("确认操作成功！");
    press(w->cmdok);
    fixtures::otherProcess(mainDbPath(), {QStringLiteral("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2024年03月')")});
    ui.expectBox(QStringLiteral("时间应选取在:2024年4月\r更改失败."));
    press(w->cmdsave);
    EXPECT_EQ(ui.lastText(), "时间应选取在:2024年4月\r更改失败.\r出入金记录 1、出入金记录 2：给的新日期在已结帐的月份里。");
    EXPECT_EQ(moved(), QString());
    EXPECT_EQ(logged(), "1,2,3,4,5");

    type(QStringLiteral("2024-04-02"));
    ui.expectBox("确认操作成功！");
    press(w->cmdok);
    ui.expectBox("保存操作成功！");
    press(w->cmdsave);
    EXPECT_EQ(dateOf(1), "2024-04-02 00:00:00");
    EXPECT_EQ(dateOf(5), "2024-02-10 09:00:00");
    EXPECT_EQ(logged(), "3,4,5");
}

// 新日期在第一个未结帐月份之后（下个月，或年份打错）：单据改了日期，日志的行连同记的时间留着、再列出来，
// 结帐状态刷新时不删，结帐照样不行；改进三月后才离开日志
TEST_F(RedatingDates, ADateAfterTheFirstOpenMonthRedatesButKeepsTheLogRowAsLogged)
{
    const QStringList log = closingtest::Closing::table("更改导入日期");
    const QList<QStringList> listed = gridRows(*w->msf);
    for (const char* day : {"2024-04-01", "2027-03-01"}) {
        SCOPED_TRACE(day);
        redateRow(2, QString::fromUtf8(day));
        EXPECT_EQ(dateOf(2), QString::fromUtf8(day) + " 00:00:00");
        EXPECT_EQ(closingtest::Closing::table("更改导入日期"), log);
        EXPECT_EQ(gridRows(*w->msf), listed);
    }
    ASSERT_TRUE(closing::show_jzzt_month());
    EXPECT_EQ(closingtest::Closing::table("更改导入日期"), log);
    ui.expectBox("更改导入表中有未更改日期的单据，结帐失败。", ui::vbNo);
    EXPECT_FALSE(closing::cmdjz(QStringLiteral("2024年03月"), QStringLiteral("E1")));
    EXPECT_EQ(ui.pending(), 0);

    redateRow(2, QStringLiteral("2024-03-31"));
    EXPECT_EQ(dateOf(2), "2024-03-31 00:00:00");
    EXPECT_EQ(logged(), "1,3,4,5");
}

TEST_F(RedatingDates, OpensMaximisedWithTheGridFillingTheWindow)
{
    w.reset();
    QMdiArea area;
    platform::setMdiArea(&area);
    area.resize(1200, 800);
    area.show();
    register_closing_windows();
    QPointer<QWidget> opened = platform::openWindow(QStringLiteral("frmggdjrq"));
    auto* f = qobject_cast<frmggdjrq*>(opened.data());
    ASSERT_TRUE(f);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(f->msf->width(), f->width() - 2 * f->msf->x() - platform::twipsToPixels(150));
    EXPECT_GT(f->width(), 1000);
    platform::setMdiArea(nullptr);
}

} // namespace
