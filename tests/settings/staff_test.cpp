// 员工权限页：增加、更改、删除与权限串；只写这一个员工（别的电脑加的员工留着）；保存失败后列表回到表里的样子；
// 当前登录的员工改工号或删除时结束程序；新员工的密码输入两次（两框都空时用设定的初始密码），登录框收不下的长密码
// （打的或设定的初始密码）增加与更改都不收；更改时打了两次一样的密码就换上，两框都空时密码不变；
// 更改与删除不能让谁也没有“系统设置”权限
#include "data/staffpassword.h"
#include "settings/staff_rights.h"
#include "settings_fixture.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::setText;

// Sets the initial password for each test and removes it afterwards, so the environment variable
// does not leak into other tests in the same process. A test that needs it missing or too long
// changes it in its own body.
struct StaffTest : SettingsTest {
    StaffTest() { qputenv("KORVI_INITIAL_PASSWORD", "init-pw"); }
    ~StaffTest() override { qunsetenv("KORVI_INITIAL_PASSWORD"); }

    static void pick(frmset* w, const QString& gh)
    {
        const int i = g_ygxx.find(&Yg::gh, gh);
        // find returns 0 when nothing matches, and list positions start at 1, which is why a
        // position can be used directly as a grid row below the heading. A failed assertion leaves
        // this helper but not the calling test.
        ASSERT_GT(i, 0);
        testsupport::clickCell(*w->msfyg, i, 1);
    }
    static QString rightsOf(const QString& gh)
    {
        return mainScalar("SELECT [权限] FROM [员工信息] WHERE [工号]=?", {gh}).toString();
    }
};

TEST(StaffRights, RightsStringFollowsTheFixedOrder)
{
    // With nothing ticked the string is a single colon, not empty. Each held right then adds its
    // name and a closing colon, so a right can be searched for as ":name:".
    EXPECT_EQ(rights_string(QList<bool>(8, false)), ":");
    EXPECT_EQ(rights_string(QList<bool>(8, true)), ":进入系统:销售收款:采购付款:系统设置:清除使用标记:删除后台单据:超级用户:隐藏利润:");
    // Positions 0 and 3 are set, which gives the first and fourth names of the full string above.
    // The last check goes the other way and must return the same eight flags.
    const QList<bool> two{true, false, false, true, false, false, false, false};
    EXPECT_EQ(rights_string(two), ":进入系统:系统设置:");
    EXPECT_EQ(rights_held(":进入系统:系统设置:"), two);
}

