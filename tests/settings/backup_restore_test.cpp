// 备份与恢复：另一台电脑一直在写时的备份是一致的、检查过的库；save_bf 报告真实的结果；
// 恢复换上备份、坏的备份不换并放回原库、别的电脑开着主库时拒绝；本系统的表与索引定义不同的备份不恢复，
// 旧版本的备份照常恢复
#include "data/dbbackup.h"
#include "fixtures/lockholder.h"
#include "fixtures/older_version.h"
#include "fixtures/otherprogram.h"
#include "platform/folders.h"
#include "settings/restore.h"
#include "settings_fixture.h"
#include "shell/backup.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using settingstest::SettingsTest;

struct BackupRestoreTest : SettingsTest {
    QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    QString bak = platform::joinPath(folder, "korvi_back.bak");
    QString aside = platform::joinPath(g_sjk_lj, "korvi_back.rrr");
    BackupRestoreTest() { QDir().mkpath(folder); }

    // 另一个进程看到的（本进程的连接可能还指着换下来的文件）
    static QString softwareNumber(const QString& file)
    {
        return fixtures::otherProcess(file, {"SELECT [软件编号] FROM [后台系统设置]"});
    }
};

TEST_F(BackupRestoreTest, BackupWhileAnotherWorkstationWritesIsConsistent)
{
    // 先让库大一些，复制要分好几步
    openMain().execute("CREATE TABLE filler(n INTEGER, t TEXT)");
    openMain().execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<40000) "
                       "INSERT INTO filler SELECT n, hex(randomblob(100)) FROM c");
    QProcess writer;
    writer.start(fixtures::python3(), {"-c", "import sqlite3,sys,time\n"
                                   "c=sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)\n"
                                   "print('go', flush=True)\n"
                                   "end=time.time()+3\n"
                                   "while time.time()<end:\n"
                                   "  c.execute('BEGIN IMMEDIATE')\n"
                                   "  c.execute('INSERT INTO filler VALUES (-1, \\'x\\')')\n"
                                   "  c.execute('UPDATE filler SET n=n WHERE n<200')\n"
                                   "  c.execute('COMMIT')\n",
                             dbs.mainPath()});
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    int steps = 0;
    backup_database(dbs.mainPath(), bak, [&](int, int) { ++steps; });
    writer.waitForFinished(20000);
    EXPECT_GT(steps, 1);
    EXPECT_NO_THROW(check_integrity(bak));
    EXPECT_EQ(dao::DBEngine().openDatabase(bak, false, true, dao::Engine::defaultConnect())
                  .scalar("SELECT count(*) FROM filler WHERE n>0").toLong(), 40000);
    EXPECT_FALSE(QFileInfo::exists(bak + ".part"));
}

TEST_F(BackupRestoreTest, SaveUnderANameReportsItsRealOutcome)
{
    QString missing = platform::joinPath(folder, "no/such");
    ui.expectBox("备份失败");
    EXPECT_FALSE(save_bf(missing, "year.bak"));
    EXPECT_EQ(ui.texts().size(), 1);

    QString here = folder;
    EXPECT_TRUE(save_bf(here, "year.bak"));
    EXPECT_EQ(ui.lastText(), "数据备份成功！");
    EXPECT_NO_THROW(check_integrity(platform::joinPath(folder, "year.bak")));
}

TEST_F(BackupRestoreTest, RestorePutsTheBackupInPlaceAndEnds)
{
    backup_database(dbs.mainPath(), bak);
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(platform::joinPath(folder, "anything.txt"), g_sjk_lj));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
    EXPECT_FALSE(QFileInfo::exists(aside));
}

