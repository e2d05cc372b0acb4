// 登录与再授权：成功、密码错、工号错、缺权限、退出；再授权用授权人的工号打开窗口；
// 演示工号；整理数据与清空数据只要工号与密码，备份没做成时先问；备份发现库坏了时清空数据不做，整理数据先问
#include "data/lists_yg.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "fixtures/lockholder.h"
#include "platform/folders.h"
#include "platform/window/childwindow.h"
#include "platform/window/registry.h"
#include "shell/frmenter.h"
#include "shell/frmmain.h"
#include "shell/login.h"
#include "shell/staffdefaults.h"
#include "shell_fixture.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <functional>

namespace {

using shelltest::ShellTest;
using shelltest::bytesOf;
using testsupport::click;
using testsupport::setText;
using testsupport::textOf;

using LoginTest = ShellTest;

// These three texts are compared whole with what the program shows, so they must match it
// character for character. Each stands for a different check, which lets a test tell whether the
// number, the password or the right was refused.
const QString kNoStaff = "输入工号有误，你不能进行此项操作！";
const QString kBadPassword = "输入密码有误，你不能进行此项操作！";
const QString kNoRight = "对不起，你无权限进行此项操作！";

// Looks only at visible top-level windows, so a login window that is loaded but hidden counts as
// not open and the result is nullptr. The tests use that both to reach the window and to prove
// that none was opened.
frmenter* openLogin()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmenter*>(w); f && f->isVisible()) return f;
    return nullptr;
}

