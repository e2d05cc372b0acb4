// 员工：工号大写、按姓名排序、密码只存散列、空密码结束程序、权限串
#include "data/lists_yg.h"
#include "data/staffpassword.h"
#include "lists_fixture.h"

namespace {

using liststest::ListsTest;

TEST_F(ListsTest, StaffSaveUpperCasesDropsBlankAndComesBackByName)
{
    ASSERT_TRUE(load_ygxx());
    ASSERT_EQ(g_ygxx.count(), 1);
    EXPECT_EQ(g_yg_gh(1), fixtures::kStaffNo);
    // Kept to show later that saving does not hash a stored hash a second time, which would lock
    // the person out.
    const QString adminHash = g_yg_mm(1);
    EXPECT_TRUE(is_staff_password_hash(adminHash));

    // Of the four entries added, the one without a number and the one without a name are dropped
    // on saving: 1 + 2 = 3 rows.
    g_ygxx.append(Yg{"zz01", "张", "pw", ":进入系统:"});
    g_ygxx.append(Yg{"", "无工号", "pw", ":"});
    g_ygxx.append(Yg{"b02", "", "pw", ":"});
    g_ygxx.append(Yg{"ab01", "安", "Secret", ":系统设置:"});
    ASSERT_TRUE(save_ygxx());
    EXPECT_EQ(rows("员工信息"), 3);
    EXPECT_EQ(scalar("SELECT [工号] FROM [员工信息] WHERE [姓名]='安'").toString(), "AB01");
    const QString stored = scalar("SELECT [密码] FROM [员工信息] WHERE [姓名]='安'").toString();
    // The password was entered as Secret and is verified as secret, so case does not count in
    // passwords. The next check makes sure that its plain text is not part of what is stored.
    EXPECT_TRUE(verify_staff_password("secret", stored));
    EXPECT_FALSE(stored.contains("Secret", Qt::CaseInsensitive));

    ASSERT_TRUE(load_ygxx());
    ASSERT_EQ(g_ygxx.count(), 3);
    // Loading sorts by name, so the first member of staff moves from position 1 to 3. Positions
    // from before a load must not be used after it.
    EXPECT_EQ(QStringList({g_yg_xm(1), g_yg_xm(2), g_yg_xm(3)}), QStringList({"安", "张", fixtures::kStaffName}));
    EXPECT_EQ(g_yg_mm(3), adminHash);              // 已是散列的不再动
    EXPECT_EQ(g_yg_qx(1), ":系统设置:");
}

TEST_F(ListsTest, StaffNumberStoredInLowerCaseLoadsUpperCased)
{
    exec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('ab01','甲',?,':')",
         {hash_staff_password("x")});
    ASSERT_TRUE(load_ygxx());
    EXPECT_EQ(g_yg_gh(g_ygxx.find(&Yg::xm, "甲")), "AB01");
    ASSERT_TRUE(save_ygxx());
    // The binary collation makes the comparison exact, so a row still stored as ab01 would not be
    // counted; the save has to write the upper-cased number back.
    EXPECT_EQ(scalar("SELECT count(*) FROM [员工信息] WHERE [工号]='AB01' COLLATE BINARY").toLong(), 1);
}

// 改一个员工的密码：只写那一行，另一台电脑载入之后加的员工、改的权限都留着
TEST_F(ListsTest, StaffSaveWritesOnlyTheChangedEntry)
{
    ASSERT_TRUE(load_ygxx());
    otherPc(QStringLiteral("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('B02','乙','%1',':');"
                           "UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='ADMIN'")
                .arg(hash_staff_password("x")));
    // The list still holds the old rights of ADMIN when the password is edited. The save must
    // leave the rights column as the other computer set it, so even within the changed row an
    // untouched field is not written back.
    g_ygxx.edit(1).mm = "新密码";
    ASSERT_TRUE(save_ygxx());
    EXPECT_EQ(rows("员工信息"), 2);
    EXPECT_EQ(scalar("SELECT [权限] FROM [员工信息] WHERE [工号]='ADMIN'").toString(), ":进入系统:");
    EXPECT_TRUE(verify_staff_password("新密码", scalar("SELECT [密码] FROM [员工信息] WHERE [工号]='ADMIN'").toString()));
}

