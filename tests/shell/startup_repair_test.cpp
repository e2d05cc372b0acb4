// 启动时修复主库：从检查查出损坏到丢失行的消息，修复的窗口一直显示，说做到哪一步、做完几张表、复制了多少行；
// 其间运行记号写着在修复（第二个启动因此说在修复：startup_mark_test）；真的屏幕上截图看窗口
#include "data/dbfile/compact.h"
#include "data/dbfile/repairid.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "fixtures/otherprogram.h"
#include "fixtures/realscreen.h"
#include "platform/dao/bytelock.h"
#include "platform/dao/presence.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "shell/damagemark.h"
#include "shell/frmrepairdb.h"
#include "shell/lossreport.h"
#include "shell/runmark.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "startup_instance.h"
#include "support/childreply.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <csignal>
#include <iostream>
#include <memory>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using shelltest::bytesOf;
using StartupRepairTest = shelltest::ShellTest;

// Looks the window up by object name among the visible top-level widgets, so a null result covers
// both a window that was never made and one that is hidden. The pointer is borrowed: use it at
// once and look it up again after events have run, because the window may be gone by then.
QWidget* repairWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmrepairdb" && w->isVisible()) return w;
    return nullptr;
}

// 库存动态表有 rows 行，当中坏了一页；上次被杀掉了（记号留着）
void damagedStockLeftByAKill(int rows)
{
    // The recursive query counts from 1 to rows and makes one stock row per number, so rows=3
    // would give SP1, SP2 and SP3 with quantities 1, 2 and 3. The count has to be large enough
    // that the table spreads over several leaf pages, or there is no middle leaf to damage.
    StartupRepairTest::mainExec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                        "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) "
                                        "SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n").arg(rows));
    // The rows go in first and the page is damaged afterwards, because the insert needs a sound
    // table to write to. The run mark goes in last and is what makes the next start treat the
    // previous session as killed.
    fixtures::damage_middle_leaf("库存动态表");
    shelltest::putBytes(runmark::path(), runmark::kRunning);
}

// 同上，这次取得了单实例锁
void damagedStockAfterAKill(int rows)
{
    damagedStockLeftByAKill(rows);
    // ASSERT_TRUE returns from this helper and does not stop the calling test, which carries on
    // after a failed lock with the failure recorded. It also forces the helper to return void.
    ASSERT_TRUE(single_instance());
}

// 主库现在的样子复制成程序文件夹下 bak 里的备份，设为备份文件夹；给出这个文件夹
QString backupOfTheMainNow()
{
    // The backup is a byte copy of the main database as it stands at the call, so call this before
    // damaging anything. QFile::copy does not overwrite, so a second call with the same program
    // folder would fail the EXPECT.
    const QString backups = platform::joinPath(platform::programFolder(), "bak");
    QDir().mkpath(backups);
    EXPECT_TRUE(QFile::copy(mainDbPath(), backups + "/korvi_back.bak"));
    StartupRepairTest::sysExec("UPDATE [系统信息] SET [备份数据库路径]=?, [首次运行]=0", {backups});
    // The settings are loaded again after the UPDATE, since the row was changed directly through
    // SQL.
    load_xtxx();
    return backups;
}

// 3000 张收款单：当中坏了一页时修复丢了十几张
void addReceipts()
{
    // Receipt numbers run from 50001 to 53000 and the amount equals the counter, so receipt 50007
    // carries the amount 7. Callers damage a middle leaf of this table to get a repair that must
    // report lost receipts.
    StartupRepairTest::mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                                "INSERT INTO [收款单]([收款单编号],[日期],[收款金额]) SELECT 50000+i,'2024-03-15 10:00:00',i FROM n");
}

// 一个小磁盘（tmpfs，要 root 才装得上）：grow 腾出空间
class SmallDisk {
public:
    // The mount is attempted when the temporary folder exists, and a refusal leaves mounted_ false
    // without failing the test. Ask mounted() before using path(): without the mount the path is
    // an ordinary folder with no size limit.
    explicit SmallDisk(qint64 bytes) { mounted_ = dir_.isValid() && mountWith(0, bytes); }
    ~SmallDisk()
    {
        // This body runs before dir_ is destroyed, so the disk is off the folder by the time
        // QTemporaryDir removes it. MNT_DETACH lets the unmount succeed even if some file on the
        // disk is still open.
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    // The object owns the mount; a copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    // Remounting changes the size limit and keeps the files already on the disk. The argument is
    // the new total size, not the amount to add.
    bool grow(qint64 bytes) { return mountWith(MS_REMOUNT, bytes); }

private:
    // Serves both the first mount (flags 0) and the later resize (MS_REMOUNT); the size option is
    // given in plain bytes, e.g. "size=1048576" for 1 MiB.
    bool mountWith(unsigned long flags, qint64 bytes)
    {
        const QByteArray size = "size=" + QByteArray::number(bytes);
        return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", flags, size.constData()) == 0;
    }
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Feeds fixed progress values through repair_progress_text and compares the exact wording. With no
// table finished but pages read, the text counts pages (3,072 of 41,000); with 49 of 49 tables and
// 60 of 75 indexes it counts indexes; at 75 of 75 it goes back to the table line. The check's
// total is one more than its tables: 12 of 52 reads as 12 of 51 tables, and 51 of 52 as the step
// that looks at the structure of the whole file.
TEST(RepairProgressText, SaysTheStepAndWhileCopyingTheTablesAndRows)
{
    const struct {
        SjzlProgress progress;
        const char* text;
    } cases[] = {
        {{SjzlProgress::Copying, {}}, "正在把读得出的数据复制到新的数据库…"},
        {{SjzlProgress::Copying, {0, 49, 0, 0, 75, 3072, 410000, 3072, 41000}}, "正在读损坏的数据库：读过 3,072 页（共 41,000 页）"},
        {{SjzlProgress::Copying, {12, 49, 1234567}}, "正在把读得出的数据复制到新的数据库：做完 12 张表（共 49 张），已复制 1,234,567 行"},
        {{SjzlProgress::Copying, {49, 49, 5000000, 60, 75}}, "正在给新的数据库建索引：建完 60 个（共 75 个）"},
        {{SjzlProgress::Copying, {49, 49, 5000000, 75, 75}}, "正在把读得出的数据复制到新的数据库：做完 49 张表（共 49 张），已复制 5,000,000 行"},
        {{SjzlProgress::Checking, {49, 49, 5000000}}, "正在检查修复后的数据库…"},
        {{SjzlProgress::Checking, {}, 12, 52}, "正在检查修复后的数据库：查完 12 张表（共 51 张）"},
        {{SjzlProgress::Checking, {}, 51, 52}, "正在检查修复后的数据库：查整个文件的结构"},
        {{SjzlProgress::Replacing, {}}, "正在换上修复后的数据库…"},
        {{SjzlProgress::Compacting, {}}, "正在压缩数据库…"},
    };
    for (const auto& c : cases) EXPECT_EQ(repair_progress_text(c.progress), QString::fromUtf8(c.text));
}

// 修复窗口的进度条每走一个像素都画出来（QProgressBar 自己攒够一格、好几个像素才重画，大表复制的一步只占几个像素）
TEST(RepairWindow, TheBarIsRepaintedForEveryPixelItMoves)
{
    frmrepairdb w;
    w.show();
    QProgressBar* bar = w.findChild<QProgressBar*>("pbrepair");
    // Counts the paint events that reach the bar. The filter returns false so the bar still
    // handles the event and really paints; returning true would swallow it.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    // paints is declared after the window and so is destroyed first; Qt drops an event filter by
    // itself when the filter object goes away.
    bar->installEventFilter(&paints);
    // The amount of work for one pixel, rounded up so that a step cannot fall just short of one.
    // For a bar 400 pixels wide this is 1000000/400+1 = 2501, and five steps make 12505 units, or
    // 5.002 pixels, so the excess does not add up to an extra pixel.
    const qint64 work = 1000000, pixel = work / bar->width() + 1;
    // Ten of 49 tables are done and no index is built, which keeps the window in its copying step;
    // workDone, zero here, is the field that moves in the loop.
    SjzlProgress p{SjzlProgress::Copying, {10, 49, 1000, 0, 75, 0, work}};
    for (int i = 1; i <= 5; ++i) {
        p.copied.workDone = i * pixel;
        w.setProgress(p);
        // Repaints wait in the event queue until it is processed. No events are processed between
        // show() and the first step, so a paint still owed from show() must merge with that step's
        // paint for the first count to be 1.
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.count, i) << "pixel " << i;
        // Sets the count back to what it should be, so one missed or extra paint fails its own
        // step and does not shift the expectations of the steps after it.
        paints.count = i;
    }
}

// 上次被杀掉，整个检查查出库存动态表坏了一页：检查的窗口之后修复的窗口一直开着（记号说在修复），进度在走，
// 丢失行的消息出来之前关掉
TEST_F(StartupRepairTest, RepairWindowShowsProgressFromTheCheckToTheLossMessage)
{
    damagedStockAfterAKill(100000);
    // Confirms the precondition: the mark just written must read as an unclean end, as the test
    // stands for a start after a kill.
    ASSERT_FALSE(last_session_ended_cleanly());

    QStringList steps;
    // The two lists are kept apart because each is later required to rise on its own; in a single
    // list, a bar that begins again for the check would look like a step backwards.
    QList<int> bar, checkingBar;        // 复制（与建索引）时、检查与换上时的进度条
    QStringList seen;                   // 失败时说出：各步与它的进度条
    QByteArray markDuring;
    QTimer probe;
    // Runs inside the event processing that happens while test_open_main is still working. It
    // samples the window from outside: the title, the step text when it changes, the bar value and
    // the run mark on disk. Everything is captured by reference, so the timer is stopped before
    // the results are read.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* w = repairWindow();
        // The timer also fires before the repair window opens and after it closes; those ticks
        // have nothing to sample.
        if (!w) return;
        EXPECT_EQ(w->windowTitle(), "正在修复数据库…");
        const QString step = w->findChild<QLabel*>("lblstep")->text();
        if (steps.isEmpty() || steps.last() != step) steps << step;
        // The step text decides which list takes the value: texts about checking or putting the
        // new file in place go to checkingBar, and the rest, copying and index building, go to
        // bar.
        const int value = w->findChild<QProgressBar*>("pbrepair")->value();
        (step.startsWith("正在检查") || step.startsWith("正在换上") ? checkingBar : bar) << value;
        seen << QStringLiteral("%1 %2").arg(value).arg(step);
        markDuring = bytesOf(runmark::path());
    });
    // An interval of 0 fires on each pass through the event loop. If the repair did not process
    // events while it works, no sample would be taken and the expectations on the steps would
    // fail.
    probe.start(0);
    // Starts as true so that a run in which no message appears at all fails the later
    // EXPECT_FALSE; it becomes false when a prompt is answered with the repair window already
    // gone.
    bool windowAtTheMessage = true;
    ui.answerWith([&](const ui::Prompt& p) {
        windowAtTheMessage = repairWindow() != nullptr;
        // The low three bits of the style hold the button set, so masking with 7 tells a Yes/No
        // question from a plain message whatever icon bits are added. Questions get No, which
        // turns down an offered backup; other prompts get OK.
        return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK, {}};
    });
    EXPECT_TRUE(test_open_main(true));
    probe.stop();

    ASSERT_EQ(ui.texts().filter("库存动态表：丢失").size(), 1) << ui.texts().join("\n").toStdString();
    EXPECT_FALSE(windowAtTheMessage);
    // markDuring holds the last sample taken while the window was visible, so the mark must still
    // have said repairing at that point; after the start it must be back to running.
    EXPECT_EQ(markDuring, runmark::kRepairing);
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kRunning);
    const QStringList copying = steps.filter("已复制");
    // Three different texts with a copied-row count are the least that shows the numbers moving,
    // since a repeated text is stored once.
    EXPECT_GE(copying.size(), 3) << steps.join("\n").toStdString();
    EXPECT_FALSE(steps.filter("正在检查修复后的数据库：查完").isEmpty()) << steps.join("\n").toStdString();
    // std::is_sorted accepts an empty list and a bar that stands still, so the checks after it ask
    // for real movement while copying and for at least one sample during the check.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << seen.join("\n").toStdString();
    EXPECT_GT(bar.last(), bar.first());
    EXPECT_FALSE(checkingBar.isEmpty());
    EXPECT_TRUE(std::is_sorted(checkingBar.begin(), checkingBar.end()));
    EXPECT_EQ(repairWindow(), nullptr);
}

