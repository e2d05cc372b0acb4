// 以 /u 启动升级一家店那么大的旧版本主数据库（真的子进程）：长事务的语句日志写出到磁盘也补得完，之后到登录；
// 一步没做成时说出是哪一步、程序结束、不到登录，库里留着之前各步补上的，再以 /u 启动补完；
// 升级中被杀掉时，不带 /u 的启动说出缺了什么、不到登录、库不改，再以 /u 启动补完
#include "fixtures/killchild.h"
#include "fixtures/older_shop.h"
#include "fixtures/older_version.h"
#include "fixtures/wrappingvfs.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "platform/window/appsetup.h"
#include "platform/window/signalend.h"
#include "shell/frmmain.h"
#include "shell/procedures.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/childreply.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

// Runs the program as a child process over an older shop's databases and judges the upgrade by the
// lines the child reports, its exit code and the files it leaves. The fixture builds the old
// files, picks a mode through this environment variable and starts the disabled child test, which
// turns message boxes, the login window and upgrade steps into reply lines. The parent then
// reopens the databases, so the child has to be finished before the files are compared or started
// on again.
const char* kModeEnv = "KORVI_TEST_UPGRADE";

// 子进程：像程序那样以 /u 启动。消息框说出 "said: " 加文字（CR 写作 \r），登录窗口说 "login" 并关上（程序随即结束）；
// 升级窗口上的一步换了时说 "step: " 加它（窗口换了一步就处理事件：每次处理事件时看，一步也不漏）；
// 正常结束前说语句日志写出到磁盘的最大一次写。KORVI_TEST_UPGRADE 为 refuse 时语句日志写不出去（磁盘满），
// 为 plain 时不带 /u 启动
TEST(UpgradeChild, DISABLED_StartWithU)
{
    const QString mode = qEnvironmentVariable(kModeEnv);
    if (mode.isEmpty()) GTEST_SKIP() << "runs only as the child of an upgrade test";
    // Static because the clean-end callback below captures nothing and may run when this
    // function's locals are no longer usable. Modes other than refuse pass SQLITE_OK, so the
    // journal writes are measured but let through.
    static fixtures::JournalSpillWatch watch(mode == "refuse" ? SQLITE_FULL : SQLITE_OK);
    ui::atCleanEnd([] { testsupport::reply(QStringLiteral("largest journal write %1").arg(watch.largestWrite())); });
    ui::setResponder([](const ui::Prompt& p) {
        if (p.kind == ui::Prompt::Modal) {
            testsupport::reply(p.text == "frmenter" ? QStringLiteral("login") : p.text);
            return ui::Answer{0, {}};
        }
        // A message can hold several CRs; escaping them keeps it on one reply line, which is why
        // the expected texts in the tests contain a literal backslash and r.
        testsupport::reply(QStringLiteral("said: ") + QString(p.text).replace('\r', "\\r"));
        return ui::Answer{ui::defaultButton(p.style), {}};
    });
    shell::registerProcedure(QStringLiteral("make_prn_mbb"), [] {});
    QString shownStep;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* step = w->objectName() == "frmsoft_update" && w->isVisible() ? w->findChild<QLabel*>("lblstep") : nullptr;
            // The assignment inside the reply remembers the text just sent, so a step that stays
            // on the window through many event rounds is reported once.
            if (step && step->text() != shownStep) testsupport::reply(QStringLiteral("step: ") + (shownStep = step->text()));
        }
    });
    platform::endOnSignals();
    frmmain w;
    const QStringList args = mode == "plain" ? QStringList() : QStringList{QStringLiteral("/u")};
    start_in_event_loop([&] { return w.MDIForm_Load(args); });
    platform::runUntilEnd();
}

struct OlderShopUpgrade : shelltest::ShellTest {
    void SetUp() override
    {
        {
            // The block closes both connections before the settings are written and before a child
            // opens the same files.
            dao::Database sys = openSys();
            fixtures::make_older_sys(sys);
            dao::Database db = openMain();
            fixtures::make_older_shop(db);
        }
        // With the first-run flag at 0 and the path pointing at the test's data folder, the child
        // starts on the files built here.
        sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    }

