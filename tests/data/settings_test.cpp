/*
 * Checks that settings held in global variables survive a trip through their tables, and what load
 * and save do when a row, a field or a whole file is bad. For the largest group, fillXtxx gives
 * the globals known values and Snapshot copies them, so a test can save, overwrite, load and
 * compare. The fixture supplies the databases and a script for message boxes; a test that provokes
 * errors queues the expected boxes before the calls that raise them. Failed loads are judged by
 * the globals they leave alone, failed saves by the rows.
 */
#include "data/db.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QFile>

using namespace dao;
using testsupport::UiScript;

namespace {

// 一组不同于起始值的设置，覆盖每个变量
void fillXtxx(int seed)
{
    // The remainder of the variable's address helps tell the texts apart, so a mix-up between two
    // fields can show. It is not a fixed value across builds, so tests compare with a Snapshot
    // instead of literals.
    QString s = QString::number(seed);
    for (QString* t : {&g_gs_mc, &g_gs_dz, &g_gs_lxr, &g_gs_dh, &g_gs_cz, &g_gs_sj, &g_gs_email, &g_gs_wz, &g_gs_zh,
                       &g_gs_sh, &g_gs_khh, &g_sz_sjk_lj, &g_bf_sjk_lj, &g_dr_sjk_lj, &g_hfqt_sjk_lj, &g_bj_sjk_lj,
                       &g_dr_lx, &g_hfqt_lx, &g_fzspxx_lj, &g_fzsjxx_lx, &g_bf_fs, &g_gg_xx1, &g_gg_xx2, &g_gg_xx3})
        *t = QStringLiteral("值 ab ") + s + QString::number(quintptr(t) % 97);
    // The counter rises before each assignment: seed 1 gives 2 to 18 and seed 50 gives 51 to 67.
    // No number repeats within a fill, and these two fills share none, so swapped or unloaded
    // fields are noticed.
    int n = seed;
    for (int* i : {&g_ts_cqysk, &g_ts_kcbzbj, &g_ts_qkcsx, &g_ts_cqyfk, &g_djhd_zzhs, &g_yd_hxjz, &g_yd_yl, &g_yd_ztcc,
                   &g_sc_yx, &g_dw_xsgs, &g_qt_kc, &g_hd_ms, &g_yd_dydjzt, &g_gx_khgysxx, &g_yd_pfdms, &g_yd_jhdms,
                   &g_yd_zcdms})
        *i = ++n;
    // Amounts are built from raw units, without parsing text: seed 1 starts at 12345 * 2 = 24690
    // and the next is 37035.
    int k = seed;
    for (Money* m : {&g_yd_bghgzj, &g_ybj_z, &g_ybj_y, &g_ybj_s, &g_ybj_ym, &g_ybj_x, &g_ybj_yj})
        *m = Money::fromRaw(12345 * ++k);
}

// A copy of the settings that fillXtxx writes. A new setting has to be added both there and in
// take(), or the comparisons will not notice it. Money is kept as raw integers, so equality is
// exact.
struct Snapshot {
    QStringList texts;
    QList<int> numbers;
    QList<int64_t> money;
    bool operator==(const Snapshot&) const = default;
    static Snapshot take()
    {
        Snapshot s;
        s.texts = {g_gs_mc, g_gs_dz, g_gs_lxr, g_gs_dh, g_gs_cz, g_gs_sj, g_gs_email, g_gs_wz, g_gs_zh, g_gs_sh, g_gs_khh,
                   g_sz_sjk_lj, g_bf_sjk_lj, g_dr_sjk_lj, g_hfqt_sjk_lj, g_bj_sjk_lj, g_dr_lx, g_hfqt_lx, g_fzspxx_lj,
                   g_fzsjxx_lx, g_bf_fs, g_gg_xx1, g_gg_xx2, g_gg_xx3};
        s.numbers = {g_ts_cqysk, g_ts_kcbzbj, g_ts_qkcsx, g_ts_cqyfk, g_djhd_zzhs, g_yd_hxjz, g_yd_yl, g_yd_ztcc, g_sc_yx,
                     g_dw_xsgs, g_qt_kc, g_hd_ms, g_yd_dydjzt, g_gx_khgysxx, g_yd_pfdms, g_yd_jhdms, g_yd_zcdms};
        for (Money m : {g_yd_bghgzj, g_ybj_z, g_ybj_y, g_ybj_s, g_ybj_ym, g_ybj_x, g_ybj_yj}) s.money << m.raw();
        return s;
    }
};

// gtest builds a new fixture for each test, but the settings are globals outside it, so a test can
// meet values left by an earlier one and should set those it compares.
struct SettingsTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
};

} // namespace