// 溢出链的最后一页坏了：引擎压缩得过去（读出乱码），整个检查却查得出。修复而不压缩，坏库原样留着
TEST_F(StartupRepairTest, DamageTheCheckFoundKeepsTheDamagedFileThoughTheEngineCouldCompactIt)
{
    // Each of the 40 names is 9000 characters long, too long for a cell within an ordinary page,
    // so the rows spill into overflow chains.
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40) "
             "INSERT INTO [商品信息]([商品编号],[商品名称]) SELECT 'G'||i, printf('%.9000c', 'x') FROM n");
    qint64 pageno = 0, pageSize = 0;
    {
        // The connection lives in its own block so that it is closed before the file is written to
        // directly further down.
        dao::Database db = openMain();
        pageSize = db.scalar("PRAGMA page_size").toLong();
        // 每个溢出链的页 path 相同到 '+'，最后一页的最大
        pageno = db.scalar("SELECT pageno FROM dbstat WHERE name='商品信息' AND pagetype='overflow' AND path = "
                           "(SELECT max(path) FROM dbstat WHERE name='商品信息' AND pagetype='overflow' "
                           " GROUP BY substr(path, 1, instr(path, '+')) ORDER BY 1 LIMIT 1 OFFSET 20)").toLong();
    }
    // A query that found nothing yields 0, and page 1 holds the database header; either would make
    // the write below damage the wrong place.
    ASSERT_GT(pageno, 1);
    {
        QFile f(mainDbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page p begins at (p-1)*pageSize: with 4096-byte pages,
        // page 50 begins at byte 200704. The whole page is overwritten, and the file is flushed
        // when f closes at the end of the block.
        f.seek((pageno - 1) * pageSize);
        f.write(QByteArray(pageSize, '\x5a'));
    }
    // Proves that the damage is visible to the check before the start is tested; without this, the
    // start could pass simply because nothing was found wrong.
    ASSERT_NE(openMain().scalar("PRAGMA quick_check").toString(), "ok");
    const QByteArray damaged = bytesOf(mainDbPath());
    shelltest::putBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());
    EXPECT_TRUE(test_open_main(true));
    const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // Comparing the bytes shows that the set-aside file is the damaged original. A file that had
    // gone through compaction would hold rewritten pages and differ.
    EXPECT_EQ(bytesOf(g_sjk_lj + "/" + kept[0]), damaged);
    EXPECT_EQ(openMain().scalar("PRAGMA integrity_check").toString(), "ok");
}

// 修复因为一会儿就过去的原因没成（另一台电脑开着本系统、磁盘满了）：有备份也不提供，说原因与怎么办，坏库原样留着，
// 运行记号记下原因，数据文件夹里留下损坏记号（那里摆着的符号链接不跟）；原因过去之后另一台电脑启动（它的运行记号是干净的）
// 也整个检查、修复，去掉记号
TEST_F(StartupRepairTest, ARepairStoppedByAPassingCauseTellsTheRemedyOffersNoBackupAndTheNextStartRepairs)
{
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    // A usable backup exists on purpose: the test later requires that the message does not mention
    // it, which would prove little if there were none to offer.
    const QString backups = backupOfTheMainNow();
    const QByteArray sound = bytesOf(mainDbPath());
    // g_sjk_lj is global and is pointed at the small disk in one case, so the original folder is
    // remembered here and put back at the end.
    const QString dataFolder = g_sjk_lj;
    shelltest::putBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());

    // The limit is the size of the sound database plus 256 KiB. For a 2 MiB database that is 2.25
    // MiB: the damaged file fits, but a second, repaired copy beside it does not.
    SmallDisk disk(sound.size() + 256 * 1024);    // 坏库放得下，修复的副本放不下
    QTemporaryDir outside;
    // The file a symbolic link in the data folder will point at. If writing the damage mark
    // followed the link, this content would be overwritten.
    const QString victim = outside.filePath("books.txt");
    shelltest::putBytes(victim, "first account's own file");
    // One case per passing cause. hold creates the cause and returns an object that keeps it in
    // force until it is destroyed; pass undoes a cause that needs an action of its own. A case
    // uses one or the other: the second workstation ends with its object, while the disk has to be
    // grown.
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>()> hold;   // 原因，到它销毁
        std::function<void()> pass;                     // 原因过去了
        QByteArray mark;
        QStringList says;
    } cases[] = {
        {"another workstation has it open",
         [&]() -> std::shared_ptr<void> {
             auto other = std::make_shared<fixtures::OtherProgram>(g_sjk_lj);
             EXPECT_TRUE(other->opened()) << other->said().toStdString();
             return other;
         },
         [] {}, runmark::kRepairInUse, {"其他电脑正在使用数据库", "请在其他电脑上退出本系统。"}},
        {"the disk is full", [] { return std::shared_ptr<void>(); }, [&] { ASSERT_TRUE(disk.grow(4 * sound.size())); },
         runmark::kRepairDiskFull,
         {"磁盘空间不够", "请在数据文件夹所在的磁盘 " + QDir::toNativeSeparators(disk.path()) + " 上腾出至少 ", " MB 的空间"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk case is recognised by its expected mark. Without the right to mount, that case
        // alone is left out and the workstation case still counts.
        if (c.mark == runmark::kRepairDiskFull) {
            if (!disk.mounted()) {
                std::cout << "skipped: a small tmpfs needs root\n";
                continue;
            }
            g_sjk_lj = disk.path();
        }
        ui.clear();
        ended.clear();
        shelltest::putBytes(mainDbPath(), sound);
        // The sound copy is restored first, so each case starts from the same rows with a freshly
        // damaged page. The returned bytes are what the main file must still contain after the
        // refused repair.
        const QByteArray damaged = fixtures::damage_middle_leaf("库存动态表");
        const QString mark = damagemark::path(g_sjk_lj);
        // A link already sits under the name of the damage mark before the start. The start has to
        // replace the link with a file of its own, which is checked below together with the
        // untouched target.
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(mark).constData()), 0);
        {
            // The cause lasts until the end of this block, which covers the first start and no
            // more. A program that holds the database must be gone before the second start is
            // tried.
            const std::shared_ptr<void> cause = c.hold();
            // Here questions are answered Yes. If a backup were offered after all, it would be
            // accepted and put in place, and the comparison with the damaged bytes would fail.
            ui.answerWith([](const ui::Prompt& p) { return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK, {}}; });
            EXPECT_FALSE(test_open_main(true));
        }
        EXPECT_EQ(ended, QList<int>{1});
        ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
        const QString said = ui.texts().front();
        EXPECT_TRUE(said.startsWith("主数据库已损坏，现在不能修复它：")) << said.toStdString();
        for (const QString& part : c.says) EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
        EXPECT_FALSE(said.contains("备份")) << said.toStdString();
        EXPECT_TRUE(said.endsWith("然后再启动本系统，启动时会检查并修复数据库。程序将结束。")) << said.toStdString();
        EXPECT_EQ(bytesOf(mainDbPath()), damaged);
        // The exact listing shows that no half-made copy and no set-aside file were left: the main
        // database and the damage mark are the whole set of matching names.
        EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back*"}, QDir::Files), (QStringList{"korvi_back.mdb", "korvi_back_损坏记号.mark"}));
        EXPECT_FALSE(QFileInfo(mark).isSymLink());
        EXPECT_EQ(bytesOf(victim), "first account's own file");
        EXPECT_EQ(bytesOf(runmark::path()), c.mark);

        // 原因过去了：另一台电脑启动（上次正常结束）也修复，丢了的行照常说出
        c.pass();
        ui.clear();
        ended.clear();
        ui.answerWith([](const ui::Prompt& p) { return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK, {}}; });
        // The argument false says that the previous session ended cleanly, so the run mark gives
        // no reason for a full check. The damage mark in the data folder has to bring it about.
        EXPECT_TRUE(test_open_main(false));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(mark));
        EXPECT_EQ(ui.texts().filter("库存动态表：丢失").size(), 1) << ui.texts().join("\n").toStdString();
        EXPECT_EQ(openMain().scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files).size(), 1);
        // The files set aside by this repair are removed so that the next case can again expect
        // exactly one.
        for (const QString& f : QDir(g_sjk_lj).entryList({"korvi_back_损坏_*"}, QDir::Files)) QFile::remove(g_sjk_lj + "/" + f);
        shelltest::putBytes(runmark::path(), runmark::kRunning);
    }
    // Puts the global back before the small disk and its folder are destroyed at the end of the
    // test.
    g_sjk_lj = dataFolder;
}

