// 本店自己的文件照用：有第二个名字（硬链接：cp -al 的副本、去重的备份）的主库、备份、系统数据库、热日志；
// 整理、修复、恢复在每次改名前被杀掉（也在“先硬链接再去掉旧名字”的两步之间），主库是这个账号的、或粘滞位文件夹里
// 另一个账号的（666）——下次启动都收拾好，本店的数据都在，不叫人删除本店的文件
#include "data/dbfile/backup_gain.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "fixtures/killchild.h"
#include "fixtures/lockholder.h"
#include "fixtures/nohardlinks.h"
#include "fixtures/planted.h"
#include "platform/dao/files.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include "settings/restore.h"
#include "settings_fixture.h"
#include "shell/damagemark.h"
#include "shell/restoreoffer.h"
#include "shell/runmark.h"
#include "shell/startup.h"
#include "shell/sysdb_check.h"
#include "support/otheraccount.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using settingstest::bytesOf;

// An existing file is emptied and rewritten in place, so it keeps its owner, mode and other names.
// The assertion leaves only this helper, not the test that called it.
void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// 本店的文件从不叫人删除，不说成不是本系统的
void expectNoAdviceToDelete(const QString& said)
{
    EXPECT_FALSE(said.contains("请删除")) << said.toStdString();
    EXPECT_FALSE(said.contains("不是本系统建的")) << said.toStdString();
    EXPECT_FALSE(said.contains("不是本店的数据库")) << said.toStdString();
}

// The value travels to the child process as a number in its environment and is cast back there.
// Parent and child are the same program, so the numbering agrees.
enum class Work { Compact, Repair, RestoreDamaged, RestoreSound };
const char* nameOf(Work w)
{
    switch (w) {
    case Work::Compact: return "compaction";
    case Work::Repair: return "repair";
    case Work::RestoreDamaged: return "restore of a damaged main";
    case Work::RestoreSound: return "restore chosen in the settings";
    }
    return "";
}

// The constant fills the goods table and is also the expected count after recovery, so a lost row
// shows as a difference.
constexpr int kGoods = 2500;

// 备份（软件编号 BAK）在 bak 文件夹里；主库（软件编号 NOW）有 kGoods 种商品与一页页的收款单
struct OwnFilesTest : settingstest::SettingsTest {
    // These members are initialised in the order they are declared, and bak is built from folder
    // and part from main, so the order has to stay.
    QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    QString bak = platform::joinPath(folder, "korvi_back.bak");
    QString main = mainDbPath();
    // The original database is set aside under korvi_back.rrr, and the checked copy waits under
    // korvi_back.mdb.part until it is swapped in. Most tests below lay out these two names to
    // imitate work that was cut short.
    QString aside = platform::joinPath(g_sjk_lj, "korvi_back.rrr"), part = main + ".part";
    QByteArray now, damaged;     // damageMain 之前与之后的主库

    OwnFilesTest()
    {
        QDir().mkpath(folder);
        openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=?, [首次运行]=0", {folder});
        // The recursive query counts from 1 to kGoods; i = 7, for example, gives number P7 and
        // name 商品00000007.
        openMain().execute(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                   "INSERT INTO [商品信息]([商品编号],[商品名称]) SELECT 'P'||i, printf('商品%08d', i) FROM n").arg(kGoods));
        // Three thousand receipts spread the table over many pages, so a page in its middle can be
        // damaged while the rest stays readable.
        openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                           "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额]) SELECT i,'2024-03-15 10:00:00','K1',i FROM n");
        // The number is BAK while the backup is copied and NOW afterwards. Reading it later tells
        // which of the two files ended up as the main database.
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='BAK'");
        EXPECT_TRUE(QFile::copy(main, bak));
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='NOW'");
    }

    // 弄坏主库收款单的一页，记下之前与之后的字节
    void damageMain()
    {
        // The bytes are read before the damage and again after it, so tests can lay out either
        // state later without damaging the file anew.
        now = bytesOf(main);
        fixtures::damage_middle_leaf("收款单");
        damaged = bytesOf(main);
    }
    // Hidden and system entries are listed as well, so that dangling links and other unusual
    // leftovers are seen too. The result holds names, not paths.
    QStringList dataFiles() const { return QDir(g_sjk_lj).entryList(QDir::Files | QDir::System | QDir::Hidden); }
    void wipeData() const
    {
        for (const QString& f : dataFiles()) QFile::remove(platform::joinPath(g_sjk_lj, f));
    }
    // 主库的软件编号；打不开、查不过时为空
    QString shopNumber() const
    {
        // The whole database is checked before the number is read. A damaged file whose settings
        // table is still readable therefore gives an empty string, not NOW.
        try {
            dao::Database db = openMain();
            check_database(db);
            return db.scalar("SELECT [软件编号] FROM [后台系统设置]").toString();
        } catch (const dao::DaoError&) {
            return {};
        }
    }
    // Whole files are compared and their names ignored, as a damaged original may have been
    // renamed with a time in its name.
    bool anyDataFileHolds(const QByteArray& bytes) const
    {
        for (const QString& f : dataFiles())
            if (bytesOf(platform::joinPath(g_sjk_lj, f)) == bytes) return true;
        return false;
    }
};

// 子进程：做 KORVI_TEST_OWN_WORK，在第 KORVI_TEST_KILL_RENAME 次改名时被杀掉（fixtures::armRenameKill）
TEST(OwnFilesChild, KilledAtARename)
{
    // In an ordinary run the variable is not set and the test skips itself. It does its work only
    // when runKilled starts this program again with the filter and the environment.
    const QByteArray work = qgetenv("KORVI_TEST_OWN_WORK");
    if (work.isEmpty()) GTEST_SKIP() << "runs only as the work that is killed";
    g_sjk_lj = qEnvironmentVariable("KORVI_TEST_DATA");
    const QString folder = qEnvironmentVariable("KORVI_TEST_BACKUPS");
    fixtures::YesToAll answers;
    // A restore normally ends the program. Here the request is ignored, so the child can get
    // through its work and report how many renames it made.
    const ui::ProgramEnder ender = ui::setProgramEnder([](int) {});
    // Arming comes last before the work, so the count covers the renames of the work itself and
    // none of the preparation.
    fixtures::armRenameKill(qEnvironmentVariableIntValue("KORVI_TEST_KILL_RENAME"), qgetenv("KORVI_TEST_TWO_NAMES") == "1");
    QString why, kept;
    switch (Work(work.toInt())) {
    case Work::Compact: EXPECT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why)) << why.toStdString(); break;
    case Work::Repair: EXPECT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &kept, {true, {}})) << why.toStdString(); break;
    case Work::RestoreDamaged: EXPECT_TRUE(restore_damaged_main(folder, g_sjk_lj, AsideKind::Damaged, &kept, &why)) << why.toStdString(); break;
    case Work::RestoreSound: EXPECT_TRUE(resume_sjk(platform::joinPath(folder, "korvi_back.bak"), g_sjk_lj)); break;
    }
    // The counter is switched off once the work is done, so nothing after it is counted or killed.
    fixtures::armRenameKill(0, false);
    ui::setProgramEnder(ender);
}

// 做 work，在第 nth 次改名（twoNames：第 nth 次硬链接之后）被杀掉；nth 很大时做完。给出子进程的标准错误
QByteArray runKilled(Work work, int nth, bool twoNames, const QString& backups)
{
    // The work runs in a child process because a kill has to stop it without any destructor or
    // handler running, just as a power cut would. The parent passes the folders on, since the
    // child does not run the fixture that made them.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVI_TEST_OWN_WORK", QString::number(int(work)));
    env.insert("KORVI_TEST_KILL_RENAME", QString::number(nth));
    env.insert("KORVI_TEST_TWO_NAMES", twoNames ? "1" : "0");
    env.insert("KORVI_TEST_DATA", g_sjk_lj);
    env.insert("KORVI_TEST_BACKUPS", backups);
    child.setProcessEnvironment(env);
    // The filter picks the one test that acts on these variables.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OwnFilesChild.KilledAtARename"});
    EXPECT_TRUE(child.waitForFinished(120000));
    return child.readAllStandardError();
}

} // namespace