// Takes one member through its whole life in a single window, checking the table after each button
// as well as the grid, so that the list and the table are seen to stay in step.
TEST_F(StaffTest, AddChangeDeleteAMember)
{
    auto w = open();
    // The number and the name are typed in lower case and are expected in the table as B01 and
    // ZHANG.
    setText(w.get(), "txtgh", "b01");
    setText(w.get(), "txtxm", "zhang");
    // All boxes are cleared first, so the expected string depends on nothing but the two ticks
    // that follow.
    for (QCheckBox* c : w->rights) c->setChecked(false);
    w->rights[0]->setChecked(true);
    w->rights[7]->setChecked(true);
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygzj");
    EXPECT_EQ(rightsOf("B01"), ":进入系统:隐藏利润:");
    EXPECT_EQ(mainScalar("SELECT [姓名] FROM [员工信息] WHERE [工号]='B01'").toString(), "ZHANG");
    const QString stored = mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]='B01'").toString();
    EXPECT_TRUE(is_staff_password_hash(stored));
    // Both password boxes were left empty, so the configured initial password is used, and it is
    // stored as a hash instead of plain text.
    EXPECT_TRUE(verify_staff_password("init-pw", stored));
    // The grid has one row more than the list because of its heading.
    EXPECT_EQ(w->msfyg->rows(), g_ygxx.count() + 1);

    // 工号只差大小写：拒绝
    setText(w.get(), "txtgh", "admin");
    // No answer is queued here: the duplicate is refused before any question is asked.
    click(w.get(), "cmdygzj");
    EXPECT_EQ(ui.lastText(), "工号已存在！\r增加失败！");

    // 更改：保留自己的工号，权限改了，密码不变
    pick(w.get(), "B01");
    // Adds position 3 to the ticks at 0 and 7 that picking the member brought back, so all three
    // names appear, in the fixed order and not in the order of ticking.
    w->rights[3]->setChecked(true);
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_EQ(rightsOf("B01"), ":进入系统:系统设置:隐藏利润:");
    EXPECT_EQ(mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]='B01'").toString(), stored);
    EXPECT_TRUE(ended.isEmpty());

    pick(w.get(), "B01");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygsc");
    EXPECT_TRUE(ui.lastText().startsWith("你确认要删除此员工信息吗？\r工号：B01\r姓名：ZHANG"));
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号]='B01'").toLong(), 0);
    // The heading and the one remaining member.
    EXPECT_EQ(w->msfyg->rows(), 2);
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(StaffTest, AMemberAddedOnAnotherWorkstationStays)
{
    auto w = open();
    newdb::addStaff(dbs.mainPath(), "OTHER", "别处", "pw", ":进入系统:");   // 窗口载入之后，另一台电脑
    setText(w.get(), "txtgh", "MINE");
    setText(w.get(), "txtxm", "这里");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygzj");
    // Saving must write the one new row. If the whole list loaded earlier were written back
    // instead, OTHER, which that list does not know, would be lost.
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号] IN ('OTHER','MINE','ADMIN')").toLong(), 3);
    EXPECT_EQ(w->msfyg->rows(), 4);       // 重新载入后也列出别处加的员工

    // 改自己这一条也不动别人的行
    pick(w.get(), "MINE");
    w->rights[6]->setChecked(true);
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_EQ(rightsOf("OTHER"), ":进入系统:");
}

TEST_F(StaffTest, FailedSaveReloadsTheList)
{
    auto w = open();
    setText(w.get(), "txtgh", "LOCKED");
    setText(w.get(), "txtxm", "锁");
    // 另一台电脑上的变化让插入失败
    openMain().execute("CREATE TRIGGER refuse_staff BEFORE INSERT ON [员工信息] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The Yes lets the insert start, and the second box is the error raised by the trigger. The
    // trigger makes the failure come from the database, after the window's own checks have passed.
    ui.answer(ui::vbYes).expectBox("ERR:");
    click(w.get(), "cmdygzj");
    // The member must be gone from the list in memory as well as from the table, or the next save
    // could carry it along.
    EXPECT_EQ(g_ygxx.find(&Yg::gh, "LOCKED"), 0);
    EXPECT_EQ(w->msfyg->rows(), 2);
    // Dropped before the next attempt, otherwise NEXT would be refused for the same reason.
    openMain().execute("DROP TRIGGER refuse_staff");
    // 下一次保存不会把失败的那一条再带上
    setText(w.get(), "txtgh", "NEXT");
    setText(w.get(), "txtxm", "下一个");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygzj");
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号]='LOCKED'").toLong(), 0);
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号]='NEXT'").toLong(), 1);
}

TEST_F(StaffTest, ChangingOrDeletingTheLoggedInMemberEndsTheProgram)
{
    newdb::addStaff(dbs.mainPath(), "B9", "另一个", "pw", ":进入系统:系统设置:");    // 删了自己也还有人能设置
    auto w = open();
    pick(w.get(), fixtures::kStaffNo);
    w->rights[6]->setChecked(true);          // 只改权限：不结束
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_TRUE(ended.isEmpty());

    pick(w.get(), fixtures::kStaffNo);
    // Changing the name alone is enough to require a new login, even though the staff number stays
    // the same.
    setText(w.get(), "txtxm", "新名");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_TRUE(ui.lastText().endsWith("更改当前正在使用的工号与姓名后,软件需要退出重新登录！"));
    // One request to end the program, with exit code 0. The fixture merely records it, which is
    // why the same window can be used for the deletion below.
    EXPECT_EQ(ended, QList<int>{0});

    // Emptied so that the next check counts the deletion's own request and not the one from the
    // rename.
    ended.clear();
    pick(w.get(), fixtures::kStaffNo);
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygsc");
    EXPECT_TRUE(ui.lastText().endsWith("删除当前正在使用的工号后,软件需要退出重新登录！"));
    EXPECT_EQ(ended, QList<int>{0});
}

