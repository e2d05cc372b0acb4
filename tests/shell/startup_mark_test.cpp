// 运行记号与启动的失败：记号被换成 FIFO、符号链接、文件夹、大空洞文件时（另一个账号启动）不跟、不等，算没有正常结束；
// 运行中主库报损坏时记号留着；启动时缓存列表读到坏页走整理的路；整个检查时第二个启动说正在检查；启动失败时按次序结束
#include "data/lists_kh.h"
#include "fixtures/damaged_page.h"
#include "fixtures/realscreen.h"
#include "platform/folders.h"
#include "shell/frmmain.h"
#include "shell/runmark.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "startup_instance.h"
#include "support/childreply.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using shelltest::bytesOf;
using startuptest::startInstance;
using startuptest::tryInstance;
using testsupport::Account;
using StartupMarkTest = shelltest::ShellTest;

// 文件系统里那个名字本身（不跟链接）的种类，没有时为 0
mode_t kindOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

void removeEntry(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0) ::rmdir(native.constData());
}

// 另一个账号像启动一样打开（上次没有正常结束时整个检查），正常结束；给出它说的
QString openAsOtherAccount()
{
    QProcess p;
    const QString said = startInstance(p, "open", Account::Other);
    EXPECT_TRUE(p.waitForFinished(30000)) << "the start hangs";
    EXPECT_EQ(p.exitCode(), 0);
    return said;
}

TEST_F(StartupMarkTest, MarkThatIsNoRegularFileCountsAsAnUncleanEndAndIsNeverFollowed)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    const QString program = dbs.dirs().program();
    const QString mark = platform::joinPath(program, "korviback_session.mark");
    QTemporaryDir outside;                                   // 第一个账号的文件，与别的账号能写的文件夹
    const QString victim = outside.filePath("books.txt"), planted = outside.filePath("planted");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first account's own file");
    }
    ::chmod(QFile::encodeName(outside.path()).constData(), 0777);
    const auto link = [](const QString& to) {
        return [to](const QString& at) { return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0; };
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        bool sharedFolder;        // 程序文件夹别的账号也能写（能换掉记号）
        bool replaced;            // 之后是普通的记号，再下一次启动算正常结束
    } cases[] = {
        {"FIFO", [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0666) == 0; }, true, true},
        {"FIFO in a folder the account cannot write", [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0666) == 0; }, false, false},
        {"symlink to the first account's file", link(victim), true, true},
        {"symlink in a folder the account cannot write", link(victim), false, false},
        {"dangling symlink", link(planted), true, true},
        {"directory", [](const QString& at) { return QDir().mkdir(at); }, true, false},
        {"64 GB sparse file",
         [](const QString& at) {
             QFile f(at);
             return f.open(QIODevice::WriteOnly) && f.resize(64LL << 30) && ::fchmod(f.handle(), 0666) == 0;
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeEntry(mark);
        ::chmod(QFile::encodeName(program).constData(), c.sharedFolder ? 0777 : 0755);
        ASSERT_TRUE(c.make(mark));
        const mode_t kind = kindOf(mark);

        EXPECT_EQ(openAsOtherAccount(), "started after an unclean end");
        EXPECT_EQ(bytesOf(victim), "first account's own file");
        EXPECT_FALSE(QFileInfo::exists(planted));
        if (c.replaced) {
            EXPECT_EQ(kindOf(mark), mode_t(S_IFREG));
            EXPECT_EQ(QFileInfo(mark).size(), 0);      // 整个检查过，正常结束时清空
            EXPECT_EQ(openAsOtherAccount(), "started");
        } else {
            EXPECT_EQ(kindOf(mark), kind);
        }
    }
    removeEntry(mark);
    ::chmod(QFile::encodeName(program).constData(), 0755);
}

TEST_F(StartupMarkTest, FailedStartEndsInOrderReleasingTheLockAndKeepingAPendingCheck)
{
    const QString mark = runmark::path();
    {
        QFile f(mark);                                    // 上一次被杀掉了
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(runmark::kRunning);
    }
    QProcess start;
    EXPECT_EQ(startInstance(start, "fail-start", Account::Same), startuptest::kSaid + "ERR:std::bad_alloc\\rerr.numer:51");
    ASSERT_TRUE(start.waitForFinished(20000)) << "the failed start stays without a window";
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 1);
    EXPECT_EQ(bytesOf(mark), runmark::kRunning);           // 还没整个检查过
    EXPECT_EQ(tryInstance(Account::Same), "started");      // 锁放开了
}