// 载入之后另一台电脑加了同一个工号、给同一个员工改了名：这边的保存在事务里看见，报错不写，
// 另一台的改动留着；表上的唯一索引也不让重复的工号进来
TEST_F(ListsTest, StaffNumberTakenOrRenamedElsewhereIsRefused)
{
    ASSERT_TRUE(load_ygxx());
    otherPc(QStringLiteral("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('B02','乙','%1',':');"
                           "UPDATE [员工信息] SET [姓名]='另一台改的' WHERE [工号]='ADMIN'")
                .arg(hash_staff_password("x")));
    // The number is upper-cased on saving and then meets the B02 that the other computer added
    // after this list was loaded.
    g_ygxx.append(Yg{"b02", "丙", "pw", ":"});
    ui.expectBox("ERR:员工信息“B02”已存在");
    EXPECT_FALSE(save_ygxx());
    // Joining the names of every B02 row shows in one check that there is a single row and that it
    // is the other computer's.
    EXPECT_EQ(scalar("SELECT group_concat([姓名]) FROM [员工信息] WHERE [工号]='B02'").toString(), "乙");

    // Loading again drops the refused entry and takes in the new name, so the second half starts
    // without the first conflict.
    ASSERT_TRUE(load_ygxx());
    otherPc("UPDATE [员工信息] SET [姓名]='又改了' WHERE [工号]='ADMIN'");
    // Here both sides changed the same field of the same row after the load, so the save is
    // refused instead of the later one winning.
    g_ygxx.edit(g_ygxx.find(&Yg::gh, fixtures::kStaffNo)).xm = "这边改的";
    ui.expectBox("ERR:员工信息“ADMIN”已被其他电脑删除或改动");
    EXPECT_FALSE(save_ygxx());
    EXPECT_EQ(scalar("SELECT [姓名] FROM [员工信息] WHERE [工号]='ADMIN'").toString(), "又改了");

    // A plain SQLite connection goes past the lists and their checks, so the refusal of b02 beside
    // B02 comes from the table's own index, which ignores case.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(mainDbPath().toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('b02','丁','x',':')", nullptr,
                           nullptr, nullptr),
              SQLITE_CONSTRAINT);
    sqlite3_close(db);
}

TEST_F(ListsTest, EmptyStoredPasswordEndsTheProgram)
{
    int ended = -1;
    ui::ProgramEnder old = ui::setProgramEnder([&](int code) { ended = code; });
    exec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('X1','啊','',':')");
    ui.expectBox("严重警告");
    EXPECT_FALSE(load_ygxx());
    ui::setProgramEnder(old);

    ASSERT_EQ(ui.shown().size(), 1);
    const ui::Prompt& p = ui.shown().first();
    EXPECT_EQ(p.text, "严重警告：\r\r   系统安全受到侵害，系统将终止运行；\r\r   请与供应商联系；");
    EXPECT_EQ(p.title, "警告");
    EXPECT_EQ(p.style, ui::vbCritical | ui::vbOKOnly);
    EXPECT_EQ(ended, 1);
    // The load stopped early, so the list is marked incomplete and saving it is refused. Otherwise
    // a partial list could be taken for the whole; both rows stay in the table.
    EXPECT_FALSE(g_ygxx.complete());
    EXPECT_FALSE(save_ygxx());
    EXPECT_EQ(rows("员工信息"), 2);
}

TEST(StaffRights, ColonDelimitedTokens)
{
    const QString rights = ":系统设置:超级用户:";
    // A right counts only as a whole word between colons: 系统 and 设置 are parts of a held right but
    // are not held themselves, and an empty right is not held either.
    struct { const char* right; bool held; } cases[] = {
        {"系统设置", true}, {"超级用户", true}, {"系统", false}, {"设置", false}, {"", false}, {"进入系统", false},
    };
    for (const auto& c : cases) EXPECT_EQ(holds_right(rights, c.right), c.held) << c.right;
    EXPECT_FALSE(holds_right(":", "进入系统"));
    EXPECT_TRUE(holds_right(":进入系统:", "进入系统"));
}

} // namespace