// 去掉最后一个有“系统设置”权限的员工（更改去掉权限、删除自己或别人）：拒绝，员工表不变。问之前按列表查；
// 另一台电脑在载入之后收回了别人的这项权限时，保存的事务里按表再查，照样拒绝
TEST_F(StaffTest, TheLastMemberWhoMaySetUpCannotBeTakenAway)
{
    newdb::addStaff(dbs.mainPath(), "B002", "店员", "pw", ":进入系统:");
    // B003 is the one other member who can hold the right; B002 never has it and serves as a
    // logged-in member who is not the one being deleted.
    newdb::addStaff(dbs.mainPath(), "B003", "会计", "pw", ":进入系统:系统设置:");
    // Joins number, name, password and rights of all members into one text, so a change to any of
    // these columns in any row shows up in a single comparison.
    const auto staffRows = [] {
        return mainScalar("SELECT group_concat([工号]||'/'||[姓名]||'/'||[密码]||'/'||[权限]) FROM [员工信息]").toString();
    };
    const struct {
        const char* name;
        const char* loggedIn;
        const char* button;
        bool elsewhere;          // B003 的权限在窗口载入之后被别处收回：问过才在保存里拒绝
    } cases[] = {
        {"untick own right", "ADMIN", "cmdyggg", false},
        {"delete self", "ADMIN", "cmdygsc", false},
        {"delete the holder as another member", "B002", "cmdygsc", false},
        {"untick, the other holder gone elsewhere", "ADMIN", "cmdyggg", true},
        {"delete self, the other holder gone elsewhere", "ADMIN", "cmdygsc", true},
        {"delete other, the other holder gone elsewhere", "B002", "cmdygsc", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets B003 for each case. With elsewhere false, ADMIN is the sole holder when the
        // window opens and the refusal comes at once. With elsewhere true, the window first sees
        // two holders.
        openMain().execute("UPDATE [员工信息] SET [权限]=? WHERE [工号]='B003'",
                           {c.elsewhere ? ":进入系统:系统设置:" : ":进入系统:"});
        platform::setMainStaffNumber(c.loggedIn);
        auto w = open();
        // Must come after the window is opened: the list still shows B003 with the right while the
        // table no longer does, so the check against the list passes and the one during the save
        // has to catch it.
        if (c.elsewhere) openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='B003'");
        // Read after the change made elsewhere, so that change is not counted as an effect of the
        // click.
        const QString before = staffRows();
        pick(w.get(), "ADMIN");
        // Matters for the change button; for the delete button the tick is irrelevant, as the
        // whole member would go.
        w->rights[3]->setChecked(false);
        ui.clear();
        if (c.elsewhere) ui.answer(ui::vbYes);
        ui.expectBox(kSetterNeeded);
        click(w.get(), c.button);
        // Two boxes mean that the question was answered and the save then refused; one box means
        // that the refusal came without a question.
        EXPECT_EQ(ui.texts().size(), c.elsewhere ? 2 : 1) << ui.texts().join("\n").toStdString();
        EXPECT_EQ(staffRows(), before);
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_EQ(w->msfyg->rows(), g_ygxx.count() + 1);
        // The unticked right must not linger in memory. After a refusal ADMIN is shown with the
        // right again, as the table has it.
        EXPECT_TRUE(holds_right(g_yg_qx(g_ygxx.find(&Yg::gh, "ADMIN")), "系统设置")) << "the list is the table again";
    }

    // 还有别人有这项权限时照常：ADMIN 去掉自己的
    platform::setMainStaffNumber("ADMIN");
    // Now B003 holds the right in the table when the window loads, so both checks pass and ADMIN
    // may give it up.
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:系统设置:' WHERE [工号]='B003'");
    auto w = open();
    pick(w.get(), "ADMIN");
    w->rights[3]->setChecked(false);
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_FALSE(holds_right(rightsOf("ADMIN"), "系统设置"));
}

TEST_F(StaffTest, TheNewMembersPasswordIsTypedTwiceWhenNoInitialPasswordIsSet)
{
    // Undoes what the fixture's constructor set, so the window is opened with no initial password
    // available.
    qunsetenv("KORVI_INITIAL_PASSWORD");
    auto w = open();
    // The label may name the variable to set, but must not show a run of six or more digits that
    // could be read as a password.
    EXPECT_FALSE(w->Label6->text().contains(QRegularExpression("\\d{6,}")));
    EXPECT_TRUE(w->Label6->text().contains("KORVI_INITIAL_PASSWORD"));
    EXPECT_EQ(w->txtghmm->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->txtghmm2->echoMode(), QLineEdit::Password);
    setText(w.get(), "txtgh", "NEW");
    setText(w.get(), "txtxm", "新");
    // 更改打了密码时同增加一样检查：登录框收不下的、两次不一致的不收，什么也不改，框里的文字留着
    struct Case {
        const char* button;
        const char* typed;
        const char* again;
        const char* refusal;
    };
    // The length is checked before the two boxes are compared, and on both boxes: "pw" with
    // "123456789" is refused for 9 characters, not for being different. For a change, one empty
    // box counts as a mismatch; just two empty boxes mean that the password stays.
    const Case refused[] = {
        {"cmdygzj", "", "", "请输入新员工的密码"},
        {"cmdygzj", "pw-1", "pw-2", "两次输入的密码不一致！\r增加失败！"},
        {"cmdygzj", "pw-1", "", "两次输入的密码不一致！\r增加失败！"},
        {"cmdygzj", "Abc1234567", "Abc1234567", "员工密码最多 8 个字符（登录时只能输入 8 个），这个有 10 个。\r增加失败！"},
        {"cmdygzj", "123456789", "123456789", "员工密码最多 8 个字符（登录时只能输入 8 个），这个有 9 个。\r增加失败！"},
        {"cmdyggg", "Abc123456789", "Abc123456789", "员工密码最多 8 个字符（登录时只能输入 8 个），这个有 12 个。\r更改失败！"},
        {"cmdyggg", "pw", "123456789", "员工密码最多 8 个字符（登录时只能输入 8 个），这个有 9 个。\r更改失败！"},
        {"cmdyggg", "pw-1", "pw-2", "两次输入的密码不一致！\r更改失败！"},
        {"cmdyggg", "", "pw-2", "两次输入的密码不一致！\r更改失败！"},
    };
    const auto staffRows = [] {
        return mainScalar("SELECT group_concat([工号]||'/'||[姓名]||'/'||[密码]||'/'||[权限]) FROM [员工信息]").toString();
    };
    const QString before = staffRows();
    for (const Case& c : refused) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(c.button, c.typed, c.again).toStdString());
        setText(w.get(), "txtghmm", c.typed);
        setText(w.get(), "txtghmm2", c.again);
        click(w.get(), c.button);
        // Only the beginning is compared, so the message may go on after the listed words.
        EXPECT_TRUE(ui.lastText().startsWith(c.refusal)) << ui.lastText().toStdString();
        EXPECT_EQ(staffRows(), before);
        EXPECT_EQ(w->txtghmm->text(), c.typed);
        EXPECT_EQ(w->txtghmm2->text(), c.again);
    }

    // 设定的初始密码太长：两框都空时不收，说是设定的那个
    qputenv("KORVI_INITIAL_PASSWORD", "init-password");
    // With the boxes empty the configured password is the one that would be used, so it goes
    // through the same length limit: "init-password" has 13 characters and is refused.
    setText(w.get(), "txtghmm", "");
    setText(w.get(), "txtghmm2", "");
    click(w.get(), "cmdygzj");
    EXPECT_TRUE(ui.lastText().startsWith("设定的初始密码（KORVI_INITIAL_PASSWORD")) << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().contains("员工密码最多 8 个字符")) << ui.lastText().toStdString();
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号]='NEW'").toLong(), 0);
    // Calls the function behind the button directly, to show that the limit also holds without the
    // window's checks.
    EXPECT_FALSE(add_staff("NEW", "新", ":进入系统:", "init-password"));
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号]='NEW'").toLong(), 0);

    setText(w.get(), "txtghmm", "pw-12345");        // 正好 8 个字符
    setText(w.get(), "txtghmm2", "pw-12345");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygzj");
    const QString stored = mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]='NEW'").toString();
    EXPECT_TRUE(is_staff_password_hash(stored));
    EXPECT_TRUE(verify_staff_password("pw-12345", stored));
    EXPECT_TRUE(w->txtghmm->text().isEmpty() && w->txtghmm2->text().isEmpty());   // 不留给下一个员工
}