TEST_F(LoginTest, StartupLoginTakesTheStaffNumberUpperCased)
{
    // The answer is queued before login() is called, because login() does not return until the
    // window is done; the lambda runs while the window is up and plays the user.
    ui.answerModal([](QWidget* w) {
        setText(w, "txtgh", "admin");
        setText(w, "txtmm", "bad");
        click(w, "cmdok");                                    // 密码错：窗口留着，可以再试
        // After a refusal the old password is selected, so the next keystroke replaces it instead
        // of adding to it.
        EXPECT_EQ(qobject_cast<QLineEdit*>(testsupport::findControl(w, "txtmm"))->selectedText(), "bad");
        setText(w, "txtmm", "ADMIN");                         // 大小写不论
        click(w, "cmdok");
        EXPECT_EQ(textOf(w, "txtgh"), "ADMIN");
        return 1;
    });
    ui.expectBox(kBadPassword);
    EXPECT_TRUE(frmenter::login());
    EXPECT_EQ(platform::mainStaffNumber(), "ADMIN");
    // The modal window itself is logged first, under its name, and the message box after it. Tests
    // that care only about the boxes therefore skip the first entry.
    EXPECT_EQ(ui.texts(), QStringList({"frmenter", kBadPassword}));
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(LoginTest, StartupLoginFailuresEndTheProgram)
{
    addStaff("CLERK", "pw", ":销售收款:进入系统");          // 没有冒号包着的不算
    const struct {
        QString gh, mm;
        QStringList messages;
    } cases[] = {
        {"CLERK", "pw", {kNoRight}},                         // 缺“进入系统”：消息后结束
        {"NOBODY", "pw", {kNoStaff}},                        // 工号错：消息后按“退 出”
        {"", "", {}},                                        // 直接“退 出”：没有消息
    };
    for (const auto& c : cases) {
        // Both logs grow until cleared, so each row starts from empty ones; otherwise the exact
        // comparisons below would see the previous row's entries.
        ui.clear();
        ended.clear();
        ui.answerModal([&](QWidget* w) {
            if (!c.gh.isEmpty()) {
                setText(w, "txtgh", c.gh);
                setText(w, "txtmm", c.mm);
                click(w, "cmdok");
            }
            // For CLERK the refused right has already ended the program inside cmdok, so cmdclose
            // is left alone. For NOBODY and for the empty row it is cmdclose that supplies the
            // single 0 expected in ended.
            if (ended.isEmpty()) click(w, "cmdclose");
            return 0;
        });
        for (const QString& m : c.messages) ui.expectBox(m);
        EXPECT_FALSE(frmenter::login()) << c.gh.toStdString();
        // mid(1) drops the entry of the login window and leaves the message boxes; for the row
        // without a number that is an empty list.
        EXPECT_EQ(ui.texts().mid(1), c.messages) << c.gh.toStdString();
        EXPECT_EQ(ended, QList<int>{0}) << c.gh.toStdString();
    }
}

// 替身窗口：只有工号标签
class frmtestguarded : public platform::ChildWindow {
public:
    explicit frmtestguarded(const QString& name) : ChildWindow(name) {}
};

TEST_F(LoginTest, GuardedCommandsAskForSomeoneWhoHoldsTheRight)
{
    // The factory runs later, when a command opens the window, so it keeps its own copy of the
    // name. Registering before frmmain is built means that no refreshAvailability() call is needed
    // here.
    for (const char* name : {"frmset", "frmxssk"})
        platform::registerWindow(name, platform::Instancing::Single, [n = QString(name)] { return new frmtestguarded(n); });
    addStaff("CLERK", "pw", ":进入系统:");
    frmmain main;

    // 当前工号没有权限：登录窗口问别人
    platform::setMainStaffNumber("clerk");
    // CLERK may enter the system but lacks 系统设置, so run() leaves a login window open instead of
    // opening frmset. It returns at once, unlike the startup login, and the test can drive the
    // window directly without a queued answer.
    main.run("mnusysset");
    frmenter* f = openLogin();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->purpose(), "系统设置");
    EXPECT_FALSE(platform::loadedWindow("frmset"));
    // Number and password are correct here, so the refusal can only come from the missing right.
    setText(f, "txtgh", "CLERK");
    setText(f, "txtmm", "pw");
    click(f, "cmdok");
    EXPECT_EQ(ui.lastText(), kNoRight);                      // 再授权时窗口留着
    // The same refusal at startup ends the program; here it must not, since the user is already at
    // work in the main window.
    EXPECT_TRUE(ended.isEmpty());
    setText(f, "txtgh", "admin");
    setText(f, "txtmm", "admin");
    click(f, "cmdok");
    QWidget* frmset = platform::loadedWindow("frmset");
    ASSERT_TRUE(frmset);
    EXPECT_EQ(textOf(frmset, "txtdqgh"), "ADMIN");           // 授权人的工号
    EXPECT_EQ(platform::mainStaffNumber(), "clerk");         // 主窗口的不变
    EXPECT_FALSE(openLogin());

    // 有权限的直接打开
    platform::setMainStaffNumber("ADMIN");
    main.run("mnuxssk");
    ASSERT_TRUE(platform::loadedWindow("frmxssk"));
    EXPECT_EQ(textOf(platform::loadedWindow("frmxssk"), "txtdqgh"), "ADMIN");

    // 工号不在员工列表里
    ui.clear();
    platform::setMainStaffNumber("GONE");
    main.run("mnucgfk");
    main.run("mnusysset");
    EXPECT_EQ(ui.texts(), QStringList{"找不到此工号！"});   // 单据付款的窗口没登记：菜单项不可用
    // An unknown number gets the message alone. The login window is offered only when the current
    // number exists and merely lacks the right.
    EXPECT_FALSE(openLogin());
    for (const char* name : {"frmset", "frmxssk"}) platform::loadedWindow(name)->close();
}

// 另一台电脑收回了权限、删掉了员工：打开受权限保护的窗口时从表里重读，当即算数（这边的列表还是旧的）
TEST_F(LoginTest, RightTakenAwayOrMemberDeletedElsewhereCountsAtOnce)
{
    platform::registerWindow("frmset", platform::Instancing::Single, [] { return new frmtestguarded("frmset"); });
    addStaff("BOSS", "pw", ":进入系统:系统设置:");
    frmmain main;
    platform::setMainStaffNumber("BOSS");
    // The change comes from a second process, so the staff list held in this one still says that
    // BOSS has 系统设置. That a login window appears next shows that the table was read again.
    fixtures::otherProcess(mainDbPath(), {"UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='BOSS'"});
    main.run("mnusysset");
    frmenter* f = openLogin();
    ASSERT_TRUE(f);
    EXPECT_FALSE(platform::loadedWindow("frmset"));
    setText(f, "txtgh", "BOSS");                             // 再授权也按表里的权限
    setText(f, "txtmm", "pw");
    click(f, "cmdok");
    EXPECT_EQ(ui.lastText(), kNoRight);
    // Closed here so that openLogin() at the end can only find a window opened by the second
    // command.
    f->close();

    fixtures::otherProcess(mainDbPath(), {"DELETE FROM [员工信息] WHERE [工号]='BOSS'"});
    ui.clear();
    main.run("mnusysset");
    EXPECT_EQ(ui.texts(), QStringList{"找不到此工号！"});
    EXPECT_FALSE(openLogin());
    EXPECT_FALSE(platform::loadedWindow("frmset"));
}