// 每种活在每次改名前（与两步改名的两步之间）被杀掉，主库是这个账号的（644，或 644 又用 ACL 分给另一个账号）或粘滞位
// 文件夹里另一个账号的（666）：下次启动的收拾之后主库在、是本店的（整理：完好，商品都在；修复、恢复坏库：完好，或仍是原来的
// 坏库，坏库的字节总在数据文件夹里；恢复：原来的或备份的），主库的账号、权限与 ACL 不变，什么话也不叫人删除本店的文件
TEST_F(OwnFilesTest, WorkKilledAtEveryRenameIsFinishedOrUndoneAtTheNextStart)
{
    // The sound bytes are taken before the page is damaged. Each run starts again from one of
    // these two images, so one interruption cannot influence the next.
    const QByteArray sound = bytesOf(main);
    fixtures::damage_middle_leaf("收款单");
    const QByteArray damaged = bytesOf(main);
    const auto other = testsupport::otherAccount();
    struct Owner {
        const char* name;
        bool other;
        // The flag defaults to false, so just the row that shares the database through an ACL has
        // to name it.
        bool sharedByAcl = false;
    };
    std::vector<Owner> owners{{"this account's database", false}};
    // Two of the three owners need a second account. Without one the test still runs for this
    // account's own database.
    if (other) {
        owners.push_back({"another account's database in a sticky folder", true});
        owners.push_back({"this account's database shared through its ACL", false, true});
    }
    for (const Owner& owner : owners) {
        // The whole starting state is rebuilt here: folder contents, folder mode, owner, mode and
        // ACL. It has to run before every child, because the previous one may have replaced the
        // main database with a new file.
        const auto layOut = [&](Work w) {
            wipeData();
            // Compaction and the restore chosen in the settings start from a sound database;
            // repair and the restore of a damaged main start from the damaged one.
            putBytes(main, w == Work::Compact || w == Work::RestoreSound ? sound : damaged);
            if (owner.other) {
                ::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777);
                ::chown(QFile::encodeName(main).constData(), other->uid, other->gid);
                ::chmod(QFile::encodeName(main).constData(), 0666);
            } else {
                ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0755);
                ::chmod(QFile::encodeName(main).constData(), 0644);
                if (owner.sharedByAcl) {
                    ASSERT_TRUE(testsupport::setAcl(main, QStringLiteral("u:%1:rw").arg(other->uid)));
                }
            }
        };
        // Owner and mode are laid out the same way for all kinds of work, so one reading taken
        // here serves as the expected access for the whole loop.
        const testsupport::FileAccess access = [&] {
            layOut(Work::Compact);
            return testsupport::accessOf(main);
        }();
        const auto rights = platform::WriteRights::of(main);
        ASSERT_TRUE(rights);
        for (const Work w : {Work::Compact, Work::Repair, Work::RestoreDamaged, Work::RestoreSound}) {
            for (const bool twoNames : {false, true}) {
                layOut(w);
                // A kill at rename 1000 lies beyond what the work makes, so this run completes and
                // tells how many renames there are. The loop below then needs no fixed number and
                // follows the code if its steps change.
                const int renames = fixtures::renamesIn(runKilled(w, 1000, twoNames, folder));
                // A count of zero would make the loop below empty, and the test would pass without
                // having killed anything.
                ASSERT_GT(renames, 0) << nameOf(w);
                for (int nth = 1; nth <= renames; ++nth) {
                    SCOPED_TRACE(QString("%1, %2, killed at rename %3 of %4%5")
                                     .arg(owner.name, nameOf(w)).arg(nth).arg(renames).arg(twoNames ? " between its two names" : "")
                                     .toStdString());
                    // With three renames, for example, the work is laid out and killed three
                    // times, before the first, the second and the third.
                    layOut(w);
                    runKilled(w, nth, twoNames, folder);
                    // This is the tidying that the next start does. It runs in the parent, on
                    // whatever names the killed child left.
                    const QString note = recover_compaction(g_sjk_lj);
                    expectNoAdviceToDelete(note);
                    ASSERT_TRUE(QFileInfo(main).isFile()) << dataFiles().join(' ').toStdString();
                    const QString number = shopNumber();
                    switch (w) {
                    case Work::Compact:
                        // Compaction starts from a sound file, so there is no excuse for an older
                        // state: the number must be NOW and the 2500 goods must be there.
                        EXPECT_EQ(number, "NOW");
                        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息]").toLong(), kGoods);
                        break;
                    case Work::Repair:
                        // A repair either took effect, giving a sound NOW, or did not, leaving the
                        // original bytes. In both cases the damaged bytes must exist somewhere, as
                        // rows the repair could not read may still be in them.
                        EXPECT_TRUE(number == "NOW" || bytesOf(main) == damaged);
                        EXPECT_TRUE(anyDataFileHolds(damaged));
                        break;
                    case Work::RestoreDamaged:
                        // The same two outcomes hold for a restore, with BAK as the finished
                        // state. shopNumber() is empty for the damaged file, which is why the
                        // bytes are compared as well.
                        EXPECT_TRUE(number == "BAK" || bytesOf(main) == damaged);
                        EXPECT_TRUE(anyDataFileHolds(damaged));
                        break;
                    // Both files are sound here, so the old and the new one are equally
                    // acceptable; a half-written one would give an empty number.
                    case Work::RestoreSound: EXPECT_TRUE(number == "BAK" || number == "NOW") << number.toStdString(); break;
                    }
                    // The swapped-in file is a new one, so owner, mode and ACL have to be carried
                    // over on purpose. If they were lost, other accounts could no longer open the
                    // shop's database.
                    EXPECT_EQ(testsupport::accessOf(main), access);
                    const auto after = platform::WriteRights::of(main);
                    EXPECT_TRUE(after && platform::sameRights(*after, *rights));
                    // 留下的名字都收拾了：放一边的原库、副本、多出来的第二个名字
                    for (const char* left : {"korvi_back.rrr", "korvi_back.mdb.part", "korvi_back_c.mdb"})
                        EXPECT_FALSE(dataFiles().contains(left)) << left << ' ' << dataFiles().join(' ').toStdString();
                    // A rename done as a link followed by a removal can stop with two names for
                    // one file. The count must be back to one, even if the second name is not
                    // among those checked above.
                    struct stat st {};
                    ::stat(QFile::encodeName(main).constData(), &st);
                    EXPECT_EQ(st.st_nlink, 1u);
                }
            }
        }
    }
}