TEST_F(SettingsTest, XtxxRoundTripsEveryFieldAndOnlyTheFirstRow)
{
    // This extra row must come through the save untouched, with its 7 still in place, which shows
    // that saving writes the first row and not the whole table.
    openSys().execute("insert into [系统信息] ([公司名称], [首次运行]) values ('第二行', 7)");
    fillXtxx(1);
    g_gs_mc = "lower case name";
    const Snapshot saved = Snapshot::take();
    ASSERT_TRUE(save_xtxx());
    // Overwrites the globals before loading; otherwise the comparison would hold even if load_xtxx
    // assigned nothing.
    fillXtxx(50);
    ASSERT_TRUE(load_xtxx());
    EXPECT_EQ(Snapshot::take(), saved);
    EXPECT_EQ(g_gs_mc, "lower case name");
    EXPECT_EQ(openSys().scalar("select count(*) from [系统信息] where [公司名称]='第二行' and [首次运行]=7").toLong(), 1);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(SettingsTest, XtxxReadsNullAndBadNumbersAsEmptyOrZero)
{
    // 每个字段 Null，整数字段里放非数字文本，页边距 Null：都读作空或 0，不报错
    Database s = openSys();
    // The existing row goes first, so that the one inserted next is the row that gets read.
    s.execute("delete from [系统信息]");
    s.execute("insert into [系统信息] ([首次运行], [单位显示格式], [提示超期应收款], [页打表格行高增加]) "
              "values ('abc', '2.5', '3.5', 'x')");
    // Fills in nonzero values, so the zeros and empty texts below can only come from the load.
    fillXtxx(3);
    ASSERT_TRUE(load_xtxx());
    EXPECT_EQ(g_gs_mc, "");
    EXPECT_EQ(g_dr_sjk_lj, "");
    EXPECT_EQ(g_sc_yx, 0);
    // 2.5 gives 2 here and 3.5 gives 4 below. Truncation would give 2 and 3, rounding halves up 3
    // and 4, so only the pair together settles the rule.
    EXPECT_EQ(g_dw_xsgs, 2);       // 半数取偶
    EXPECT_EQ(g_ts_cqysk, 4);
    EXPECT_EQ(g_yd_bghgzj, Money());
    EXPECT_EQ(g_ybj_yj, Money());
    EXPECT_EQ(g_gg_xx3, "");
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(SettingsTest, XtxxEmptyTableShowsTheErrorAndChangesNothing)
{
    openSys().execute("delete from [系统信息]");
    fillXtxx(5);
    const Snapshot before = Snapshot::take();
    // One box for the load and one for the save.
    script.expectBox("ERR:").expectBox("ERR:");
    EXPECT_FALSE(load_xtxx());
    EXPECT_FALSE(save_xtxx());
    EXPECT_EQ(Snapshot::take(), before);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(script.texts()[0].startsWith("ERR:"));
    // 3021 is the DAO error for having no current record.
    EXPECT_TRUE(script.texts()[0].endsWith("err.numer:3021"));
    // Saving must not make up for the empty table by inserting a row.
    EXPECT_EQ(openSys().scalar("select count(*) from [系统信息]").toLong(), 0);
}

TEST_F(SettingsTest, XtxxOlderTableLoadsUpToTheMissingField)
{
    // 未升级的系统库没有 备份方式 等字段：前面的字段读入，后面的保持原值；保存失败且不写任何字段
    Database s = openSys();
    s.execute("update [系统信息] set [公司名称]='新公司', [页边距页脚]=1.5");
    s.execute("alter table [系统信息] drop column [备份方式]");
    fillXtxx(7);
    // Remembers a setting that is read after the dropped field, to show below that the load
    // stopped before reaching it.
    const QString notice = g_gg_xx1;
    script.expectBox("ERR:").expectBox("ERR:");             // 读与存各一个错误框
    EXPECT_FALSE(load_xtxx());
    EXPECT_EQ(g_gs_mc, "新公司");
    EXPECT_EQ(g_ybj_yj, Money::fromString("1.5"));
    EXPECT_EQ(g_gg_xx1, notice);
    // 3265 is the DAO error for an item not found in a collection, here the dropped field.
    EXPECT_TRUE(script.lastText().endsWith("err.numer:3265"));

    // The name's own column still exists, so a save that wrote field by field would store this
    // text before failing. Finding the old name in the table shows that nothing was written.
    g_gs_mc = "改过";
    EXPECT_FALSE(save_xtxx());
    EXPECT_EQ(openSys().scalar("select [公司名称] from [系统信息]").toString(), "新公司");
}

TEST_F(SettingsTest, HtxtszRoundTripsAndReadsNulls)
{
    // A second row that the save must leave alone, checked by its 999 at the end of the round
    // trip.
    openMain().execute("insert into [后台系统设置] ([软件编号]) values ('999')");
    g_rj_bh = "000"; g_sj_csfs = 2; g_ftp_fwq = "ftp.example"; g_ftp_yh = "User"; g_ftp_mm = "Pw d"; g_ftp_dk = 2121;
    ASSERT_TRUE(save_htxtsz());
    // Replaces the saved values with others, so that the following checks prove the load.
    g_rj_bh = g_ftp_fwq = g_ftp_yh = g_ftp_mm = "x"; g_sj_csfs = g_ftp_dk = -1;
    ASSERT_TRUE(load_htxtsz());
    EXPECT_EQ(g_rj_bh, "000");
    EXPECT_EQ(g_sj_csfs, 2);
    EXPECT_EQ(g_ftp_fwq, "ftp.example");
    EXPECT_EQ(g_ftp_yh, "User");
    EXPECT_EQ(g_ftp_mm, "Pw d");
    EXPECT_EQ(g_ftp_dk, 2121);
    EXPECT_EQ(openMain().scalar("select count(*) from [后台系统设置] where [软件编号]='999'").toLong(), 1);

    // Null reads as 0 for the port and as empty text for the password; `FTP` is not a number, so
    // the transfer mode also becomes 0.
    openMain().execute("update [后台系统设置] set [ftp端口]=null, [ftp密码]=null, [数据传送方式]='FTP'");
    ASSERT_TRUE(load_htxtsz());
    EXPECT_EQ(g_ftp_dk, 0);
    EXPECT_EQ(g_ftp_mm, "");
    EXPECT_EQ(g_sj_csfs, 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(SettingsTest, XtszReadsPatternAndCostMethod)
{
    Database m = openMain();
    // The pattern must come back character for character, while the cost method is stored as text
    // and rounded: 1.5 becomes 2.
    m.execute("update [系统设置] set [单价小数点]='#,##0.000', [成本核算]='1.5'");
    ASSERT_TRUE(load_xtsz());
    EXPECT_EQ(g_dj_xsd, "#,##0.000");
    EXPECT_EQ(g_cb_hs, 2);
    m.execute("update [系统设置] set [成本核算]=null");
    ASSERT_TRUE(load_xtsz());
    EXPECT_EQ(g_cb_hs, 0);
}

TEST_F(SettingsTest, ExchangeSettingsFailuresShowAMessageAndKeepTheValues)
{
    // 格式串为 Null：报错，保留原来的格式；空表：3021；保存到空表：不写、报错
    Database m = openMain();
    g_dj_xsd = "0.00"; g_cb_hs = 1;
    // The table now holds 0 for the cost method while the global holds 1. The failed load must
    // leave that 1, so a bad pattern does not let half of the settings through.
    m.execute("update [系统设置] set [单价小数点]=null, [成本核算]=0");
    // The boxes belong to load_xtsz, load_htxtsz and save_htxtsz, in that order.
    script.expectBox("ERR:").expectBox("ERR:").expectBox("ERR:");
    EXPECT_FALSE(load_xtsz());
    EXPECT_EQ(g_dj_xsd, "0.00");
    EXPECT_EQ(g_cb_hs, 1);
    EXPECT_TRUE(script.lastText().startsWith("ERR:"));

    m.execute("delete from [后台系统设置]");
    g_rj_bh = "123";
    EXPECT_FALSE(load_htxtsz());
    EXPECT_EQ(g_rj_bh, "123");
    EXPECT_FALSE(save_htxtsz());
    EXPECT_TRUE(script.lastText().endsWith("err.numer:3021"));
    EXPECT_EQ(m.scalar("select count(*) from [后台系统设置]").toLong(), 0);
    EXPECT_EQ(script.shown().size(), 3);
}

TEST_F(SettingsTest, MissingFolderOrDamagedFileShowsAMessage)
{
    g_rj_bh = "123";
    g_gs_mc = "保留";
    // The file stays in place but its content is no longer an SQLite database, so the failure
    // comes from reading it and not from a missing path.
    QFile f(dbs.mainPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'z'));
    f.close();
    for (int i = 0; i < 5; ++i) script.expectBox("ERR:");
    EXPECT_FALSE(load_htxtsz());
    EXPECT_FALSE(save_htxtsz());

    // From here the cause changes: first the folder does not exist, then the system database file
    // is gone.
    g_sjk_lj = dbs.dirs().program() + "/没有这个文件夹";
    EXPECT_FALSE(load_xtsz());
    ASSERT_TRUE(QFile::remove(dbs.sysPath()));
    EXPECT_FALSE(load_xtxx());
    EXPECT_FALSE(save_xtxx());

    EXPECT_EQ(script.shown().size(), 5);
    for (const QString& t : script.texts()) EXPECT_TRUE(t.startsWith("ERR:")) << t.toStdString();
    EXPECT_EQ(g_rj_bh, "123");
    EXPECT_EQ(g_gs_mc, "保留");
    // SQLite can create a missing file on opening. A new empty database left here would hide the
    // loss of the real one.
    EXPECT_FALSE(QFile::exists(dbs.sysPath()));
}
