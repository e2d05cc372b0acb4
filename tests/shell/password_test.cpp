// 更改密码：四种检查的消息；成功时存大写后的散列，任一大小写都能登录；保存失败时不说成功。
// 登录框收不下的长密码：建库工具与更改密码都不收，什么也不写
#include "data/lists_yg.h"
#include "data/staffpassword.h"
#include "shell/frmenter.h"
#include "shell/frmggmm.h"
#include <QLabel>
#include "shell/login.h"
#include "fixtures/lockholder.h"
#include "shell_fixture.h"
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using shelltest::ShellTest;
using testsupport::click;
using testsupport::setText;
using testsupport::textOf;

using PasswordTest = ShellTest;

// Reads the hash with SQL from the main database, so the tests compare what was really stored and
// not a list held in memory.
QString storedHash() { return ShellTest::mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]='ADMIN'").toString(); }

void fill(QWidget* w, const QString& gh, const QString& old, const QString& n1, const QString& n2)
{
    setText(w, "txtgh", gh);
    setText(w, "txtsoumm", old);
    setText(w, "txtdsgmm1", n1);
    setText(w, "txtdsgmm2", n2);
}

TEST_F(PasswordTest, ChecksInOrderLeaveThePasswordAlone)
{
    // Each row fails at one check and passes those before it, which pins their order. The row with
    // an empty first box and "x" in the second gets the mismatch message, so the comparison comes
    // before the check for empty; only two empty boxes reach the last message.
    const struct {
        const char *gh, *old, *n1, *n2, *message;
    } cases[] = {
        {"nobody", "admin", "a", "a", "输入工号有误，你不能进行此操作！"},
        {"admin", "wrong", "a", "a", "输入密码有误，你不能进行此操作！"},
        {"admin", "admin", "abc", "abd", "更新密码校对有误，更改失败！"},
        {"admin", "admin", "", "x", "更新密码校对有误，更改失败！"},
        {"admin", "admin", "", "", "密码不能为空，更改失败！"},
    };
    const QString before = storedHash();
    frmggmm f;
    for (const auto& c : cases) {
        // Drops the previous row's message, so that the list compared below holds exactly one
        // text.
        ui.clear();
        fill(&f, c.gh, c.old, c.n1, c.n2);
        click(&f, "cmdggmm");
        EXPECT_EQ(ui.texts(), QStringList{c.message}) << c.message;
        EXPECT_EQ(ui.shown().value(0).style, ui::vbOKOnly);
        // A refused change must not finish the dialog, so its result keeps the initial 0 and the
        // same form can serve the next row.
        EXPECT_EQ(f.result(), 0);
    }
    EXPECT_EQ(storedHash(), before);
    EXPECT_EQ(f.txtdsgmm1->maxLength(), kStaffPasswordMaxLength);
    // The number is pinned apart from the constant because the tool's message and the note on the
    // form both say 8 in words; changing the constant alone fails here.
    EXPECT_EQ(kStaffPasswordMaxLength, 8);

    // 框收不下更长的；直接调用时也不收
    EXPECT_EQ(change_password("admin", "admin", "Abc123456", "Abc123456"), PasswordChange::TooLong);
    EXPECT_EQ(storedHash(), before);
}

