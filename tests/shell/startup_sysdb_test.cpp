// 启动时的系统数据库：坏了的页修复（坏文件留着，数据文件夹读得出时照旧），修复不了时提供它的备份
// korviback_sys.bak 或新建，找不到文件时同样；每种原因一个消息，说出是哪个文件；换了文件后单实例的锁在新文件上；
// 文件系统没有不替换的改名、也没有硬链接时（FUSE 上的 exFAT）照样
#include "data/settings_xtxx.h"
#include "fixtures/nohardlinks.h"
#include "fixtures/planted.h"
#include "fixtures/realscreen.h"
#include "platform/dao/bytelock.h"
#include "platform/folders.h"
#include "platform/ui/qtdialogs.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shell/sysdb_check.h"
#include "shell_fixture.h"
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QFile>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace {

using shelltest::bytesOf;
using SysDbTest = shelltest::ShellTest;

// 系统数据库里 table 的根页（这几张表都只有一页）整页写成乱码；第一页写坏时 table 为空
void writeOverSysPage(const QString& table)
{
    // The defaults serve only the empty table name, where the schema is about to be destroyed and
    // nothing needs looking up. Otherwise both values come from the database itself.
    qint64 pageno = 1, pageSize = 4096;
    if (!table.isEmpty()) {
        // The Database lives only in this block, so the lookup is over before the raw write to the
        // same file starts.
        dao::Database db = openSys();
        pageSize = db.scalar("PRAGMA page_size").toLong();
        pageno = db.scalar("SELECT rootpage FROM sqlite_master WHERE type='table' AND name=?", {table}).toLong();
    }
    QFile f(sysDbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages count from 1, so page 3 of 4096 bytes starts at 8192 and is overwritten whole. Page 1
    // begins with SQLite's 100-byte file header, which is kept: the write starts at 100 and covers
    // 3996 bytes, so the file still looks like a database but its schema can't be read.
    f.seek((pageno - 1) * pageSize + (pageno == 1 ? 100 : 0));
    f.write(QByteArray(pageSize - (pageno == 1 ? 100 : 0), '\x5a'));
}

// Gives bare file names, not paths; callers put them through programFile before reading the file.
QStringList keptDamaged()
{
    return QDir(platform::programFolder()).entryList({"korviback_sys_损坏_*.mdb"}, QDir::Files);
}

// 另一个程序（另一个打开的文件描述）取得到单实例的锁：这个进程没有锁着现在的系统数据库
bool instanceLockFree()
{
    // The write lock needs a descriptor open for writing, hence O_RDWR. A file that can't be
    // opened counts as free, so a caller expecting the lock to be held also fails when no database
    // is in place.
    const int fd = ::open(QFile::encodeName(sysDbPath()).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    const int e = dao::lockByte(fd, dao::kInstanceByte, F_WRLCK);
    ::close(fd);
    return e == 0;
}

// PrintTemplates, Settings and FirstPage overwrite a page of the file. Missing deletes it, and
// SwapInterrupted moves it intact to korviback_sys_c.mdb, so in both of these nothing is left
// under the real name.
enum class Damage { None, PrintTemplates, Settings, FirstPage, Missing, SwapInterrupted };
enum class Backup { None, InProgramFolder };

// Runs the ten cases twice, with and without hard links, each from a freshly restored folder. The
// order in a run matters: restore the file, make the backup, take the instance lock, do the
// damage, then check.
TEST_F(SysDbTest, DamagedOrMissingSystemDatabaseIsRepairedOrReplacedAndNamed)
{
    struct Case {
        const char* name;
        Damage damage;
        Backup backup;
        int answer;                 // 提供备份或新建时的回答（0：不问）
        const char* said;           // 唯一的（或第一个）消息的开头
        bool goesOn;
        const char* dataFolder;     // 之后 [系统信息].数据库路径：data 原来的，empty 新库的缺省，bak 备份里的
    };
    // In the first column of text, %1 becomes the native path of the system database. The colon
    // after 本机的设置 appears only in the first-page rows, so a repair and an offer to replace can be
    // told apart by their opening words.
    const Case cases[] = {
        {"template page", Damage::PrintTemplates, Backup::None, 0, "系统数据库 %1（本机的设置", true, "data"},
        {"settings page", Damage::Settings, Backup::None, 0, "系统数据库 %1（本机的设置", true, "empty"},
        {"first page, backup taken", Damage::FirstPage, Backup::InProgramFolder, ui::vbYes, "系统数据库 %1（本机的设置：", true, "bak"},
        {"first page, new one", Damage::FirstPage, Backup::None, ui::vbYes, "系统数据库 %1（本机的设置：", true, "empty"},
        {"first page, declined", Damage::FirstPage, Backup::InProgramFolder, ui::vbCancel, "系统数据库 %1（本机的设置：", false, ""},
        {"missing, backup taken", Damage::Missing, Backup::InProgramFolder, ui::vbYes, "找不到系统数据库 %1（", true, "bak"},
        {"missing, new one", Damage::Missing, Backup::None, ui::vbYes, "找不到系统数据库 %1（", true, "empty"},
        {"missing, declined", Damage::Missing, Backup::None, ui::vbNo, "找不到系统数据库 %1（", false, ""},
        {"sound", Damage::None, Backup::None, 0, nullptr, true, "data"},
        // 换上时在两次改名之间被杀掉：检查过的新文件在旁边，换上它，不问
        {"swap interrupted", Damage::SwapInterrupted, Backup::None, 0, nullptr, true, "data"},
    };
    // Read once before any damage; every run starts by writing these bytes back.
    const QByteArray sound = bytesOf(sysDbPath());
    const QString bak = platform::programFile("korviback_sys.bak");
    for (const bool hardLinks : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        // The pattern also catches the backup, the kept damaged files and korviback_sys_c.mdb. A
        // leftover from the run before would upset the count of kept files or be taken for a
        // replacement.
        for (const QString& f : QDir(platform::programFolder()).entryList({"korviback_sys*"}, QDir::Files))
            QFile::remove(platform::programFile(f));
        shelltest::putBytes(sysDbPath(), sound);
        sysExec("UPDATE [系统信息] SET [数据库路径]=?, [首次运行]=0", {g_sjk_lj});
        if (c.backup == Backup::InProgramFolder) {
            ASSERT_TRUE(QFile::copy(sysDbPath(), bak));
            // The backup gets a different data folder from the live file, so the path loaded at
            // the end shows which of the two was used.
            dao::DBEngine().openDatabase(bak, false, false, dao::Engine::defaultConnect())
                .execute("UPDATE [系统信息] SET [数据库路径]='/backed/up/data'");
        }
        // The lock is taken while the file is still whole. When the check later puts another file
        // in place, the lock must be found on that one, which is tested further down.
        ASSERT_TRUE(single_instance());
        // Holds the bytes after the damage, not before it, because the kept file must match the
        // damaged one exactly. It is compared only in cases where a file is still under the real
        // name.
        const QByteArray before = [&] {
            switch (c.damage) {
            case Damage::PrintTemplates: writeOverSysPage("打印格式文件表"); break;
            case Damage::Settings: writeOverSysPage("系统信息"); break;
            case Damage::FirstPage: writeOverSysPage({}); break;
            case Damage::Missing: QFile::remove(sysDbPath()); break;
            case Damage::SwapInterrupted: QFile::rename(sysDbPath(), platform::programFile("korviback_sys_c.mdb")); break;
            case Damage::None: break;
            }
            return bytesOf(sysDbPath());
        }();
        if (c.answer) ui.answer(c.answer);

        // The optional limits the hard link refusal to the check itself; setup and the later
        // assertions run without it.
        std::optional<fixtures::NoHardLinks> exfat;
        if (!hardLinks) exfat.emplace();
        const bool goesOn = check_sys_db();
        EXPECT_EQ(goesOn, c.goesOn);
        // Refusals are expected exactly when a file was put in place. "First page, declined" and
        // "sound" must show none, while "swap interrupted" must show at least one, which proves
        // that the fallback was really used.
        if (exfat) { EXPECT_EQ(fixtures::NoHardLinks::refused() > 0, goesOn && c.damage != Damage::None); }
        exfat.reset();
        const QStringList texts = ui.texts();
        for (const QString& t : texts) {
            EXPECT_FALSE(t.startsWith("ERR:")) << t.toStdString();
            EXPECT_FALSE(t.contains("3024")) << t.toStdString();
        }
        if (!c.said) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join("\n").toStdString();
        } else {
            ASSERT_FALSE(texts.isEmpty());
            const QString head = QString::fromUtf8(c.said).arg(QDir::toNativeSeparators(sysDbPath()));
            EXPECT_TRUE(texts[0].startsWith(head)) << texts[0].toStdString();
            // 提供备份时说出它；修复了、问过之后至多再一个结果的消息
            if (c.backup == Backup::InProgramFolder && c.answer) {
                EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(bak)));
            }
            // A question may be followed by one message about the result, so two at most; without
            // a question there is one.
            EXPECT_LE(texts.size(), c.answer ? 2 : 1) << texts.join("\n").toStdString();
        }
        // 坏文件改了名留着，一个字节也没变；修复不了又不换时原样在原名下
        if (c.damage == Damage::PrintTemplates || c.damage == Damage::Settings || (c.damage == Damage::FirstPage && c.goesOn)) {
            ASSERT_EQ(keptDamaged().size(), 1);
            EXPECT_EQ(bytesOf(platform::programFile(keptDamaged()[0])), before);
            EXPECT_TRUE(texts.join("\r").contains(keptDamaged()[0])) << "the message names the kept file";
        } else {
            EXPECT_TRUE(keptDamaged().isEmpty());
        }
        if (!c.goesOn) {
            // Declining ends the program once, with code 1.
            EXPECT_EQ(ended, QList<int>{1});
            // The last message must name the backup file even in "missing, declined", where no
            // backup exists.
            EXPECT_TRUE(ui.lastText().contains("korviback_sys.bak")) << ui.lastText().toStdString();
            if (c.damage == Damage::FirstPage) {
                EXPECT_EQ(bytesOf(sysDbPath()), before);
            }
            continue;
        }
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_FALSE(instanceLockFree()) << "the instance lock is on the file now in place";
        EXPECT_EQ(openSys().scalar("PRAGMA integrity_check").toString(), "ok");
        // The nine template rows must be there whichever way the file came about, even after their
        // own page was overwritten.
        EXPECT_EQ(sysScalar("SELECT count(*) FROM [打印格式文件表]").toLong(), 9);
        ASSERT_TRUE(load_xtxx());
        // "empty" falls through to a null QString, which Qt treats as equal to an empty one.
        const QString expected = QString::fromUtf8(c.dataFolder) == "data" ? g_sjk_lj
                                 : QString::fromUtf8(c.dataFolder) == "bak" ? QStringLiteral("/backed/up/data")
                                                                             : QString();
        EXPECT_EQ(g_sz_sjk_lj, expected);
        // 设置丢了的库按首次运行：数据文件夹先当作程序文件夹（不是空的路径）
        if (expected.isEmpty()) {
            // Reached by three cases: the repaired settings page and the two new databases.
            first_run_settings();
            EXPECT_EQ(g_sz_sjk_lj, platform::programFolder());
        }
    }
}

