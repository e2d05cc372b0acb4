// 单据打印设置与页脚的载入
#include "common/printlayouts.h"
#include "data/lists_fixture.h"

namespace {

// Tests edit the settings tables through openSys() and then call a loader, whose result lands in a
// global such as g_pfd_dysz. Edits have to come before the load, since the assertions read the
// global and not the table.
struct Layouts : liststest::ListsTest {
    static void sys(const QString& sql) { openSys().execute(sql); }
};

TEST_F(Layouts, LinePassAndPagePassHaveTheirOwnOrder)
{
    // Default rows go first, so that the three inserted rows alone decide sizes and orders. By
    // line order they run 序号, 数量, NULL item; by page order 数量, NULL item (printed as 单价), 序号.
    sys("DELETE FROM [批发单打印设置]");
    sys("INSERT INTO [批发单打印设置]([打印方式],[单据名称],[项目],[行打打印名称],[行打宽度],[行打对齐],[行打打印],[行打顺序],"
        "[行打分隔线],[页打打印名称],[页打宽度],[页打对齐],[页打打印],[页打顺序]) VALUES "
        "('行打','批 发 单 甲','数量','数','12.5',1,1,2,0,'数量',8,2,1,1),"
        "('页打','批 发 单','序号','序','6',0,1,1,1,'序号',3,0,0,3),"
        "('页打','批 发 单 乙',NULL,NULL,NULL,'2.5','x',3,0,'单价',NULL,NULL,1,2)");
    ASSERT_TRUE(load_pfd_dysz());
    const Dysz& d = g_pfd_dysz;
    EXPECT_EQ(d.dyfs, "页打");                      // 行打顺序第一行的
    EXPECT_EQ(d.djmc, "批 发 单");
    // The row with line order 1 has separator 1 and the row with order 3 has 0, so reading the
    // wrong end would give 1.
    EXPECT_EQ(d.hdfgx, 0);                          // 行打顺序最后一行的
    ASSERT_EQ(d.hd.size(), 3u);
    EXPECT_EQ(d.hd[0].xm, "序号");
    EXPECT_EQ(d.hd[1].xm, "数量");
    EXPECT_EQ(d.hd[1].dymc, "数");
    EXPECT_EQ(d.hd[1].kd, dao::Money::fromString("12.5"));
    EXPECT_EQ(d.hd[1].dq, 1);
    EXPECT_EQ(d.hd[2].xm, "");                      // Null 读作空文字与 0
    EXPECT_EQ(d.hd[2].kd, dao::Money());
    EXPECT_EQ(d.hd[2].dq, 2);                       // 2.5 取偶
    EXPECT_EQ(d.hd[2].dy, 0);                       // 不是数
    ASSERT_EQ(d.yd.size(), 3u);
    EXPECT_EQ(d.yd[0].xm, "数量");
    EXPECT_EQ(d.yd[1].dymc, "单价");
    EXPECT_EQ(d.yd[2].xm, "序号");
    EXPECT_EQ(d.yd[2].dy, 0);
    EXPECT_EQ(d.yd[2].sx, 3);

    // 新库的默认行
    ASSERT_TRUE(load_jhd_dysz() && load_zcd_dysz());
    EXPECT_EQ(g_zcd_dysz.djmc, "转 仓 单");
    ASSERT_EQ(g_zcd_dysz.hd.size(), 1u);
    EXPECT_EQ(g_zcd_dysz.hd[0].kd, dao::Money::fromInt(6));
    EXPECT_EQ(g_zcd_dysz.yd[0].sx, 23);
    EXPECT_EQ(g_jhd_dysz.djmc, "进 货 单");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Layouts, FooterLinesCarryTheTickedPlaceholders)
{
    sys("DELETE FROM [页脚打印设置]");
    // Row 2 goes in before row 1, yet the loaded list follows [行]. 电话 holds '1' instead of the
    // tick and yields no placeholder.
    sys("INSERT INTO [页脚打印设置]([行],[地址],[手机],[e_mail],[电话]) VALUES (2,'√','√','√','1'),(1,NULL,NULL,NULL,NULL)");
    sys("INSERT INTO [页脚打印设置]([行],[http],[税号],[联系人]) VALUES (3,'√','√','√')");
    ASSERT_TRUE(load_yj_dysz());
    // Row 1 has nothing ticked and keeps its place as an empty string. Placeholder order is the
    // loader's own: http comes first in the INSERT and last here.
    EXPECT_EQ(g_yj_dysz, QStringList({"", "[地址][手机][e_mail]", "[联系人][税号][http]"}));
}

TEST_F(Layouts, EmptyTablesLoadEmptyAndTooManyRowsFail)
{
    sys("DELETE FROM [转仓单打印设置]");
    sys("DELETE FROM [页脚打印设置]");
    ASSERT_TRUE(load_zcd_dysz() && load_yj_dysz());
    EXPECT_TRUE(g_zcd_dysz.hd.empty() && g_zcd_dysz.yd.empty());
    EXPECT_TRUE(g_yj_dysz.isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());

    // Eleven rows are one over the limit of ten.
    for (int i = 1; i <= 11; ++i) sys(QStringLiteral("INSERT INTO [页脚打印设置]([行],[地址]) VALUES (%1,'√')").arg(i));
    ui.expectBox("ERR:");
    EXPECT_FALSE(load_yj_dysz());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(g_yj_dysz.size(), 10);                 // 上限之内的留下

    ui.clear();
    sys("DROP TABLE [进货单打印设置]");
    ui.expectBox("ERR:");
    EXPECT_FALSE(load_jhd_dysz());
    EXPECT_EQ(ui.shown().size(), 1);
}

} // namespace
