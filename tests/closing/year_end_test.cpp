// 年结存之后：撤消不做（说原因与备份在哪里），帐不变；年结存删掉的月份的资产负债表与损益表从月结存数算出，
// 与年结存之前一样，要用的月结存表不在时说明原因。
#include "closing/jz_commands.h"
#include "closing/njc.h"
#include "closing_fixture.h"
#include "data/settings_xtxx.h"
#include "statements/syb.h"
#include "statements/zcfzb.h"

using namespace closingtest;

namespace {

// 各行的编号与数，再加期初资本、利润与两边合计
QStringList figures(const Zcfzb& t)
{
    QStringList out;
    for (const auto* side : {&t.zc, &t.fzqy})
        for (const ZcfzLine& l : *side) out << l.bh + '=' + (l.je ? l.je->toString(2) : QStringLiteral("-"));
    return out << t.qczb.toString(2) << t.lr.toString(2) << t.zcTotal.value_or(dao::Money()).toString(2)
               << t.fzqyTotal.value_or(dao::Money()).toString(2);
}

QStringList figures(const Syb& t)
{
    QStringList out;
    for (const SybLine& l : t.lines)
        out << l.bh + '=' + (l.by ? l.by->toString(2) : QStringLiteral("-")) + '/' + (l.lj ? l.lj->toString(2) : QStringLiteral("-"));
    return out;
}

struct YearEnd : Closing {
    QString savedFolder = g_bf_sjk_lj;
    QString folder = dbs.dirs().data() + QStringLiteral("/bak");
    void TearDown() override
    {
        g_bf_sjk_lj = savedFolder;
        Closing::TearDown();
    }
    // 二月首次结帐、三月结帐
    void closeFebruaryAndMarch()
    {
        ASSERT_TRUE(close(2024, 2, false));
        ASSERT_TRUE(close(2024, 3, true));
    }
    // 三月做年结存（先备份到 folder 下）
    void endTheYear()
    {
        ui.answerText(QStringLiteral("2024年03月")).answer(ui::vbYes);
        closing::cmdyear_jc(folder);
        ASSERT_EQ(ui.lastText(), QStringLiteral("年结存操作成功!"));
    }
};

TEST_F(YearEnd, UndoIsRefusedWithTheBackupToRestoreAndTheBooksStay)
{
    closeFebruaryAndMarch();
    endTheYear();
    const QStringList after = everything();
    const struct {
        const char* name;
        QString localFolder;
        QString backup;
    } cases[] = {
        {"this workstation's backup folder", folder, folder + QStringLiteral("/2024年03月_年结存/korvi_back.bak")},
        {"another backup folder", dbs.dirs().data() + QStringLiteral("/elsewhere"),
         QStringLiteral("年结存时的备份路径下的“2024年03月_年结存”文件夹里的 korvi_back.bak")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_bf_sjk_lj = c.localFolder;
        const QString refused =
            QStringLiteral("结帐月份：2024年03月\r\r这个月做过年结存：日期在 2024-03-31 及以前的单据与记录已由年结存删除，"
                           "撤消结帐找不回它们，撤消后帐也不对，不能撤消。\r\r要回到年结存之前，请用“系统设置”“数据库”页的"
                           "“恢复”选年结存前做的备份（整个主数据库回到年结存之前）：\r") +
            c.backup;
        // 问之前就拒绝；直接叫撤消时在独占的事务里再查，也拒绝
        ui.expectBox(refused);
        EXPECT_FALSE(closing::cmdback_cx_jzjr());
        ui.expectBox(refused);
        EXPECT_FALSE(closing::undo_jz(QStringLiteral("2024年03月")));
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(ui.texts().filter(QStringLiteral("你确认要撤消")), QStringList());
    }
    EXPECT_EQ(everything(), after);
}

TEST_F(YearEnd, StatementsOfTheDeletedMonthsComeFromTheMonthRecords)
{
    closeFebruaryAndMarch();
    const auto sheet = [](const char* month) {
        Zcfzb t;
        EXPECT_TRUE(zcfzb_refresh(t, QString::fromUtf8(month), false)) << month;
        return figures(t);
    };
    const auto income = [](const char* month) {
        Syb t;
        EXPECT_TRUE(syb_refresh(t, QString::fromUtf8(month), false)) << month;
        return figures(t);
    };
    const QStringList sheets[] = {sheet("2024年02月"), sheet("2024年03月")};
    const QStringList march = income("2024年03月");
    endTheYear();
    g_bf_sjk_lj = folder;
    EXPECT_EQ(sheet("2024年02月"), sheets[0]);
    EXPECT_EQ(sheet("2024年03月"), sheets[1]);
    EXPECT_EQ(income("2024年03月"), march);
    // 四月：累计从年结存之后重新起算，只是四月的
    Syb april;
    ASSERT_TRUE(syb_refresh(april, QStringLiteral("2024年04月"), false));
    EXPECT_EQ(april.lrLj, april.lrBy);

    // 一月没有结过帐；二月的损益表的本月数要用一月的结帐记录：都说明原因，不显示
    const QString backup = QStringLiteral("\r\r删除的单据在年结存前做的备份里：\r") + folder + QStringLiteral("/2024年03月_年结存/korvi_back.bak");
    const QString head = QStringLiteral("年结存（2024年03月）已删除日期在 2024-03-31 及以前的单据与记录，这以前的月份只能从结帐时存下的"
                                        "月结存数算出，而 2024年01月 的结帐记录不在（没有结帐，或已用“删除结帐记录”删除），不显示。");
    Zcfzb z;
    ui.expectBox(head + backup);
    EXPECT_FALSE(zcfzb_refresh(z, QStringLiteral("2024年01月"), false));
    Syb s;
    ui.expectBox(head + backup);
    EXPECT_FALSE(syb_refresh(s, QStringLiteral("2024年02月"), false));
    EXPECT_FALSE(s.lines.empty());
    EXPECT_FALSE(s.lines.front().lj.has_value());
    EXPECT_EQ(ui.pending(), 0);
}

} // namespace

// 年结存的月份与以后的结帐记录都已删除：库存与零售等的累计算不出来，结帐在问之前与事务里都拒绝，什么也不改
TEST_F(YearEnd, ClosingIsRefusedWhenNoSnapshotFromTheYearEndOnIsLeft)
{
    closeFebruaryAndMarch();
    endTheYear();
    g_bf_sjk_lj = folder;
    ASSERT_TRUE(close(2024, 4, true));
    for (const char* month : {"2024年02月", "2024年03月"}) ASSERT_TRUE(closing::purge_jz(QString::fromUtf8(month)));
    // 四月是年结存以后仅剩的结帐记录：撤消问之前就拒绝，在独占的事务里再查也拒绝
    const QString undoRefused =
        QStringLiteral("结帐月份：2024年04月\r\r年结存（2024年03月）删除了日期在 2024-03-31 及以前的库存动态与零售、其它收入、"
                       "费用支出的记录，那时的库存与这几项的累计只在这个月的结帐记录里（2024年03月 及以后的别的结帐记录都已用"
                       "“删除结帐记录”删除），撤消后这个月的月结存再也算不出来，不能撤消。");
    const QStringList closed = everything();
    ui.expectBox(undoRefused);
    EXPECT_FALSE(closing::cmdback_cx_jzjr());
    ui.expectBox(undoRefused);
    EXPECT_FALSE(closing::undo_jz(QStringLiteral("2024年04月")));
    EXPECT_EQ(ui.texts().filter(QStringLiteral("你确认要撤消")), QStringList());
    EXPECT_EQ(everything(), closed);
    // 以前的版本撤消过它的文件：结帐说明原因，不结
    {
        dao::Database db = openMain();
        closing::del_jzsj(db, 2024, 4);
        db.execute(QStringLiteral("DELETE FROM [结帐月份] WHERE [结帐月份]='2024年04月'"));
    }
    const QStringList before = everything();
    const QString refused =
        QStringLiteral("结帐月份：2024年04月\r\r年结存（2024年03月）删除了日期在 2024-03-31 及以前的库存动态与零售、其它收入、费用支出的"
                       "记录，那时的库存与这几项的累计只存在 2024年03月 及以后的结帐记录里，而这些结帐记录都已用“删除结帐记录”删除，"
                       "这个月的月结存算不出来，不能结帐。\r\r删除的记录在年结存前做的备份里：\r") +
        folder + QStringLiteral("/2024年03月_年结存/korvi_back.bak");
    ui.expectBox(refused);
    EXPECT_FALSE(closing::cmdjz(QStringLiteral("2024年04月"), QStringLiteral("E1"), {2024, 5, 10}));
    ui.expectBox(refused);
    EXPECT_FALSE(closing::jz_month(2024, 4, true, nullptr, {2024, 5, 10}));
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(ui.texts().filter(QStringLiteral("结帐后不能再输入")), QStringList());
    EXPECT_EQ(everything(), before);
}
