// 恢复一家店那么大的旧版本备份（真的子进程）：升级在一个事务里，内层的语句日志写出到磁盘也补得完，换上升级好的库
#include "data/dbfile/dbbackup.h"
#include "fixtures/killchild.h"
#include "fixtures/lockholder.h"
#include "fixtures/older_shop.h"
#include "fixtures/otherprogram.h"
#include "fixtures/wrappingvfs.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "settings/restore.h"
#include "settings_fixture.h"
#include "support/childreply.h"
#include <QDir>
#include <QProcess>

namespace {

// Also acts as the switch for the child test: when it is unset, splitting the empty text gives one
// entry instead of two, so an ordinary run skips that test.
const char* kPathsEnv = "KORVI_TEST_RESTORE_OLDER_SHOP";

// 子进程：恢复（KORVI_TEST_RESTORE_OLDER_SHOP：备份与数据文件夹，一行一个），消息框说出第一行并答“是”；
// 程序结束前说语句日志写出到磁盘的最大一次写
TEST(RestoreOlderShopChild, DISABLED_Restore)
{
    const QStringList paths = qEnvironmentVariable(kPathsEnv).split('\n');
    if (paths.size() != 2) GTEST_SKIP() << "runs only as the child of a restore test";
    // Static because the callback registered below runs at the end of the program, after this
    // function's locals are gone.
    static fixtures::JournalSpillWatch watch;
    ui::atCleanEnd([] { testsupport::reply(QStringLiteral("largest journal write %1").arg(watch.largestWrite())); });
    ui::setResponder([](const ui::Prompt& p) {
        // Just the text before the first '\r' is sent, so a box with several lines still makes one
        // reply and the parent can count the replies.
        testsupport::reply(p.text.section('\r', 0, 0));
        return ui::Answer{ui::vbYes, {}};
    });
    resume_sjk(paths[0], paths[1]);
}

using OlderShopRestore = settingstest::SettingsTest;

// The backup is taken while the number is '000' and the live table is then set to '999'. Reading
// '000' at the end therefore proves that the file was replaced, while a restore that did nothing
// would leave '999'.
TEST_F(OlderShopRestore, BackupOfAnOlderShopIsUpgradedAndPutInPlace)
{
    const QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    const QString bak = platform::joinPath(folder, "korvi_back.bak");
    QDir().mkpath(folder);
    {
        dao::Database db = openMain();
        fixtures::make_older_shop(db);
    }
    ASSERT_TRUE(backup_database(dbs.mainPath(), bak));
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    dao::presence::leave(dbs.mainPath());       // 这个进程不算开着主库

    QProcessEnvironment env;
    env.insert(kPathsEnv, bak + '\n' + g_sjk_lj);
    QProcess child;
    fixtures::startTestChild(child, "RestoreOlderShopChild.DISABLED_Restore", env, dbs.dirs().program());
    ASSERT_TRUE(child.waitForFinished(300000)) << "the restore hangs";
    const QStringList said = testsupport::remainingReplies(child);
    // Three replies are expected in a fixed order: the question, the success box, and the journal
    // size sent at the clean end. A child that stops early gives fewer, and its error output is
    // printed.
    ASSERT_EQ(said.size(), 3) << qPrintable(said.join('\n')) << qPrintable(QString::fromUtf8(child.readAllStandardError()));
    EXPECT_TRUE(said[0].startsWith("你确认要恢复数据吗？")) << qPrintable(said[0]);
    EXPECT_EQ(said[1], "数据恢复成功,系统将自动终止，请重新进入！");
    // 升级的语句日志写出到磁盘过（从前这一次写就报“磁盘空间不够”，什么也没恢复）
    EXPECT_GT(said[2].section(' ', -1).toInt(), fixtures::JournalSpillWatch::kUnixLargestWrite) << qPrintable(said[2]);

    EXPECT_EQ(fixtures::otherProcess(dbs.mainPath(), {"SELECT [软件编号] FROM [后台系统设置]"}), "000");
    fixtures::expect_older_shop_upgraded(openMain());
}

} // namespace
