// 备份：备份路径为空；覆盖备份的文件夹不存在时问是否建立；按日期的新文件夹；已有备份时问是否覆盖；
// 备份出来的是能打开的库；主库坏了时不备份，原来的备份不变
#include "data/settings_xtxx.h"
#include "fixtures/damaged_tree.h"
#include "fixtures/planted.h"
#include "support/otheraccount.h"
#include "platform/folders.h"
#include "shell/backup.h"
#include "platform/ui/qtdialogs.h"
#include "shell_fixture.h"
#include "support/widgets.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

namespace {

using shelltest::ShellTest;

// Each backup consists of two files, one from the main database and one from the system database,
// and the helpers build both paths for a given folder. The root folder is not created here; tests
// that need it make it themselves.
struct BackupTest : ShellTest {
    QString root = platform::joinPath(dbs.dirs().program(), "bak");
    QString mainBak(const QString& folder) const { return platform::joinPath(folder, "korvi_back.bak"); }
    QString sysBak(const QString& folder) const { return platform::joinPath(folder, "korviback_sys.bak"); }
    static bool opens(const QString& file, const QString& table)
    {
        return dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect()).tableExists(table);
    }
};

TEST_F(BackupTest, EmptyFolderWritesNothing)
{
    // Spaces alone count as no path.
    QString folder = "  ";
    EXPECT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::NotMade);
    EXPECT_EQ(ui.texts(), QStringList{"备份路径未输入，备份失败！\r请在“系统设置”的“数据库”页填写“备份数据存放路径”。"});
}

TEST_F(BackupTest, MissingFolderIsCreatedOnRequestAndGetsBothFiles)
{
    // Two missing levels and a trailing separator: one Yes must be enough to create the whole
    // path.
    QString folder = platform::joinPath(root, "a/b") + '/';
    ui.answer(ui::vbYes);
    EXPECT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::Made);
    EXPECT_EQ(folder, platform::joinPath(root, "a/b"));       // 结尾的分隔符去掉后写回
    EXPECT_EQ(ui.texts(), QStringList({"备份路径未找到，要建立吗？", "数据备份成功！"}));
    EXPECT_TRUE(opens(mainBak(folder), "员工信息"));
    EXPECT_TRUE(opens(sysBak(folder), "系统信息"));

    // 再备份一次：问是否覆盖，不覆盖时什么也不写
    ui.clear();
    // Changes a value after the first backup, so that the old copy (000) can be told from a new
    // one (777).
    mainExec("UPDATE [后台系统设置] SET [软件编号]='777'");
    ui.answer(ui::vbNo);
    EXPECT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::NotMade);
    EXPECT_EQ(ui.texts(), QStringList{"备份文件已有是否覆盖？"});
    // Opens the backup file again on each call, so it sees the file that is there now and not one
    // opened before the overwrite.
    const auto softwareNumber = [&] {
        return dao::DBEngine().openDatabase(mainBak(folder), false, true, dao::Engine::defaultConnect())
            .scalar("SELECT [软件编号] FROM [后台系统设置]").toString();
    };
    EXPECT_EQ(softwareNumber(), "000");
    ui.answer(ui::vbYes);
    EXPECT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::Made);
    EXPECT_EQ(softwareNumber(), "777");
    // The whole list of files is compared, so a temporary file left behind by either backup would
    // fail the test.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"korvi_back.bak", "korviback_sys.bak"}));
}