// 初始密码没有缺省值：测试里设定一个
struct InitialPassword {
    // The variable lives exactly as long as this object, so whatever uses initial_password() has
    // to run within its lifetime, and no later test inherits the value.
    InitialPassword() { qputenv("KORVI_INITIAL_PASSWORD", "init-pw"); }
    ~InitialPassword() { qunsetenv("KORVI_INITIAL_PASSWORD"); }
};

TEST_F(LoginTest, DemonstrationNumberFillsTheInitialPasswordOnlyWhileItIsUnchanged)
{
    InitialPassword initial;
    // Types a number, empties the password box and sends the focus-out event straight to txtgh, so
    // no real focus is needed. sendEvent returns after the handler has run, and because the box
    // was emptied first, any text returned was filled in by that handler.
    auto leave = [](frmenter* f, const QString& gh) {
        setText(f, "txtgh", gh);
        f->txtmm->clear();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f->txtgh, &out);
        return f->txtmm->text();
    };
    frmenter* f = frmenter::load();
    // isHidden() asks for the label's own hidden state, so this holds even while the window is not
    // on screen, where isVisible() would be false.
    EXPECT_FALSE(f->lbfirst->isHidden());
    EXPECT_FALSE(f->lbfirst->text().contains(initial_password()));

    ui.expectBox(kNoStaff);
    EXPECT_EQ(leave(f, "demo"), "");
    EXPECT_EQ(ui.texts(), QStringList{kNoStaff});            // 演示工号不在列表里
    f->close();

    addStaff("DEMO", initial_password(), ":进入系统:");
    f = frmenter::load();
    EXPECT_EQ(leave(f, "demo"), initial_password());
    EXPECT_EQ(textOf(f, "txtgh"), "DEMO");
    EXPECT_EQ(leave(f, "admin"), "");                        // 别的工号不管
    f->close();

    // DEMO gets the password value held for ADMIN, which is a well-formed one but no longer the
    // initial password. The number still exists, so an empty box now comes from the changed
    // password and not from an unknown number.
    mainExec("UPDATE [员工信息] SET [密码]=? WHERE [工号]='DEMO'", {g_yg_mm(find_staff("ADMIN"))});
    f = frmenter::load();                                    // 载入时重读员工列表
    EXPECT_EQ(leave(f, "DEMO"), "");
    f->close();
}

TEST_F(LoginTest, CompactionNeedsOnlyAValidNumberAndPassword)
{
    // A single colon holds no right at all, not even 进入系统, so success below rests on number and
    // password alone.
    addStaff("CLERK", "pw", ":");
    frmenter* f = frmenter::ask("整理数据", false);
    setText(f, "txtgh", "clerk");
    setText(f, "txtmm", "pw");
    // The question appears inside the click, so its answer has to be queued first.
    ui.answer(ui::vbNo);                                     // 先备份吗？
    click(f, "cmdok");
    EXPECT_EQ(ui.texts(), QStringList({"在整理数据库之前请先备份,并且终止所有的业务操作,你现在要备份吗？", "数据整理成功！"}));
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_FALSE(openLogin());
}