// 整个启动：[系统信息] 那一页坏了，修复后接着启动，问主库在哪里时给出的路径不是空的，找到后记住
TEST_F(SysDbTest, StartAfterTheSettingsPageWasWrittenOverAsksForTheDataFolderWithAPath)
{
    writeOverSysPage("系统信息");
    const QString data = g_sjk_lj;
    // The answers are queued in the order the start asks for them: the repair message, the folder
    // dialog, the main database file, then the login. A new prompt in between would shift all that
    // follow.
    ui.answer(ui::vbOK)     // 修复的消息
        .answerModal([&](QWidget* w) {
          EXPECT_EQ(w->objectName(), "frm_find_db");
          EXPECT_EQ(testsupport::textOf(w, "lbsoupath"), platform::programFolder());
          testsupport::click(w, "cmdok");
          return 1;
      })
        .answerText(data + "/korvi_back.mdb")
        .answerModal([](QWidget* w) {
            testsupport::setText(w, "txtgh", "admin");
            testsupport::setText(w, "txtmm", "ADMIN");
            testsupport::click(w, "cmdok");
            return 1;
        });
    frmmain main;
    ASSERT_TRUE(main.MDIForm_Load({}));
    EXPECT_TRUE(ended.isEmpty());
    const QStringList texts = ui.texts();
    EXPECT_EQ(texts.filter("系统数据库").size(), 1) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.value(0).contains("本机的设置丢了")) << texts.value(0).toStdString();
    EXPECT_TRUE(texts.filter("ERR:").isEmpty()) << texts.join("\n").toStdString();
    // The file chosen was data + "/korvi_back.mdb", but only its folder is stored.
    EXPECT_EQ(sysScalar("SELECT [数据库路径] FROM [系统信息]").toString(), data);
}

