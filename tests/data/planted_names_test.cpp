// 共享文件夹里本程序要写的名字上，另一个账号事先放了东西：指向别处文件（600）的链接、硬链接、文件夹、FIFO。
// 写的时候不跟着它写、不打开它：换一个名字写，或用话说出不写；别处的文件原样不动。
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/salvage_list.h"
#include "data/dbfile/salvage_message.h"
#include "data/db.h"
#include "fixtures/damaged_page.h"
#include "fixtures/databases.h"
#include "fixtures/nohardlinks.h"
#include "fixtures/planted.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/newfile.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dao;
using namespace fixtures;

namespace {

// 消息里列不全的一张表：丢了 25 行
SalvageReport lostReport()
{
    SalvagedTable t;
    t.name = "收款单";
    t.kept = 3;
    t.lost = 25;
    t.numberColumn = "单号";
    // Pads the number to four digits, so the rows run from SK0001 to SK0025. The tests look for
    // the last one to tell a full list from a shortened one.
    for (int i = 1; i <= 25; ++i) t.lostNumbers << QString("SK%1").arg(i, 4, 10, QChar('0'));
    SalvageReport r;
    r.tables << t;
    return r;
}

// 在子进程里做 act（它可能等在 FIFO 上，不能让测试跟着等）：给出它说的；10 秒还没做完时杀掉它，给出 "hangs"
QString inChild(const std::function<QString()>& act)
{
    // The pipe carries the child's answer back, since what the child changes in memory stays in
    // its own copy of the process. Files it changes on disk are seen by the parent.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // The child writes its text and leaves with _exit, which skips destructors and exit
        // handlers; otherwise it would clean up temporary folders that the parent is still using.
        const QByteArray said = act().toUtf8();
        (void)!::write(pipeFds[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    // Polls every 10 ms instead of waiting, so the time limit can be applied. The pipe is read
    // only after the child has ended, so the answer must be short enough to fit in the pipe's
    // buffer; a longer one would block the child until it is killed.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (clock.elapsed() > 10000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(pipeFds[0]);
            return "hangs";
        }
        ::usleep(10000);
    }
    QByteArray said;
    char buf[4096];
    // Reads until end of file, which comes only when no process holds the write end; that is why
    // the parent closed its own copy right after the fork.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, n);
    ::close(pipeFds[0]);
    return QString::fromUtf8(said);
}

} // namespace

