// 本程序为数据库建的文件（整理、修复、恢复换上的主库，修复的核对清单与说明，备份）：建的时候只有这个账号能打开，写好了
// 取得数据库的写的人，不多不少——数据文件夹的缺省 ACL 点名别的账号、umask 000、不是数据库属主的账号来做，都一样。
// 写不了数据库的账号盯着文件夹，每个新文件一出现就打开（打开着的句柄之后改权限也收不回），做完之后经它写的字节哪里也不进。
// 记属主不记 ACL 的盘上（ramfs）另一个账号整理之前说出数据库的属主会写不了、怎么还给它，选“否”时什么也不动
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "fixtures/planted.h"
#include "platform/dao/presence.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "platform/writers.h"
#include "settings/restore.h"
#include "settings_fixture.h"
#include "shell/lossreport.h"
#include "support/childreply.h"
#include "support/otheraccount.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <map>
#include <set>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using settingstest::bytesOf;

// The number of a step crosses a process boundary: stepAsOtherAccount sends int(step) as text and
// DISABLED_Step casts it back. Both ends are the same executable, so the order of the enumerators
// may change freely, but a value outside the list would fall through runStep and look like
// success.
enum class Step { Compact, Repair, Restore, Backup };
constexpr Step kSteps[] = {Step::Compact, Step::Repair, Step::Restore, Step::Backup};
const char* nameOf(Step s)
{
    switch (s) {
    case Step::Compact: return "compaction";
    case Step::Repair: return "repair";
    case Step::Restore: return "restore";
    case Step::Backup: return "backup";
    }
    return "";
}

// The watcher appends this text to whatever it managed to open, and the test then searches the new
// files for it, so it must be something the databases and reports don't contain by themselves.
const QByteArray kMarker = "NOBODY-WROTE-RECEIPT-999999";

QString backupOf(const QString& backups) { return platform::joinPath(backups, "korvi_back.bak"); }
QString sysBackupOf(const QString& backups) { return platform::joinPath(backups, "korviback_sys.bak"); }

// 在数据文件夹 g_sjk_lj 上做 step（每个框都由调用方的回答者答，said 是到那时为止的话）；做成时为空，否则是原因
QString runStep(Step step, const QString& backups, const QStringList& said)
{
    QString why;
    switch (step) {
    // The suffix keeps a failure from looking like success: a compaction declined at its question
    // leaves why empty, and the result is then "|compaction" instead of the empty string that
    // means done.
    case Step::Compact: return make_sjzl(false, {}, SjzlFailure::Return, &why) ? QString() : why + "|compaction";
    case Step::Repair: {
        // 修复丢了行的说明同启动时的一样存在数据文件夹里
        QString lost;
        SjzlOutcome outcome;
        if (!make_sjzl(false, {}, SjzlFailure::Return, &why, &lost, {true, {}}, &outcome)) return why + "|repair";
        const LossReportHold report = save_loss_report(g_sjk_lj, {{}, lost, false, QDateTime::currentDateTime(), outcome.repairId});
        // A repair that lost nothing, or whose report could not be stored, counts as failed here,
        // because the caller expects the report among the new files. The hold stays in a local
        // until its path has been read.
        return lost.isEmpty() || report.path().isEmpty() ? "no loss told or kept: " + lost : QString();
    }
    case Step::Restore:
        resume_sjk(backupOf(backups), g_sjk_lj);
        // The outcome is taken from the last box shown. said is a reference to the list the
        // responder fills, so boxes shown during the call above are already in it.
        return said.last() == "数据恢复成功,系统将自动终止，请重新进入！" ? QString() : said.join('|');
    case Step::Backup:
        return backup_databases({{mainDbPath(), backupOf(backups)}, {sysDbPath(), sysBackupOf(backups)}}) ? QString() : "cancelled";
    }
    return {};
}