// 收款单当中一页坏了，修复丢了行（启动时，或正常启动后菜单的整理数据）：说丢失的消息框开着时程序被结束（注销、关机的
// SIGTERM，或 SIGKILL）。说明存在数据文件夹里；消息框开着时另一台电脑启动，不说、不删；下次启动再说（说是哪次修复的），
// 关掉了之后的启动不再说
TEST_F(StartupRepairTest, TheLossToldWhileTheProgramWasEndedIsToldAgainUntilItsBoxIsClosed)
{
    addReceipts();
    const QByteArray sound = bytesOf(mainDbPath());
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    // The two ways into a repair. The start repairs because the mark says running; the menu case
    // begins from an empty mark, a session that ended cleanly. The wording when the loss is told
    // again must name the right one.
    const struct {
        const char* role;
        QByteArray mark;        // 修复之前的运行记号
        const char* again;      // 再说时的开头
    } repairs[] = {
        {"repair-held", runmark::kRunning, "上次启动时（"},
        {"repair-menu-held", {}, "上次整理数据时（"},
    };
    for (const auto& r : repairs) {
        // SIGTERM can be handled by the program and SIGKILL cannot, so together they show that the
        // report is already on disk while the box is open and does not depend on a tidy exit.
        for (const int signal : {SIGTERM, SIGKILL}) {
            SCOPED_TRACE(std::string(r.role) + " ended by signal " + std::to_string(signal));
            ui.clear();
            for (const QString& f : QDir(g_sjk_lj).entryList({"korvi_back_损坏_*"}, QDir::Files)) QFile::remove(g_sjk_lj + "/" + f);
            // Every round starts from the same sound bytes with new damage; otherwise the second
            // round would meet a database that the first one had already repaired.
            shelltest::putBytes(mainDbPath(), sound);
            fixtures::damage_middle_leaf("收款单");
            shelltest::putBytes(runmark::path(), r.mark);
            dao::presence::leave(mainDbPath());     // 启动的都是子进程：本进程这时不算开着本系统

            QProcess child;
            QString said = startuptest::startInstance(child, r.role, testsupport::Account::Same);
            // The child may show other messages before the one about lost receipts. The loop skips
            // these and stops at the loss text or at a reply that is not a message, which the
            // ASSERT after it then reports.
            while (said.startsWith(startuptest::kSaid) && !said.contains("收款单：丢失"))
                said = testsupport::nextReply(child, [](const QString& l) { return l.startsWith(startuptest::kSaid); });
            ASSERT_TRUE(said.contains("收款单：丢失")) << said.toStdString();
            EXPECT_TRUE(QFileInfo::exists(report));

            // 另一台电脑这时启动：说明正显示着，不说没看完，也不删
            EXPECT_TRUE(test_open_main(false));
            EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();
            EXPECT_TRUE(QFileInfo::exists(report));
            // The start just made in this process registered it as a user of the database, so it
            // signs off again before the next child runs.
            dao::presence::leave(mainDbPath());

            ASSERT_EQ(::kill(pid_t(child.processId()), signal), 0);
            ASSERT_TRUE(child.waitForFinished(20000));
            // The program turns SIGTERM into an exit with code 128+15 = 143. A process ended by
            // SIGKILL has no exit code of its own, so nothing is checked for it.
            if (signal == SIGTERM) {
                EXPECT_EQ(child.exitCode(), 128 + SIGTERM);
            }
            EXPECT_TRUE(QFileInfo::exists(report));

            // 下次启动（另一个进程）：再说一遍，说是哪次修复的；它关掉了消息框，再下次不再说
            for (int start = 0; start < 2; ++start) {
                QProcess next;
                const QString first = startuptest::startInstance(next, "open", testsupport::Account::Same);
                // The first start must open with the repeated report and the second must go
                // straight to "started". In both cases the report file is gone once the child has
                // finished.
                if (start == 0) {
                    EXPECT_TRUE(first.startsWith(startuptest::kSaid + r.again)) << first.toStdString();
                    for (const char* part : {"收款单：丢失", "丢失的 收款单编号：", "korvi_back_损坏_"})
                        EXPECT_TRUE(first.contains(part)) << part << " in " << first.toStdString();
                } else {
                    EXPECT_TRUE(first.startsWith("started")) << first.toStdString();
                }
                EXPECT_TRUE(next.waitForFinished(30000));
                EXPECT_EQ(next.exitCode(), 0);
                EXPECT_FALSE(QFileInfo::exists(report));
            }
            // Still one set-aside file: the later starts told the old loss again and did not
            // repair a second time.
            EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files).size(), 1);
        }
    }
}