// 已有备份时问是否覆盖：真的提示框上按回车是“否”，备份不变（覆盖备份与年结存前的备份都一样）
TEST_F(BackupTest, ReturnOnTheOverwriteQuestionKeepsTheBackup)
{
    const struct {
        const char* name;
        // Brings the two backup functions, which report their results differently, to one form:
        // true means that a backup was made.
        std::function<bool(QString&)> backup;
    } cases[] = {
        {"backup", [](QString& f) { return backup_sjk(f, false, g_sjk_lj) == BackupOutcome::Made; }},
        {"named backup before the year end", [](QString& f) { return save_bf(f, "korvi_back.bak"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString folder = root;
        // Each case starts with an empty folder, so its first backup meets no existing file and
        // asks nothing.
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        ASSERT_TRUE(c.backup(folder));
        const QByteArray before = shelltest::bytesOf(mainBak(folder));
        mainExec("UPDATE [后台系统设置] SET [软件编号]='777'");
        QString asked;
        // Shows the real message box in place of a scripted answer, because the point is which
        // button Return presses by default.
        ui.answerWith([&](const ui::Prompt& p) {
            asked = p.text;
            QTimer press;
            // The dialog blocks in its own event loop, so the key has to come from a timer started
            // beforehand. It tries every 20 ms until the box is visible, and stops before pressing
            // so that the key is sent once.
            QObject::connect(&press, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) return;
                press.stop();
                testsupport::pressSystemKey(box, Qt::Key_Return);
            });
            press.start(20);
            return ui::showQtDialog(p);
        });
        EXPECT_FALSE(c.backup(folder));
        EXPECT_EQ(asked, "备份文件已有是否覆盖？");
        EXPECT_EQ(shelltest::bytesOf(mainBak(folder)), before);
    }
}

// No answers are queued: a dated backup makes its folder, and the missing root above it, without
// asking, and a new folder has nothing to overwrite. Success is the one box shown.
TEST_F(BackupTest, DatedBackupGoesIntoANewStampedFolder)
{
    QString folder = root;
    EXPECT_EQ(backup_sjk(folder, true, g_sjk_lj), BackupOutcome::Made);
    const QStringList made = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    // The folder name must be exactly 14 digits.
    EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(made[0]).hasMatch()) << made[0].toStdString();
    EXPECT_TRUE(opens(mainBak(platform::joinPath(root, made[0])), "员工信息"));
    EXPECT_EQ(ui.texts(), QStringList{"数据备份成功！"});
}

// 谁都能写（没有粘滞位）的备份文件夹里，另一个账号一直把新建的按日期的文件夹挪开、在它的名字上放指向 root 自己的
// 文件夹（700）的链接：备份只经本程序建的那个文件夹写；名字被换掉时用话说备份不在那里，从不说备份成功；
// root 的文件夹与文件原样不动
TEST_F(BackupTest, ADatedFolderSwappedForALinkIsNeverWrittenThrough)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    QTemporaryDir top;
    // The folder that the links will point to. Its state is checked at the end of the test.
    const fixtures::Victim victim(top.path());
    QDir().mkpath(root);
    testsupport::shareWithOtherAccount(root);
    // Loops over folders whose names begin with a digit, passing over those already moved and
    // those that are already links. Any other is renamed to *.moved and a link is put under its
    // old name.
    const QString swap = QString("while :; do for d in '%1'/[0-9]*; do case \"$d\" in *.moved) continue;; esac; "
                                 "[ -L \"$d\" ] || { mv \"$d\" \"$d.moved\" && ln -s '%2' \"$d\"; }; done; done")
                             .arg(root, victim.folder);
    QProcess swapper;
    testsupport::startAs(testsupport::Account::Other, swapper, "/bin/sh", {"-c", swap}, top.path());
    ASSERT_TRUE(swapper.waitForStarted());
    // 本程序建的、两个备份文件都在的按日期的文件夹。说了成功之后另一个账号照样可以把它挪开（*.moved）：也算
    const auto madeFolders = [&] {
        // Links are left out, so a folder counts only if it is a real one with both files in it.
        // The optional .moved ending accepts a folder renamed after the backup was finished.
        QSet<QString> made;
        for (const QFileInfo& d : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!d.isSymLink() && QRegularExpression("^\\d{14}(\\.moved)?$").match(d.fileName()).hasMatch()
                && QFileInfo::exists(mainBak(d.filePath())) && QFileInfo::exists(sysBak(d.filePath())))
                made.insert(d.fileName());
        return made;
    };
    // 另一个账号的循环什么时候赶上哪一次备份看机器忙不忙：至少备份六次，一直到有一次名字被换掉了（最多 200 次）
    int refused = 0;
    for (int run = 0; run < 6 || (refused == 0 && run < 200); ++run) {
        ui.clear();
        // One OK serves either outcome, since success and failure both show a single box.
        ui.answer(ui::vbOK);     // 备份成功或失败的那一个框
        QString folder = root;
        // Earlier runs leave their folders in place, so the set is taken before each run and a
        // reported success must add something to it.
        const QSet<QString> before = madeFolders();
        const BackupOutcome outcome = backup_sjk(folder, true, g_sjk_lj);
        if (outcome == BackupOutcome::Made) {
            EXPECT_EQ(ui.texts(), QStringList{"数据备份成功！"});
            EXPECT_FALSE((madeFolders() - before).isEmpty()) << "said made, but no new backup folder holds both files";
        } else {
            ++refused;
            // A refused run must show exactly one box, and it must not be the success text.
            ASSERT_EQ(ui.texts().size(), 1);
            EXPECT_NE(ui.lastText(), "数据备份成功！");
            fixtures::expectChineseWords(ui.texts(), root, fixtures::Plant::Symlink);
        }
    }
    // The loop is stopped before the final check, so that nothing is still being renamed while the
    // folder is examined.
    swapper.kill();
    swapper.waitForFinished();
    victim.expectUntouched(fixtures::Plant::Symlink);
    // Without at least one refusal the swap never met a backup in progress, and the checks above
    // would have proved nothing about it.
    EXPECT_GT(refused, 0) << "the other account never swapped a folder in time";
}