// 子进程（另一个账号下）：KORVI_TEST_RIGHTS 是“步骤号 数据文件夹 备份文件夹 回答”（一行一项；回答 no 时每个问都答否），
// 做那一步，说出每个框的话（said:）与结果（done:，后面是空或原因）
TEST(DbRightsChild, DISABLED_Step)
{
    // Splitting an unset variable gives one empty item, not four, so the test skips itself when it
    // is run without a parent.
    const QStringList args = qEnvironmentVariable("KORVI_TEST_RIGHTS").split('\n');
    if (args.size() != 4) GTEST_SKIP() << "runs only as the child of a rights test";
    g_sjk_lj = args[1];
    const bool no = args[3] == "no";
    QStringList said;
    ui::setResponder([&](const ui::Prompt& p) {
        said << p.text;
        testsupport::reply("said: " + QString(p.text).replace('\r', '|'));
        // The low three bits of the style select the set of buttons; the mask drops the flags
        // above them. A box that asks nothing gets OK even when the run answers no, so only real
        // questions are refused.
        const int buttons = p.style & 7;
        const bool asks = buttons == ui::vbYesNo || buttons == ui::vbYesNoCancel;
        return ui::Answer{asks ? (no ? ui::vbNo : ui::vbYes) : ui::vbOK, {}};
    });
    // Restoring announces that the program will end. With an ender that does nothing, control
    // comes back to runStep and the done: line can still be sent.
    const ui::ProgramEnder ender = ui::setProgramEnder([](int) {});
    // The step runs while this argument is being built, so each said: line goes out before the
    // done: line. The parent relies on that order to know when to stop reading.
    testsupport::reply("done:" + runStep(Step(args[0].toInt()), args[2], said).replace('\r', '|'));
    ui::setProgramEnder(ender);
}

// 另一个账号下做 step，给出它说的话；最后一项是结果（空：做成了）
QStringList stepAsOtherAccount(Step step, const QString& backups, bool answerYes, const QString& scratch)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The order of the four items matches args[0] to args[3] in DISABLED_Step. A newline separates
    // them, so neither folder path may contain one.
    env.insert("KORVI_TEST_RIGHTS", QStringList{QString::number(int(step)), g_sjk_lj, backups, answerYes ? "yes" : "no"}.join('\n'));
    p.setProcessEnvironment(env);
    // The child is this same test program, narrowed to one test. The second flag is needed because
    // a DISABLED_ test is otherwise skipped even when the filter names it.
    testsupport::startAs(testsupport::Account::Other, p, QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=DbRightsChild.DISABLED_Step", "--gtest_also_run_disabled_tests"}, scratch);
    QStringList said;
    for (;;) {
        const QString line = testsupport::nextReply(p, [](const QString& l) { return l.startsWith("said: ") || l.startsWith("done:"); });
        // Any line other than said: ends the loop. "done:" becomes an empty last item,
        // "done:|compaction" becomes "|compaction", and a child that ended without a result
        // becomes a text with its exit code. The list therefore always has a last item, and that
        // item is empty only on success.
        if (!line.startsWith("said: ")) {
            p.waitForFinished(testsupport::kReplyWaitMs);
            said << (line.startsWith("done:") ? line.mid(5).trimmed()
                                               : QStringLiteral("the child ended (%1) saying nothing: %2%3")
                                                     .arg(p.exitCode()).arg(line, QString::fromUtf8(p.readAllStandardOutput())));
            break;
        }
        said << line.mid(6);
    }
    p.waitForFinished(testsupport::kReplyWaitMs);
    return said;
}