TEST_F(BackupRestoreTest, DamagedBackupLeavesTheMainDatabase)
{
    backup_database(dbs.mainPath(), bak);
    {
        QFile f(bak);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(4096 + 100);
        f.write(QByteArray(8192, '\x5a'));
    }
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_TRUE(ui.lastText().startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3049")) << ui.lastText().toStdString();
    // 说备份坏了，不带 SQLite 的英文诊断
    EXPECT_TRUE(ui.lastText().contains("备份文件") && ui.lastText().contains("已损坏")) << ui.lastText().toStdString();
    for (const char* english : {"***", "database", "btree", "Page"}) EXPECT_FALSE(ui.lastText().contains(english)) << english;
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
    EXPECT_FALSE(QFileInfo::exists(aside));
}

TEST_F(BackupRestoreTest, RefusedWhileAnotherWorkstationHoldsTheDatabase)
{
    backup_database(dbs.mainPath(), bak);
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    fixtures::LockHolder other(dbs.mainPath(), fixtures::Hold::Reading);
    ui.answer(ui::vbYes);
    EXPECT_FALSE(resume_sjk(bak, g_sjk_lj));
    EXPECT_TRUE(ui.lastText().startsWith("其他电脑正在使用数据库，不能恢复。"));
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_EQ(QDir(g_sjk_lj).entryList(QDir::Files).filter("korvi_back").size(), 1);
}

// 另一台电脑只是开着本系统（此刻没有锁）：不恢复；它退出之后就能恢复。
// 以别的账号运行、只能读主库的程序也算开着
TEST_F(BackupRestoreTest, RefusedWhileAnotherProgramMerelyHasTheDatabaseOpen)
{
    backup_database(dbs.mainPath(), bak);
    for (const auto account : {testsupport::Account::Same, testsupport::Account::Other}) {
        if (account == testsupport::Account::Other && !testsupport::otherAccount()) continue;
        SCOPED_TRACE(account == testsupport::Account::Same ? "the same account" : "another account");
        if (account == testsupport::Account::Other) testsupport::setAccess(dbs.mainPath(), {0644, 0, 0});   // 它只能读
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
        fixtures::OtherProgram other(g_sjk_lj, fixtures::OtherProgram::Use::Open, account);
        ASSERT_TRUE(other.opened()) << other.said().toStdString();
        ui.answer(ui::vbYes);
        EXPECT_FALSE(resume_sjk(bak, g_sjk_lj));
        EXPECT_TRUE(ui.lastText().startsWith("其他电脑正在使用数据库，不能恢复。"));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
        other.quit();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
        ended.clear();
    }
}

// 恢复上去的库取得被换下的库的权限与属主（不是备份文件的、恢复者的）：别的账号之后照样能保存
TEST_F(BackupRestoreTest, RestoredFileKeepsTheModeAndOwnerSoOtherAccountsStillSave)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    backup_database(dbs.mainPath(), bak);
    for (const auto& c : testsupport::sharedFileCases(*who)) {
        SCOPED_TRACE(c.name);
        testsupport::setAccess(dbs.mainPath(), c.access);
        ASSERT_NE(testsupport::accessOf(bak), c.access);
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
        EXPECT_EQ(testsupport::accessOf(dbs.mainPath()), c.access);
        EXPECT_EQ(fixtures::otherProcess(dbs.mainPath(),
                                         {"UPDATE [后台系统设置] SET [软件编号]='777'", "SELECT [软件编号] FROM [后台系统设置]"}, 0.1,
                                         testsupport::Account::Other),
                  "777");
    }
}