// 库与它的回滚日志的名字上另一个账号放了东西：SQLite 不打开它、不跟着链接、不等在 FIFO 上；错误用话说出那个名字，
// 不说链接指着哪里，不说库坏了或磁盘出错；别人的文件原样不动。硬链接是那个文件本身（另一个账号只能给自己能写的文件起名字）：
// 照它是什么打开，不是库、不是日志的文件一个字节也不写
TEST(PlantedNames, DatabasesAndJournalsAreOpenedOnlyAsTheirOwnRegularFiles)
{
    fixtures::Databases dbs;
    // own is where the real main database waits while something else stands on its name. part and
    // fresh become working copies, so in their rows only the journal's name is out of order.
    const QString main = dbs.mainPath(), part = main + ".part", fresh = g_sjk_lj + "/korvi_back_c.mdb", own = main + ".own";
    ASSERT_TRUE(QFile::copy(main, part));
    ASSERT_TRUE(QFile::copy(main, fresh));
    // db is the file that gets opened and at is the name where something is planted; they are the
    // same only in the first row.
    const struct {
        const char* what;
        QString db, at;
    } rows[] = {
        {"main database", main, main},
        {"main database's journal", main, journalOf(main)},
        {"restore's copy's journal", part, journalOf(part)},
        {"repair's new file's journal", fresh, journalOf(fresh)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Plant p : kPlants) {
            Shared s;
            // Only the first row needs the name of the database itself, so the real file is moved
            // aside there and moved back at the end of each round.
            if (row.at == main) { ASSERT_TRUE(QFile::rename(main, own)); }
            plant(p, row.at, s.victim);
            // Remembers what kind of thing was planted, to show later that the attempt neither
            // removed nor replaced it.
            const mode_t was = typeOf(row.at);
            const QString said = inChild([&] {
                try {
                    // Creating a table forces a write, which brings the rollback journal into
                    // play; just opening the file might not touch that name. The integrity check
                    // then opens the database a second time.
                    DBEngine().openDatabase(row.db, false, false, Engine::defaultConnect()).execute("CREATE TABLE [写过] (v INTEGER)");
                    check_integrity(row.db);
                    return QString("opened");
                } catch (const DaoError& e) {
                    // The return character after the number ends it clearly, so the check below
                    // cannot match a longer number that starts with the same digits.
                    return QString::number(e.number()) + '\r' + e.description();
                }
            });
            s.victim.expectUntouched(p);
            // A hard link looks like an ordinary file, so opening may succeed when it stands on a
            // journal's name. On the main database's name it must fail, because the linked file is
            // not a database.
            if (p == Plant::HardLink) {
                if (row.at == main) { EXPECT_NE(said, "opened"); }
                // Removes the table again if the write went through, so that creating it in the
                // next round does not fail because it already exists.
                if (said == "opened" && row.db == main) openMain().execute("DROP TABLE [写过]");
                QFile::remove(row.at);
                if (row.at == main) { ASSERT_TRUE(QFile::rename(own, main)); }
                continue;
            }
            EXPECT_TRUE(said.startsWith(QString::number(err::NotOwnFile) + '\r')) << nameOf(p) << ' ' << said.toStdString();
            EXPECT_TRUE(said.contains("'" + QDir::toNativeSeparators(row.at) + "'")) << nameOf(p) << ' ' << said.toStdString();
            // The message names the planted path, but not the file the link points to.
            EXPECT_FALSE(said.contains(s.victim.path)) << nameOf(p);
            expectChineseWords({said}, g_sjk_lj, p);
            EXPECT_EQ(typeOf(row.at), was) << nameOf(p);
            // A folder needs rmdir, since QFile::remove does not delete folders; the name has to
            // be free for the next kind.
            if (p == Plant::Folder) QDir().rmdir(row.at);
            else QFile::remove(row.at);
            if (row.at == main) { ASSERT_TRUE(QFile::rename(own, main)); }
        }
    }
    // After all rounds the main database must not hold the test table: the failed attempts wrote
    // nothing, and the successful ones were undone.
    EXPECT_FALSE(openMain().tableExists("写过"));
}

TEST(PlantedNames, CheckListGoesToTheNextFreeName)
{
    for (const Plant p : kPlants) {
        Shared s;
        // The time in this name is fixed, so the name of the check list that follows from it is
        // known beforehand and can be planted.
        const QString kept = s.folder + "/korvi_back_损坏_20261215_153000.mdb";
        QFile(kept).open(QIODevice::WriteOnly);
        const QString planted = s.folder + "/korvi_back_损坏_20261215_153000_核对.txt";
        plant(p, planted, s.victim);
        const mode_t was = typeOf(planted);

        const CheckList list = write_salvage_list(lostReport(), kept);
        // The first name is taken, so the list goes to the same name with _2 before the extension,
        // and the path returned is the one actually used.
        EXPECT_EQ(list.path, s.folder + "/korvi_back_损坏_20261215_153000_核对_2.txt") << nameOf(p);
        EXPECT_TRUE(list.unwritten.isEmpty()) << nameOf(p);
        EXPECT_EQ(typeOf(list.path), mode_t(S_IFREG)) << nameOf(p);
        // The last lost number is present, so the list was written to its end.
        EXPECT_TRUE(contentOf(list.path).contains("SK0025")) << nameOf(p);
        EXPECT_EQ(typeOf(planted), was) << nameOf(p);
        s.victim.expectUntouched(p);
    }
}