// 子进程（另一个账号下）：盯着 KORVI_TEST_WATCH 里的文件夹（一行一个），每个新出现的文件（建的、改名来的）一出现就试着
// 写地打开、留着句柄；标准输入来了一行（或关了）时把记号写在每个打开了的文件末尾，说出写了几个、是哪些
TEST(DbRightsChild, DISABLED_WatchAndWrite)
{
    const QStringList folders = qEnvironmentVariable("KORVI_TEST_WATCH").split('\n', Qt::SkipEmptyParts);
    if (folders.isEmpty()) GTEST_SKIP() << "runs only as the watcher of a rights test";
    // Non-blocking, so the read loop in openNew ends once the queue is drained instead of hanging
    // there while the parent waits for an answer.
    const platform::Fd events(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    std::map<int, QByteArray> watched;
    // An event carries only the watch number and the bare file name; this map gives back the
    // folder. Renames into the folder are watched too, since a file may be built under one name
    // and moved into place under another.
    for (const QString& f : folders) watched[::inotify_add_watch(events.get(), QFile::encodeName(f).constData(), IN_CREATE | IN_MOVED_TO)] = QFile::encodeName(f);
    // Handles stay here until the final write, so a file that was open to this account for even a
    // moment remains writable through them after its permissions are tightened.
    std::vector<platform::Fd> held;
    QStringList names;
    const auto openNew = [&] {
        // The records are read in place as inotify_event, so the buffer needs that type's
        // alignment.
        alignas(inotify_event) char buf[64 * 1024];
        for (ssize_t n; (n = ::read(events.get(), buf, sizeof buf)) > 0;) {
            for (const char* at = buf; at < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                // Records vary in length: the fixed header is followed by len bytes of padded
                // name. The cursor moves on before the empty-name check, so that skipping a record
                // can't loop on it forever.
                at += sizeof(inotify_event) + e->len;
                if (e->len == 0) continue;
                const QByteArray path = watched[e->wd] + '/' + e->name;
                // Write-only is tried as well because a file may grant writing without reading.
                // The first mode that works is enough for one event. O_NOFOLLOW refuses a symbolic
                // link and O_NONBLOCK keeps a pipe from stalling the watcher.
                for (const int how : {O_RDWR, O_WRONLY}) {
                    platform::Fd fd(::open(path.constData(), how | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
                    if (fd.get() < 0) continue;
                    held.push_back(std::move(fd));
                    names << QFile::decodeName(path);
                    break;
                }
            }
        }
    };
    // Sent only after the watches are in place; the parent starts its step on this line, so a file
    // made by the step can't appear before anyone is looking.
    testsupport::reply("watching");
    pollfd waits[2] = {{events.get(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // revents starts at zero, so poll runs at least once. A line on standard input sets POLLIN and
    // a closed one sets POLLHUP; either ends the watch.
    while (!(waits[1].revents & (POLLIN | POLLHUP))) {
        ::poll(waits, 2, -1);
        openNew();
    }
    // One more pass for events that arrived after the last one in the loop.
    openNew();
    int wrote = 0;
    for (const platform::Fd& fd : held) {
        struct stat st {};
        // Written at the current end, so the file's own content stays as it was, and counted only
        // if the whole marker went in. The count is of handles: a file created and then renamed
        // inside the watched folders raises two events and may be counted twice.
        if (::fstat(fd.get(), &st) == 0 && ::pwrite(fd.get(), kMarker.constData(), size_t(kMarker.size()), st.st_size) == kMarker.size()) ++wrote;
    }
    testsupport::reply(QStringLiteral("wrote %1: %2").arg(wrote).arg(names.join(' ')));
}

// 盯着文件夹的另一个账号（DisabledWatchAndWrite）：建好时已在盯着，write() 时写、给出它说的
class Watcher {
public:
    Watcher(const QStringList& folders, const QString& scratch)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORVI_TEST_WATCH", folders.join('\n'));
        p_.setProcessEnvironment(env);
        testsupport::startAs(testsupport::Account::Other, p_, QCoreApplication::applicationFilePath(),
                             {"--gtest_filter=DbRightsChild.DISABLED_WatchAndWrite", "--gtest_also_run_disabled_tests"}, scratch);
        // The constructor blocks here until the child reports. Any other outcome leaves said_
        // different from "watching", and the caller must check watching() before starting the
        // step.
        said_ = testsupport::nextReply(p_, [](const QString& l) { return l == "watching"; });
    }
    bool watching() const { return said_ == "watching"; }
    const QString& said() const { return said_; }
    QString write()
    {
        // The line and the closed channel both wake the child's poll. Waiting for its exit
        // afterwards means no marker can still be on its way when the caller reads the files.
        p_.write("write\n");
        p_.closeWriteChannel();
        const QString wrote = testsupport::nextReply(p_, [](const QString& l) { return l.startsWith("wrote "); });
        p_.waitForFinished(testsupport::kReplyWaitMs);
        return wrote;
    }

private:
    QProcess p_;
    QString said_;
};

// 谁做、在什么样的文件夹里
enum class Setting { FolderDefaultAcl, Umask000, NotTheOwner };
const struct {
    Setting setting;
    const char* name;
} kSettings[] = {
    {Setting::FolderDefaultAcl, "root's database 664 in a folder whose default ACL names nobody"},
    {Setting::Umask000, "root's database 644 under umask 000"},
    {Setting::NotTheOwner, "daemon's database 644 shared by its ACL with nobody, the step run as nobody"},
};

struct DbRightsTest : settingstest::SettingsTest {
    QString backups = platform::joinPath(dbs.dirs().program(), "bak");
    QString main = mainDbPath();
    QString sys = sysDbPath();
    QByteArray shop, setup;      // 主库与系统库原来的字节
    QTemporaryDir scratch;

    DbRightsTest()
    {
        QDir().mkpath(backups);
        openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=?, [首次运行]=0", {backups});
        // 一页页的收款单：修复丢一页时丢的编号多得消息里列不下，要写核对清单
        openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                           "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额]) SELECT i,'2024-03-15 10:00:00','K1',i FROM n");
        // Both snapshots are taken after the changes above, so each layOut starts again from
        // databases that already hold the backup path and the 3000 receipts.
        shop = bytesOf(main);
        setup = bytesOf(sys);
        testsupport::shareWithOtherAccount(g_sjk_lj);
        testsupport::shareWithOtherAccount(backups);
    }

    static void emptyFolder(const QString& folder)
    {
        // Hidden files are included so that leftovers of one combination can't be mistaken for
        // files of the next.
        for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(platform::joinPath(folder, f));
    }
    static void putBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // 新的一套文件：step 要的（修复：坏了的主库；恢复：一份备份），两个库与两个文件夹照 setting 设
    void layOut(Step step, Setting setting)
    {
        for (const QString& folder : {g_sjk_lj, backups}) {
            // The ACL goes first: a file created in a folder inherits its default ACL, and the
            // databases written below must not pick up the one set for an earlier combination.
            ASSERT_TRUE(testsupport::setAcl(folder, {}, true));
            emptyFolder(folder);
        }
        putBytes(main, shop);
        putBytes(sys, setup);
        if (step == Step::Restore) putBytes(backupOf(backups), shop);
        // The damage is done to the main database just written, and before the rights are set
        // below, so the rights are the last thing changed on the file.
        if (step == Step::Repair) fixtures::damage_middle_leaf("收款单");
        for (const QString& db : {main, sys}) {
            ASSERT_TRUE(testsupport::setAcl(db, {}, true));
            switch (setting) {
            case Setting::FolderDefaultAcl: testsupport::setAccess(db, {0664, 0, 0}); break;
            case Setting::Umask000: testsupport::setAccess(db, {0644, 0, 0}); break;
            case Setting::NotTheOwner:
                testsupport::setAccess(db, {0644, 1, 1});
                // This must follow the mode. On a file with an ACL the group bits act as the mask,
                // so applying 0644 afterwards would cut nobody's rw down to reading.
                ASSERT_TRUE(testsupport::setAcl(db, "u:nobody:rw"));
                break;
            }
        }
        dao::presence::leave(main);       // 这个进程不算开着主库（另一个账号要独自用它）
        for (const QString& folder : {g_sjk_lj, backups}) {
            ::chmod(QFile::encodeName(folder).constData(), setting == Setting::NotTheOwner ? 0777 : 0755);
            // The default ACL is added last, when both databases exist. Only files made by the
            // step inherit it, so nobody gets no access to the databases themselves through it.
            if (setting == Setting::FolderDefaultAcl) {
                ASSERT_TRUE(testsupport::setAcl(folder, "d:u:nobody:rw"));
            }
        }
    }

    // 两个文件夹里的普通文件（名字 → 文件号）
    std::map<QString, ino_t> files() const
    {
        std::map<QString, ino_t> all;
        for (const QString& folder : {g_sjk_lj, backups})
            for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                struct stat st {};
                const QString path = platform::joinPath(folder, f);
                // lstat doesn't follow links, so a symbolic link is left out and its target isn't
                // counted under a second name.
                if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) all[path] = st.st_ino;
            }
        return all;
    }
};

} // namespace

// 整理、修复、恢复、备份 × 文件夹的缺省 ACL 点名 nobody、umask 000、不是数据库属主的账号（nobody）来做：做成了；新建的每个
// 文件（新的主库、核对清单、修复的说明、两个备份）能写它的账号正是能写它的数据库的账号（两边都看），root 做的连属主、权限与
// ACL 都与数据库的一样；写不了数据库的 nobody 一直盯着、每个新文件一出现就打开，做完之后它写的记号哪个文件里也没有
TEST_F(DbRightsTest, EveryFileMadeForTheDatabaseHasExactlyItsWriters)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    for (const auto& [setting, settingName] : kSettings) {
        for (const Step step : kSteps) {
            SCOPED_TRACE(QString("%1, %2").arg(nameOf(step), settingName).toStdString());
            layOut(step, setting);
            // Read before the step, because compaction, repair and restore put a different file at
            // the path of the main database.
            const auto mainRights = platform::WriteRights::of(main), sysRights = platform::WriteRights::of(sys);
            ASSERT_TRUE(mainRights && sysRights);
            // Files are told apart by inode, not by name: the new main database has the old path
            // but a new inode and is checked, while the original moved aside keeps its inode and
            // is not.
            std::set<ino_t> before;     // 改了名的（放在一边的原库）不算新建的
            for (const auto& [path, inode] : files()) before.insert(inode);
            QString done;
            QString wrote = "nobody may write the database";
            if (setting == Setting::NotTheOwner) {
                done = stepAsOtherAccount(step, backups, true, scratch.path()).last();
            } else {
                // Started after layOut, so the files laid out beforehand raise no events, and
                // before the step, so that the step's files do.
                Watcher nobody({g_sjk_lj, backups}, scratch.path());
                ASSERT_TRUE(nobody.watching()) << nobody.said().toStdString();
                fixtures::YesToAll answers;
                // The umask belongs to the whole process, so it is changed for the step alone and
                // put back at once. 022 is set explicitly so the other setting doesn't depend on
                // how the tests were started.
                const mode_t umask = ::umask(setting == Setting::Umask000 ? 0 : 022);
                done = runStep(step, backups, answers.texts);
                ::umask(umask);
                wrote = nobody.write();
                // Zero means that no new file could be opened for writing at any moment the
                // watcher tried, which is stricter than finding no marker at the end.
                EXPECT_TRUE(wrote.startsWith("wrote 0:")) << wrote.toStdString();
            }
            ASSERT_EQ(done, QString());

            int made = 0;
            for (const auto& [path, inode] : files()) {
                if (before.count(inode)) continue;
                SCOPED_TRACE(path.toStdString());
                ++made;
                const auto file = platform::WriteRights::of(path);
                const auto& db = path == sysBackupOf(backups) ? *sysRights : *mainRights;
                ASSERT_TRUE(file);
                // The difference is taken in both directions; only when both are empty are the two
                // sets of writers equal.
                const auto beyond = platform::writersBeyond(*file, db);
                EXPECT_TRUE(beyond.empty()) << platform::beyondText(beyond, *file, db).toStdString();
                const auto lost = platform::writersBeyond(db, *file);
                EXPECT_TRUE(lost.empty()) << "a writer of the database may not write it: " << platform::beyondText(lost, db, *file).toStdString();
                // An ordinary account can't give a file to another owner, so for nobody's run only
                // the writers can match, not the owner and mode.
                if (setting != Setting::NotTheOwner) {
                    EXPECT_TRUE(platform::sameRights(*file, db)) << platform::modeText(*file).toStdString();
                }
                EXPECT_FALSE(bytesOf(path).contains(kMarker)) << wrote.toStdString();
            }
            // The count keeps the loop above from passing without having checked anything.
            const int expected = step == Step::Repair ? 3 : step == Step::Backup ? 2 : 1;
            EXPECT_EQ(made, expected);      // 主库；修复：加上核对清单与说明；备份：两个备份
        }
    }
    for (const QString& folder : {g_sjk_lj, backups}) testsupport::setAcl(folder, {}, true);
}