// 建库工具（子进程）：比登录框长的员工密码什么文件也不建，退出码不是 0，说出限制；正好 8 个字符的建好
TEST(StaffPasswordLimit, TheDatabaseToolRefusesAPasswordTheLoginCannotTake)
{
    // The limit counts characters, not bytes: the Chinese password has nine characters in 27 UTF-8
    // bytes and is refused for the ninth character. The nine-digit row is the shortest refusal,
    // one past the limit, and "Abc12345" sits exactly on it.
    const struct {
        const char* password;
        bool made;
    } cases[] = {{"Abc123456789", false}, {"123456789", false}, {"密码密码密码密码密", false}, {"Abc12345", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        QTemporaryDir folder;
        QProcess mkdb;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password goes to the tool through its environment, which has to be set before
        // start(); the arguments carry only the folder and the staff number.
        env.insert("KORVI_STAFF_PASSWORD", QString::fromUtf8(c.password));
        mkdb.setProcessEnvironment(env);
        mkdb.start(QCoreApplication::applicationDirPath() + "/../bin/korviback-mkdb", {folder.path(), "ADMIN"});
        // A program that could not be started also gives false here, hence the hint to build it
        // first.
        ASSERT_TRUE(mkdb.waitForFinished(60000)) << "build korviback-mkdb first";
        const QString said = QString::fromUtf8(mkdb.readAllStandardError());
        // Hidden entries are listed too, so a refusal that leaves a hidden file behind still fails
        // the empty-list check.
        const QStringList files = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (c.made) {
            EXPECT_EQ(mkdb.exitCode(), 0) << said.toStdString();
            EXPECT_EQ(files.size(), 4) << files.join(' ').toStdString();
            continue;
        }
        EXPECT_NE(mkdb.exitCode(), 0);
        EXPECT_TRUE(said.contains("员工密码最多 8 个字符")) << said.toStdString();
        EXPECT_EQ(files, QStringList()) << files.join(' ').toStdString();
    }
}

// 新密码框到 8 个字符就不收了：框下写着，字整个在窗口里，不压着按钮
TEST_F(PasswordTest, TheNewPasswordBoxesSayTheirLimit)
{
    frmggmm f;
    f.show();
    auto* note = f.findChild<QLabel*>("Label6");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "新密码最多 8 个字符");
    EXPECT_EQ(f.txtdsgmm1->maxLength(), kStaffPasswordMaxLength);
    EXPECT_GE(note->geometry().top(), f.txtdsgmm2->geometry().bottom());
    EXPECT_LE(note->geometry().bottom(), f.cmdggmm->geometry().top());
    // Uses the width the text needs, not the label's own width: a label narrower than its text
    // would lie inside the form and still cut the words off.
    EXPECT_LE(note->geometry().left() + note->sizeHint().width(), f.width());
    // Saves a picture of the form to the path in this variable; without the variable nothing is
    // written.
    if (!qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT")) f.grab().save(qEnvironmentVariable("KORVI_TEST_SHOT"));
}

// Each step asserts the focus before typing, so it also proves that the Return of the step before
// moved to the right box.
TEST_F(PasswordTest, EnterMovesThroughTheBoxesLikeTab)
{
    frmggmm f;
    testsupport::activate(&f, "txtgh");
    const struct { const char* type; const char* box; } steps[] = {
        {"ADMIN", "txtgh"}, {"old", "txtsoumm"}, {"new1", "txtdsgmm1"}, {"new1", "txtdsgmm2"}};
    for (const auto& s : steps) {
        ASSERT_EQ(testsupport::focusedName(), s.box);
        testsupport::typeText(s.type);
        testsupport::pressFocusedKey(Qt::Key_Return);
        // Read after the Return, so the key must neither clear the box nor add to it.
        EXPECT_EQ(textOf(&f, s.box), s.type) << s.box;
    }
    // Return in the last box has to leave it as well; where the focus goes is left open.
    EXPECT_NE(testsupport::focusedName(), "txtdsgmm2");
}

TEST_F(PasswordTest, ChangeFromTheLoginWindowIsStoredAndWorksInEitherCase)
{
    frmenter* login = frmenter::load();
    setText(login, "txtgh", "admin");
    // The answer is set before the click, because the click opens the modal dialog and comes back
    // only when it has been dealt with.
    ui.answerModal([](QWidget* w) {
        EXPECT_EQ(textOf(w, "txtgh"), "admin");               // 登录窗口里输入的工号
        // Case is varied everywhere: the old password "admin" is given as "ADMIN", and "neW1" and
        // "NEW1" must count as equal. Later "new1" verifies against the stored hash and "New1"
        // logs in.
        fill(w, "admin", "ADMIN", "neW1", "NEW1");
        click(w, "cmdggmm");
        return 1;
    });
    click(login, "cmdggmm");
    login->close();
    EXPECT_EQ(ui.texts(), QStringList({"frmggmm", "密码更新成功！"}));
    EXPECT_EQ(ui.shown()[1].style, ui::vbInformation);
    const QString stored = storedHash();
    EXPECT_TRUE(is_staff_password_hash(stored));
    EXPECT_TRUE(verify_staff_password("new1", stored));
    // Loads the staff again, so the two logins below are judged by what was saved.
    load_ygxx();
    EXPECT_EQ(check_login("admin", "New1", "进入系统"), LoginCheck::Ok);
    EXPECT_EQ(check_login("admin", "admin", "进入系统"), LoginCheck::BadPassword);
}

TEST_F(PasswordTest, FailedSaveIsNotReportedAsSuccess)
{
    const QString before = storedHash();
    // Shortened so that the locked save gives up soon; 3000 is set again at the end because the
    // engine's setting outlives this form.
    dao::DBEngine().setBusyTimeout(50);
    QProcess other;   // 另一台电脑正在写主数据库
    // With isolation_level=None Python starts no transactions itself, so the explicit BEGIN
    // IMMEDIATE takes SQLite's write lock at once. "locked" is printed only after that, and the
    // sleep keeps the lock held.
    other.start(fixtures::python3(), {"-c", "import sqlite3,sys,time\n"
                                  "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                  "c.execute('BEGIN IMMEDIATE')\nprint('locked', flush=True)\ntime.sleep(60)\n",
                            mainDbPath()});
    // Waits for the printed word; clicking earlier could save before the lock is taken.
    ASSERT_TRUE(other.waitForReadyRead(10000));
    frmggmm f;
    fill(&f, "admin", "admin", "new", "new");
    ui.expectBox("网络忙，请稍后重试!");
    click(&f, "cmdggmm");
    // The lock ends with the process. It changed nothing, so the reads below see the database as
    // it was before.
    other.kill();
    other.waitForFinished();
    dao::DBEngine().setBusyTimeout(3000);

    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!")) << ui.lastText().toStdString();
    EXPECT_EQ(f.result(), 0);                                 // 窗口留着
    EXPECT_EQ(storedHash(), before);
    EXPECT_EQ(check_login("admin", "admin", "进入系统"), LoginCheck::Ok);   // 列表里也还是原来的
}

} // namespace