// 真的屏幕上：第一页坏了的系统数据库，程序文件夹里有它的备份：提供备份的消息框真的显示，按“是”换上，
// 再显示换上了的消息。给了 KORVI_TEST_SHOT 时每个消息框截图存成这个文件名加 -1、-2……
TEST_F(SysDbTest, DISABLED_BackupOfferedOnTheScreen)
{
    ASSERT_TRUE(QFile::copy(sysDbPath(), platform::programFile("korviback_sys.bak")));
    ASSERT_TRUE(single_instance());
    writeOverSysPage({});
    int boxes = 0;
    const auto showAndAnswer = [&](const ui::Prompt& p) {
        return fixtures::showAndPress(p, [&](QMessageBox* box) -> QAbstractButton* {
            if (!qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT")) {
                fixtures::settle(300);
                // Grabs the whole screen, not just the box. The counter goes up before use, so the
                // first picture ends in -1.png.
                box->screen()->grabWindow(0).save(qEnvironmentVariable("KORVI_TEST_SHOT") + QStringLiteral("-%1.png").arg(++boxes));
            }
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            // button() returns null when a box has no Yes, as a plain result message may not; its
            // first button is pressed instead.
            return yes ? yes : box->buttons().first();
        });
    };
    // One handler for the offer and one for the result message.
    ui.answerWith(showAndAnswer).answerWith(showAndAnswer);
    EXPECT_TRUE(check_sys_db());
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[1].startsWith("已用备份换上系统数据库")) << ui.texts()[1].toStdString();
    EXPECT_EQ(keptDamaged().size(), 1);
}