TEST(PlantedNames, CheckListNotWrittenIsSaidWithEveryRowInTheMessage)
{
    QTemporaryDir top;
    // The folder gone does not exist yet, so the list cannot be written; creating it further down
    // turns the same path into the successful case.
    const QString kept = top.filePath("gone/korvi_back_损坏_20261215_153000.mdb");      // 文件夹没了：写不了
    const SalvageReport report = lostReport();
    const CheckList list = write_salvage_list(report, kept);
    EXPECT_FALSE(list.unwritten.isEmpty());
    const QString message = salvage_loss_message(report, kept, {}, list);
    // With no file to refer to, the message is the only record of the lost rows, so each of the 25
    // numbers has to be in it and the shortened wording must not appear.
    for (const QString& n : report.tables[0].lostNumbers) EXPECT_TRUE(message.contains(n)) << n.toStdString();
    EXPECT_FALSE(message.contains("等 25 个")) << message.toStdString();
    EXPECT_TRUE(message.contains("核对清单 " + QDir::toNativeSeparators(list.path) + " 没有写成（" + list.unwritten + "）"))
        << message.toStdString();

    // 写成了的照旧只列前几个，说出全部在哪里
    QDir().mkpath(top.filePath("gone"));
    // The same report and path now succeed. The message may shorten the list because it says where
    // the whole one is, and SK0025 is then found in that file only.
    const CheckList written = write_salvage_list(report, kept);
    const QString cut = salvage_loss_message(report, kept, {}, written);
    EXPECT_TRUE(cut.contains("等 25 个（全部列在 " + QDir::toNativeSeparators(written.path) + "）")) << cut.toStdString();
    EXPECT_FALSE(cut.contains("SK0025"));
}

TEST(PlantedNames, NewDatabaseIsNotMadeOverAPlantedName)
{
    fixtures::Databases dbs;
    for (const Plant p : kPlants) {
        Shared s;
        const QString compacted = s.folder + "/korvi_back_c.mdb";
        plant(p, compacted, s.victim);
        try {
            DBEngine().compactDatabase(dbs.mainPath(), compacted, Engine::defaultConnect());
            ADD_FAILURE() << "compacted into a planted " << nameOf(p);
        } catch (const DaoError& e) {
            // Compacting must report the name as already existing, whatever kind of thing stands
            // there, and creating a new database on it must fail too.
            EXPECT_TRUE(e.description().contains("已存在")) << nameOf(p) << ' ' << e.description().toStdString();
        }
        EXPECT_THROW(DBEngine().createDatabase(compacted, Engine::defaultConnect()), DaoError) << nameOf(p);
        s.victim.expectUntouched(p);
    }
}

TEST(PlantedNames, BackupNeverWritesThroughAPlantedPart)
{
    fixtures::Databases dbs;
    for (const Plant p : kPlants) {
        Shared s;
        const QString bak = s.folder + "/korvi_back.bak";
        plant(p, bak + ".part", s.victim);
        try {
            // Either outcome is accepted: the planted name is cleared and the backup ends up as a
            // regular file, or an error is thrown. In the second case the error must say that a
            // folder is in the way, and no backup may appear.
            EXPECT_TRUE(backup_databases({{dbs.mainPath(), bak}}));
            EXPECT_EQ(typeOf(bak), mode_t(S_IFREG)) << nameOf(p);
        } catch (const DaoError& e) {
            // 删不掉的（文件夹）：说出来，不写
            EXPECT_TRUE(e.description().contains("'" + QDir::toNativeSeparators(bak + ".part") + "' 是一个文件夹"))
                << nameOf(p) << ' ' << e.description().toStdString();
            // Type 0 means that nothing exists under the backup's name.
            EXPECT_EQ(typeOf(bak), 0u) << nameOf(p);
        }
        s.victim.expectUntouched(p);
    }
}