TEST_F(BackupTest, MissingDataFileIsReportedAsAFailure)
{
    QString folder = root;
    QDir().mkpath(root);
    ui.expectBox("备份失败");
    // The target folder exists and the source folder does not, so the failure can come from the
    // source alone.
    EXPECT_EQ(backup_sjk(folder, false, platform::joinPath(g_sjk_lj, "nowhere")), BackupOutcome::NotMade);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("备份失败：\r") && !ui.lastText().contains("3044")) << ui.lastText().toStdString();
    EXPECT_EQ(ui.shown()[0].style, ui::vbCritical);
    // A failed backup leaves no partial file behind.
    EXPECT_TRUE(QDir(root).entryList(QDir::Files).isEmpty());
}

// 主库的一个叶页上两行的 rowid 换了次序（SQLite 的检查说坏了，程序照样用着它）：备份拒绝，说库坏了，原来的备份一字不改
TEST_F(BackupTest, AMainFileWithRowsOutOfOrderKeepsThePreviousBackup)
{
    QString folder = root;
    QDir().mkpath(root);
    // The recursive query inserts 20 receipts numbered 1 to 20, so the table has enough rows for
    // two of them to be swapped.
    mainExec("INSERT INTO [收款单] ([收款单编号], [日期], [收款金额]) "
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) SELECT i, '2024-03-15 10:00:00', i FROM n");
    ASSERT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::Made);
    const QByteArray mainBefore = shelltest::bytesOf(mainBak(root)), sysBefore = shelltest::bytesOf(sysBak(root));
    // Done after the first backup, so the existing files are copies of an undamaged database.
    fixtures::swap_cells("收款单");
    ui.clear();
    ui.answer(ui::vbYes);       // 覆盖原来的备份吗？是
    ui.expectBox("数据库 'korvi_back.mdb' 已损坏");
    // Damaged is a result of its own, apart from NotMade, so a caller can tell a broken database
    // from a refusal or an ordinary failure. It comes after the overwrite question, so even a Yes
    // does not cost the old backup.
    EXPECT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::Damaged);
    EXPECT_EQ(ui.texts(), QStringList({"备份文件已有是否覆盖？", "数据库 'korvi_back.mdb' 已损坏。\r\r备份没有进行，原来的备份没有改动。\r"
                                                                 "请用“数据整理”修复数据库，或用“恢复”换上原来的备份。"}));
    EXPECT_EQ(shelltest::bytesOf(mainBak(root)), mainBefore);
    // The system database is not damaged, yet its old copy stays as well: the two files are kept
    // as a matching pair.
    EXPECT_EQ(shelltest::bytesOf(sysBak(root)), sysBefore);
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList({"korvi_back.bak", "korviback_sys.bak"}));
}

TEST_F(BackupTest, NamedBackupOfTheWorkingDatabase)
{
    QString folder = root;
    QDir().mkpath(root);
    // The file name is given by the caller here, and just the main database is expected under it.
    EXPECT_TRUE(save_bf(folder, "年结前.bak"));
    EXPECT_TRUE(opens(platform::joinPath(root, "年结前.bak"), "员工信息"));
    EXPECT_TRUE(make_ml("relative"));                          // 没有分隔符：什么也不建
    EXPECT_FALSE(QFileInfo::exists("relative"));
}

} // namespace