// 丢了收款单的说明开着时被杀掉（断电），之后修复后的库又坏了（磁盘坏了）：下次启动又修复，先说上次丢了的收款单，再说这次的
// （这次什么也没丢时说没丢）；这个消息框开着时又被杀掉，再下次启动两次的都再说一遍，看完了之后不再说
TEST_F(StartupRepairTest, AnUnreadLossIsToldFirstByTheNextRepairAndKeptUntilSeen)
{
    addReceipts();
    const QByteArray sound = bytesOf(mainDbPath());
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    // Adds stock rows to the database as it is after the first repair, so the second damage can be
    // placed where that repair did not leave any.
    const auto stockRows = [](int rows) {
        mainExec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                         "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n")
                     .arg(rows));
    };
    // In the first case the second repair loses rows too. In the second case 20000 rows are
    // inserted and deleted again, so the damaged page lies on the free list and holds no row; even
    // then the earlier, unread loss has to be told.
    const struct {
        const char* name;
        std::function<void()> damageAgain;      // 修复后的库又坏了
        const char* second;                     // 这次修复说的
    } cases[] = {
        {"the second repair loses stock rows",
         [&] {
             stockRows(3000);
             fixtures::damage_middle_leaf("库存动态表");
         },
         "库存动态表：丢失"},
        {"the second repair loses nothing",
         [&] {
             stockRows(20000);
             mainExec("DELETE FROM [库存动态表]");      // 空闲页
             fixtures::damage_page(fixtures::DamagedPage::FreeList);
         },
         "已修复，没有丢失任何数据"},
    };
    // Starts a child, waits until its message contains the wanted part, kills it with the box
    // still open and returns that message. The process is passed in by reference because it
    // belongs to the caller and must outlive the lambda.
    const auto killWhenSaid = [](QProcess& child, const QString& part) {
        QString said = startuptest::startInstance(child, "repair-held", testsupport::Account::Same);
        while (said.startsWith(startuptest::kSaid) && !said.contains(part))
            said = testsupport::nextReply(child, [](const QString& l) { return l.startsWith(startuptest::kSaid); });
        EXPECT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
        EXPECT_TRUE(child.waitForFinished(20000));
        return said;
    };
    const auto earlierFirst = [](const QString& said, const QString& second) {
        // indexOf gives -1 for text that is not found. The comparison with 0 therefore rejects a
        // missing receipts part, and a missing second part fails as well, since no valid position
        // is below -1.
        const qsizetype receipts = said.indexOf("收款单：丢失");
        return receipts > 0 && receipts < said.indexOf(second);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(g_sjk_lj).entryList({"korvi_back_损坏_*"}, QDir::Files)) QFile::remove(g_sjk_lj + "/" + f);
        shelltest::putBytes(mainDbPath(), sound);
        fixtures::damage_middle_leaf("收款单");
        shelltest::putBytes(runmark::path(), runmark::kRunning);
        dao::presence::leave(mainDbPath());

        QProcess first;
        ASSERT_TRUE(killWhenSaid(first, "收款单：丢失").contains("收款单：丢失"));
        c.damageAgain();
        // Damaging the file may have opened the main database in this process, so its presence is
        // dropped before the second child starts.
        dao::presence::leave(mainDbPath());

        // 又修复：先说上次没看完的，再说这次的
        QProcess second;
        const QString both = killWhenSaid(second, c.second);
        EXPECT_TRUE(both.startsWith(startuptest::kSaid + "上次启动时（")) << both.toStdString();
        EXPECT_TRUE(both.contains("这次启动时（")) << both.toStdString();
        EXPECT_TRUE(earlierFirst(both, c.second)) << both.toStdString();
        EXPECT_TRUE(QFileInfo::exists(report));

        // 这个也没看完：再下次两次的都说，看完了删掉
        for (int start = 0; start < 2; ++start) {
            QProcess next;
            const QString said = startuptest::startInstance(next, "open", testsupport::Account::Same);
            if (start == 0) {
                EXPECT_TRUE(said.startsWith(startuptest::kSaid + "上次启动时（")) << said.toStdString();
                EXPECT_TRUE(earlierFirst(said, c.second)) << said.toStdString();
            } else {
                EXPECT_TRUE(said.startsWith("started")) << said.toStdString();
            }
            EXPECT_TRUE(next.waitForFinished(30000));
            EXPECT_EQ(next.exitCode(), 0);
            // The report covering both repairs survived the second kill; closing the first box
            // here deletes it, and the second pass confirms that nothing is told again.
            EXPECT_FALSE(QFileInfo::exists(report));
        }
    }
}

// 读不出的说明（之前的修复没看完的）留着时又修复：这次的说明先说有一份读不出的、之前的修复留下的坏库在哪里，再说这次的
// （这次什么也没丢时也说），存在这次的说明里，消息框关掉后删掉
TEST_F(StartupRepairTest, ARepairMeetingAnUnreadableReportSaysThereWasOneBeforeItsOwn)
{
    addReceipts();
    const QByteArray sound = bytesOf(mainDbPath());
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    // Stands for the damaged file an earlier repair set aside. The message has to name this file,
    // because the unreadable report can no longer say what was lost.
    const QString earlierKept = platform::joinPath(g_sjk_lj, "korvi_back_损坏_20261201_090000.mdb");
    // Two kinds of unreadable report paired with two outcomes: JSON that breaks off inside a
    // string with a repair that loses receipts, and 300 bytes of 0x9c with a repair that loses
    // nothing because the damaged page is free.
    const struct {
        const char* name;
        QByteArray report;
        std::function<void()> damage;
        const char* own;            // 这次修复说的
    } cases[] = {
        {"cut short, the repair loses receipts", R"({"staff": "", "lost": "收款单：丢失 16 行)",
         [] { fixtures::damage_middle_leaf("收款单"); }, "收款单：丢失"},
        {"noise, the repair loses nothing", QByteArray(300, '\x9c'),
         [] {
             mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                      "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
             mainExec("DELETE FROM [库存动态表]");      // 空闲页
             fixtures::damage_page(fixtures::DamagedPage::FreeList);
         },
         "已修复，没有丢失任何数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        for (const QString& f : QDir(g_sjk_lj).entryList({"korvi_back_损坏_*"}, QDir::Files)) QFile::remove(g_sjk_lj + "/" + f);
        // Written after the clean-up, whose pattern matches this name too; in the other order the
        // earlier file would be deleted before the start could point at it.
        shelltest::putBytes(earlierKept, sound);
        shelltest::putBytes(mainDbPath(), sound);
        c.damage();
        shelltest::putBytes(report, c.report);
        shelltest::putBytes(runmark::path(), runmark::kRunning);
        // Read from disk while the prompt is being answered, because the report is deleted once
        // the box is closed. It shows that the remark about the older report is saved as part of
        // the new one and would survive a kill.
        QByteArray stored;      // 消息框开着时存着的说明
        ui.answerWith([&](const ui::Prompt&) {
            stored = bytesOf(report);
            return ui::Answer{ui::vbOK, {}};
        });
        EXPECT_TRUE(test_open_main(true));
        ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
        const QString said = ui.texts().front();
        const QString unreadable = "之前修复数据库时留下的丢失数据的说明读不出来";
        EXPECT_TRUE(said.startsWith(unreadable)) << said.toStdString();
        EXPECT_TRUE(said.contains("修复时损坏的数据库留在 " + QDir::toNativeSeparators(earlierKept))) << said.toStdString();
        // The part about this repair must come after its own heading. If neither text were
        // present, both positions would be -1 and the comparison would still fail.
        EXPECT_GT(said.indexOf(c.own), said.indexOf("这次启动时（")) << said.toStdString();
        EXPECT_TRUE(QString::fromUtf8(stored).contains(unreadable)) << stored.toStdString();
        EXPECT_FALSE(QFileInfo::exists(report));
    }
}

// 写说明时被结束留下的临时文件：启动时删掉写完了的（没有锁着）、一分钟前就有了的；别的电脑正在写的（锁着或刚建的）、
// 不是说明的临时文件的不动
TEST_F(StartupRepairTest, TheReportsTemporaryFilesLeftByAKillAreRemovedAtTheNextStart)
{
    // 120 seconds back, clearly past the one-minute limit, so slow test machines do not blur the
    // difference between the old files and the one dated now.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    // Each file that must stay differs from the first in one respect: it is locked, it was just
    // written, or its ending is not a plain hexadecimal number, as with the k in bak and the extra
    // .mdb.
    const struct {
        const char* name;
        bool locked;            // 写它的程序还在
        QDateTime written;
        bool removed;
    } cases[] = {
        {"korvi_back_丢失说明.json.3fa9c01d", false, old, true},
        {"korvi_back_丢失说明.json.77e0", true, old, false},
        {"korvi_back_丢失说明.json.b1c2", false, QDateTime::currentDateTime(), false},
        {"korvi_back_丢失说明.json.bak", false, old, false},
        {"korvi_back_丢失说明.json.3fa9.mdb", false, old, false},
    };
    // Takes over the locked descriptors and keeps them open until the test ends, so the locked
    // file still looks as if its writer were alive during the start.
    std::vector<LossReportHold> writing;
    for (const auto& c : cases) {
        const QString path = platform::joinPath(g_sjk_lj, c.name);
        shelltest::putBytes(path, R"({"staff": "", "lost": "收款单：丢失 16 行")");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The time is set after the content is written, since writing would bring the modification
        // time back to now. QFile can set it on an open file only.
        f.setFileTime(c.written, QFileDevice::FileModificationTime);
        if (c.locked) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
            ASSERT_EQ(dao::lockByte(fd, 0, F_WRLCK), 0);
            writing.emplace_back(fd);
        }
    }
    EXPECT_TRUE(test_open_main(false));
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(platform::joinPath(g_sjk_lj, c.name)), !c.removed) << c.name;
}

// 数据文件夹里有一份说明（本系统存的）时启动，给出各个消息；直到说了 "started" 的子进程才有的，不然在本进程里
QStringList saidUntilStarted(QProcess& p, QString said)
{
    // The caller has already read the first reply and passes it in. The list ends with the first
    // reply that is not a message, normally "started", so a size of 2 means one message and then a
    // normal start. The limit of five stops a child that keeps on showing messages.
    QStringList all{said};
    while (said.startsWith(startuptest::kSaid) && all.size() < 5) {
        said = testsupport::nextReply(p, [](const QString& l) { return l.startsWith("started") || l.startsWith(startuptest::kSaid); });
        all << said;
    }
    return all;
}