// 本程序写好了、要再读的文件的名字随后被另一个账号换成了链接或 FIFO（谁都能写、没有粘滞位的文件夹）：再读经写它的句柄，
// 或不跟链接、不等地打开，什么也不等着；用话说出那里是什么，旧的备份、主库与链接指着的文件原样不动
TEST(PlantedNames, ReReadsNeverFollowOrWaitOnANameSwappedAfterWriting)
{
    fixtures::Databases dbs;
    const QString main = dbs.mainPath(), own = main + ".own";
    for (const Plant p : {Plant::Symlink, Plant::Fifo}) {
        // The word the message has to contain, so the user is told what kind of thing now stands
        // on the name.
        const char* kind = p == Plant::Fifo ? "命名管道" : "链接";
        Shared s;
        ::chmod(QFile::encodeName(s.folder).constData(), 0777);
        const QString bak = s.folder + "/korvi_back.bak", part = bak + ".part";
        ASSERT_TRUE(QFile::copy(main, bak));
        // The backup already there is remembered, because a failed new one must not cost the user
        // the old one.
        const QByteArray oldBackup = contentOf(bak);
        // 副本写好、读回检查之前换掉它的名字
        const QString backup = inChild([&] {
            try {
                backup_databases({{main, bak}}, [&](const BackupStep& step) {
                    // The first report of the checking stage comes when the copy is written but
                    // not yet read back. Swapping the name at that moment tests the reading, not
                    // the writing. Returning true lets the backup go on.
                    if (step.checking && step.done == 0 && QFile::remove(part)) plant(p, part, s.victim);
                    return true;
                });
                return QString("backed up");
            } catch (const DaoError& e) {
                return e.description();
            }
        });
        EXPECT_TRUE(backup.contains("'" + QDir::toNativeSeparators(part) + "'") && backup.contains(kind))
            << nameOf(p) << ' ' << backup.toStdString();
        expectChineseWords({backup}, s.folder, p);
        // The old backup is unchanged, so the copy did not take its place before it had passed the
        // check.
        EXPECT_EQ(contentOf(bak), oldBackup) << nameOf(p);
        s.victim.expectUntouched(p);

        // 整理数据：主库的名字上
        ASSERT_TRUE(QFile::rename(main, own));
        plant(p, main, s.victim);
        const QString sjzl = inChild([] {
            QString why;
            // With SjzlFailure::Return the call gives false and puts the reason into why; the
            // child sends back that reason, or a fixed word on success.
            return make_sjzl(false, {}, SjzlFailure::Return, &why) ? QString("compacted") : why;
        });
        EXPECT_TRUE(sjzl.contains("'" + QDir::toNativeSeparators(main) + "'") && sjzl.contains(kind)) << nameOf(p) << ' ' << sjzl.toStdString();
        expectChineseWords({sjzl}, g_sjk_lj, p);
        s.victim.expectUntouched(p);
        ASSERT_TRUE(QFile::remove(main));
        ASSERT_TRUE(QFile::rename(own, main));
    }
    // The real main database was only moved aside and back, so it must still pass the check after
    // both rounds.
    EXPECT_NO_THROW(check_integrity(main));
}

TEST(PlantedNames, KeptDamagedFileTakesAFreeName)
{
    for (const Plant p : kPlants) {
        Shared s;
        const QString path = s.folder + "/korvi_back.mdb";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("damaged");
        f.close();
        // 这一秒与下一秒的名字都放上
        const QDateTime now = QDateTime::currentDateTime();
        QStringList planted;
        for (int i = 0; i < 2; ++i) {
            planted << s.folder + "/korvi_back_损坏_" + now.addSecs(i).toString("yyyyMMdd_HHmmss") + ".mdb";
            plant(p, planted.last(), s.victim);
        }
        const QString kept = keep_damaged_aside(path);
        // The file must end up under a third name with its bytes unchanged, and neither planted
        // name may be used.
        EXPECT_FALSE(planted.contains(kept)) << nameOf(p);
        EXPECT_EQ(contentOf(kept), "damaged") << nameOf(p);
        s.victim.expectUntouched(p);
    }
}