TEST_F(StartupMarkTest, SecondStartDuringTheWholeFileCheckSaysTheCheckIsRunning)
{
    ASSERT_TRUE(single_instance());
    runmark::write(runmark::kChecking);
    QProcess second;
    EXPECT_EQ(startInstance(second, "try", Account::Same), "refused");
    const QString told = testsupport::nextReply(second, [](const QString& l) { return l.startsWith(startuptest::kSaid); });
    EXPECT_TRUE(told.contains("正在检查数据库")) << told.toStdString();
    second.waitForFinished();
    runmark::write(runmark::kRunning);
}

// 上次正常结束，运行中读到主库坏了的一页：消息说数据整理与恢复，正常结束后记号还在，下一次启动整个检查
TEST_F(StartupMarkTest, DamageMetDuringARunIsRememberedByTheNextStart)
{
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    fixtures::damage_middle_leaf("库存动态表");
    QFile(runmark::path()).resize(0);
    QProcess run;
    const QString said = startInstance(run, "read-damaged", Account::Same);
    for (const char* part : {"ERR:", "err.numer:3049", "数据整理", "恢复"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << " in " << said.toStdString();
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 0);

    ASSERT_TRUE(single_instance());
    EXPECT_FALSE(last_session_ended_cleanly());
}

// 上次正常结束，启动只查头尾；客户表当中坏了一页：缓存列表读不全，不带着半个列表进入，走整理的路：
// 修复说丢了几个客户，坏库改名留着，载入修复后的整个列表进入
TEST_F(StartupMarkTest, DamagedCustomerPageAtTheStartIsRepairedBeforeTheListIsLoaded)
{
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
             "INSERT INTO [客户信息]([客户],[客户编号]) SELECT '客户'||i, 'KH'||i FROM n");
    const QByteArray damaged = fixtures::damage_middle_leaf("客户信息");
    QFile(runmark::path()).resize(0);
    ui.answerModal([](QWidget* w) {
        testsupport::setText(w, "txtgh", "ADMIN");
        testsupport::setText(w, "txtmm", "admin");
        testsupport::click(w, "cmdok");
        return 1;
    });
    frmmain main;
    EXPECT_TRUE(main.MDIForm_Load({}));
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_EQ(ui.texts().filter("客户信息：丢失").size(), 1) << ui.texts().join("\n").toStdString();
    const qint64 customers = openMain().scalar("SELECT count(*) FROM [客户信息]").toLong();
    EXPECT_LT(customers, 3000);
    EXPECT_EQ(g_khxx.count(), customers);
    const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(bytesOf(g_sjk_lj + "/" + kept[0]), damaged);
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kRunning);
}

// 真的屏幕上：整个检查时检查的窗口显示出来（说明原因，进度在走），检查完关掉
TEST_F(StartupMarkTest, DISABLED_CheckWindowOnTheScreen)
{
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000000) "
               "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    bool seen = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "frmcheckdb" || !w->isVisible() || !w->windowHandle()->isExposed()) continue;
            EXPECT_EQ(w->windowTitle(), "正在检查数据库…");
            EXPECT_TRUE(w->findChild<QLabel*>("lblreason")->text().contains("没有正常结束"));
            if (w->findChild<QProgressBar*>("pbcheck")->value() == 0) continue;
            if (!seen && !qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT"))
                w->screen()->grabWindow(0).save(qEnvironmentVariable("KORVI_TEST_SHOT"));
            seen = true;
        }
    });
    probe.start(20);
    EXPECT_TRUE(test_open_main(true));
    probe.stop();
    EXPECT_TRUE(seen) << "no painted check window with progress";
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "frmcheckdb" && w->isVisible());
}

TEST(StartupCheckWindow, ShownWhileTheWholeFileIsCheckedOnARealScreen)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    screen.expectPasses("StartupMarkTest.DISABLED_CheckWindowOnTheScreen");
}

} // namespace
