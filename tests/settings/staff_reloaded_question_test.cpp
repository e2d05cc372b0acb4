// 员工权限的更改、删除问“你确认要……吗？”时，另一个工作站加了一个排在前面的员工（按姓名排），本机的员工列表又从表里
// 重新载入了：答“是”动的是问的那个员工（按工号找回），别的员工不变；答“否”什么也不动。
// 另一个工作站（另一个进程）删了问的那个员工，本机的列表没有重新载入：答“是”时窗口用自己的话说他已不存在，什么也不动，
// 表格是表里现在的员工
#include "fixtures/lockholder.h"
#include "fixtures/table_rows.h"
#include "platform/grid/flexgrid.h"
#include "settings_fixture.h"

namespace {

using namespace testsupport;

// 问着的时候另一个工作站做的
enum class Meanwhile { EarlierAddedAndReloaded, AskedDeleted };

// The tuple holds, in order, whether to delete (or else change), whether to answer Yes, and what
// happens in the meantime: 2 x 2 x 2 = 8 cases.
struct StaffReloadedDuringQuestion : settingstest::SettingsTest,
                                     ::testing::WithParamInterface<std::tuple<bool, bool, Meanwhile>> {
    StaffReloadedDuringQuestion()
    {
        newdb::addStaff(mainDbPath(), "B02", "BB", "pw", ":进入系统:");
        newdb::addStaff(mainDbPath(), "B03", "CC", "pw", ":进入系统:");
        // Loaded after both rows are in the table, so the list already knows B03 when the test
        // looks up its grid row.
        EXPECT_TRUE(load_ygxx());
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, StaffReloadedDuringQuestion,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::Values(Meanwhile::EarlierAddedAndReloaded, Meanwhile::AskedDeleted)),
                         [](const auto& info) {
                             // Builds a distinct name for each case: (true, true, AskedDeleted)
                             // gives delete_yes_asked_deleted, and (false, false,
                             // EarlierAddedAndReloaded) gives change_no.
                             return std::string(std::get<0>(info.param) ? "delete" : "change") + (std::get<1>(info.param) ? "_yes" : "_no") +
                                    (std::get<2>(info.param) == Meanwhile::AskedDeleted ? "_asked_deleted" : "");
                         });

TEST_P(StaffReloadedDuringQuestion, TheAnswerActsOnTheAskedStaffFoundAgainByNumber)
{
    const auto [deleting, yes, meanwhile] = GetParam();
    const bool gone = meanwhile == Meanwhile::AskedDeleted;
    const auto w = open();
    clickCell(*w->msfyg, g_ygxx.find(&Yg::gh, "B03"), 1);
    if (!deleting) setText(w.get(), "txtxm", "CC2");
    // The rowid identifies the row in the before and after snapshots, whatever happens to its
    // other columns.
    const qint64 asked = mainScalar("SELECT rowid FROM [员工信息] WHERE [工号]='B03'").toLong();
    QHash<qint64, QString> under;
    ui.answerWith([&](const ui::Prompt& p) {
        EXPECT_TRUE(p.text.contains("B03")) << p.text.toStdString();
        if (gone) {
            fixtures::otherProcess(mainDbPath(), {"DELETE FROM [员工信息] WHERE [工号]='B03'"}, 5);
        } else {
            // "AA" sorts before "CC", so B03 moves one place down in the reloaded list. An index
            // remembered from before the question would now point at a different member.
            newdb::addStaff(mainDbPath(), "A01", "AA", "pw", ":进入系统:");
            EXPECT_TRUE(load_ygxx());
        }
        // Taken after the other workstation's change but before the answer is returned, so any
        // later difference comes from the answer itself.
        under = fixtures::rows_by_rowid(QStringLiteral("员工信息"));
        return ui::Answer{yes ? ui::vbYes : ui::vbNo, {}};
    });
    // Answering No never gets as far as looking for the member, so the extra box appears just for
    // Yes with the row gone.
    const bool told = gone && yes;
    if (told) ui.expectBox(deleting ? "此员工已不存在，没有删除。" : "此员工已不存在，没有更改。");
    click(w.get(), deleting ? "cmdygsc" : "cmdyggg");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(ui.texts().size(), told ? 2 : 1) << ui.texts().join('|').toStdString();
    auto after = fixtures::rows_by_rowid(QStringLiteral("员工信息"));
    if (yes && deleting) { EXPECT_FALSE(after.contains(asked)); }
    if (yes && !deleting && !gone) { EXPECT_EQ(mainScalar("SELECT [姓名] FROM [员工信息] WHERE rowid=?", {asked}).toString(), "CC2"); }
    // After Yes the asked row may differ or be missing, so it is left out on both sides and the
    // rest must match. After No the whole table must match.
    if (yes) {
        after.remove(asked);
        under.remove(asked);
    }
    EXPECT_EQ(after, under);
    if (told) {     // 表格是表里现在的员工
        QStringList shown;
        // Row 0 is the heading, so members start at row 1; column 1 holds the staff number.
        for (int r = 1; r < w->msfyg->rows(); ++r) shown << w->msfyg->textMatrix(r, 1);
        EXPECT_FALSE(shown.contains("B03")) << shown.join(',').toStdString();
        EXPECT_EQ(shown.size(), g_ygxx.count());
    }
}

} // namespace
