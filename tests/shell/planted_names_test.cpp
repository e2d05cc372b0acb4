// 外壳写进共享文件夹的文件（备份按日期的文件夹与备份文件、丢失说明、损坏记号）：那个名字上另一个账号事先放了
// 链接、硬链接、文件夹、FIFO 时，换一个名字写、替换那个名字本身，或用中文说出不写；链接指着的文件与文件夹原样不动
#include "data/dbfile/compact.h"
#include "fixtures/damaged_page.h"
#include "fixtures/planted.h"
#include "fixtures/realscreen.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "shell/backup.h"
#include "shell/damagemark.h"
#include "shell/lossreport.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "startup_instance.h"
#include "support/otheraccount.h"
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PlantedNamesShell : shelltest::ShellTest {};

// 备份按日期新建的文件夹（不是放在那里的）里的主库备份
QString datedBackupIn(const QString& folder, const QStringList& planted)
{
    // The new folder's time stamp isn't known beforehand, so it is found by exclusion. The type is
    // checked as well because QDir::Dirs also lists links that lead to folders. An empty result
    // means no folder of the program's own was made.
    for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = platform::joinPath(folder, sub);
        if (!planted.contains(path) && fixtures::typeOf(path) == S_IFDIR) return platform::joinPath(path, "korvi_back.bak");
    }
    return {};
}