// 备份里有本系统不建的对象（放进来的触发器删光客户）：不恢复，主库不动
TEST_F(BackupRestoreTest, BackupHoldingObjectsTheProgramDoesNotCreateIsRefused)
{
    const char* planted[] = {
        "CREATE TRIGGER wipe AFTER INSERT ON [收款单] BEGIN DELETE FROM [客户信息]; END",
        "CREATE VIEW peek AS SELECT * FROM [员工信息]",
        "CREATE TABLE stray (x)",
        "CREATE INDEX stray_idx ON [客户信息] ([客户])",
    };
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    for (const char* sql : planted) {
        SCOPED_TRACE(sql);
        QFile::remove(bak);
        backup_database(dbs.mainPath(), bak);
        fixtures::otherProcess(bak, {QString::fromUtf8(sql)});
        ui.clear();
        ended.clear();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        EXPECT_TRUE(ui.lastText().startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3343")) << ui.lastText().toStdString();
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
    }
    // 旧版本建过的索引是本系统的：照常恢复
    QFile::remove(bak);
    backup_database(dbs.mainPath(), bak);
    fixtures::otherProcess(bak, {"UPDATE [后台系统设置] SET [软件编号]='000'",
                                 "CREATE INDEX [库存动态表_商品编号_日期] ON [库存动态表] ([商品编号], [日期])"});
    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
}

// 备份里本系统的表或索引定义不同（下次启动时读不到字段、保存被放进来的唯一索引挡住）：不恢复，主库不动
TEST_F(BackupRestoreTest, BackupWithOtherDefinitionsOfTheProgramsObjectsIsRefused)
{
    const struct {
        const char* name;
        QStringList sql;
        const char* object;
    } cases[] = {
        {"a table with another column", {"ALTER TABLE [客户信息] ADD COLUMN [备注9] TEXT"}, "table 客户信息（备注9）"},
        {"a table without a column", {"ALTER TABLE [客户信息] DROP COLUMN [客户税号]"}, "table 客户信息（客户税号）"},
        {"a column of another type",
         {"ALTER TABLE [客户信息] DROP COLUMN [期初应收款]", "ALTER TABLE [客户信息] ADD COLUMN [期初应收款] TEXT"},
         "table 客户信息（期初应收款）"},
        {"a redefined index",
         {"DROP INDEX [员工信息_工号]", "CREATE UNIQUE INDEX [员工信息_工号] ON [员工信息] ([姓名])"}, "index 员工信息_工号"},
        {"a planted UNIQUE index",
         {"DROP INDEX [客户信息_类别]", "CREATE UNIQUE INDEX [客户信息_类别] ON [客户信息] ([类别])"}, "index 客户信息_类别"},
    };
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bak);
        backup_database(dbs.mainPath(), bak);
        fixtures::otherProcess(bak, c.sql);
        ui.clear();
        ended.clear();
        ui.answer(ui::vbYes);
        EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
        const QString said = ui.lastText();
        EXPECT_TRUE(said.startsWith("数据恢复失败,系统将自动终止，请重新进入！\r3343")) << said.toStdString();
        EXPECT_TRUE(said.contains("定义与本系统不同的对象") && said.contains(QString::fromUtf8(c.object))) << said.toStdString();
        EXPECT_EQ(ended, QList<int>{0});
        EXPECT_EQ(softwareNumber(dbs.mainPath()), "999");
        EXPECT_FALSE(QFileInfo::exists(aside));
    }
}

// 旧版本的备份（升级能补齐的字段、旧的索引）照常恢复
TEST_F(BackupRestoreTest, BackupOfAnOlderVersionRestores)
{
    {
        dao::Database db = openMain();
        fixtures::make_older_main(db);
    }
    backup_database(dbs.mainPath(), bak);
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='999'");
    ui.answer(ui::vbYes);
    EXPECT_TRUE(resume_sjk(bak, g_sjk_lj));
    EXPECT_EQ(ui.lastText(), "数据恢复成功,系统将自动终止，请重新进入！");
    EXPECT_EQ(softwareNumber(dbs.mainPath()), "000");
}

TEST_F(BackupRestoreTest, NoBackupInTheFolderOrCancelChangesNothing)
{
    EXPECT_FALSE(resume_sjk(QString(), g_sjk_lj));
    EXPECT_FALSE(resume_sjk(platform::joinPath(folder, "x.bak"), g_sjk_lj));
    EXPECT_EQ(ui.texts(), QStringList{"恢复路径未输入，操作失败！"});
    backup_database(dbs.mainPath(), bak);
    ui.answer(ui::vbNo);
    EXPECT_FALSE(resume_sjk(bak, g_sjk_lj));
    EXPECT_TRUE(ended.isEmpty());
}

} // namespace