// 读不出的说明（乱码、写了一半、大得不像说明、别的程序的 JSON）：说有一份读不出的说明、修复留下的坏库在哪里，
// 然后删掉，这次启动只说一次
TEST_F(StartupRepairTest, AReportThatCannotBeReadIsSaidPointingAtTheKeptDamagedFile)
{
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    const QString kept = platform::joinPath(g_sjk_lj, "korvi_back_损坏_20261215_153000.mdb");
    shelltest::putBytes(kept, bytesOf(mainDbPath()));
    // A valid report that the cases below spoil in different ways. Its repair number 7 is
    // arbitrary here, as the start is expected to fail at reading the report, before what it says
    // could matter.
    const LossReport real{{}, "收款单：丢失 16 行", true, QDateTime::currentDateTime(), 7};
    const auto saved = [&](const QString& lost) {
        // The result of save_loss_report is dropped at once so that this process does not go on
        // holding the report; one that is still held counts as being shown elsewhere and would be
        // passed over.
        LossReport r = real;
        r.lost = lost;
        (void)save_loss_report(g_sjk_lj, r);
        return bytesOf(report);
    };
    // The oversized case is well-formed and fails on its length alone: 1200000 characters of three
    // bytes each in UTF-8 make 3.6 MB. The last case is valid JSON with the expected names but the
    // wrong types, a number and an array.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"3000 random bytes",
         [&] {
             QByteArray noise(3000, Qt::Uninitialized);
             // The fixed seed gives the same noise in every run. The 3000 bytes are filled as 750
             // numbers of four bytes, so none is left uninitialised.
             QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
             shelltest::putBytes(report, noise);
         }},
        {"cut to half",
         [&] {
             const QByteArray whole = saved(real.lost);
             shelltest::putBytes(report, whole.left(whole.size() / 2));
         }},
        {"a whole report of 3.6 MB", [&] { saved(real.lost + QString(1200000, QChar(0x4E22))); }},
        {"another program's JSON", [&] { shelltest::putBytes(report, R"({"lost": 16, "staff": []})"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ui.clear();
        EXPECT_TRUE(test_open_main(false));
        ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
        const QString said = ui.texts().front();
        for (const QString& part : {"修复数据库时留下的丢失数据的说明 " + report + "，但它读不出来", "修复时损坏的数据库留在 " + kept})
            EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(report));
        ui.clear();
        // The second start must be silent, which shows that the unreadable report was really dealt
        // with and does not come back at each start.
        EXPECT_TRUE(test_open_main(false));
        EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();
    }
}

// 留下的说明只说它说的那份修复后的库：原位的还是它（或它整理后的）时再说；店里自己换上了备份（修复后的库改名放在一边）时
// 什么也不说、不提供备份，删掉说明
TEST_F(StartupRepairTest, ALeftReportIsToldOnlyWhileTheRepairedFileItSpeaksOfIsInPlace)
{
    addReceipts();
    const QString backups = backupOfTheMainNow();
    fixtures::damage_middle_leaf("收款单");
    shelltest::putBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());
    // A real repair is run first to obtain a genuine loss text, the repaired file and the number
    // in its header; the cases below are built from these three.
    ui.answerWith([](const ui::Prompt& p) { return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK, {}}; });
    ASSERT_TRUE(test_open_main(true));
    const QStringList told = ui.texts().filter("收款单：丢失");
    ASSERT_EQ(told.size(), 1) << ui.texts().join("\n").toStdString();
    const QByteArray repaired = bytesOf(mainDbPath());
    const qint32 id = repair_ids_of_file(mainDbPath()).id;
    // With the number 0 the cases could not show that a report is matched to its database by
    // number.
    ASSERT_NE(id, 0);
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");

    // The three databases that may be in place when the report is found. Compacting rewrites the
    // file but has to keep its link to the repair; the backup was copied before the repair and
    // carries no such link.
    const struct {
        const char* name;
        std::function<void()> place;
        bool toldAgain;
    } cases[] = {
        {"the repaired file in place", [] {}, true},
        {"the repaired file compacted by 整理数据", [] { ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return)); }, true},
        {"the backup put in place by hand",
         [&] {
             ASSERT_TRUE(QFile::rename(mainDbPath(), platform::joinPath(g_sjk_lj, "korvi_back_修复后_手工.mdb")));
             ASSERT_TRUE(QFile::copy(backups + "/korvi_back.bak", mainDbPath()));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::rename does not overwrite, so a file left under this name would make the
        // hand-made exchange fail.
        QFile::remove(platform::joinPath(g_sjk_lj, "korvi_back_修复后_手工.mdb"));
        shelltest::putBytes(mainDbPath(), repaired);
        // The database is arranged before the report is saved, so the report is the last thing to
        // change before the start and no earlier step can use it up.
        c.place();
        (void)save_loss_report(g_sjk_lj, LossReport{{}, told.front(), true, QDateTime::currentDateTime(), id});
        ui.clear();
        EXPECT_TRUE(test_open_main(false));
        if (c.toldAgain) {
            ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
            EXPECT_TRUE(ui.texts().front().startsWith("上次启动时（")) << ui.texts().front().toStdString();
            // The text told again is a heading about the earlier start followed by the original
            // message word for word, hence a check of the beginning and one of the end.
            EXPECT_TRUE(ui.texts().front().endsWith(told.front())) << ui.texts().front().toStdString();
        } else {
            EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(report));
    }

    // 早先的版本写的说明没有库的记号：认不出原位的是哪份库，照说一遍，不问换不换备份
    shelltest::putBytes(mainDbPath(), repaired);
    // Written by hand as JSON because save_loss_report takes a repair number, and this report must
    // have none. offerBackup is true on purpose: even so, the box must not become a Yes/No
    // question.
    shelltest::putBytes(report, QJsonDocument(QJsonObject{{"staff", ""}, {"lost", told.front()}, {"offerBackup", true},
                                                          {"repaired", "2026-12-15 15:30:00"}})
                                    .toJson());
    ui.clear();
    EXPECT_TRUE(test_open_main(false));
    ASSERT_EQ(ui.shown().size(), 1) << ui.texts().join("\n").toStdString();
    EXPECT_TRUE(ui.texts().front().startsWith("上次启动时（2026-12-15 15:30:00）")) << ui.texts().front().toStdString();
    EXPECT_TRUE(ui.texts().front().endsWith(told.front())) << ui.texts().front().toStdString();
    EXPECT_NE(ui.shown().front().style & 7, ui::vbYesNo);
    EXPECT_FALSE(QFileInfo::exists(report));
}