// 更改：两框里打了一样的密码就换上（问题里说了），员工用它登录；两框都空时密码不变
TEST_F(StaffTest, ChangeSetsAPasswordTypedTheSameTwiceAndKeepsItWhenTheBoxesAreEmpty)
{
    // add_staff is called here before any window has been opened, so the test loads the list
    // itself first.
    ASSERT_TRUE(load_ygxx());
    ASSERT_TRUE(add_staff("S8", "八号", ":进入系统:", "oldpw")) << ui.texts().join("\n").toStdString();
    auto w = open();
    // Reads the table again on each call, so the same helper gives the value before and after a
    // change.
    const auto stored = [] { return mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]='S8'").toString(); };

    pick(w.get(), "S8");
    setText(w.get(), "txtghmm", "newpw6");
    setText(w.get(), "txtghmm2", "newpw6");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_EQ(ui.lastText(), "你确认要更改此员工信息吗？\r工号：S8\r姓名：八号\r密码改成新打的密码");
    EXPECT_TRUE(verify_staff_password("newpw6", stored()));
    // The old password must stop working, which shows that the hash was replaced and not merely
    // that the new one is accepted.
    EXPECT_FALSE(verify_staff_password("oldpw", stored()));
    EXPECT_TRUE(w->txtghmm->text().isEmpty() && w->txtghmm2->text().isEmpty());
    EXPECT_EQ(rightsOf("S8"), ":进入系统:");

    const QString now = stored();
    pick(w.get(), "S8");
    w->rights[3]->setChecked(true);
    ui.answer(ui::vbYes);
    click(w.get(), "cmdyggg");
    EXPECT_EQ(ui.lastText(), "你确认要更改此员工信息吗？\r工号：S8\r姓名：八号\r密码不变");
    // The stored text itself is compared, so the hash must be left exactly as it was, even though
    // the rights in the same row are rewritten.
    EXPECT_EQ(stored(), now);
    EXPECT_EQ(rightsOf("S8"), ":进入系统:系统设置:");
}