// 上一版留下的中断的恢复（主库不在）：放在一边的是另一个账号的（粘滞位文件夹里 666 的库）修复后的库时撤回恢复、说可以再恢复；
// 是坏了的原库时做完恢复（检查过的副本换上），坏库改名留着。另一个账号的、它写不了本店数据库的文件仍不用
TEST_F(OwnFilesTest, AnInterruptedRestoreIsUndoneOrFinished)
{
    const auto other = testsupport::otherAccount();
    damageMain();
    // What was set aside decides the direction. A sound file there means the restore can be taken
    // back, giving NOW; a damaged one means the copy from the backup has to take its place, giving
    // BAK.
    const struct {
        const char* what;
        QByteArray setAside;
        bool otherAccount;
        const char* expected;       // 收拾后主库的软件编号
        const char* said;
    } rows[] = {
        {"repaired database set aside by another account", now, true, "NOW", "请再恢复一次"},
        {"repaired database set aside by this account", now, false, "NOW", "请再恢复一次"},
        {"damaged database set aside", damaged, false, "BAK", "备份副本已换上"},
        {"damaged database set aside by another account", damaged, true, "BAK", "备份副本已换上"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows that need a second account are skipped one by one, so the others still run
        // without it.
        if (row.otherAccount && !other) continue;
        wipeData();
        ::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777);
        putBytes(aside, row.setAside);
        // No main database is laid out, only the file set aside and the copy, as after a stop
        // between the two swaps.
        ASSERT_TRUE(QFile::copy(bak, part));
        for (const QString& f : {aside, part}) {
            ::chmod(QFile::encodeName(f).constData(), 0666);
            if (row.otherAccount) ::chown(QFile::encodeName(f).constData(), other->uid, other->gid);
        }
        const QString note = recover_compaction(g_sjk_lj);
        EXPECT_TRUE(note.contains(row.said)) << note.toStdString();
        expectNoAdviceToDelete(note);
        EXPECT_EQ(shopNumber().toStdString(), row.expected);
        // The set-aside bytes survive both ways, either as the main database again or under the
        // name for damaged files.
        EXPECT_TRUE(anyDataFileHolds(row.setAside));
        EXPECT_FALSE(QFileInfo::exists(aside));
        EXPECT_FALSE(QFileInfo::exists(part));
    }

    // 主库是这个账号的 644：另一个账号放的库不放回，也不删；话里说它是谁的、请管理员看过（数据库的账号或权限后来改过时，
    // 它也可能是放在一边的原库），不说去掉它丢不了什么
    if (!other) return;
    // This time the main database is present and the file beside it holds identical bytes. Its
    // content cannot speak against it, so the outcome rests on the account alone.
    wipeData();
    putBytes(main, now);
    ::chmod(QFile::encodeName(main).constData(), 0644);
    putBytes(aside, now);
    ::chown(QFile::encodeName(aside).constData(), other->uid, other->gid);
    const QString note = recover_compaction(g_sjk_lj);
    EXPECT_TRUE(note.contains("不能写本店的数据库") && note.contains("请系统管理员看过它是什么") && !note.contains("一点也不会少"))
        << note.toStdString();
    expectNoAdviceToDelete(note);
    EXPECT_EQ(bytesOf(aside), now);
}

// 说出留下的名字 path 上是什么（引号里的路径），不说什么也没有丢，不叫人在别的账号下启动去放回它
void expectNamedWithoutPromises(const QString& said, const QString& path, const QString& what)
{
    // The path must stand in quotes followed by 是, so the message has to say what the thing is and
    // not just mention its name.
    EXPECT_TRUE(said.contains("'" + QDir::toNativeSeparators(path) + "' 是") && said.contains(what)) << said.toStdString();
    for (const char* promise : {"什么也没有丢", "放回原处", "请在账号"}) {
        EXPECT_FALSE(said.contains(promise)) << said.toStdString();
    }
}

// 中断的恢复（主库不在，坏了的原库已改名留着，检查过的副本 korvi_back.mdb.part 带着主库的账号与权限）：
// korvi_back.rrr 上无论是什么都用副本做完恢复；那里的东西原样留着、说出它
TEST_F(OwnFilesTest, AnInterruptedRestoreIsFinishedWhateverStandsAtTheSetAsideName)
{
    const auto other = testsupport::otherAccount();
    // The name follows the pattern for damaged originals with a fixed time in it, so the test can
    // find exactly this file again.
    const QString kept = platform::joinPath(g_sjk_lj, "korvi_back_损坏_20240102_030405.mdb");
    damageMain();
    // This returns the function that plants the file. The mode is captured by value, because the
    // parameter is gone by the time the row runs it; the rest is captured by reference and
    // outlives the loop.
    const auto othersFile = [&](mode_t mode) {
        return [&, mode] {
            putBytes(aside, now);
            ::chown(QFile::encodeName(aside).constData(), other->uid, other->gid);
            ::chmod(QFile::encodeName(aside).constData(), mode);
        };
    };
    // The four rows cover the kinds of thing that can stand at the name: two files of another
    // account, a symbolic link and a folder. The outcome is the same BAK for each; the words about
    // it differ.
    const struct {
        const char* what;
        bool needsOtherAccount;
        std::function<void()> plant;
        mode_t partMode;        // 原来的主库的权限（副本换上之前取得了它）
        const char* said;
    } rows[] = {
        {"another account's own file", true, othersFile(0644), 0644, "账号 nobody 的文件"},
        {"another account's database every account may write", true, othersFile(0666), 0666, "与本店的数据库（账号 root 的，权限 666）账号或权限不同"},
        {"a link to the backup", false, [&] { ASSERT_EQ(::symlink(QFile::encodeName(bak).constData(), QFile::encodeName(aside).constData()), 0); },
         0644, "链接"},
        {"a folder", false, [&] { ASSERT_TRUE(QDir().mkdir(aside)); }, 0666, "文件夹"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsOtherAccount && !other) continue;
        wipeData();
        // wipeData() removes files and links but leaves a folder, so the name is cleared
        // separately.
        QDir().rmdir(aside);
        ::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777);
        putBytes(kept, damaged);
        ASSERT_TRUE(QFile::copy(bak, part));
        ::chmod(QFile::encodeName(part).constData(), row.partMode);
        row.plant();
        struct stat planted {};
        // lstat looks at the link itself. With stat the link row would compare the backup it
        // points to and miss a link that had been replaced.
        ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &planted), 0);
        const QString note = recover_compaction(g_sjk_lj);
        EXPECT_EQ(shopNumber(), "BAK");
        // The main database must carry the mode of the copy and belong to user and group 0, the
        // account under which these tests lay out their files.
        EXPECT_EQ(testsupport::accessOf(main), (testsupport::FileAccess{row.partMode, 0, 0}));
        EXPECT_FALSE(platform::taken(part));
        EXPECT_EQ(bytesOf(kept), damaged);
        EXPECT_TRUE(note.startsWith("上次用备份换上数据库时中断了：检查过的备份副本已换上")) << note.toStdString();
        expectNamedWithoutPromises(note, aside, row.said);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &after), 0);
        // The same inode, mode and owner show that the thing was left in place, not copied back or
        // made again.
        EXPECT_TRUE(after.st_ino == planted.st_ino && after.st_mode == planted.st_mode && after.st_uid == planted.st_uid);
        // Content is compared for regular files alone, as the link and the folder were not filled
        // with these bytes.
        if (S_ISREG(after.st_mode)) { EXPECT_EQ(bytesOf(aside), now); }
    }
}

