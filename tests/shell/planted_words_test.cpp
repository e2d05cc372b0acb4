// 本程序要用的名字上放着别的东西（命名管道、文件夹、链接、别的账号留下的文件、没有硬链接保护时的第二个名字）：
// 启动、整理数据的登录、整理数据与备份的话说出那里是什么、怎样做有用，不说找不到、工号错、没有写的权限，不叫人做没用的事
#include "data/dbfile/leftovers.h"
#include "fixtures/unprotectedlinks.h"
#include "platform/dao/files.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "shell/backup.h"
#include "shell/frmenter.h"
#include "shell/startup.h"
#include "shell/sysdb_check.h"
#include "fixtures/lockholder.h"
#include "shell_fixture.h"
#include "startup_instance.h"
#include "support/childreply.h"
#include "support/otheraccount.h"
#include <QAbstractButton>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using shelltest::ShellTest;

struct PlantedWords : ShellTest {
    // Lies outside the data folder and holds the real databases, or copies of them, while
    // something else stands at their names.
    QTemporaryDir elsewhere;
};

QString quoted(const QString& path) { return "'" + QDir::toNativeSeparators(path) + "'"; }

// 记下每个框的文字：问题答“否”（不先备份），模态窗口按它的“否”（找主库的窗口：结束程序）
struct Said {
    QStringList texts;
    // Installed while the object is being built and restored by the destructor, so it covers
    // exactly the scope of a Said. It must stay after texts, which the responder appends to, and
    // the object must not be copied or moved because the lambda holds its address.
    ui::Responder old = ui::setResponder([this](const ui::Prompt& p) {
        texts << p.text;
        if (p.kind == ui::Prompt::Modal) {
            if (auto* no = p.window->findChild<QAbstractButton*>("cmdclose")) no->click();
            return ui::Answer{0, {}};
        }
        // The low three bits of the style tell which buttons a box has. With the usual VB values
        // an information box is 64, and 64 & 7 is 0, so it gets OK; a yes/no question with an icon
        // is 4 + 32, leaves 4 and gets No.
        return ui::Answer{(p.style & 7) == ui::vbOKOnly ? ui::vbOK : ui::vbNo, {}};
    });
    ~Said() { ui::setResponder(old); }
};

// 整理数据：登录窗口里填对工号与密码，按确定
QStringList compactFromMenu()
{
    Said said;
    // The click below may destroy the window. QPointer then turns null, so close() is called only
    // on a window that still exists.
    const QPointer<frmenter> f = frmenter::ask("整理数据", false);
    testsupport::setText(f, "txtgh", fixtures::kStaffNo);
    testsupport::setText(f, "txtmm", fixtures::kStaffPassword);
    testsupport::click(f, "cmdok");
    if (f) f->close();
    return said.texts;
}