// 修复的新库（korvi_back_c.mdb）与它的回滚日志的名字上放了东西：修复照样做成（放着的链接只删链接本身），
// 或用中文说出做不了；别人的文件原样不动
TEST(PlantedNames, RepairNeverWritesThroughAPlantedName)
{
    fixtures::Databases dbs;
    testsupport::UiScript script;
    // The recursive query makes 3000 receipts, enough for the table to spread over many pages, so
    // there is a leaf in the middle that can be damaged while its neighbours stay readable.
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                       "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额]) "
                       "SELECT i, '2024-03-15 10:00:00', 'K1', 100.25 * i FROM n");
    const QString fresh = g_sjk_lj + "/korvi_back_c.mdb";
    for (const QString& name : {fresh, dao::journalOf(fresh)}) {
        SCOPED_TRACE(name.toStdString());
        for (const Plant p : kPlants) {
            Shared s;
            // Damage is done afresh in each round, because the round before ended with a repaired
            // database.
            fixtures::damage_page(fixtures::DamagedPage::MiddleLeaf, "收款单");
            plant(p, name, s.victim);
            QString why;
            const bool repaired = make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, {true, {}});
            s.victim.expectUntouched(p);
            // Both results are allowed, but each has conditions: after a repair the main database
            // must be the program's own new file, and after a refusal the reason must name the
            // planted path.
            if (repaired) {
                expectOwnNewFile(mainDbPath(), p);
            } else {
                EXPECT_TRUE(why.contains(name)) << nameOf(p) << ' ' << why.toStdString();
                expectChineseWords({why}, g_sjk_lj, p);
            }
            // Clears the name according to what stands there now, which may differ from what was
            // planted, since the repair may already have removed it.
            if (typeOf(name) == S_IFDIR) {
                QDir().rmdir(name);
            } else {
                QFile::remove(name);
            }
            // After a refusal the database is still damaged. With the name free again the repair
            // must succeed, which also gives the next round a sound file to start from.
            if (!repaired) {
                ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, {true, {}})) << why.toStdString();
            }
        }
    }
}

// 没有不替换的改名、也没有硬链接的文件系统（FUSE 上的 exFAT）：整理、修复照样换上新库，坏库改名留着；
// 目标名字上已有东西时仍不替换它（说那里已有），放的链接与它指着的文件不动
TEST(PlantedNames, WithoutHardLinksTheFilesAreStillReplacedAndNothingPlantedIsReplaced)
{
    fixtures::Databases dbs;
    testsupport::UiScript script;
    openMain().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                       "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额]) "
                       "SELECT i, '2024-03-15 10:00:00', 'K1', 100.25 * i FROM n");
    // Finds the damaged databases set aside in the data folder by the fixed part of their name, as
    // the time in it is not known here.
    const auto keptFiles = [] { return QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files); };
    QByteArray damaged;
    {
        // The restriction lasts until the end of this block, so the checks after it run with hard
        // links available again.
        fixtures::NoHardLinks exfat;
        QString why;
        ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why)) << why.toStdString();
        EXPECT_EQ(openMain().scalar("SELECT count(*) FROM [收款单]").toLong(), 3000);
        // Compacting a sound database replaces it without leaving a damaged copy; the one found
        // after the repair below must therefore come from that repair.
        EXPECT_TRUE(keptFiles().isEmpty());

        damaged = fixtures::damage_middle_leaf("收款单");
        ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, {true, {}})) << why.toStdString();
        ASSERT_EQ(keptFiles().size(), 1);
        // The copy set aside is the damaged file byte for byte, so nothing that might still be
        // rescued from it is lost.
        EXPECT_EQ(contentOf(g_sjk_lj + "/" + keptFiles().front()), damaged);
        EXPECT_NO_THROW(check_integrity(mainDbPath()));
        // Shows that hard links were really tried and refused. Without this the test could pass
        // without ever taking the other way of renaming.
        EXPECT_GT(fixtures::NoHardLinks::refused(), 0);
    }

    Shared s;
    const QString from = g_sjk_lj + "/" + keptFiles().front(), to = s.folder + "/korvi_back.rrr";
    for (const Plant p : {Plant::Symlink, Plant::HardLink}) {
        plant(p, to, s.victim);
        {
            fixtures::NoHardLinks exfat;
            // Although the file system offers no rename that refuses to replace, the call must
            // still fail with EEXIST when the target exists, for a link as well as for a regular
            // file.
            EXPECT_FALSE(platform::renameNoReplace(from, to)) << nameOf(p);
            EXPECT_EQ(errno, EEXIST) << nameOf(p);
        }
        // The refused rename leaves the source under its old name with its content intact, so the
        // second round can use it again.
        EXPECT_EQ(contentOf(from), damaged) << nameOf(p);
        s.victim.expectUntouched(p);
        QFile::remove(to);
    }
}