// 本系统放在一边的原库带着主库的账号、权限与 ACL：不带着的 korvi_back.rrr 不当作原库。坏了的主库不换成它（留给修复、
// 备份），它原样留着、说出它，不说删了它什么也不少（数据库的账号或权限后来改过时，它也可能是原来的）；没有主库也没有别的
// 文件可以对照时它放回原名，说放回的是哪个文件，不说它就是原来的
TEST_F(OwnFilesTest, AFileNotCarryingTheMainsOwnerAndRightsIsNotTakenForTheOriginal)
{
    const auto other = testsupport::otherAccount();
    // An ACL entry can name a number that belongs to no known account, so the two ACL rows also
    // run where no second account is available.
    const QString nobody = QString::number(other ? other->uid : 65534);
    damageMain();
    const struct {
        const char* what;
        bool needsOtherAccount;
        mode_t mainMode;
        std::function<void()> plant;
        const char* said;
    } rows[] = {
        {"another account's own file beside a database every account may write", true, 0666,
         [&] {
             ::chown(QFile::encodeName(aside).constData(), other->uid, other->gid);
             ::chmod(QFile::encodeName(aside).constData(), 0644);
         },
         "账号或权限不同"},
        {"the main's owner and mode, one more reader in its ACL", false, 0644,
         [&] {
             ::chmod(QFile::encodeName(aside).constData(), 0644);
             ASSERT_TRUE(testsupport::setAcl(aside, "u:" + nobody + ":r"));
         },
         "是账号 root 的文件，权限 644，另有 ACL，与本店的数据库（账号 root 的，权限 644）账号或权限不同"},
        {"one more writer in its ACL", false, 0664,
         [&] {
             ::chmod(QFile::encodeName(aside).constData(), 0644);
             // In a file with an ACL the group bits of the mode show the mask. A writer entry
             // therefore turns 0644 into 0664, equal to this row's main, so comparing modes alone
             // would not tell the two files apart.
             ASSERT_TRUE(testsupport::setAcl(aside, "u:" + nobody + ":rw"));
         },
         "它也可能是本店整理或恢复时放在一边的原来的数据库（那以后数据库的账号或权限改过）：请系统管理员看过它是什么"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsOtherAccount && !other) continue;
        wipeData();
        putBytes(main, damaged);
        ::chmod(QFile::encodeName(main).constData(), row.mainMode);
        putBytes(aside, now);
        row.plant();
        const QString note = recover_compaction(g_sjk_lj);
        // The damaged main stays although a sound file stands beside it, because that file does
        // not carry the main's owner and rights. Its number NOW must not tempt the recovery into
        // swapping it in.
        EXPECT_EQ(bytesOf(main), damaged);
        EXPECT_EQ(bytesOf(aside), now);
        expectNamedWithoutPromises(note, aside, "本系统没有用它");
        EXPECT_TRUE(note.contains(row.said) && !note.contains("一点也不会少")) << note.toStdString();
    }

    // 没有主库、没有副本：另一个账号谁都能写的库放回原名，说是哪个文件、看不出它是原来的
    if (!other) return;
    // With no main database and no copy there is nothing to compare the owner with. The same kind
    // of file is now put back, and the message names it without calling it the original.
    wipeData();
    putBytes(aside, now);
    ::chown(QFile::encodeName(aside).constData(), other->uid, other->gid);
    ::chmod(QFile::encodeName(aside).constData(), 0666);
    const QString note = recover_compaction(g_sjk_lj);
    EXPECT_EQ(shopNumber(), "NOW");
    EXPECT_TRUE(note.contains("'" + QDir::toNativeSeparators(aside) + "'（账号 nobody 的文件，权限 666）") && note.contains("看不出它就是原来的数据库"))
        << note.toStdString();
    EXPECT_FALSE(note.contains("什么也没有丢")) << note.toStdString();
}

// 没有主库，korvi_back.rrr 上是开头坏了的本店的库（没有数据库的文件头）：不放回、不删，不说删了它什么也不少，请管理员看过
TEST_F(OwnFilesTest, ASetAsideFileWithoutADatabaseHeadIsKeptWithoutPromises)
{
    QByteArray broken = bytesOf(main);
    // An SQLite file begins with a sixteen-byte signature. Overwriting exactly those bytes leaves
    // the shop's data in the file while it no longer reads as a database.
    broken.replace(0, 16, QByteArray(16, 'x'));
    wipeData();
    putBytes(aside, broken);
    const QString note = recover_compaction(g_sjk_lj);
    // The main name has to stay free; a file that cannot be opened must not take it.
    EXPECT_FALSE(platform::taken(main));
    EXPECT_EQ(bytesOf(aside), broken);
    EXPECT_TRUE(note.contains("不是数据库的文件") && note.contains("请系统管理员看过它是什么") && !note.contains("一点也不会少"))
        << note.toStdString();
}

// 有第二个名字的本店文件就是那个文件：cp -al 的数据文件夹与程序文件夹、去重成一个文件的两份备份。主库照常启动，系统数据库
// 不当作坏了换掉，备份照常提供、说得出它有修复丢了的行
TEST_F(OwnFilesTest, SecondNamesAreTheSameFile)
{
    if (!platform::hardLinksProtected()) GTEST_SKIP() << "fs.protected_hardlinks is off: second names are refused";
    QTemporaryDir copies;
    // The second names lie outside the program and data folders, so both files have a link count
    // of two and nothing inside the folders explains it.
    for (const QString& f : {main, sysDbPath()})
        ASSERT_EQ(::link(QFile::encodeName(f).constData(), QFile::encodeName(copies.filePath(QFileInfo(f).fileName())).constData()), 0);
    const QByteArray sys = bytesOf(sysDbPath());
    EXPECT_TRUE(check_sys_db());
    // Equal bytes, together with no file under the name for damaged system databases, show that
    // the check accepted the file and did not swap in a new one.
    EXPECT_EQ(bytesOf(sysDbPath()), sys);
    EXPECT_TRUE(QDir(dbs.dirs().program()).entryList({"korviback_sys_损坏_*"}).isEmpty());
    g_sz_sjk_lj = g_sjk_lj;
    ASSERT_TRUE(locate_main_db());
    EXPECT_TRUE(test_open_main(true));
    EXPECT_TRUE(ended.isEmpty());

    // 两份一样的备份去重成一个文件
    const QString older = platform::joinPath(folder, "20240101000000/korvi_back.bak");
    QDir().mkpath(QFileInfo(older).absolutePath());
    // Both backup paths now lead to one file. Each is checked through its own name, since either
    // may be the one that is offered.
    ASSERT_EQ(::link(QFile::encodeName(bak).constData(), QFile::encodeName(older).constData()), 0);
    EXPECT_NO_THROW(check_backup(bak));
    EXPECT_NO_THROW(check_backup(older));
    SalvagedTable lost;
    lost.name = "收款单";
    lost.numberColumn = "收款单编号";
    // The report is made up to match the backup: 2900 kept and 100 lost give its 3000 receipts,
    // with 2901 to 3000 as the lost numbers. The backup holds these rows, so it must be reported
    // as bringing them back.
    lost.kept = 2900;
    lost.lost = 100;
    for (int i = 2901; i <= 3000; ++i) lost.lostNumbers << QString::number(i);
    SalvageReport report;
    report.tables << lost;
    EXPECT_EQ(backup_brings_back(report, older), BackupGain::BringsBack);
}

// There is no WHERE, so the statement changes the whole goods table. Counting rows with this name
// afterwards shows at once whether a rollback was complete.
constexpr const char* kUncommitted = "UPDATE [商品信息] SET [商品名称]='没提交的名称'";

// 写到一半被杀掉的事务留下热日志，日志又有第二个名字：打开主库时照 SQLite 的规则回滚，没提交的改动一行也不留
TEST_F(OwnFilesTest, AHotJournalWithASecondNameIsRolledBack)
{
    if (!platform::hardLinksProtected()) GTEST_SKIP() << "fs.protected_hardlinks is off: second names are refused";
    const QByteArray before = bytesOf(main);
    fixtures::leaveHotJournal(main, {kUncommitted});
    const QString journal = main + "-journal";
    // Uncommitted pages must have reached the main file. If it were unchanged, the counts below
    // would be right even without a rollback.
    ASSERT_NE(bytesOf(main), before) << "the writer left nothing to roll back";
    QTemporaryDir elsewhere;
    ASSERT_EQ(::link(QFile::encodeName(journal).constData(), QFile::encodeName(elsewhere.filePath("journal")).constData()), 0);
    // The rollback happens on this first read: SQLite finds the journal beside the database and
    // copies the old pages back. The journal's disappearance is checked below as the sign that it
    // was finished.
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息] WHERE [商品名称]='没提交的名称'").toLong(), 0);
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息]").toLong(), kGoods);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(shopNumber(), "NOW");
}