// 留下的说明说的库与原位的库：修复后的库的库头记着它修复自哪份库，说明说的是那份库时照说；早先的版本留在数据文件夹里的
// “修复接续”文件（谁都建得了）不算：原位的库不是从那份库修复来的，说明不说、删掉
TEST_F(StartupRepairTest, ALeftReportFollowsTheRepairRecordedInTheFileNotANoteInTheFolder)
{
    const QString earlier = platform::joinPath(g_sjk_lj, "korvi_back_修复后_手工.mdb");
    ASSERT_TRUE(QFile::copy(mainDbPath(), earlier));
    // The copy is stamped with a repair number of its own, and the report will speak of that
    // number. In the first case the database in place records this copy as its origin; in the
    // second it has no origin.
    const qint32 spoken = stamp_repair_id(earlier, {});     // 说明说的那份修复后的库
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    const struct {
        const char* name;
        QString repairedFrom;       // 原位的库修复自的
        bool noted;                 // 摆着修复接续的文件
        bool told;
    } cases[] = {
        {"the file in place was repaired from the one the report speaks of", earlier, false, true},
        {"another file in place, an empty note says it was repaired from it", QString(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 inPlace = stamp_repair_id(mainDbPath(), c.repairedFrom);
        // The numbers are signed, so they are converted to unsigned before being written in
        // hexadecimal: -1 becomes ffffffff and not a name with a minus sign.
        const QString note = platform::joinPath(g_sjk_lj, QString("korvi_back_修复接续_%1_%2").arg(quint32(spoken), 0, 16).arg(quint32(inPlace), 0, 16));
        if (c.noted) shelltest::putBytes(note, {});
        (void)save_loss_report(g_sjk_lj, LossReport{{}, "收款单：丢失 16 行", false, QDateTime::currentDateTime(), spoken});
        ui.clear();
        EXPECT_TRUE(test_open_main(false));
        // filter() looks for the loss text itself, so the second case fails only if the loss is
        // told. The report must be gone in both cases, told or not.
        EXPECT_EQ(ui.texts().filter("收款单：丢失 16 行").size(), c.told ? 1 : 0) << ui.texts().join("\n").toStdString();
        EXPECT_FALSE(QFileInfo::exists(report));
        QFile::remove(note);
    }
}

// 说明的名字上不是普通文件的（文件夹、符号链接、FIFO；别的账号摆的）不是说明：启动时不说、不动它们；修复时不当作之前修复
// 读不出的说明说进这次的消息框
TEST_F(StartupRepairTest, NamesOfReportsThatAreNoRegularFileAreNoReport)
{
    addReceipts();
    QTemporaryDir outside;
    // A readable report is made under its usual name and then moved out under another one. The
    // link to it would give a perfectly good report if it were followed, so silence at the start
    // shows that links are not read.
    const QString elsewhere = outside.filePath("report.json");      // 一份真的说明，在别处
    (void)save_loss_report(outside.path(), LossReport{{}, "收款单：丢失 16 行", false, QDateTime::currentDateTime(), 7});
    ASSERT_TRUE(QFile::rename(outside.filePath("korvi_back_丢失说明.json"), elsewhere));
    const QByteArray real = bytesOf(elsewhere);
    // Returns the encoded path as a byte array. The pointers taken from it below are valid until
    // the end of the full expression, which is long enough for the system call.
    const auto at = [](const char* name) { return QFile::encodeName(platform::joinPath(g_sjk_lj, QString::fromUtf8(name))); };
    ASSERT_EQ(::mkdir(at("korvi_back_丢失说明.json").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(at("korvi_back_丢失说明_ab5.json").constData(), 0755), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), at("korvi_back_丢失说明_ab6.json").constData()), 0);
    ASSERT_EQ(::symlink("nowhere.json", at("korvi_back_丢失说明_ab7.json").constData()), 0);
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a start
    // that simply opened this name would hang here.
    ASSERT_EQ(::mkfifo(at("korvi_back_丢失说明_ab8.json").constData(), 0666), 0);
    // QDir::System is needed to list the FIFO and the link that leads nowhere; without it the
    // count of five would fail and the later comparison would miss them.
    const QStringList planted = QDir(g_sjk_lj).entryList({"korvi_back_丢失说明*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
    ASSERT_EQ(planted.size(), 5);

    EXPECT_TRUE(test_open_main(false));
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();

    fixtures::damage_middle_leaf("收款单");
    ui.answerWith([](const ui::Prompt& p) { return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK, {}}; });
    EXPECT_TRUE(test_open_main(true));
    ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
    EXPECT_TRUE(ui.texts().front().contains("收款单：丢失")) << ui.texts().front().toStdString();
    // The damaged database does bring up a message about lost receipts, but the planted names must
    // not add a remark about an unreadable earlier report.
    EXPECT_FALSE(ui.texts().front().contains("读不出来")) << ui.texts().front().toStdString();
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_丢失说明*"}, QDir::AllEntries | QDir::System | QDir::Hidden), planted);
    EXPECT_EQ(bytesOf(elsewhere), real);
}

// 第一个账号留下的说明（0644），共用的数据文件夹带粘滞位：另一个账号启动时说一次，说删不掉、说明在哪里，然后照常启动；
// 谁都能删的文件夹里说一次就删掉
TEST_F(StartupRepairTest, AReportAnotherAccountCannotDeleteIsToldOnceSayingWhereItIs)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    // The other account has to be able to write both databases; otherwise its start would fail for
    // a reason this test is not about.
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    // The report saved below carries this number, so it speaks of the database that is in place
    // and is told.
    const qint32 id = stamp_repair_id(mainDbPath(), {});
    shelltest::putBytes(runmark::path(), {});      // 上次正常结束（另一个账号不能在程序文件夹里建文件）
    ::chmod(QFile::encodeName(runmark::path()).constData(), 0666);
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    dao::presence::leave(mainDbPath());
    // In a folder with the sticky bit a file can be removed by its owner, the folder's owner or
    // root, so the other account may read the report but not delete it. Without the bit, write
    // permission on the folder is enough.
    const struct {
        const char* name;
        mode_t folder;
        bool removable;
    } cases[] = {
        {"sticky shared folder", 01777, false},
        {"world-writable folder", 0777, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(QFile::encodeName(g_sjk_lj).constData(), c.folder);
        (void)save_loss_report(g_sjk_lj, LossReport{{}, "收款单：丢失 16 行", false, QDateTime::currentDateTime(), id});
        ::chmod(QFile::encodeName(report).constData(), 0644);

        QProcess other;
        const QStringList said = saidUntilStarted(other, startuptest::startInstance(other, "open", testsupport::Account::Other));
        // Two replies when the report can be deleted, the loss and then "started"; three when it
        // cannot, with the message that says where the file stays in between.
        ASSERT_EQ(said.size(), c.removable ? 2 : 3) << said.join("\n").toStdString();
        EXPECT_TRUE(said.front().startsWith(startuptest::kSaid + "上次启动时（")) << said.front().toStdString();
        EXPECT_TRUE(said.front().contains("收款单：丢失 16 行"));
        if (!c.removable) {
            EXPECT_TRUE(said[1].startsWith(startuptest::kSaid + "修复数据库时丢失数据的说明存放在 " + report
                                           + "，本系统删除不了它（这个账号没有删除它的权限）"))
                << said[1].toStdString();
        }
        EXPECT_TRUE(said.back().startsWith("started")) << said.back().toStdString();
        EXPECT_TRUE(other.waitForFinished(30000));
        EXPECT_EQ(other.exitCode(), 0);
        EXPECT_EQ(QFileInfo::exists(report), !c.removable);
        // Clears away the report that the sticky folder kept, so the next case begins with its
        // own.
        QFile::remove(report);
    }
}

// 第一个账号留下的说明只有它自己读得了（0600）：另一个账号启动时说有一份说明读不出、是那个账号的，留着不删，照常启动
// （共用的文件夹带不带粘滞位都一样）；第一个账号下次启动时说出丢了什么，然后删掉
TEST_F(StartupRepairTest, AReportAnotherAccountMayNotReadIsKeptForTheAccountItBelongsTo)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    const qint32 id = stamp_repair_id(mainDbPath(), {});
    shelltest::putBytes(runmark::path(), {});
    ::chmod(QFile::encodeName(runmark::path()).constData(), 0666);
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    dao::presence::leave(mainDbPath());
    // Reading is governed by the file's own mode 0600 and deleting by the folder. In the 0777
    // folder the other account could delete the report, so its survival there shows that the
    // program itself decides to keep what it cannot read.
    for (const mode_t folder : {01777, 0777}) {
        SCOPED_TRACE(folder);
        ::chmod(QFile::encodeName(g_sjk_lj).constData(), folder);
        (void)save_loss_report(g_sjk_lj, LossReport{{}, "收款单：丢失 16 行", false, QDateTime::currentDateTime(), id});
        ::chmod(QFile::encodeName(report).constData(), 0600);

        QProcess other;
        const QStringList said = saidUntilStarted(other, startuptest::startInstance(other, "open", testsupport::Account::Other));
        ASSERT_EQ(said.size(), 2) << said.join("\n").toStdString();
        EXPECT_TRUE(said.front().startsWith(startuptest::kSaid + "数据文件夹里有一份修复数据库时留下的丢失数据的说明 " + report
                                            + "，但它读不出来（它是账号 root 的，这个账号 nobody 没有读它的权限）"))
            << said.front().toStdString();
        EXPECT_TRUE(said.front().endsWith("说明留着，没有删除：在账号 root 下启动本系统时会说出那次修复丢失了哪些数据。"))
            << said.front().toStdString();
        EXPECT_TRUE(said.back().startsWith("started")) << said.back().toStdString();
        EXPECT_TRUE(other.waitForFinished(30000));
        EXPECT_EQ(other.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(report));

        // This process runs as the report's owner and can read it, so the start tells the loss in
        // full and deletes the file, which also leaves the folder clean for the next mode.
        ui.clear();
        EXPECT_TRUE(test_open_main(false));
        ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
        EXPECT_TRUE(ui.texts().front().startsWith("上次启动时（")) << ui.texts().front().toStdString();
        EXPECT_TRUE(ui.texts().front().endsWith("收款单：丢失 16 行")) << ui.texts().front().toStdString();
        EXPECT_FALSE(QFileInfo::exists(report));
    }
}

// 别的电脑正显示着一份说明时，这里的修复（如菜单的整理数据）存下它的说明：另起名字，不换掉那一份；关掉消息框时只删自己的
TEST_F(StartupRepairTest, ANewReportWhileAnotherIsShownElsewhereIsSavedBesideIt)
{
    const qint32 id = stamp_repair_id(mainDbPath(), {});
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    // The returned hold is kept for the whole test, which makes the report look as if it were on
    // another computer's screen. Dropping it here would turn the report into one that was left
    // unread.
    const LossReportHold shownElsewhere = save_loss_report(g_sjk_lj, LossReport{{}, "收款单：丢失 16 行", false, QDateTime::currentDateTime(), id});
    QStringList whileShown;
    ui.answerWith([&](const ui::Prompt&) {
        // The folder is listed while the new box is open, the one moment at which both reports
        // exist. Afterwards the first name must be the sole one left, still with its own text.
        whileShown = QDir(g_sjk_lj).entryList({"korvi_back_丢失说明*.json"}, QDir::Files);
        return ui::Answer{ui::vbOK, {}};
    });
    EXPECT_TRUE(tell_new_loss_report(g_sjk_lj, LossReport{{}, "库存动态表：丢失 3 行", false, QDateTime::currentDateTime(), id, true}));
    ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
    EXPECT_EQ(whileShown.size(), 2) << whileShown.join(" ").toStdString();
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_丢失说明*.json"}, QDir::Files), QStringList{"korvi_back_丢失说明.json"});
    EXPECT_TRUE(QString::fromUtf8(bytesOf(report)).contains("收款单：丢失 16 行"));
}

// 第一个账号（root）的说明只有它读得了（0600）时，另一个账号启动又修复了主库（收款单丢了行）：它的消息框先说那份说明留着、
// 在 root 下启动时说，再说这次丢了的；那份说明不换掉。它关掉了消息框时只留下 root 的，被杀掉时两份都留着（它的另起名字）；
// root 下次启动时（原位的已是又修复过的库）都说出来，先写的先说，然后都删掉
TEST_F(StartupRepairTest, AnotherAccountsRepairKeepsTheReportItMayNotReadAndEachIsTold)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    addReceipts();
    const QByteArray sound = bytesOf(mainDbPath());
    ::chmod(QFile::encodeName(sysDbPath()).constData(), 0666);
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0777);
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    // The same repair with two endings. If the other account closes its box, its own report goes
    // and root's stays; if it is killed, both stay and root is later told two losses.
    const struct {
        const char* name;
        const char* role;
        bool killed;        // 另一个账号的消息框开着时被杀掉
    } cases[] = {
        {"the other account closes its box", "open", false},
        {"the other account is killed with its box open", "repair-held", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(g_sjk_lj).entryList({"korvi_back_损坏_*"}, QDir::Files)) QFile::remove(g_sjk_lj + "/" + f);
        // Removing the file first matters: writing into the existing one would keep the other
        // account as its owner after the previous case, while a new file belongs to root.
        QFile::remove(mainDbPath());        // 又是 root 的主库（另一个账号修复换上的是它的）：root 的说明是 root 的
        shelltest::putBytes(mainDbPath(), sound);
        ::chmod(QFile::encodeName(mainDbPath()).constData(), 0666);
        const qint32 id = stamp_repair_id(mainDbPath(), {});
        (void)save_loss_report(g_sjk_lj, LossReport{{}, "库存动态表：丢失 16 行", false, QDateTime::currentDateTime(), id});
        QFile written(report);
        ASSERT_TRUE(written.open(QIODevice::Append));
        // Set back by 60 seconds so that this report is clearly the older of the two; root must
        // later hear it first.
        written.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);     // 先写的
        ::chmod(QFile::encodeName(report).constData(), 0600);
        // The damage comes after the stamping, so the number is written into a sound file and
        // root's report refers to the database that is about to be repaired.
        fixtures::damage_middle_leaf("收款单");
        shelltest::putBytes(runmark::path(), runmark::kRunning);
        ::chmod(QFile::encodeName(runmark::path()).constData(), 0666);
        dao::presence::leave(mainDbPath());

        QProcess other;
        QString box = startuptest::startInstance(other, c.role, testsupport::Account::Other);
        ASSERT_TRUE(box.startsWith(startuptest::kSaid + "数据文件夹里有一份修复数据库时留下的丢失数据的说明 " + report
                                   + "，但它读不出来（它是账号 root 的，这个账号 nobody 没有读它的权限）"))
            << box.toStdString();
        // The heading of this repair divides the box: the remark about root's report must stand
        // before it and the lost receipts after it.
        const qsizetype own = box.indexOf("这次启动时（");
        EXPECT_LT(box.indexOf("说明留着，没有删除：在账号 root 下启动本系统时会说出那次修复丢失了哪些数据。"), own) << box.toStdString();
        EXPECT_GT(box.indexOf("收款单：丢失"), own) << box.toStdString();
        if (c.killed) {
            ASSERT_EQ(::kill(pid_t(other.processId()), SIGKILL), 0);
        } else {
            EXPECT_TRUE(testsupport::nextReply(other, [](const QString& l) { return l.startsWith("started"); }).startsWith("started"));
        }
        EXPECT_TRUE(other.waitForFinished(30000));
        const QStringList left = QDir(g_sjk_lj).entryList({"korvi_back_丢失说明*.json"}, QDir::Files, QDir::Name);
        EXPECT_EQ(left.size(), c.killed ? 2 : 1) << left.join(" ").toStdString();
        EXPECT_TRUE(QFileInfo::exists(report));

        ui.clear();
        EXPECT_TRUE(test_open_main(false));
        // One message per report left behind, oldest first. The report about stock rows still
        // counts although the database in place is by now the result of a later repair.
        ASSERT_EQ(ui.texts().size(), c.killed ? 2 : 1) << ui.texts().join("\n").toStdString();
        EXPECT_TRUE(ui.texts().front().startsWith("上次启动时（")) << ui.texts().front().toStdString();
        EXPECT_TRUE(ui.texts().front().endsWith("库存动态表：丢失 16 行")) << ui.texts().front().toStdString();
        if (c.killed) {
            EXPECT_TRUE(ui.texts().back().startsWith("上次启动时（")) << ui.texts().back().toStdString();
            EXPECT_TRUE(ui.texts().back().contains("收款单：丢失")) << ui.texts().back().toStdString();
        }
        EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_丢失说明*"}, QDir::Files), QStringList());
    }
}