// 打的密码胜过初始密码；看起来像散列的文字比登录框长，不收，什么也不写
TEST_F(StaffTest, ATypedPasswordWinsOverTheInitialOneAndOneThatLooksLikeAHashIsRefused)
{
    auto w = open();
    // A real hash of another password, used as if it had been typed. It is longer than 8
    // characters, so the ordinary length check turns it away.
    const QString lookalike = hash_staff_password("other");
    setText(w.get(), "txtgh", "TYPED");
    setText(w.get(), "txtxm", "打的");
    setText(w.get(), "txtghmm", lookalike);
    setText(w.get(), "txtghmm2", lookalike);
    click(w.get(), "cmdygzj");
    EXPECT_TRUE(ui.lastText().startsWith("员工密码最多 8 个字符")) << ui.lastText().toStdString();
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [工号]='TYPED'").toLong(), 0);

    setText(w.get(), "txtghmm", "typed");
    setText(w.get(), "txtghmm2", "typed");
    ui.answer(ui::vbYes);
    click(w.get(), "cmdygzj");
    const QString stored = mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]='TYPED'").toString();
    EXPECT_TRUE(verify_staff_password("typed", stored));
    // The fixture has set an initial password, so this shows that it is ignored once something has
    // been typed.
    EXPECT_FALSE(verify_staff_password("init-pw", stored));
}

} // namespace