// 热日志只有能写主库的账号的程序会留下：写不了主库的账号的“日志”不按它改库，说出是谁的，不叫人删掉它；
// 主库谁都能写（666）时那个账号的日志就是本店的，照样回滚
TEST_F(OwnFilesTest, AHotJournalIsRolledBackOnlyWhenItsAccountCouldWriteTheMain)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    const QString journal = main + "-journal";
    // The journal's account and content are the same in both rounds; the mode of the main is what
    // changes. With 0644 the other account could not have been writing the database, with 0666 it
    // could.
    for (const mode_t mode : {mode_t(0644), mode_t(0666)}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ::chmod(QFile::encodeName(main).constData(), mode);
        fixtures::leaveHotJournal(main, {kUncommitted});
        ASSERT_TRUE(QFileInfo(main + "-journal").size() > 0);
        ASSERT_EQ(::chown(QFile::encodeName(journal).constData(), other->uid, other->gid), 0);
        // The bytes are kept after the interrupted write, so a refusal can be shown to leave the
        // half-written main exactly as it was.
        const QByteArray left = bytesOf(main);
        if (mode == 0644) {
            try {
                openMain().scalar("SELECT count(*) FROM [商品信息]");
                ADD_FAILURE() << "another account's journal was rolled into a main it cannot write";
            } catch (const dao::DaoError& e) {
                EXPECT_EQ(e.number(), dao::err::NotOwnFile);
                // 它可能是那个账号没做完的修改：不说删了它什么也不会少
                EXPECT_TRUE(e.description().contains("账号 nobody 的文件") && e.description().contains("请不要删除它")
                            && !e.description().contains("一点也不会少"))
                    << e.description().toStdString();
            }
            EXPECT_EQ(bytesOf(main), left);
            EXPECT_TRUE(QFileInfo(journal).size() > 0);
            // 这台电脑自己的账号的日志（真的是它没做完的修改）照样回滚
            ASSERT_EQ(::chown(QFile::encodeName(journal).constData(), ::geteuid(), ::getegid()), 0);
        }
        // Both rounds meet here. In the first, the journal has been given back to this account by
        // now, so the same file that was refused is rolled back.
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息] WHERE [商品名称]='没提交的名称'").toLong(), 0);
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(shopNumber(), "NOW");
    }
}

// 开着硬链接保护时另一个账号给不了 root 的文件（600）第二个名字：放在日志、备份的名字上的硬链接只能是它自己能写的文件
TEST(OwnFilesThreat, AnotherAccountCannotNameThisAccountsPrivateFile)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    if (!platform::hardLinksProtected()) GTEST_SKIP() << "fs.protected_hardlinks is off";
    fixtures::Shared s;
    testsupport::shareWithOtherAccount(s.folder);
    const QString at = s.folder + "/korvi_back.mdb-journal";
    QProcess ln;
    // The link is attempted by a process of the other account, because the kernel decides by who
    // makes the call.
    testsupport::startAs(testsupport::Account::Other, ln, "/bin/ln", {s.victim.path, at}, s.top.path());
    ASSERT_TRUE(ln.waitForFinished(30000));
    EXPECT_NE(ln.exitCode(), 0);
    // "Operation not permitted" is the answer of the hard link protection. A folder the account
    // cannot enter would give "Permission denied" and prove nothing about it.
    EXPECT_TRUE(ln.readAllStandardError().contains("Operation not permitted"));     // 硬链接保护，不是走不到那里
    EXPECT_FALSE(platform::taken(at));
}

namespace {

// 子进程（在另一个账号下，KORVI_TEST_WRITER 是数据文件夹），KORVI_TEST_WRITER_DOES 说做什么：update 时本程序改商品名称
// 的事务写到一半被杀掉，留下这个账号的热日志；start 像启动一样找到、打开、检查主库（说出每个框，成了时说 started）；compact
// 整理数据（说出失败的原因，如整理数据的框），compact-cut 在换上新库之后、删掉放在一边的原库之前被杀掉；否则打开主库，说出没提交的名称
// 有几行，或为什么打不开。说的话里 CR 写作 \r
TEST(OwnFilesChild, AnotherAccountsProgram)
{
    // As with the other child test, an ordinary run finds no variable and skips.
    const QString folder = qEnvironmentVariable("KORVI_TEST_WRITER");
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as another account's program";
    g_sjk_lj = folder;
    const QByteArray does = qgetenv("KORVI_TEST_WRITER_DOES");
    const auto say = [](QString text) {
        // A message can contain carriage returns, so they are written as two visible characters
        // and the message stays on one line for the parent. The flush is needed because a killed
        // process loses what is still buffered.
        std::printf("said:%s\n", text.replace('\r', "\\r").toUtf8().constData());
        std::fflush(stdout);
    };
    if (does == "start" || does.startsWith("compact")) {
        const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) {
            say(p.text);
            // The low three bits of the style are the set of buttons. A box with just an OK button
            // gets OK; a question gets No, so the child does not agree to anything on its own.
            return ui::Answer{(p.style & 7) == ui::vbOKOnly ? ui::vbOK : ui::vbNo, {}};
        });
        const ui::ProgramEnder ender = ui::setProgramEnder([](int) {});
        QString why;
        g_sz_sjk_lj = folder;
        // The word started is said only after the database was both located and opened with its
        // checks, so the parent can tell a completed start from one that merely showed no box.
        if (does == "start" && locate_main_db() && test_open_main(false)) say("started");
        // The observer is installed before the compaction and kills the process at the clean-up
        // step, when the new database is in place and the old one has not yet been deleted.
        if (does == "compact-cut") set_compact_observer([](CompactStep s) {
            if (s == CompactStep::CleanUp) ::kill(::getpid(), SIGKILL);
        });
        if (does.startsWith("compact")) say(make_sjzl(false, {}, SjzlFailure::Return, &why) ? QString("compacted") : cause_in_words(why));
        ui::setProgramEnder(ender);
        ui::setResponder(old);
        return;
    }
    try {
        dao::Database db = openMain();
        if (does == "update") {
            db.execute("PRAGMA cache_size=10");     // 改过的页没提交就写进文件
            // The transaction is left open across both updates and the kill comes before a commit,
            // so the journal is the only record of the old pages.
            dao::DBEngine().beginTrans();
            db.execute(kUncommitted);
            db.execute("UPDATE [收款单] SET [单位编号]='K2'");
            ::kill(::getpid(), SIGKILL);
        }
        // Reached for a plain opening: a result of 0 means the database opened and shows none of
        // the uncommitted names.
        say(QString::number(db.scalar("SELECT count(*) FROM [商品信息] WHERE [商品名称]='没提交的名称'").toLong()));
    } catch (const dao::DaoError& e) {
        say(e.description());
    }
}

// 账号 account 的本程序做 does（见上），给出它说的每一句
QStringList asAccount(testsupport::Account account, const char* does, const QString& scratch)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVI_TEST_WRITER", g_sjk_lj);
    env.insert("KORVI_TEST_WRITER_DOES", does);
    p.setProcessEnvironment(env);
    testsupport::startAs(account, p, QCoreApplication::applicationFilePath(), {"--gtest_filter=OwnFilesChild.AnotherAccountsProgram"},
                         scratch);
    EXPECT_TRUE(p.waitForFinished(60000));
    // The child's output also holds the lines of the test framework. Lines without the said:
    // prefix are dropped, and the five characters of the prefix are cut off the rest.
    QStringList said;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("said:")) said << line.mid(5).replace("\\r", "\r");
    return said;
}

