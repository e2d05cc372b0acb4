// 日历：长日期文字、打开在今天、返回不写、弹出的位置
#include "dialogs/frmdate.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

// Covers leaving with cmdexit, which must keep the text, and cmdok, which must write the chosen
// day. Each handler is given to answerModal before the popup call it serves, because popup shows a
// modal window.
TEST(FrmDate, WritesTheLongDateOrLeavesTheTextAlone)
{
    QLineEdit box;
    box.setText("2020年02月02日");
    UiScript ui;
    ui.answerModal([](QWidget* w) {
        auto* d = static_cast<frmdate*>(w);
        EXPECT_EQ(d->mvw->selectedDate(), QDate(2020, 2, 2));      // 打开在框里的日子
        EXPECT_EQ(d->mvw->firstDayOfWeek(), Qt::Monday);
        click(d, "cmdexit");
        return 0;
    });
    QWidget caller;
    // img is a stack object with a parent, so it must be declared after caller: it is destroyed
    // first and detaches itself before caller deletes its children.
    QWidget img(&caller);
    frmdate::popup(&img, &box);
    EXPECT_EQ(box.text(), "2020年02月02日");

    ui.answerModal([](QWidget* w) {
        auto* d = static_cast<frmdate*>(w);
        d->mvw->setSelectedDate(QDate(2024, 1, 1));
        click(d, "cmdok");
        return 0;
    });
    frmdate::popup(&img, &box);
    EXPECT_EQ(box.text(), "2024年01月01日");

    // 月份框打开在那个月的第一天，不是日期时在今天
    const struct {
        const char* text;
        QDate opens;
    } cases[] = {{"2024年3月", QDate(2024, 3, 1)}, {"abc", QDate::currentDate()}};
    for (const auto& c : cases) {
        box.setText(c.text);
        // Capturing c by reference is fine here, because the handler runs inside the popup call of
        // the same loop pass.
        ui.answerModal([&](QWidget* w) {
            EXPECT_EQ(static_cast<frmdate*>(w)->mvw->selectedDate(), c.opens) << c.text;
            click(w, "cmdexit");
            return 0;
        });
        frmdate::popup(&img, &box);
    }
}

TEST(FrmDate, PopupStaysInsideTheScreen)
{
    // The expected points fit x = caller + img + 100 and y = caller + img + offset + 100. The
    // first case gives 1000 + 2000 + 100 = 3100 and 500 + 300 + 1500 + 100 = 2400. In the second,
    // 12100 + 4020 passes 15000, so x becomes 10780.
    const QSize popup(4020, 2505), screen(15000, 12000);
    struct Case { QPoint caller, img; int offset; bool rightTest; QPoint at; int bottom = 100; } cases[] = {
        {{1000, 500}, {2000, 300}, 1500, true, {3100, 2400}},
        {{9000, 500}, {3000, 300}, 1500, true, {15000 - 4020 - 200, 2400}},     // 右边
        {{9000, 500}, {3000, 300}, 1500, false, {12100, 2400}},                 // 不管右边界的窗口
        {{1000, 9000}, {2000, 1000}, 1500, true, {3100, 12000 - 2505 - 100}},   // 下边
        {{1000, 9000}, {2000, 1000}, 1500, true, {3100, 12000 - 2505 - 200}, 200}, // 查询窗口的结束日期
        {{1000, 500}, {2000, 300}, 600, true, {3100, 1500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmdate_position(c.caller, c.img, popup, screen, c.offset, c.rightTest, c.bottom), c.at);
}
