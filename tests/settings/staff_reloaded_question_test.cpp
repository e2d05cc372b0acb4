// 员工权限的更改、删除问“你确认要……吗？”时，另一个工作站加了一个排在前面的员工（按姓名排），本机的员工列表又从表里
// 重新载入了：答“是”动的是问的那个员工（按工号找回），别的员工不变；答“否”什么也不动
#include "fixtures/table_rows.h"
#include "platform/grid/flexgrid.h"
#include "settings_fixture.h"

namespace {

using namespace testsupport;

struct StaffReloadedDuringQuestion : settingstest::SettingsTest, ::testing::WithParamInterface<std::tuple<bool, bool>> {
    StaffReloadedDuringQuestion()
    {
        newdb::addStaff(mainDbPath(), "B02", "BB", "pw", ":进入系统:");
        newdb::addStaff(mainDbPath(), "B03", "CC", "pw", ":进入系统:");
        EXPECT_TRUE(load_ygxx());
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, StaffReloadedDuringQuestion, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "delete" : "change") + (std::get<1>(info.param) ? "_yes" : "_no");
                         });

TEST_P(StaffReloadedDuringQuestion, TheAnswerActsOnTheAskedStaffFoundAgainByNumber)
{
    const auto [deleting, yes] = GetParam();
    const auto w = open();
    clickCell(*w->msfyg, g_ygxx.find(&Yg::gh, "B03"), 1);
    if (!deleting) setText(w.get(), "txtxm", "CC2");
    const qint64 asked = mainScalar("SELECT rowid FROM [员工信息] WHERE [工号]='B03'").toLong();
    QHash<qint64, QString> under;
    ui.answerWith([&](const ui::Prompt& p) {
        EXPECT_TRUE(p.text.contains("B03")) << p.text.toStdString();
        newdb::addStaff(mainDbPath(), "A01", "AA", "pw", ":进入系统:");
        EXPECT_TRUE(load_ygxx());
        under = fixtures::rows_by_rowid(QStringLiteral("员工信息"));
        return ui::Answer{yes ? ui::vbYes : ui::vbNo, {}};
    });
    click(w.get(), deleting ? "cmdygsc" : "cmdyggg");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(ui.texts().size(), 1) << ui.texts().join('|').toStdString();
    auto after = fixtures::rows_by_rowid(QStringLiteral("员工信息"));
    if (yes && deleting) { EXPECT_FALSE(after.contains(asked)); }
    if (yes && !deleting) { EXPECT_EQ(mainScalar("SELECT [姓名] FROM [员工信息] WHERE rowid=?", {asked}).toString(), "CC2"); }
    if (yes) {
        after.remove(asked);
        under.remove(asked);
    }
    EXPECT_EQ(after, under);
}

} // namespace