// 另一个账号（nobody）的本程序：update（被杀掉）或打开主库，给出它说的
QString asOtherAccount(const char* does, const QString& scratch)
{
    // A child killed in the middle of its update has said nothing; value(0) then gives an empty
    // string where first() would fail.
    return asAccount(testsupport::Account::Other, does, scratch).value(0);
}

// 打开主库时不按旁边的热日志回滚的话（NotOwnFile）；按它回滚了时记一个失败
QString journalRefusal()
{
    try {
        openMain().scalar("SELECT count(*) FROM [收款单]");
        ADD_FAILURE() << "the journal was rolled into the main";
    } catch (const dao::DaoError& e) {
        // The error number is checked as well as the words, so a database that fails to open for
        // another reason does not pass as a refusal.
        EXPECT_EQ(e.number(), dao::err::NotOwnFile);
        return e.description();
    }
    return {};
}

// 照话里说的改名留着日志（mv -n 'journal' 'aside'，管理员做）：给出新名字；话里没有这一步时记一个失败
QString moveAsideAsTold(const QString& said)
{
    // The two paths are taken from the message itself. The test thus does what a reader of the
    // message would do, and fails if the command there could not be used.
    static const QRegularExpression told("mv -n '([^']+)' '([^']+)'");
    const QRegularExpressionMatch m = told.match(said);
    if (!m.hasMatch()) {
        ADD_FAILURE() << "no step moves the journal aside: " << said.toStdString();
        return {};
    }
    EXPECT_EQ(QProcess::execute("/bin/mv", {"-n", m.captured(1), m.captured(2)}), 0);
    // mv -n can leave the source where it is when the target exists, so the old name is checked to
    // be free.
    EXPECT_FALSE(platform::taken(m.captured(1)));
    return m.captured(2);
}

// 像启动一样找到、打开、检查主库（问题都答“否”），给出每个框的话；startsAs 是启动成没成
QStringList startSays(bool startsAs)
{
    // The questions are answered No and collected, so a start that succeeds here did so without
    // anyone's consent to a further step.
    fixtures::NoToAll answers;
    g_sz_sjk_lj = g_sjk_lj;
    EXPECT_TRUE(locate_main_db());
    EXPECT_EQ(test_open_main(false), startsAs) << answers.texts.join("\n---\n").toStdString();
    return answers.texts;
}

} // namespace

// 管理员用 ACL 让另一个账号也能写 root 的主库（644）与数据文件夹：那个账号的本程序改到一半被杀掉留下的热日志，
// 启动与整理数据都按它回滚（没提交的一行也不留），整理数据后那个账号照样能写主库。之后主库的权限改了、那个账号写不了了：
// 它的日志不用，也不叫人删（删了就留下没做完的修改），说出主库的权限是在日志之后改的、两种回答各自怎么办；照着做
// （管理员让它重新能写，在那个账号下启动）就回滚了
TEST_F(OwnFilesTest, TheHotJournalOfAnAccountTheACLLetsWriteIsRolledBack)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    QTemporaryDir scratch;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0755);
    // The ACL is set after the chmod, because a chmod on a file with an ACL changes its mask and
    // could cut down the rights just given. The folder needs write access too, since the journal
    // is created in it.
    ASSERT_TRUE(testsupport::setAcl(g_sjk_lj, "u:nobody:rwx"));
    ::chmod(QFile::encodeName(main).constData(), 0644);
    ASSERT_TRUE(testsupport::setAcl(main, "u:nobody:rw"));
    const QString journal = main + "-journal";
    // Each use leaves a new interrupted write. The three assertions make sure that a journal
    // exists, that it belongs to the other account and that the main really holds uncommitted
    // pages.
    const auto killedMidUpdate = [&] {
        const QByteArray before = bytesOf(main);
        asOtherAccount("update", scratch.path());
        ASSERT_TRUE(QFileInfo(journal).size() > 0);
        ASSERT_EQ(QFileInfo(journal).ownerId(), other->uid);
        ASSERT_NE(bytesOf(main), before) << "the writer left nothing to roll back";
    };
    const auto expectRolledBack = [&] {
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息] WHERE [商品名称]='没提交的名称'").toLong(), 0);
        // The child changed two tables, so both are counted. A rollback that restored only part of
        // the pages would leave one of them changed.
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [收款单] WHERE [单位编号]='K2'").toLong(), 0);
        EXPECT_FALSE(QFileInfo::exists(journal));
        fixtures::expectIntact(main);
    };

    killedMidUpdate();
    EXPECT_EQ(shopNumber(), "NOW");     // 启动时的打开
    expectRolledBack();

    killedMidUpdate();
    QString why;
    fixtures::YesToAll answers;
    // The second interrupted write is met by the compaction itself and not by an ordinary opening
    // before it, which is why nothing opens the database in between.
    EXPECT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why)) << why.toStdString();
    expectRolledBack();
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息]").toLong(), kGoods);
    // Compaction puts a new file in the main's place, so the right given through the ACL has to be
    // found on that file too.
    EXPECT_TRUE(platform::WriteRights::of(main)->lets(other->uid));

    // 主库的 ACL 去掉了（644）：那个账号的日志不用，话里说是谁的、不叫人删
    killedMidUpdate();
    // The rights are taken away after the journal was written. The times of the two files now show
    // a change in between, and so the message has to offer a way for either case.
    ASSERT_TRUE(testsupport::setAcl(main, {}, true));
    const QByteArray left = bytesOf(main);
    const QString said = journalRefusal();
    // 主库的权限是在日志之后改的：那时那个账号也许能写，两种回答各有一步
    EXPECT_TRUE(said.contains("账号 nobody 的文件（权限 ") && said.contains("：账号 nobody 不能写本店的数据库") && said.contains("请不要删除它")
                && said.contains("晚于这个日志最后改动的") && said.contains("setfacl -m u:nobody:rw '" + main + "'")
                && said.contains("mv -n '" + journal + "'") && !said.contains("一点也不会少"))
        << said.toStdString();
    EXPECT_EQ(bytesOf(main), left);
    // 那个账号自己的启动也这样说；照着话做：管理员让它重新能写，在那个账号下启动
    const QString own = asOtherAccount("open", scratch.path());
    EXPECT_TRUE(own.contains("请管理员让这个账号（nobody）重新能写数据库") && !own.contains("一点也不会少")) << own.toStdString();
    EXPECT_EQ(bytesOf(main), left);
    ASSERT_TRUE(testsupport::setAcl(main, "u:nobody:rw"));
    // The answer 0 comes from the other account's own process: once it may write again, its
    // opening does the rollback and finds no uncommitted name.
    EXPECT_EQ(asOtherAccount("open", scratch.path()), "0");
    expectRolledBack();
    EXPECT_EQ(shopNumber(), "NOW");
}