// Runs every kind of plant against every writer, with names, plant, write and checks in that
// order. A writer may use another name, replace the planted name or refuse; in each case the
// victim must be unchanged and planted names it did not take must keep their type.
TEST_F(PlantedNamesShell, WritesNeverGoThroughAPlantedName)
{
    using namespace fixtures;
    const struct {
        const char* what;
        bool folderName;                                    // 本程序要建的是文件夹
        bool saysRefusal;                                   // 不写时自己说（否则由调用的说：记不下损坏的启动）
        std::function<QStringList(const QString&)> names;   // 放东西的名字
        std::function<QString(const QString&, const QStringList&)> write;   // 写成的文件；没写（说了原因）时空
    } rows[] = {
        {"dated backup folder", true, true,
         [](const QString& f) {
             QStringList names;
             const QDateTime now = QDateTime::currentDateTime();
             // The folder name is made from the current second, so the next two seconds are
             // planted as well in case the clock moves on before the backup runs. Planting at
             // 10:15:59 covers names ending in 101559, 101600 and 101601.
             for (int s = 0; s < 3; ++s) names << platform::joinPath(f, now.addSecs(s).toString("yyyyMMddHHmmss"));
             return names;
         },
         [](const QString& f, const QStringList& planted) {
             QString folder = f;
             return backup_sjk(folder, true, g_sjk_lj) == BackupOutcome::Made ? datedBackupIn(f, planted) : QString();
         }},
        {"backup file", false, true, [](const QString& f) { return QStringList{platform::joinPath(f, "korvi_back.bak")}; },
         [](const QString& f, const QStringList&) {
             QString folder = f;
             return backup_sjk(folder, false, g_sjk_lj) == BackupOutcome::Made ? platform::joinPath(f, "korvi_back.bak") : QString();
         }},
        {"loss report", false, true, [](const QString& f) { return QStringList{platform::joinPath(f, "korvi_back_丢失说明.json")}; },
         [](const QString& f, const QStringList&) {
             LossReport r;
             r.lost = "收款单：丢失 16 行";
             r.repaired = QDateTime::currentDateTime();
             const LossReportHold held = save_loss_report(f, r);
             // Unlike the other rows, this one accepts no refusal: a loss report must be written
             // for every plant, under another name if need be.
             EXPECT_FALSE(held.path().isEmpty());
             return held.path();
         }},
        {"damage mark", false, false, [](const QString& f) { return QStringList{damagemark::path(f)}; },
         [](const QString& f, const QStringList&) {
             const bool left = damagemark::leave(f);
             // found() has to agree with leave(): when no mark could be left, the planted thing
             // must not itself pass for a mark.
             EXPECT_EQ(damagemark::found(f), left);
             return left ? damagemark::path(f) : QString();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Plant p : kPlants) {
            // A fresh folder and victim for each plant, so nothing left by one combination can
            // decide the next.
            Shared s;
            const QStringList names = row.names(s.folder);
            QList<mode_t> was;
            for (const QString& n : names) {
                plant(p, n, s.victim, row.folderName);
                // Recorded right after planting, to be compared once the writer has run.
                was << typeOf(n);
            }
            // Must exist before the write, so that the boxes shown during it are answered and
            // their texts kept.
            YesToAll answers;
            const QString written = row.write(s.folder, names);
            // Checked whether or not something was written, since a refusal that had already
            // touched the target would be a failure too.
            s.victim.expectUntouched(p);
            if (!written.isEmpty()) {
                // The written path may equal a planted name, so it has to be a new file of the
                // program's own and not the plant.
                expectOwnNewFile(written, p);
            } else if (row.saysRefusal) {
                EXPECT_FALSE(answers.texts.isEmpty()) << nameOf(p) << ": refused without a word";
            }
            for (int i = 0; i < names.size(); ++i) {
                // A name the writer took over has rightly changed its type and is left out; the
                // other planted names must be as they were.
                if (names[i] != written) {
                    EXPECT_EQ(typeOf(names[i]), was[i]) << nameOf(p) << ' ' << names[i].toStdString();
                }
            }
            expectChineseWords(answers.texts, s.folder, p);
        }
    }
}

// 别处 root 的一个完好的库（600）：链接要指着的
struct OtherDatabase {
    QString path;
    QByteArray bytes;
    explicit OtherDatabase(const fixtures::Shared& s) : path(s.top.filePath("other.mdb"))
    {
        // A copy of the main database, so it would open without trouble if a link to it were
        // followed; a useless file there could hide that mistake.
        EXPECT_TRUE(QFile::copy(mainDbPath(), path));
        ::chmod(QFile::encodeName(path).constData(), 0600);
        bytes = shelltest::bytesOf(path);
    }
    void expectUntouched() const
    {
        EXPECT_EQ(shelltest::bytesOf(path), bytes);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask takes in the special bits along with the permissions, and the owner is checked
        // next, so a chmod or chown that went through the link shows up even when the bytes are
        // the same.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
};

// 以另一个账号（有时）放的名字
void asOtherAccount(const QString& path)
{
    // lchown changes the link itself; chown would follow it and give away the database it points
    // to. Without a second account nothing happens and the name stays with this account.
    if (const auto other = testsupport::otherAccount()) (void)::lchown(QFile::encodeName(path).constData(), other->uid, other->gid);
}

// 说出那个名字与去掉它丢不了什么（不说删除本店的文件）
bool saysRemove(const QString& text, const QString& name)
{
    // Both quotes belong to the match: a text naming 'korvi_back.mdb.part' does not count as
    // naming 'korvi_back.mdb'.
    return text.contains("'" + QDir::toNativeSeparators(name) + "'") && text.contains("一点也不会少") && !text.contains("请删除");
}

// 说出那个名字、请管理员看过它（它可能是本店的文件），不说去掉它丢不了什么
bool saysAskTheAdministrator(const QString& text, const QString& name)
{
    // Requires one phrase and forbids the one saysRemove requires, so no text can satisfy both and
    // a box with mixed advice fails either way.
    return text.contains("'" + QDir::toNativeSeparators(name) + "'") && text.contains("请系统管理员看过它是什么")
           && !text.contains("一点也不会少") && !text.contains("请删除");
}

// 主库坏了，放一边的名字 korvi_back.rrr 上是另一个账号放的东西：启动不拿它当主库，也不删坏了的主库——说出那个名字与去掉它
// 丢不了什么（是个库时请管理员看过它：数据库的账号或权限后来改过时，它也可能是放在一边的原库），修复主库，坏库改名留着；链接指着的别处的库原样不动。（硬链接是那个文件本身：另一个账号给不了这个账号的库第二个
// 名字，own_files_test.cpp）
TEST_F(PlantedNamesShell, ALeftoverThatIsNotTheProgramsOwnNeverTakesTheDamagedMainFilesPlace)
{
    using namespace fixtures;
    // The recursion yields 1 to 3000, one row each, so that the table spreads over enough pages to
    // have a leaf in the middle to damage.
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    const QString setAside = platform::joinPath(g_sjk_lj, "korvi_back.rrr");
    // Taken while the database is whole; the last row plants these bytes as a sound database owned
    // by the other account.
    const QByteArray shop = bytesOf(mainDbPath());
    const struct {
        const char* what;
        // Set where the owner is the whole point: without a second account the file would be the
        // program's own, so the row is skipped.
        bool needsOtherAccount;
        std::function<void(const OtherDatabase&, const Shared&)> plantIt;
        // Chooses the advice expected below: removing the name loses nothing, or, when false, the
        // administrator has to look at it first.
        bool nothingLost = true;        // 去掉它丢不了本店的什么
    } rows[] = {
        {"link to a database elsewhere", false,
         [&](const OtherDatabase& o, const Shared&) {
             ASSERT_EQ(::symlink(QFile::encodeName(o.path).constData(), QFile::encodeName(setAside).constData()), 0);
             asOtherAccount(setAside);
         }},
        {"fifo", false, [&](const OtherDatabase&, const Shared& s) { plant(Plant::Fifo, setAside, s.victim); }},
        {"folder", false, [&](const OtherDatabase&, const Shared& s) { plant(Plant::Folder, setAside, s.victim); }},
        {"the other account's own database", true,
         [&](const OtherDatabase&, const Shared&) {
             shelltest::putBytes(setAside, shop);
             asOtherAccount(setAside);
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsOtherAccount && !testsupport::otherAccount()) continue;
        Shared s;
        const OtherDatabase other(s);
        row.plantIt(other, s);
        const mode_t was = typeOf(setAside);
        // Comes after OtherDatabase has copied the main file, so the link's target is sound. From
        // the second row on, the file damaged here is the one the previous row's start repaired.
        damage_middle_leaf("库存动态表");
        const QByteArray damaged = bytesOf(mainDbPath());
        QStringList texts;
        {
            YesToAll answers;
            g_sz_sjk_lj = g_sjk_lj;
            ASSERT_TRUE(locate_main_db());
            EXPECT_TRUE(test_open_main(true));
            // Copied out because answers goes away with this block.
            texts = answers.texts;
        }
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(row.nothingLost ? saysRemove(texts.front(), setAside) : saysAskTheAdministrator(texts.front(), setAside))
            << texts.front().toStdString();
        // The boxes speak of the name in the data folder; the path of the database elsewhere must
        // appear in none of them.
        for (const QString& t : texts) EXPECT_FALSE(t.contains(other.path)) << t.toStdString();
        const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        // The damaged file must be kept byte for byte under its new name, since it may still hold
        // data the repair could not bring over.
        EXPECT_EQ(bytesOf(platform::joinPath(g_sjk_lj, kept.front())), damaged);
        // Removed so that the next row again finds exactly one kept file.
        QFile::remove(platform::joinPath(g_sjk_lj, kept.front()));
        expectOwnNewFile(mainDbPath(), Plant::Symlink);
        EXPECT_EQ(mainScalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(typeOf(setAside), was);
        other.expectUntouched();
        s.victim.expectUntouched(Plant::Symlink);
        // QFile::remove does not delete folders, so a folder needs rmdir. For the link, remove
        // takes away the link and leaves its target.
        if (was == S_IFDIR) QDir().rmdir(setAside);
        else QFile::remove(setAside);
    }
}

// 主库的名字上是指向别处 root 的库的链接：不打开它，用话说出那个名字，程序结束；别处的库原样不动
TEST_F(PlantedNamesShell, ALinkAtTheMainDatabaseNameIsNeverOpened)
{
    using namespace fixtures;
    Shared s;
    const OtherDatabase other(s);
    const QString main = mainDbPath();
    // Moves the real database away to free its name for the link; nothing at the old path is then
    // the shop's own.
    ASSERT_TRUE(QFile::rename(main, s.top.filePath("mine.mdb")));
    ASSERT_EQ(::symlink(QFile::encodeName(other.path).constData(), QFile::encodeName(main).constData()), 0);
    asOtherAccount(main);
    g_sz_sjk_lj = g_sjk_lj;
    ASSERT_TRUE(locate_main_db());
    EXPECT_FALSE(test_open_main(false));
    // The start ends the program with code 1, after the single box checked next.
    EXPECT_EQ(ended, QList<int>{1});
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(saysRemove(ui.texts().front(), main) && ui.texts().front().contains("链接")) << ui.texts().front().toStdString();
    EXPECT_FALSE(ui.texts().front().contains(other.path));
    // Still the link itself: it was neither followed, replaced nor removed.
    EXPECT_EQ(typeOf(main), mode_t(S_IFLNK));
    other.expectUntouched();
}

// 主库的回滚日志的名字上是 FIFO：哪个账号的启动都不等在它上面，用话说出它（子进程：等着的启动让测试失败，而不是挂住）
TEST_F(PlantedNamesShell, AFifoAtTheMainJournalHangsNoStartAndIsNamed)
{
    // Without this the other account could be refused for lack of rights on the databases, and the
    // test would say nothing about the journal.
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);   // 别的账号也用它们
    const QString journal = dao::journalOf(mainDbPath());
    // Opening a FIFO to read waits until someone opens it to write, and here nobody does. A start
    // that simply opened its journal would therefore never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0666), 0);
    asOtherAccount(journal);
    std::vector<testsupport::Account> accounts{testsupport::Account::Same};
    if (testsupport::otherAccount()) accounts.push_back(testsupport::Account::Other);
    for (const auto account : accounts) {
        QProcess p;
        const QString said = startuptest::startInstance(p, "open", account);
        EXPECT_TRUE(said.startsWith(startuptest::kSaid)) << said.toStdString();
        EXPECT_TRUE(saysRemove(said, journal) && said.contains("命名管道")) << said.toStdString();
        // The limit turns a waiting start into a failed test, even when it has already said the
        // right words.
        EXPECT_TRUE(p.waitForFinished(30000)) << "the start hangs";
    }
    EXPECT_EQ(fixtures::typeOf(journal), mode_t(S_IFIFO));
}

// 真的屏幕上：korvi_back.rrr 上是另一个账号的 FIFO，启动的消息框说出它；人按回车之后启动照常走完，不等在 FIFO 上
TEST_F(PlantedNamesShell, DISABLED_LeftoverBoxOnTheScreen)
{
    const QString setAside = platform::joinPath(g_sjk_lj, "korvi_back.rrr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(setAside).constData(), 0666), 0);
    asOtherAccount(setAside);
    g_sz_sjk_lj = g_sjk_lj;
    bool started = false;
    // Queued, because the start stops at its box: it runs once performShowing processes events,
    // which then answers the box. The flag is set only after both steps return, so it is waited
    // for below.
    QTimer::singleShot(0, [&] { started = locate_main_db() && test_open_main(false); });
    const QStringList shown = fixtures::performShowing({fixtures::answerBox("the leftover named", "数据文件夹里的 '")});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(saysRemove(shown.front(), setAside)) << shown.front().toStdString();
    EXPECT_TRUE(fixtures::waitFor([&] { return started; }));
    EXPECT_EQ(fixtures::typeOf(setAside), mode_t(S_IFIFO));
}

// GoogleTest leaves out tests whose names begin with DISABLED_ in an ordinary run, so the body
// above is reached by handing its full name to passesOnScreen.
TEST(PlantedNamesScreen, TheLeftoverBoxAtTheStartIsAnsweredOnARealScreen)
{
    fixtures::passesOnScreen("PlantedNamesShell.DISABLED_LeftoverBoxOnTheScreen");
}

// 真的屏幕上：恢复在原库改名留着之后中断（主库不在，检查过的副本 korvi_back.mdb.part 在），korvi_back.rrr 上是另一个账号
// 自己的文件（没有另一个账号时是文件夹）。启动的消息框说副本已换上、说出那个名字，不叫人换账号去放回它；人按回车之后
// 启动用换上的库走完，那个名字上的东西原样留着
TEST_F(PlantedNamesShell, DISABLED_InterruptedRestoreBoxOnTheScreen)
{
    const QString main = mainDbPath(), part = main + ".part", setAside = platform::joinPath(g_sjk_lj, "korvi_back.rrr");
    // The copy has to come before the rename, as afterwards no file stands at the main name.
    // Together the two lines leave the state of the interruption: the checked copy and the renamed
    // original, but no main database.
    ASSERT_TRUE(QFile::copy(main, part));
    ASSERT_TRUE(QFile::rename(main, platform::joinPath(g_sjk_lj, "korvi_back_损坏_20240102_030405.mdb")));
    if (testsupport::otherAccount()) {
        // Read from the copy, because the main file is already gone by now.
        shelltest::putBytes(setAside, shelltest::bytesOf(part));
        asOtherAccount(setAside);
    } else {
        ASSERT_TRUE(QDir().mkdir(setAside));
    }
    const mode_t was = fixtures::typeOf(setAside);
    g_sz_sjk_lj = g_sjk_lj;
    bool started = false;
    QTimer::singleShot(0, [&] { started = locate_main_db() && test_open_main(false); });
    const QStringList shown = fixtures::performShowing({fixtures::answerBox("the restore finished", "上次用备份换上数据库时中断了")});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains("检查过的备份副本已换上") && shown.front().contains("'" + QDir::toNativeSeparators(setAside) + "' 是"))
        << shown.front().toStdString();
    EXPECT_FALSE(shown.front().contains("请在账号")) << shown.front().toStdString();
    EXPECT_TRUE(fixtures::waitFor([&] { return started; }));
    EXPECT_TRUE(QFileInfo(main).isFile());
    // The main name is a file again and the .part name is free, so the copy was moved into place
    // and no second one is left.
    EXPECT_FALSE(platform::taken(part));
    EXPECT_EQ(fixtures::typeOf(setAside), was);
}

TEST(PlantedNamesScreen, TheInterruptedRestoreBoxAtTheStartIsAnsweredOnARealScreen)
{
    fixtures::passesOnScreen("PlantedNamesShell.DISABLED_InterruptedRestoreBoxOnTheScreen");
}

} // namespace