// 这个账号读不了、又没有别的账号读得了的说明：这个账号自己的（权限 000），这台电脑上没有的账号的（从别的电脑复制来的
// 文件夹）。说请管理员改这个文件的权限，不说在哪个账号下启动时说；留着不删。管理员改好了，下次启动时说出丢了什么
TEST_F(StartupRepairTest, AReportNoAccountHereMayReadAsksTheAdministratorToMakeItReadable)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    // The second case needs a number that belongs to no account on this machine; if 4242 existed,
    // the message would name that account and the expected text would be wrong.
    ASSERT_FALSE(platform::hasAccount(4242));
    for (const QString& db : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(db).constData(), 0666);
    const qint32 id = stamp_repair_id(mainDbPath(), {});
    shelltest::putBytes(runmark::path(), {});
    ::chmod(QFile::encodeName(runmark::path()).constData(), 0666);
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0777);
    const QString report = platform::joinPath(g_sjk_lj, "korvi_back_丢失说明.json");
    dao::presence::leave(mainDbPath());
    // Each case gives the mode, owner and group of the report and the reason the message must
    // state. In the first the reader owns the file but mode 000 shuts it out; in the second the
    // owner is unknown here, so no account can be named to start under.
    const struct {
        const char* name;
        testsupport::FileAccess access;
        const char* why;
    } cases[] = {
        {"this account's, mode 000", {0000, who->uid, who->gid}, "（它是这个账号 nobody 的，但它的权限设置得连这个账号也不能读）"},
        {"an account this machine does not have", {0600, 4242, 4242},
         "（它属于号码为 4242 的账号，这台电脑上没有这个账号；这个账号 nobody 没有读它的权限）"},
    };
    // A full start under the other account, run to its end. The process is local, so the two
    // starts and the one after the repaired permissions do not share any state but the files.
    const auto startAsOther = [] {
        QProcess other;
        const QStringList said = saidUntilStarted(other, startuptest::startInstance(other, "open", testsupport::Account::Other));
        EXPECT_TRUE(other.waitForFinished(30000));
        EXPECT_EQ(other.exitCode(), 0);
        return said;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)save_loss_report(g_sjk_lj, LossReport{{}, "收款单：丢失 16 行", false, QDateTime::currentDateTime(), id});
        testsupport::setAccess(report, c.access);
        // Two starts in a row must give the same message, which shows that the unreadable report
        // is kept and is mentioned again until somebody makes it readable.
        for (int start = 0; start < 2; ++start) {
            const QStringList said = startAsOther();
            ASSERT_EQ(said.size(), 2) << said.join("\n").toStdString();
            EXPECT_TRUE(said.front().startsWith(startuptest::kSaid + "数据文件夹里有一份修复数据库时留下的丢失数据的说明 " + report
                                                + "，但它读不出来" + c.why))
                << said.front().toStdString();
            EXPECT_TRUE(said.front().endsWith("说明留着，没有删除：请让管理员改一下文件 " + report
                                              + " 的权限，让账号 nobody 能读它，之后启动本系统时会说出那次修复丢失了哪些数据。"))
                << said.front().toStdString();
            EXPECT_TRUE(QFileInfo::exists(report));
        }

        // The mode alone changes here; owner and group stay as they were, which is what an
        // administrator would do after following the message.
        testsupport::setAccess(report, {0644, c.access.uid, c.access.gid});     // 管理员改好了
        const QStringList said = startAsOther();
        ASSERT_EQ(said.size(), 2) << said.join("\n").toStdString();
        EXPECT_TRUE(said.front().startsWith(startuptest::kSaid + "上次启动时（")) << said.front().toStdString();
        EXPECT_TRUE(said.front().endsWith("收款单：丢失 16 行")) << said.front().toStdString();
        EXPECT_FALSE(QFileInfo::exists(report));
    }
}