// 主库是 daemon 的（644），用 ACL 分给 nobody；nobody 的本程序改到一半被杀掉，留下早先的版本写的日志（nobody 的，带着主库的
// ACL，没有 daemon 的条目）：daemon 写不了它，按它回滚不了。daemon 的启动与整理数据说出那里是什么、谁的启动按它回滚，不说打不开
// 数据库、找不到文件，不改动主库；照着话做（在 nobody 下启动；或管理员让 daemon 能写它，再在 daemon 下启动）就回滚了
TEST_F(OwnFilesTest, TheOwnersStartSaysWhoseStartRollsBackAJournalItMayNotWrite)
{
    const auto other = testsupport::otherAccount();
    const auto owner = testsupport::daemonAccount();
    if (!other || !owner) GTEST_SKIP() << testsupport::kNoOtherAccount;
    QTemporaryDir scratch;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    // The main database belongs to neither the account running the tests nor the one that writes
    // it, so owner, writer and administrator are three different accounts here.
    testsupport::setAccess(main, {0644, owner->uid, owner->gid});
    ASSERT_TRUE(testsupport::setAcl(main, "u:nobody:rw"));
    const QString journal = main + "-journal", quoted = "'" + journal + "'";
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "the administrator lets daemon write the journal" : "nobody's start");
        const QByteArray before = bytesOf(main);
        asOtherAccount("update", scratch.path());
        ASSERT_TRUE(QFileInfo(journal).size() > 0);
        ASSERT_NE(bytesOf(main), before) << "the writer left nothing to roll back";
        // The entries give writing to the journal's owner and to nobody, and leave reading to the
        // rest. daemon can see that the journal is there but could not finish a rollback, which
        // the next assertion confirms.
        ASSERT_TRUE(testsupport::setAcl(journal, "u::rw,u:nobody:rw,g::r,m::rw,o::r", true));
        ASSERT_FALSE(platform::WriteRights::of(journal)->lets(owner->uid));
        const QByteArray left = bytesOf(main);
        // Both ways into the database are tried, a start and a compaction, and must explain the
        // same situation in the same words.
        for (const char* does : {"start", "compact"}) {
            const QString said = asAccount(testsupport::Account::Daemon, does, scratch.path()).join("\n---\n");
            EXPECT_TRUE(said.contains(quoted + " 是数据库没做完的修改留下的回滚日志（账号 nobody 的文件") && said.contains("这个账号（daemon）不能写它")
                        && said.contains("请在账号 nobody 下启动一次本系统") && said.contains("setfacl -m u:daemon:rw " + quoted)
                        && said.contains("请不要删除它"))
                << does << "\n" << said.toStdString();
            // These are the words of a plain failure to open and the two reports of success. None
            // may appear, as the database is neither lost nor ready.
            for (const char* wrong : {"不能打开数据库", "找不到文件", "3055", "started", "compacted"})
                EXPECT_FALSE(said.contains(wrong)) << does << ": " << wrong << "\n" << said.toStdString();
            // The main has to stay half-written until an account that can finish the rollback
            // opens it.
            EXPECT_EQ(bytesOf(main), left);
        }
        if (administrator) {
            ASSERT_TRUE(testsupport::setAcl(journal, "u:daemon:rw"));
            // The list must be exactly one entry, so the start that rolls the journal back shows
            // no box at all.
            EXPECT_EQ(asAccount(testsupport::Account::Daemon, "start", scratch.path()), QStringList{"started"});
        } else {
            EXPECT_EQ(asOtherAccount("open", scratch.path()), "0");
        }
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息] WHERE [商品名称]='没提交的名称'").toLong(), 0);
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [收款单] WHERE [单位编号]='K2'").toLong(), 0);
        fixtures::expectIntact(main);
    }
}

// 另一个店的页做成的回滚日志，由写不了主库（root 的，644）的 nobody 放在主库旁边。启动不按它回滚，说出主库的账号与权限在
// 日志之前就是现在这样（那时 nobody 也不能写），只给改名留着这一步；照着做之后照常启动，收款单都是本店的。主库的权限在日志
// 之后改过时看不出，两种回答都说；管理员答能写、让 nobody 能写：启动按它回滚，随即整个检查，查出的损坏走修复的路；
// 整理数据按这样的日志回滚了时也一样
TEST_F(OwnFilesTest, ACraftedJournalIsNotRolledInByFollowingTheWords)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    ::chmod(QFile::encodeName(main).constData(), 0644);
    QTemporaryDir elsewhere;
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755);
    // 另一个店：同样的表与页的布局（主库现在的），收款单都是它的客户（O1、O2…）；日志里是它的收款单的页
    const QString otherShop = elsewhere.filePath("other.mdb"), crafted = otherShop + "-journal", journal = main + "-journal";
    // The number grows with each planting, giving customers O1, O2 and O3, so the pages of the
    // second shop differ from the main's each time.
    int shops = 0;
    const auto plant = [&] {
        // The second shop is copied from the main as it stands at that moment. Its pages then lie
        // at the same places, and its journal would fit the main if it were rolled in.
        ASSERT_TRUE(dao::removeWithJournal(otherShop) && QFile::copy(main, otherShop));
        fixtures::otherProcess(otherShop, {QString("UPDATE [收款单] SET [单位编号]='O%1' WHERE [收款单编号]<=10").arg(++shops)});
        // A rollback journal holds the pages as they were before the update. The customers are
        // changed and committed first, so the old pages kept here contain the O customers.
        fixtures::leaveHotJournal(otherShop, {"UPDATE [收款单] SET [收款金额]=[收款金额]+1"});
        ::chmod(QFile::encodeName(crafted).constData(), 0644);
        QProcess cp;
        // The copy is made by the other account, so the journal beside the main belongs to it as a
        // file of its own would.
        testsupport::startAs(testsupport::Account::Other, cp, "/bin/cp", {crafted, journal}, elsewhere.path());
        ASSERT_TRUE(cp.waitForFinished(30000));
        ASSERT_EQ(QFileInfo(journal).ownerId(), other->uid);
    };
    const auto theShopsReceipts = [&] {
        // A single customer beginning with O would show that pages of the second shop got into the
        // main.
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [收款单] WHERE [单位编号] LIKE 'O%'").toLong(), 0);
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [收款单]").toLong(), 3000);
        EXPECT_EQ(shopNumber(), "NOW");
    };

    plant();
    const QByteArray before = bytesOf(main);
    QString said = startSays(false).join("\n---\n");
    EXPECT_TRUE(said.contains("账号 nobody 的文件（权限 644）：账号 nobody 不能写本店的数据库") && said.contains("那时账号 nobody 也不能写数据库")
                && said.contains("请不要删除它"))
        << said.toStdString();
    // The rights of the main are older than the journal, so no step that leads to a rollback may
    // be offered, only moving the file away.
    EXPECT_FALSE(said.contains("重新能写数据库") || said.contains("按它回滚，") || said.contains("一点也不会少")) << said.toStdString();
    EXPECT_EQ(bytesOf(main), before);
    const QString aside = moveAsideAsTold(said);
    startSays(true);
    theShopsReceipts();
    // The journal is moved and not emptied or deleted, so its content can still be looked at
    // afterwards.
    EXPECT_EQ(bytesOf(aside), bytesOf(crafted));

    // 日志放下之后主库的权限改过（它的 ctime 晚于日志的）：看不出那时 nobody 能不能写
    plant();
    // Setting the same mode again still renews the change time. The loop runs until it is really
    // later than the journal's, because two changes close together can get the same time.
    while (QFileInfo(main).metadataChangeTime() <= QFileInfo(journal).metadataChangeTime())
        ::chmod(QFile::encodeName(main).constData(), 0644);
    said = startSays(false).join("\n---\n");
    EXPECT_TRUE(said.contains("晚于这个日志最后改动的") && said.contains("请管理员让账号 nobody 重新能写数据库") && said.contains("mv -n"))
        << said.toStdString();
    ASSERT_TRUE(testsupport::setAcl(main, "u:nobody:rw"));
    // The rollback now takes place, and the start must notice on its own that the result does not
    // hold together. Success together with one file under the damaged name means that it repaired
    // the database.
    const QStringList repaired = startSays(true);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}).size(), 1) << repaired.join("\n---\n").toStdString();
    fixtures::expectIntact(main);

    // nobody 现在能写主库：它放的日志整理数据时回滚进来，压缩出的库（索引照原样搬过去）查不过，修复
    plant();
    QString why;
    SjzlOutcome outcome;
    fixtures::NoToAll answers;
    EXPECT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, {}, &outcome)) << why.toStdString();
    // The count goes from one to two: the file kept by the start above and the one kept by this
    // compaction, whose name is also given in the outcome.
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}).size(), 2);
    EXPECT_FALSE(outcome.keptAs.isEmpty());
    fixtures::expectIntact(main);
}