// 用户要求的备份没有做成：问过才不备份就整理或清空；答“否”时数据文件不动、程序不结束
TEST_F(LoginTest, FailedBackupAsksBeforeCompactingOrClearingWithoutIt)
{
    // Clearing needs this empty database; without it clear_all_data() stops before asking
    // anything, and the clearing row would never reach the backup.
    newdb::createMain(platform::programFile("korvi_back_EMP.mdb"), "DEMO", "演示", QStringLiteral("demo-pw"));
    addStaff("CLERK", "pw", ":");
    mainExec("UPDATE [后台系统设置] SET [软件编号]='123'");
    g_bf_sjk_lj.clear();                                      // 备份路径未输入：备份做不成
    auto compact = [] {
        frmenter* f = frmenter::ask("整理数据", false);
        setText(f, "txtgh", "clerk");
        setText(f, "txtmm", "pw");
        click(f, "cmdok");
    };
    auto clear = [] {
        frmenter::load()->clear_all_data();
        frmenter::load()->close();
    };
    const struct {
        const char* name;
        std::function<void()> run;
        // Compaction asks one question before the backup, whether to make one. Clearing asks two,
        // first whether to clear at all and then about the backup, hence two Yes answers.
        QList<int> firstAnswers;      // 备份失败的消息之前的回答
        int goOn;                     // “仍要……吗？”的回答
        const char* last;             // 最后一条消息；空为问题本身
    } cases[] = {
        {"compaction declined", compact, {ui::vbYes}, ui::vbNo, nullptr},
        {"compaction anyway", compact, {ui::vbYes}, ui::vbYes, "数据整理成功！"},
        {"clearing declined", clear, {ui::vbYes, ui::vbYes}, ui::vbNo, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        // Taken again for each row, because the compaction that goes ahead may rewrite the file; a
        // declined row is compared with the state just before it.
        const QByteArray before = bytesOf(mainDbPath());
        for (int a : c.firstAnswers) ui.answer(a);
        // The queue follows the order on screen: the first answers, then the failure message, then
        // the answer to going on without a backup.
        ui.expectBox("备份路径未输入，备份失败！").answer(c.goOn);
        c.run();
        const QString what = QString(c.name).startsWith("compaction") ? "整理数据" : "清空数据";
        EXPECT_TRUE(ui.texts().contains("备份没有完成。\r\r仍要不备份就" + what + "吗？")) << ui.texts().join('|').toStdString();
        EXPECT_FALSE(ui.texts().contains("数据备份成功！"));
        if (c.last) {
            EXPECT_EQ(ui.lastText(), c.last);
        } else {
            EXPECT_TRUE(ui.lastText().startsWith("备份没有完成。"));
            EXPECT_EQ(bytesOf(mainDbPath()), before);
        }
        EXPECT_TRUE(ended.isEmpty());
    }
}

// 备份发现库坏了（说过了）：清空不接着做，不再问；整理（修的就是坏了的库）与备份并退出问过才接着做；答否时主库不动、程序不结束
TEST_F(LoginTest, DamagedDatabaseFoundByTheBackupIsNotClearedAndCompactedOnlyWhenAsked)
{
    newdb::createMain(platform::programFile("korvi_back_EMP.mdb"), "DEMO", "演示", QStringLiteral("demo-pw"));
    addStaff("CLERK", "pw", ":");
    mainExec("UPDATE [后台系统设置] SET [软件编号]='123'");
    // This time the path is filled in, so the backup gets far enough to meet the damaged page
    // instead of stopping at the missing path.
    g_bf_sjk_lj = platform::joinPath(dbs.dirs().program(), "bak");
    g_bf_fs = "覆盖";
    g_sz_sjk_lj = g_sjk_lj;
    // The folder exists from the start, so an empty listing at the end means that the backup left
    // no file behind.
    QDir().mkpath(g_bf_sjk_lj);
    // The damage comes after the setup statements, which need a working database, and before the
    // snapshot, so that the snapshot holds the damaged state.
    fixtures::damage_receipts_page(3000);
    const QByteArray damaged = bytesOf(mainDbPath());
    const QString said = "数据库 'korvi_back.mdb' 已损坏。";
    const struct {
        const char* name;
        std::function<bool()> run;    // 为真：接着做了（退出）
        // A function and not a list of answers, because the exit row has to press a button in the
        // modal exit dialog while the other rows only answer boxes.
        std::function<void()> first;  // 坏了的消息之前的回答
        const char* asks;             // 问“仍要不备份就……吗？”（答否）；nullptr：不问
    } cases[] = {
        {"compaction",
         [] {
             frmenter* f = frmenter::ask("整理数据", false);
             setText(f, "txtgh", "clerk");
             setText(f, "txtmm", "pw");
             click(f, "cmdok");
             return false;
         },
         [this] { ui.answer(ui::vbYes); }, "整理数据"},
        {"clearing",
         [] {
             frmenter::load()->clear_all_data();
             frmenter::load()->close();
             return false;
         },
         [this] { ui.answer(ui::vbYes).answer(ui::vbYes); }, nullptr},
        {"backup and exit",
         [] {
             frmmain main;
             return main.close();
         },
         [this] {
             ui.answerModal([](QWidget* w) {
                 click(w, "cmdexit_bak");
                 return 0;
             });
         },
         "退出"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        c.first();
        ui.expectBox(said);
        if (c.asks) ui.answer(ui::vbNo);
        EXPECT_FALSE(c.run());
        const QStringList texts = ui.texts();
        // The text in said is only the beginning of the message, so the entry is searched by
        // prefix and then kept whole for the comparison of the last message.
        const auto damage = std::find_if(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(said); });
        EXPECT_TRUE(damage != texts.end()) << texts.join('|').toStdString();
        EXPECT_EQ(texts.filter("备份没有完成").size(), c.asks ? 1 : 0) << texts.join('|').toStdString();
        // Where a question is asked it must come last, for instance 仍要不备份就退出吗？ in the exit row.
        // For clearing the damage message itself is last, which shows that nothing was asked after
        // it.
        EXPECT_EQ(texts.last(), c.asks ? QString("备份没有完成。\r\r仍要不备份就%1吗？").arg(c.asks) : *damage);
        // One snapshot serves all rows, since none of them may change the main database.
        EXPECT_EQ(bytesOf(mainDbPath()), damaged);
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_TRUE(QDir(g_bf_sjk_lj).entryList(QDir::Files).isEmpty());
    }
}

// Holds only the path of the empty database and does not create the file, so each test decides
// whether it exists. The initial password is set for the whole test because the empty databases
// are created with it.
struct ClearTest : ShellTest {
    InitialPassword initial;
    QString emptyDb = platform::programFile("korvi_back_EMP.mdb");
    const QString confirm = "你确认要清空所有数据吗？\r\r  请在清空前关闭其它窗口;\r\r  清空完成后需重新进入系统.";
};

TEST_F(ClearTest, MissingTemplateChangesNothing)
{
    const QByteArray before = bytesOf(mainDbPath());
    frmenter::load()->clear_all_data();
    // The message is the only entry, so the missing file is noticed before the user is asked to
    // confirm anything.
    EXPECT_EQ(ui.texts(), QStringList{"在指定的路径下不能找到空数据库，操作失败！"});
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(bytesOf(mainDbPath()), before);
    frmenter::load()->close();
}

TEST_F(ClearTest, ClearingKeepsOnlyTheSoftwareNumber)
{
    newdb::createMain(emptyDb, "DEMO", "演示", initial_password());
    mainExec("UPDATE [后台系统设置] SET [软件编号]='123'");
    addStaff("CLERK", "pw", ":");
    ui.answer(ui::vbYes).answer(ui::vbNo);
    frmenter::load()->clear_all_data();
    EXPECT_EQ(ui.texts(), QStringList({confirm, "你现在要备份数据吗？", "数据清空成功,系统将自动终止，请重新进入！"}));
    // The second button of a Yes/No box is No, so pressing Enter without reading does not clear
    // the data.
    EXPECT_EQ(ui.shown()[0].style, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation);
    EXPECT_EQ(ended, QList<int>{0});
    // 123 was written to the old file and must reappear in the new one, while the staff list below
    // is that of the empty database: DEMO alone, with CLERK gone.
    EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "123");
    EXPECT_EQ(mainScalar("SELECT group_concat([工号]) FROM [员工信息]").toString(), "DEMO");
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(g_sjk_lj, "korvi_back.rrr")));
    frmenter::load()->close();
}

