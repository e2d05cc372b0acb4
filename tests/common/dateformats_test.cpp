// 程序的日期与时间格式，选文件夹
#include "common/dateformats.h"
#include "common/folderpick.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>

TEST(DateFormats, ProgramFormatsForDisplayAndReadingBack)
{
    set_sys_rqgs();
    set_sys_rqgs();
    EXPECT_EQ(rqgs().shortDate, "yyyy-MM-dd");
    EXPECT_EQ(rqgs().longDate, "yyyy年MM月dd日");
    EXPECT_EQ(rqgs().time, "HH:mm:ss");
    const QDate d(2006, 1, 5);
    EXPECT_EQ(short_date_text(d), "2006-01-05");
    EXPECT_EQ(long_date_text(d), "2006年01月05日");
    EXPECT_EQ(time_text(QTime(8, 30)), "08:30:00");
    // 日期与时刻：零点与无效的时刻只有日期；四位年份以外的日期按格式串排
    const struct {
        QDate day;
        QTime clock;
        const char* text;
    } stamps[] = {{d, QTime(0, 0), "2006-01-05"},          {d, QTime(), "2006-01-05"},
                  {d, QTime(9, 5, 7), "2006-01-05 09:05:07"}, {QDate(2024, 12, 31), QTime(23, 59, 59), "2024-12-31 23:59:59"},
                  {QDate(999, 3, 4), QTime(8, 30), "0999-03-04 08:30:00"}};
    for (const auto& s : stamps) EXPECT_EQ(general_date_text(s.day, s.clock), QString::fromUtf8(s.text)) << s.text;
    for (const char* text : {"2006年01月05日", "2006-01-05", "2006年1月5日", " 2006-1-5 "})
        EXPECT_EQ(parse_date_text(QString::fromUtf8(text)), d) << text;
    for (const char* text : {"", "2006年02月30日", "明天"}) EXPECT_FALSE(parse_date_text(QString::fromUtf8(text)).isValid()) << text;
}

TEST(FolderPick, ChosenFolderOrEmpty)
{
    testsupport::UiScript ui;
    ui.answerText("/tmp/备份").answerText({}, ui::vbCancel);
    EXPECT_EQ(get_mlpath("请选择一个存放备份文件夹："), "/tmp/备份");
    EXPECT_EQ(get_mlpath({}), "");
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[0].title, "请选择一个存放备份文件夹：");
    EXPECT_EQ(ui.shown()[1].title, "选择目录");
}