// 共用的数据文件夹（粘滞位）里主库是别的账号的：这个账号改不了它的名，修复不成。说原因（不是光秃秃的错误号），坏库原样留着，
// 说下次在主库的账号下启动时检查并修复；那个账号的启动（它的运行记号是干净的）果然检查、修复
TEST_F(StartupRepairTest, ARepairThisAccountMayNotFinishSaysTheCauseInWordsAndTheOwnersNextStartRepairs)
{
    if (!testsupport::otherAccount()) GTEST_SKIP() << testsupport::kNoOtherAccount;
    damagedStockLeftByAKill(20000);
    const QByteArray damaged = bytesOf(mainDbPath());
    // The other account may write these three files, so it gets as far as finding the damage. What
    // stops it is the sticky folder, where it cannot rename a database that belongs to root.
    for (const QString& file : {sysDbPath(), mainDbPath(), runmark::path()}) ::chmod(QFile::encodeName(file).constData(), 0666);
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 01777);
    dao::presence::leave(mainDbPath());
    QProcess other;
    const QString said = startuptest::startInstance(other, "open", testsupport::Account::Other);
    EXPECT_TRUE(other.waitForFinished(30000));
    // The child reports a message on a single line, with its line breaks written out as a
    // backslash and an r; the doubled backslashes in these literals match those two characters.
    EXPECT_TRUE(said.startsWith(startuptest::kSaid + "主数据库已损坏，现在不能修复它：\\r")) << said.toStdString();
    // Looks for a line of the message that holds nothing but digits, i.e. an error number standing
    // alone without words.
    EXPECT_FALSE(said.contains(QRegularExpression("：\\\\r\\d+\\\\r"))) << said.toStdString();
    EXPECT_TRUE(said.contains("：\\r没有权限（错误 70）：不能把 ")) << said.toStdString();
    EXPECT_TRUE(said.contains("数据库文件是账号 root 的，这个账号（nobody）换不掉它。\\r\\r数据库没有改动")) << said.toStdString();
    // 只说会怎样：文件夹这个账号写得了，不叫人去改它的权限，也不另出主意
    EXPECT_FALSE(said.contains("请让这个账号") || said.contains("请管理员")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("下次在能换掉它的账号（root）下启动本系统时，哪台电脑都一样，会检查并修复数据库。程序将结束。"))
        << said.toStdString();
    EXPECT_EQ(bytesOf(mainDbPath()), damaged);

    ui.answerWith([](const ui::Prompt& p) { return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK, {}}; });
    // This start is made by the owner with false for an unclean end, so the full check has to come
    // from the damage mark the other account left in the data folder. That mark must be gone after
    // the repair.
    EXPECT_TRUE(test_open_main(false));
    EXPECT_EQ(ui.texts().filter("库存动态表：丢失").size(), 1) << ui.texts().join("\n").toStdString();
    EXPECT_EQ(openMain().scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_FALSE(QFileInfo::exists(damagemark::path(g_sjk_lj)));
}

// 修复什么也没丢（坏的是空闲页）：一行说磁盘上的文件坏了、已修复没有丢失、坏了的文件在哪里。20 张收款单的备注
// 一样长、一样（溢出页链的最后一页一字不差）也不算要核对
TEST_F(StartupRepairTest, ARepairThatLostNothingSaysSoInOneLineWithTheDamagedFile)
{
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    // Each remark is built from 4500 zero bytes: hex() gives 9000 zeros, and every pair becomes
    // two Chinese characters of three bytes each, 27000 bytes in all. The 20 rows thus have long
    // overflow chains with equal last pages.
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20) "
             "INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[收款金额],[备注]) "
             "SELECT 100000+i,'2024-01-01 00:00:00','K1',100.5,replace(hex(zeroblob(4500)),'00','货款') FROM n");
    // Deleting 15000 of the 20000 rows frees whole pages while the table keeps rows of its own, so
    // the damaged free page lies in a database that still holds live data.
    mainExec("DELETE FROM [库存动态表] WHERE rowid > 5000");     // 空闲页
    fixtures::damage_page(fixtures::DamagedPage::FreeList);
    shelltest::putBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());
    EXPECT_TRUE(test_open_main(true));
    const QStringList kept = QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
    // The complete text is compared, so an added remark about rows to look over would fail the
    // test as well as a wrong path.
    EXPECT_EQ(ui.texts().front(), "磁盘上的主数据库文件损坏了，已修复，没有丢失任何数据；损坏的文件留在 "
                                      + QDir::toNativeSeparators(g_sjk_lj + "/" + kept.front()) + "（用不着时可以删除）。");
}

// 真的屏幕上：修复时修复的窗口画出来，复制的进度在走，检查时也在走。给了 KORVI_TEST_SHOT（KORVI_TEST_SHOT_CHECK）时
// 复制时（检查时）截图存成这个文件
TEST_F(StartupRepairTest, DISABLED_RepairWindowOnTheScreen)
{
    // The DISABLED_ prefix keeps the test out of ordinary runs;
    // ShownWhileTheDatabaseIsRepairedOnARealScreen, at the end, runs it by name.
    damagedStockAfterAKill(600000);     // 检查也要查一阵：逐行复制的表只查 b 树，快
    bool seen = false, seenChecking = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* w = repairWindow();
        // A window can count as visible before the window system has put it on the screen.
        // isExposed() leaves out these early ticks, on which a screenshot might not show it.
        if (!w || !w->windowHandle()->isExposed()) return;
        const QString step = w->findChild<QLabel*>("lblstep")->text();
        const int bar = w->findChild<QProgressBar*>("pbrepair")->value();
        // Saves the whole screen when the named environment variable is set, and does nothing
        // otherwise, so a normal run writes no pictures.
        const auto shoot = [&](const char* variable) {
            if (!qEnvironmentVariableIsEmpty(variable)) w->screen()->grabWindow(0).save(qEnvironmentVariable(variable));
        };
        // Waits until at least one row is reported as copied and the bar has left zero; a window
        // stuck in its first state would not set seen.
        if (!seen && step.contains("已复制") && !step.endsWith("已复制 0 行") && bar > 0) {
            shoot("KORVI_TEST_SHOT");
            seen = true;
        }
        if (!seenChecking && step.startsWith("正在检查修复后的数据库：查完") && bar > 0) {
            shoot("KORVI_TEST_SHOT_CHECK");
            seenChecking = true;
        }
    });
    probe.start(20);
    ui.answerWith([](const ui::Prompt& p) { return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK, {}}; });
    EXPECT_TRUE(test_open_main(!last_session_ended_cleanly()));
    probe.stop();
    EXPECT_TRUE(seen) << "no painted repair window with progress during the repair";
    EXPECT_TRUE(seenChecking) << "no painted repair window with progress during the check";
    EXPECT_EQ(repairWindow(), nullptr);
}

// 真的屏幕上：菜单的整理数据修复丢了行，它的消息框显示在屏幕上时程序收到 SIGTERM（注销、关机）。给了 KORVI_TEST_SHOT 时
// 截下这时的屏幕。下次启动再说一遍
TEST_F(StartupRepairTest, DISABLED_MenuLossBoxEndedOnTheScreen)
{
    addReceipts();
    fixtures::damage_middle_leaf("收款单");
    shelltest::putBytes(runmark::path(), {});
    // The menu repair runs in the child, so this process must not count as another user of the
    // database.
    dao::presence::leave(mainDbPath());
    QProcess child;
    QString said = startuptest::startInstance(child, "repair-menu-held", testsupport::Account::Same);
    while (said.startsWith(startuptest::kSaid) && !said.contains("收款单：丢失"))
        said = testsupport::nextReply(child, [](const QString& l) { return l.startsWith(startuptest::kSaid); });
    ASSERT_TRUE(said.contains("收款单：丢失")) << said.toStdString();
    // The child's report of the text does not prove that the box is drawn. xdotool is asked again
    // and again for visible windows of the child's process until it names one, so that the signal
    // arrives with the box on the screen.
    const bool mapped = fixtures::waitFor([&] {
        QProcess x;
        x.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(child.processId())});
        x.waitForFinished();
        return !x.readAllStandardOutput().trimmed().isEmpty();
    });
    ASSERT_TRUE(mapped) << "the loss box is not on the screen";
    if (!qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT")) QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("KORVI_TEST_SHOT"));
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGTERM), 0);
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 128 + SIGTERM);

    // The next start takes place in this process. Its message must open with the wording for a
    // repair made from the menu and repeat the lost receipts.
    ui.clear();
    EXPECT_TRUE(test_open_main(false));
    ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join("\n").toStdString();
    EXPECT_TRUE(ui.texts().front().startsWith("上次整理数据时（")) << ui.texts().front().toStdString();
    EXPECT_TRUE(ui.texts().front().contains("收款单：丢失"));
}

// Runs the disabled menu test above by name on a real screen and expects it to pass. The second
// check on realInputMissing is made here and not in the next test; without a screen or these tools
// the test is skipped and does not fail.
TEST(StartupLossBox, TheMenuLossBoxEndedOnARealScreenIsToldAgain)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << fixtures::realInputMissing().toStdString();
    screen.expectPasses("StartupRepairTest.DISABLED_MenuLossBoxEndedOnTheScreen");
}

// Runs the disabled repair window test in the same way. It needs the screen alone, because the
// window is inspected from within the process.
TEST(StartupRepairWindow, ShownWhileTheDatabaseIsRepairedOnARealScreen)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    screen.expectPasses("StartupRepairTest.DISABLED_RepairWindowOnTheScreen");
}

} // namespace