// 换上的空库取得原库的权限与属主：别的账号之后照样能保存
TEST_F(ClearTest, ClearedFileKeepsTheModeAndOwnerSoOtherAccountsStillSave)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    newdb::createMain(emptyDb, "DEMO", "演示", initial_password());
    for (const auto& c : testsupport::sharedFileCases(*who)) {
        SCOPED_TRACE(c.name);
        testsupport::setAccess(mainDbPath(), c.access);
        ui.answer(ui::vbYes).answer(ui::vbNo);
        frmenter::load()->clear_all_data();
        EXPECT_EQ(ui.lastText(), "数据清空成功,系统将自动终止，请重新进入！");
        // The empty database has its own mode and owner when it is created, so equality with the
        // values set before clearing shows that they were carried over.
        EXPECT_EQ(testsupport::accessOf(mainDbPath()), c.access);
        // Proves it in practice too: a process under the other account writes 777 and reads it
        // back.
        EXPECT_EQ(fixtures::otherProcess(mainDbPath(),
                                         {"UPDATE [后台系统设置] SET [软件编号]='777'", "SELECT [软件编号] FROM [后台系统设置]"}, 0.1,
                                         testsupport::Account::Other),
                  "777");
        frmenter::load()->close();
    }
}

TEST_F(ClearTest, DataFileHeldElsewhereIsLeftAsItWas)
{
    newdb::createMain(emptyDb, "DEMO", "演示", initial_password());
    load_htxtsz();
    const QByteArray before = bytesOf(mainDbPath());
    // A short wait makes the blocked attempt give up quickly. The setting outlives this statement,
    // so it is put back to 3000 below.
    dao::DBEngine().setBusyTimeout(50);
    {
        // 另一台电脑开着它并在写：读得了，独占打不开
        QProcess other;
        // BEGIN IMMEDIATE takes SQLite's write lock but still lets others read. The word is
        // printed only after the lock is held, so waiting for output also waits for the lock.
        // Nothing is written in the transaction, so killing the process leaves the file's bytes
        // alone.
        other.start(fixtures::python3(), {"-c", "import sqlite3,sys,time\n"
                                      "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                      "c.execute('BEGIN IMMEDIATE')\nprint('locked', flush=True)\ntime.sleep(60)\n",
                                mainDbPath()});
        ASSERT_TRUE(other.waitForReadyRead(10000));
        ui.answer(ui::vbYes).answer(ui::vbNo);
        frmenter::load()->clear_all_data();
        other.kill();
        other.waitForFinished();
    }
    dao::DBEngine().setBusyTimeout(3000);
    // Confirmation, backup question and failure message. Asserted, because the lines below read
    // the last one.
    ASSERT_EQ(ui.shown().size(), 3);
    EXPECT_TRUE(ui.lastText().startsWith("数据清空失败,系统将自动终止，请重新进入！\r")) << ui.lastText().toStdString();
    // A failed clearing ends the program with 1, a successful one with 0.
    EXPECT_EQ(ended, QList<int>{1});
    EXPECT_EQ(bytesOf(mainDbPath()), before);
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(g_sjk_lj, "korvi_back.rrr")));
    frmenter::load()->close();
}

} // namespace

namespace {

// 用键盘登录：工号、回车、密码、回车……焦点真的在窗口里走
TEST_F(LoginTest, EnterInTheStaffNumberBoxMovesOnLikeTab)
{
    frmenter* f = frmenter::load();
    // Typing goes to whichever control has the focus, so the window must really be active; the
    // assertion stops the test if the focus did not arrive.
    testsupport::activate(f, "txtgh");
    ASSERT_EQ(testsupport::focusedName(), "txtgh");
    testsupport::typeText("admin");
    testsupport::pressFocusedKey(Qt::Key_Return);
    EXPECT_EQ(testsupport::focusedName(), "txtmm");
    testsupport::typeText("zz");
    EXPECT_EQ(textOf(f, "txtgh"), "ADMIN");                 // 列表里的工号补全
    EXPECT_EQ(textOf(f, "txtmm"), "zz");
    // Key_Enter is the key on the numeric pad, Key_Return the one on the main block used above;
    // both must move the focus on. cmdok only receives the focus here and is not pressed.
    testsupport::pressFocusedKey(Qt::Key_Enter);
    EXPECT_EQ(testsupport::focusedName(), "cmdok");
    f->hide();
}

} // namespace