    void launch(QProcess& child, const QString& mode)
    {
        // The test process gives up its own presence on both files first, so the child does not
        // start beside it.
        dao::presence::leave(dbs.mainPath());
        dao::presence::leave(dbs.sysPath());
        QProcessEnvironment env;
        env.insert(kModeEnv, mode);
        env.insert(platform::kProgramFolderVariable, dbs.dirs().program());
        fixtures::startTestChild(child, "UpgradeChild.DISABLED_StartWithU", env, dbs.dirs().program());
    }

    // 一次启动（mode 为 plain 时不带 /u），直到它结束：它说的各行（gtest 的行除外；升级窗口上的各步另记在 steps）
    QStringList start(const QString& mode)
    {
        QProcess child;
        launch(child, mode);
        EXPECT_TRUE(child.waitForFinished(300000)) << "the start hangs";
        QStringList said = testsupport::remainingReplies(child);
        // Steps are picked out before they are removed from the result; what remains is messages,
        // login and the journal line, which the tests count exactly. steps, exitCode and
        // stderrText describe the latest start and are overwritten by the next one.
        steps = said.filter(QRegularExpression("^step: "));
        said.removeIf([](const QString& l) { return l.startsWith("step: "); });
        exitCode = child.exitCode();
        stderrText = QString::fromUtf8(child.readAllStandardError());
        return said;
    }

    // 一次 /u 启动：正常结束的还说了语句日志的最大一次写
    QStringList startWithU(const QString& mode)
    {
        const QStringList said = start(mode);
        // A missing last line means the child crashed or hung instead of ending in order. The
        // failure is not fatal, so callers check the size of the list before they index it.
        if (said.isEmpty() || !said.last().startsWith("largest journal write"))
            ADD_FAILURE() << qPrintable(said.join('\n')) << qPrintable(stderrText);
        return said;
    }
    int exitCode = -1;
    QStringList steps;
    QString stderrText;

    // 语句日志写出到磁盘过（从前这一次写就报“磁盘空间不够”）
    static bool spilled(const QStringList& said)
    {
        // Takes the last word of the last line as a number: "largest journal write 70000" gives
        // 70000. The list must not be empty.
        return said.last().section(' ', -1).toInt() > fixtures::JournalSpillWatch::kUnixLargestWrite;
    }
};

// 补 id 的那一步语句日志写出到磁盘。写不出去时（从前就是这样，报“磁盘空间不够”）：说那一步的消息与哪一步没做成、
// 程序结束，不到登录；之前各步补上的留着。再以 /u 启动：写得出去，补完，到登录
TEST_F(OlderShopUpgrade, FailedStepEndsTheStartAndTheNextStartWithUpgradeFinishesIt)
{
    const QStringList failed = startWithU("refuse");
    // Three lines: the database error, the name of the failed step, and the journal size. The
    // missing "login" is proved by this count.
    ASSERT_EQ(failed.size(), 3) << qPrintable(failed.join('\n'));
    EXPECT_EQ(failed[0], "said: ERR:磁盘空间不够。\\rerr.numer:3026");
    EXPECT_EQ(failed[1], "said: 升级没有做完：add_zd_id（[转仓单]、[kv批发单价]、[库存动态表] 的自动编号 id）这一步没有做成，"
                         "数据库里留着在它之前的各步补上的。\\r\\r本系统现在结束。请再以 /u 启动本系统，升级会接着做完。");
    EXPECT_EQ(exitCode, 1);
    {
        // The two fields come from steps before the failed one and must survive. The id field
        // belongs to the failed step itself, so its absence shows that the step was rolled back as
        // a whole.
        dao::Database db = openMain();
        EXPECT_TRUE(db.fieldExists("库存动态表", "实际金额"));
        EXPECT_TRUE(db.fieldExists("零售记录", "合计金额"));
        EXPECT_FALSE(db.fieldExists("库存动态表", "id"));
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name='导入文件记录'").toInt(), 0);   // 后面的步骤没做
    }
    fixtures::expectIntact(dbs.mainPath());

    const QStringList again = startWithU("watch");
    ASSERT_EQ(again.size(), 2) << qPrintable(again.join('\n'));
    EXPECT_EQ(again.first(), "login");
    EXPECT_TRUE(spilled(again)) << qPrintable(again.last());
    fixtures::expect_older_shop_upgraded(openMain());
    EXPECT_FALSE(steps.isEmpty()) << "the upgrade window names its steps";
}