// 主库是 root 的（644），用 ACL 分给 nobody。nobody 的整理数据在换上新库之后、删掉放在一边的原库之前被杀掉：新库是 nobody 的，
// 原库是 root 的，能写两者的账号一样——它是放在一边的原库，哪个账号的启动都不说它不像。文件夹后来只许主人删除文件：nobody
// 的启动删不掉它，说它是什么、在 root 下启动会删掉它；root 的启动不声不响地删掉它
TEST_F(OwnFilesTest, AnotherAccountsSetAsideOriginalIsTakenForWhatItIs)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    QTemporaryDir scratch;
    testsupport::shareWithOtherAccount(g_sjk_lj);
    ::chmod(QFile::encodeName(main).constData(), 0644);
    ASSERT_TRUE(testsupport::setAcl(main, "u:nobody:rw"));
    dao::presence::leave(main);     // 整理的是子进程：本进程这时不算开着本系统
    // The child is killed before it can report, so an empty list is the expected result; a
    // sentence here would mean that the compaction ended some other way.
    const QStringList cut = asAccount(testsupport::Account::Other, "compact-cut", scratch.path());
    ASSERT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    ASSERT_EQ(QFileInfo(main).ownerId(), other->uid);
    // The two owners differ although both files are the shop's: the new database belongs to the
    // account that compacted, the old one still to root.
    ASSERT_EQ(QFileInfo(aside).ownerId(), 0u);
    // With the sticky bit a file can be removed only by its owner, the folder's owner or root. The
    // other account can therefore read the old database but not delete it.
    ASSERT_EQ(::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777), 0);
    // The start has to succeed in spite of the leftover, so started must be its last sentence,
    // after the explanation.
    const QString said = asAccount(testsupport::Account::Other, "start", scratch.path()).join("\n---\n");
    EXPECT_TRUE(said.contains("'" + aside + "'（账号 root 的文件") && said.contains("是账号 nobody 的程序整理数据或恢复时放在一边的原来的数据库")
                && said.contains("请在账号 root 下启动一次本系统") && said.endsWith("started"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("不像") || said.contains("不能把它当作")) << said.toStdString();
    EXPECT_TRUE(platform::taken(aside));
    // Root's start has nothing to say, because it can remove the leftover itself.
    EXPECT_TRUE(startSays(true).isEmpty());
    EXPECT_FALSE(platform::taken(aside));
    EXPECT_EQ(shopNumber(), "NOW");
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [商品信息]").toLong(), kGoods);
}

// 本程序自己的记号（程序文件夹的运行记号、数据文件夹的损坏记号）只有能写数据库的账号能写：写不了数据库的账号给它们起不了
// 第二个名字（硬链接保护）。早先的版本建的谁都能写的记号，被那个账号链接到回滚日志、放在一边的库的名字上，写进别的店的
// 日志、做过手脚的库：不按它回滚，不拿它换上坏了的主库，主库的字节不变
TEST_F(OwnFilesTest, TheProgramsOwnFilesLinkedAtTrustedNamesByAnotherAccountAreRefused)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    if (!platform::hardLinksProtected()) GTEST_SKIP() << "fs.protected_hardlinks is off: second names are refused";
    testsupport::shareWithOtherAccount(dbs.dirs().program());
    testsupport::shareWithOtherAccount(g_sjk_lj);
    ::chmod(QFile::encodeName(main).constData(), 0644);
    // Both marks are created by the program's own functions, so the mode tested below is the one
    // it gives them.
    runmark::open();
    ASSERT_TRUE(damagemark::leave(g_sjk_lj));
    const QString journal = main + "-journal", aside = platform::joinPath(g_sjk_lj, "korvi_back.rrr");
    // The script runs through a shell of the other account, so links and redirections are made
    // with its rights. The result is true when the exit code is 0.
    const auto nobodyRuns = [&](const QString& script) {
        QProcess sh;
        testsupport::startAs(testsupport::Account::Other, sh, "/bin/sh", {"-c", script}, dbs.dirs().program());
        EXPECT_TRUE(sh.waitForFinished(30000));
        return sh.exitCode() == 0;
    };
    for (const QString& mark : {runmark::path(), damagemark::path(g_sjk_lj)}) {
        SCOPED_TRACE(mark.toStdString());
        EXPECT_FALSE(platform::WriteRights::of(mark)->lets(other->uid));
        // The other account cannot write the mark, so the kernel refuses it a second name, and the
        // journal name stays free.
        EXPECT_FALSE(nobodyRuns(QString("ln '%1' '%2'").arg(mark, journal)));
        EXPECT_FALSE(QFileInfo::exists(journal));
    }

    // 另一个店的热日志，与做过手脚的本店的库，放在那个账号读得到的地方
    QTemporaryDir elsewhere;
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755);
    const QString otherShop = elsewhere.filePath("other.mdb"), crafted = elsewhere.filePath("crafted.mdb");
    ASSERT_TRUE(QFile::copy(main, otherShop) && QFile::copy(main, crafted));
    fixtures::leaveHotJournal(otherShop, {"UPDATE [收款单] SET [单位编号]='OTHER'"});
    // The crafted database differs from the shop's by receipt 9999. It is otherwise sound, so a
    // check of its structure would not turn it away.
    fixtures::otherProcess(crafted, {"INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额]) VALUES (9999,'2024-03-15','NOBODY',1)"});
    for (const QString& f : {otherShop + "-journal", crafted}) ::chmod(QFile::encodeName(f).constData(), 0644);

    const QString oldMark = runmark::path();
    ::chmod(QFile::encodeName(oldMark).constData(), 0666);      // 早先的版本建的
    // Writing through the new name fills the mark itself, since both names are one file. It still
    // belongs to root, so its owner alone would speak for it; the mode that lets everyone write is
    // what gives it away.
    ASSERT_TRUE(nobodyRuns(QString("ln '%1' '%2' && cat '%3' > '%2'").arg(oldMark, journal, otherShop + "-journal")));
    const QByteArray before = bytesOf(main);
    const QString said = journalRefusal();
    // 谁都可能改过它：不给按它回滚的路（只让某个账号写它、让谁重新能写库），只说改名留着；照着做，主库一个字节也不变
    EXPECT_TRUE(said.contains("谁都能写它") && !said.contains("一点也不会少") && !said.contains("按它回滚，") && !said.contains("能写它，再"))
        << said.toStdString();
    EXPECT_EQ(bytesOf(main), before);
    // Moving the file takes away only the journal name. The main then opens without a rollback,
    // and its bytes stay the same.
    moveAsideAsTold(said);
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [收款单] WHERE [单位编号]='OTHER'").toLong(), 0);
    EXPECT_EQ(bytesOf(main), before);

    fixtures::damage_middle_leaf("收款单");
    const QByteArray damaged = bytesOf(main);
    // The same mark gets another name and new content, this time a sound database beside a damaged
    // main, the very case in which a set-aside original would be put back.
    ASSERT_TRUE(nobodyRuns(QString("ln '%1' '%2' && cat '%3' > '%2'").arg(oldMark, aside, crafted)));
    const QString note = recover_compaction(g_sjk_lj);
    EXPECT_TRUE(note.contains("korvi_back.rrr") && note.contains("谁都能写它")) << note.toStdString();
    // The damaged main is kept for a repair or a backup, and the linked file keeps its content
    // under its name.
    EXPECT_EQ(bytesOf(main), damaged);
    EXPECT_EQ(bytesOf(aside), bytesOf(crafted));
}