TEST_F(PlantedWords, EachRefusalNamesWhatStandsThereAndTheStepThatHelps)
{
    const QString main = mainDbPath(), compacted = platform::joinPath(g_sjk_lj, "korvi_back_c.mdb");
    const QString setAside = platform::joinPath(g_sjk_lj, "korvi_back.rrr"), moved = elsewhere.filePath("moved.mdb");
    const QString bakFolder = platform::joinPath(dbs.dirs().program(), "bak"), part = platform::joinPath(bakFolder, "korvi_back.bak.part");
    const auto other = testsupport::otherAccount();
    const auto fifoAtMain = [&] {
        ASSERT_TRUE(QFile::rename(main, moved));
        ASSERT_EQ(::mkfifo(QFile::encodeName(main).constData(), 0666), 0);
    };
    const auto mainBack = [&] {
        // QFile::rename does not overwrite an existing file, so the FIFO has to go before the
        // database can return to its name.
        QFile::remove(main);
        QFile::rename(moved, main);
    };
    // 主库旁边留下没做完的修改的热日志（root 的），谁能写它由 rights 定；拿掉时只让 root 写它，按它回滚
    const QString journal = dao::journalOf(main);
    // Builds a plant step for the table. rights is captured by value because the parameter is gone
    // when the step runs; the paths can be references, as they live as long as the test body.
    const auto hotJournal = [&](const std::function<void()>& rights) {
        return [&, rights] {
            ::chmod(QFile::encodeName(main).constData(), 0644);
            fixtures::leaveHotJournal(main, {"UPDATE [收款单] SET [单位编号]='X'"});
            ASSERT_TRUE(platform::taken(journal));
            // Runs last, since a mode or an ACL can only be set once the journal exists.
            rights();
        };
    };
    const auto rolledBack = [&] {
        // Puts the rights back first and then reads. SQLite rolls a hot journal back before the
        // first read, so the pending UPDATE is undone and the next row starts from the original
        // data.
        testsupport::setAcl(journal, {}, true);
        ::chmod(QFile::encodeName(journal).constData(), 0644);
        openMain().scalar("SELECT count(*) FROM [收款单]");
    };
    const auto startMain = [] {
        Said said;
        g_sz_sjk_lj = g_sjk_lj;
        // Either step may refuse: when locate_main_db fails, test_open_main is not called, and the
        // start still counts as refused.
        EXPECT_FALSE(locate_main_db() && test_open_main(false));
        return said.texts;
    };
    const struct {
        const char* what;
        bool needsOtherAccount;
        // The rows share one set of databases, so unplant has to undo everything plant did or the
        // later rows would meet its leftovers.
        std::function<void()> plant, unplant;
        std::function<QStringList()> act;
        QStringList said, notSaid;      // 最后一个框里有、哪个框里都没有的话
    } rows[] = {
        {"a fifo at the main database, at the start", false,
         fifoAtMain, mainBack,
         startMain,
         {quoted(main) + " 是一个命名管道", "删除它", "本店的数据库已不在 " + quoted(main) + " 这个名字上", "用备份恢复"},
         {"frm_find_db", "找不到"}},
        {"a fifo at the main database, 整理数据's login", false,
         fifoAtMain, mainBack,
         compactFromMenu, {quoted(main) + " 是一个命名管道", "删除它"}, {"输入工号有误", "ERR:", "err.numer"}},
        {"a folder at the journal of the compaction's new file", false,
         [&] { ASSERT_TRUE(QDir().mkdir(dao::journalOf(compacted))); }, [&] { QDir().rmdir(dao::journalOf(compacted)); },
         compactFromMenu, {"数据整理失败！", quoted(dao::journalOf(compacted)) + " 是一个文件夹", "把它移走或删除"},
         {"没有权限", "请让这个账号"}},
        {"a folder at the backup's part", false,
         [&] { ASSERT_TRUE(QDir().mkpath(part)); }, [&] { QDir().rmdir(part); },
         [&] {
             Said said;
             QString folder = bakFolder;
             EXPECT_EQ(backup_sjk(folder, false, g_sjk_lj), BackupOutcome::NotMade);
             return said.texts;
         },
         {"备份失败", quoted(part) + " 是一个文件夹", "把它移走或删除"}, {"文件、文件夹或链接"}},
        {"a link at the system database, at the start", false,
         [&] {
             ASSERT_TRUE(QFile::rename(sysDbPath(), moved));
             ASSERT_EQ(::symlink(QFile::encodeName(moved).constData(), QFile::encodeName(sysDbPath()).constData()), 0);
         },
         [&] {
             QFile::remove(sysDbPath());
             QFile::rename(moved, sysDbPath());
         },
         [] {
             Said said;
             EXPECT_FALSE(check_sys_db());
             return said.texts;
         },
         {quoted(sysDbPath()) + " 是一个链接，指向 " + quoted(moved), "本机的设置要是在它指向的文件里", "复制"}, {"一点也不会少"}},
        {"a second name at the set-aside name where the hard-link protection is off, 整理数据", false,
         [&] {
             ASSERT_TRUE(QFile::copy(main, moved));
             // The link gives the copy a second name inside the data folder, so one file has two
             // names and the main database itself is not involved.
             ASSERT_EQ(::link(QFile::encodeName(moved).constData(), QFile::encodeName(setAside).constData()), 0);
         },
         [&] {
             QFile::remove(setAside);
             QFile::remove(moved);
         },
         [] {
             // Lives until the login has returned its texts, so the protection counts as off
             // during the whole run.
             fixtures::UnprotectedHardLinks off;
             return compactFromMenu();
         },
         {"数据整理失败！", "请管理员开启硬链接保护"}, {"去掉它", "删除"}},
        {"another account's 整理数据 with root's leftover new file in the owner-only data folder", true,
         [&] {
             // The sticky bit lets each account create files in the folder but only delete or
             // rename its own. The other account can therefore work there, yet cannot clear away
             // root's leftover file.
             ASSERT_EQ(::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777), 0);
             for (const QString& db : {sysDbPath(), main}) ::chmod(QFile::encodeName(db).constData(), 0666);
             ASSERT_TRUE(QFile::copy(main, compacted));
         },
         [&] { QFile::remove(compacted); },
         [] {
             dao::presence::leave(mainDbPath());     // 整理的是子进程：本进程这时不算开着本系统
             QProcess p;
             QStringList said{startuptest::startInstance(p, "repair-menu", testsupport::Account::Other)};
             EXPECT_TRUE(p.waitForFinished(60000));
             said << testsupport::remainingReplies(p);
             // Takes the marker off each reply and turns the written-out \\r back into a real
             // carriage return, which the pattern for bare numbers needs to see where a line
             // starts.
             for (QString& s : said) s.remove(0, startuptest::kSaid.size()).replace("\\r", "\r");
             return said;
         },
         {"数据整理失败！", quoted(compacted) + "：它是账号 root 的文件", quoted(compacted) + " 是整理、修复或恢复中断时留下的文件",
          "请在账号 root 下整理数据"},
         {"请让这个账号"}},
        {"a journal every account may write beside the main, at the start", false,
         hotJournal([&] { ::chmod(QFile::encodeName(journal).constData(), 0666); }), rolledBack, startMain,
         {quoted(journal) + " 是一个回滚日志", "谁都能写它，本店的数据库却不是谁都能写", "mv -n '" + journal + "'", "请不要删除它"},
         {"账号 daemon", "按它回滚，", "一点也不会少"}},
        {"a journal the ACL lets another account write, at the start", true,
         hotJournal([&] { ASSERT_TRUE(testsupport::setAcl(journal, "u:nobody:rw")); }), rolledBack, startMain,
         {"它的 ACL 让账号 nobody 写它，账号 nobody 不能写本店的数据库", "mv -n '" + journal + "'"}, {"按它回滚，"}},
    };
    // 账号的名字后面接着中文时空一格；框里不单列错误号（“70”“3055-…”），用话说
    static const QRegularExpression joined("账号 [A-Za-z0-9_.-]+[^A-Za-z0-9_.\\-\\s）)，。、；：]");
    // Matches a number standing alone at the start of a line: "70" or "3055-" is caught, while "16
    // 行" is not because a space follows the digits.
    static const QRegularExpression number("(^|\r)\\d+(-|\r|$)");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsOtherAccount && !other) continue;
        row.plant();
        ended.clear();
        const QStringList texts = row.act();
        // Undone before any check, because a failing ASSERT leaves the function at once and would
        // leave the plant in place.
        row.unplant();
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& words : row.said) EXPECT_TRUE(texts.last().contains(words)) << words.toStdString() << "\n" << texts.join("\n---\n").toStdString();
        for (const QString& words : row.notSaid)
            for (const QString& t : texts) EXPECT_FALSE(t.contains(words)) << words.toStdString() << "\n" << t.toStdString();
        // Holds for every box, not just the last. "账号 root下" fails the first pattern, while "账号
        // root 下" passes.
        for (const QString& t : texts) EXPECT_FALSE(t.contains(joined) || t.contains(number)) << t.toStdString();
    }
}

} // namespace