// /u 在补零售单合计金额的一步里（它的事务写着主库）被杀掉。不带 /u 的启动：说主数据库缺 [零售记录].合计金额、是哪一步、
// 请以 /u 启动，程序结束，不到登录，两个库一个字节也不改；再以 /u 启动补完，到登录
TEST_F(OlderShopUpgrade, AnUpgradeKilledInAStepIsNamedByThePlainStartAndFinishedByTheNextStartWithU)
{
    {
        QProcess child;
        launch(child, "watch");
        for (;;) {
            // If the child ends or goes silent, the reply does not start with "step: " and the
            // assertion leaves the otherwise endless loop.
            const QString line = testsupport::nextReply(child, [](const QString& l) { return l.startsWith("step: "); });
            ASSERT_TRUE(line.startsWith("step: ")) << qPrintable(line);
            if (line.contains("add_zd_qtzd")) break;
        }
        // The step name appears before the step has written anything. SQLite's rollback journal
        // beside the database shows that a write transaction is open, so the kill lands in the
        // middle of it.
        const QString journal = dbs.mainPath() + "-journal";
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(journal) && waited.elapsed() < testsupport::kReplyWaitMs) QThread::msleep(2);
        EXPECT_TRUE(QFile::exists(journal)) << "the step writes in its transaction";
        child.kill();
        // Waits until the process is really gone, so that its file locks are released before the
        // database is opened here.
        child.waitForFinished();
    }
    fixtures::expectIntact(dbs.mainPath());       // 热日志回滚
    EXPECT_FALSE(openMain().fieldExists("零售记录", "合计金额"));
    // Taken only after the checks above have opened the main database: rolling back the hot
    // journal can itself change the file, and that must not be blamed on the plain start.
    const QByteArray mainBefore = shelltest::bytesOf(dbs.mainPath()), sysBefore = shelltest::bytesOf(dbs.sysPath());

    // Uses start rather than startWithU because only the first line, the absence of login and the
    // exit code matter here, not the journal size.
    const QStringList plain = start("plain");
    ASSERT_FALSE(plain.isEmpty()) << qPrintable(stderrText);
    EXPECT_FALSE(plain.contains("login"));
    EXPECT_EQ(plain.first(), QString("said: 主数据库 '" + QDir::toNativeSeparators(dbs.mainPath()) + "'还没有升级完："
                                 "缺 [零售记录].合计金额（升级的 add_zd_qtzd（前台送来的字段）这一步）。也许上次以 /u 启动的升级"
                                 "没有做完（被结束、死机或断电），或者这是旧版本的数据库。\\r\\r本系统现在结束，数据库没有改动。"
                                 "请以 /u 启动本系统，升级会做完。"));
    EXPECT_EQ(exitCode, 1);
    // No step line means the upgrade window never showed a step, so the plain start did not begin
    // upgrading by itself.
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(shelltest::bytesOf(dbs.mainPath()), mainBefore);
    EXPECT_EQ(shelltest::bytesOf(dbs.sysPath()), sysBefore);

    const QStringList again = startWithU("watch");
    ASSERT_EQ(again.size(), 2) << qPrintable(again.join('\n'));
    EXPECT_EQ(again.first(), "login");
    fixtures::expect_older_shop_upgraded(openMain());
}

} // namespace