TEST(SysDbOnTheScreen, BackupOfferedAndTakenOnARealScreen)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    // The DISABLED_ prefix keeps that test out of normal runs, and it is started from here by
    // name. Renaming it means changing this string too.
    screen.expectPasses("SysDbTest.DISABLED_BackupOfferedOnTheScreen");
}

} // namespace

// 系统数据库的回滚日志的名字上是链接、文件夹、FIFO：说出那个名字、去掉它丢不了什么，程序结束；完好的系统数据库不改名、
// 不换、不新建（本机的设置都在），放的东西原样在
TEST_F(SysDbTest, APlantedNameAtTheJournalNeverReplacesTheSoundFile)
{
    using namespace fixtures;
    const QString journal = sysDbPath() + "-journal";
    // Each round plants something else at the same name, so the name has to be cleared again at
    // the end of the round.
    for (const Plant p : {Plant::Symlink, Plant::Folder, Plant::Fifo}) {
        SCOPED_TRACE(nameOf(p));
        Shared s;
        plant(p, journal, s.victim);
        const QByteArray sys = bytesOf(sysDbPath());
        ended.clear();
        QStringList texts;
        {
            YesToAll answers;
            EXPECT_FALSE(check_sys_db());
            // Copied out because answers ends with this block, while the texts are checked after
            // it.
            texts = answers.texts;
        }
        EXPECT_EQ(ended, QList<int>{1});
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains("'" + QDir::toNativeSeparators(journal) + "'") && texts.front().contains("一点也不会少"))
            << texts.front().toStdString();
        EXPECT_EQ(bytesOf(sysDbPath()), sys);
        EXPECT_TRUE(keptDamaged().isEmpty());
        // Something must still be at the journal's name: the check may report it but not remove
        // it.
        EXPECT_NE(typeOf(journal), 0u);
        s.victim.expectUntouched(p);
        // QFile::remove doesn't delete folders, so that case needs rmdir. For the symlink, remove
        // takes away the link and not its target.
        if (p == Plant::Folder) QDir().rmdir(journal);
        else QFile::remove(journal);
    }
}