// 子进程（root，自己的挂载空间：unshare -m）：在记属主不记 ACL 的 ramfs 上放一份 daemon 的主库（664，组是 nobody 的组，
// nobody 经组能写），nobody 整理：先问，说出 daemon 会写不了、怎么还给它；答“否”时主库一点不动，答“是”时整理好、
// 新主库是 nobody 的、daemon 写不了，照话 chown 之后与原来一样
TEST(DbRightsChild, DISABLED_OnADiskWithoutAcls)
{
    const QString shop = qEnvironmentVariable("KORVI_TEST_NOACL_SHOP");
    if (shop.isEmpty()) GTEST_SKIP() << "runs only as the child of the disk-without-ACLs test";
    const auto other = testsupport::otherAccount();
    ASSERT_TRUE(other);
    QTemporaryDir disk;
    if (::mount("none", QFile::encodeName(disk.path()).constData(), "ramfs", 0, nullptr) != 0) GTEST_SKIP() << "cannot mount a ramfs here";
    const QString data = platform::joinPath(disk.path(), "data");
    ASSERT_TRUE(QDir().mkdir(data));
    testsupport::shareWithOtherAccount(data);
    // The attempt has to fail: if the disk stored ACLs, daemon could be kept as a writer and there
    // would be nothing to ask about.
    ASSERT_FALSE(testsupport::setAcl(data, "u:nobody:rwx")) << "the ramfs keeps ACLs";
    g_sjk_lj = data;
    const QString main = mainDbPath();
    ASSERT_TRUE(QFile::copy(shop, main));
    // User 1 is daemon. nobody is not the owner and writes only through the group bits of 0664.
    testsupport::setAccess(main, {0664, 1, other->gid});
    const auto before = platform::WriteRights::of(main);
    const QByteArray bytes = bytesOf(main);
    // Used twice: as the text the question must contain and as the argument of the chown run
    // below, so the advice shown is the advice tried.
    const QString owners = "daemon:" + platform::groupName(other->gid);

    const QStringList declined = stepAsOtherAccount(Step::Compact, disk.path(), false, disk.path());
    // Exactly the question and the result: a second box would make this three.
    ASSERT_EQ(declined.size(), 2) << declined.join('\n').toStdString();
    const QString question = declined.first();
    for (const QString& said : {QString("是账号 daemon 的"), QString("这个盘不记 ACL"), QString("换上的数据库是账号 nobody 的，账号 daemon 就不能写它了"),
                                "chown " + owners + " '" + main + "'", QString("也可以在账号 daemon 下整理"), QString("现在要整理吗？")}) {
        EXPECT_TRUE(question.contains(said)) << said.toStdString() << " not in " << question.toStdString();
    }
    EXPECT_EQ(declined.last(), "|compaction");       // 选了“否”：没有整理，也不另说什么
    EXPECT_EQ(bytesOf(main), bytes);
    EXPECT_EQ(testsupport::accessOf(main), (testsupport::FileAccess{0664, 1, other->gid}));

    const QStringList agreed = stepAsOtherAccount(Step::Compact, disk.path(), true, disk.path());
    EXPECT_EQ(agreed.first(), question);
    EXPECT_EQ(agreed.last(), QString());
    const auto compacted = platform::WriteRights::of(main);
    ASSERT_TRUE(compacted);
    EXPECT_EQ(compacted->st().st_uid, other->uid);
    // The loss the question warned of has to be real: daemon can't write the new file, and the
    // line after it checks that nobody else gained access in exchange.
    EXPECT_FALSE(compacted->lets(1));
    EXPECT_TRUE(platform::writersBeyond(*compacted, *before).empty());
    EXPECT_EQ(QProcess::execute("/bin/chown", {owners, main}), 0);     // 照话做
    EXPECT_TRUE(platform::sameRights(*platform::WriteRights::of(main), *before));
    ::umount2(QFile::encodeName(disk.path()).constData(), MNT_DETACH);
}

// 记属主不记 ACL 的盘（自己的挂载空间里的 ramfs）上不是属主的账号整理：见 DISABLED_OnADiskWithoutAcls
TEST_F(DbRightsTest, OnADiskWithoutAclsAnotherAccountsCompactionSaysFirstWhoWouldLoseTheDatabase)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVI_TEST_NOACL_SHOP", main);
    child.setProcessEnvironment(env);
    // A mount namespace with private propagation keeps the ramfs the child mounts from appearing
    // in the rest of the system.
    child.start("/usr/bin/unshare", {"-m", "--propagation", "private", QCoreApplication::applicationFilePath(),
                                     "--gtest_filter=DbRightsChild.DISABLED_OnADiskWithoutAcls", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(testsupport::kReplyWaitMs));
    const QString out = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    // The reasons to skip are looked at before the expectations, so a machine that can't make
    // namespaces or mounts reports a skip and not a failure.
    if (child.exitCode() != 0 && out.contains("Operation not permitted")) GTEST_SKIP() << "no mount namespace here";
    if (out.contains("[  SKIPPED ]")) GTEST_SKIP() << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The exit code is also 0 when a filter matches no test, so the summary line is needed to show
    // that the child ran.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
