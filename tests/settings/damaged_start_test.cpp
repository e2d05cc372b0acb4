// 主库坏了、数据整理做不出能用的库：启动时与菜单的整理数据提供用备份文件夹里最新的备份恢复，要有“系统设置”权限的员工
// 登录（主库的员工表读不出时看备份的），恢复后接着启动，坏库改名留着；不要、没有备份、登录没通过时说明坏库与备份在哪并结束，
// 什么也不丢
#include "data/settings_xtxx.h"
#include "data/staffpassword.h"
#include "fixtures/damaged_page.h"
#include "fixtures/realscreen.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "platform/ui/qtdialogs.h"
#include "platform/window/staff.h"
#include "common/rights.h"
#include "settings/settings_windows.h"
#include "settings_fixture.h"
#include "support/childreply.h"
#include "support/otheraccount.h"
#include "shell/frmenter.h"
#include "shell/frmmain.h"
#include "shell/login.h"
#include "shell/restoreoffer.h"
#include "shell/runmark.h"
#include "shell/setupright.h"
#include "shell/startup.h"
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

using settingstest::SettingsTest;
using settingstest::bytesOf;
using testsupport::click;
using testsupport::logIn;
using testsupport::setText;

// Writes a whole file, creating its parent folders first, so a caller can name a dated subfolder
// that does not exist yet. Old content is dropped by Truncate. The helper has to return void
// because the fatal ASSERT below leaves it with a plain return; a failed open therefore ends only
// this helper, and the calling test goes on with the failure recorded.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// 文件的修改时间改到 hoursAgo 小时前（备份的时间；同一个 hoursAgo 总是同一个时间）
void backdate(const QString& path, int hoursAgo)
{
    // The base time is taken once per process, at the first call. Two files given the same
    // hoursAgo get equal times, and a file given 2 is exactly 18 hours newer than one given 20,
    // however long the work between the calls took.
    static const QDateTime now = QDateTime::currentDateTime();
    QFile f(path);
    // Append opens the file for writing without cutting its content, which setFileTime needs: it
    // works on an open file, and the backup's bytes must stay as they are.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.setFileTime(now.addSecs(-3600 * hoursAgo), QFileDevice::FileModificationTime);
}

// Only the head of the message. The tests script the box by this head and then check the rest,
// such as paths, times and reasons, with contains on the recorded text.
const QString kOffer = QStringLiteral("主数据库已损坏，数据整理不能修复它：");

// 备份文件夹里有一份备份（软件编号 BAK；员工 OLDBOSS 只在备份里，NEWBOSS 只在主库里；CLERK 两边都有，没有系统设置权限）
struct DamagedStartTest : SettingsTest {
    // Declared before bak on purpose: members are initialised in the order of declaration, and bak
    // is built from folder. Both need dbs, which the base class has already constructed by then.
    QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    QString bak = platform::joinPath(folder, "korvi_back.bak");

    // Builds two databases that can be told apart by one query. The copy is taken halfway through:
    // what is done before it lands in both files, what is done after it only in the main one. The
    // result is a backup with number BAK and staff ADMIN, CLERK, OLDBOSS, and a main file with
    // number NOW and staff ADMIN, CLERK, NEWBOSS. Moving a line across the copy changes what most
    // tests here prove.
    DamagedStartTest()
    {
        register_settings_windows();
        QDir().mkpath(folder);
        // The backup folder is stored in the system database before load_xtxx is called; a test
        // that changes the path later repeats both steps in this order.
        openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=?, [首次运行]=0", {folder});
        load_xtxx();
        newdb::addStaff(mainDbPath(), "CLERK", "店员", "pw", ":进入系统:");
        newdb::addStaff(mainDbPath(), "OLDBOSS", "老板", "old", ":进入系统:系统设置:");
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='BAK'");
        // EXPECT and not ASSERT, because a constructor cannot use the fatal form. QFile::copy does
        // not overwrite: it fails when bak already exists, so the folder has to start out empty.
        EXPECT_TRUE(QFile::copy(mainDbPath(), bak));
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='NOW'");
        openMain().execute("DELETE FROM [员工信息] WHERE [工号]='OLDBOSS'");
        newdb::addStaff(mainDbPath(), "NEWBOSS", "新老板", "new", ":进入系统:系统设置:");
    }

    // Lists plain files only, sorted by name as entryList does by default, so a test can compare
    // the whole list with an expected one and notice a leftover file.
    QStringList dataFiles() const { return QDir(g_sjk_lj).entryList(QDir::Files); }
    // 备份里也有收款单编号 1..rows（damage_receipts_page 记的那些）：换上它找得回修复丢了的收款
    void backupHoldsReceipts(int rows) const
    {
        // Inserts straight into the backup file: the recursive query counts from 1 to rows, so
        // 3000 gives receipts 1 to 3000, each with its number as the amount. This changes the
        // backup's modification time, so call it before a test reads or sets that time.
        dao::DBEngine().openDatabase(bak, false, false, dao::Engine::defaultConnect())
            .execute(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                             "INSERT INTO [收款单]([收款单编号],[日期],[收款金额]) SELECT i,'2024-03-15 10:00:00',i FROM n").arg(rows));
    }
    // The pattern needs the underscore after 损坏 and the mdb ending, so the mark file
    // korvi_back_损坏记号.mark in the same folder is not counted as a kept database.
    QStringList damagedKept() const { return QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files); }
    QStringList repairedKept() const { return QDir(g_sjk_lj).entryList({"korvi_back_修复后_*.mdb"}, QDir::Files); }
};

// 恢复前的登录窗口：先试一个没有系统设置权限的员工（被拒），再用 gh 登录
std::function<int(QWidget*)> restoreLogin(const QString& gh, const QString& mm, QStringList* listed)
{
    // Everything is captured by value, but listed is a pointer: the caller's list must live until
    // the scripted window has run. The list is appended to, never cleared, so a list used for two
    // logins holds the entries of both.
    return [=](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmenter");
        auto* box = w->findChild<QComboBox*>("txtgh");
        // The offered numbers are read before anything is typed. They show which staff table the
        // window was filled from: OLDBOSS can only come from the backup, NEWBOSS only from the
        // main file.
        for (int i = 0; i < box->count(); ++i) *listed << box->itemText(i);
        // CLERK has the password pw in both databases, so this attempt fails for want of the right
        // and not because of a wrong password. The window has to stay open after the refusal,
        // since the second login is typed into the same widget.
        setText(w, "txtgh", "clerk");
        setText(w, "txtmm", "pw");
        click(w, "cmdok");
        setText(w, "txtgh", gh);
        setText(w, "txtmm", mm);
        click(w, "cmdok");
        return 1;
    };
}

// 启动的登录窗口：ADMIN 登录
int adminLogsIn(QWidget* w)
{
    // ADMIN with this password is in the main file as well as in the backup, so this login works
    // whichever of the two the start went on with.
    EXPECT_EQ(w->objectName(), "frmenter");
    setText(w, "txtgh", "admin");
    setText(w, "txtmm", "admin");
    click(w, "cmdok");
    return 1;
}

// 启动：提议（offer 开头）答“是”，恢复前的登录（先被拒的 CLERK，再 gh），恢复好了，ADMIN 登录；主窗口载入了为真
bool startRestoring(testsupport::UiScript& ui, frmmain& main, const QString& offer, const QString& gh, const QString& mm,
                    QStringList* listed)
{
    // The steps stand in the order in which the windows appear. The refusal box follows the login
    // step because it is raised while that step is still pressing the button; after it come the
    // report of the restore and then the ordinary login of the start. A changed order of windows
    // breaks the script.
    ui.expectBox(offer, ui::vbYes)
        .answerModal(restoreLogin(gh, mm, listed))
        .expectBox(kNoRightMessage)
        .expectBox("已用备份恢复数据。")
        .answerModal(adminLogsIn);
    return main.MDIForm_Load({});
}

// Runs the complete start twice, through the main window's load, once for a file that cannot be
// opened and once for one that was repaired with a loss. In both cases the backup ends up as the
// main file; what differs is whose staff table decides the login and how many old files are kept.
TEST_F(DamagedStartTest, StartOffersTheBackupAndGoesOnWithItsDataAfterALoginWithTheSettingsRight)
{
    fixtures::damage_receipts_page(3000);
    // The backup must hold the same receipt numbers as the damaged table. Only then is the
    // exchange offered after a repair; ABackupWithoutTheLostRowsIsNeitherOfferedNorAdvised leaves
    // this line out and gets a plain message instead.
    backupHoldsReceipts(3000);
    const QByteArray sound = bytesOf(mainDbPath());
    const struct {
        const char* name;
        std::function<QByteArray()> damage;
        // The login must belong to the table that decides in that case. With the first page gone
        // that is the backup's, so oldboss gets in and NEWBOSS must not be listed; after a repair
        // it is the repaired file's, so newboss gets in and OLDBOSS must not be listed.
        QString gh, mm;          // 有系统设置权限、在读得出的员工表里
        QString absent;          // 不在那个员工表里
        bool repaired;           // 修复了，丢了行：说明之后问要不要换上备份
        const char* says = "";   // 提议里说的原因
    } cases[] = {
        // 第一页坏了：打不开，员工表读不出，备份的员工表说了算
        {"first page", [] { return fixtures::damage_first_page(); }, "oldboss", "old", "NEWBOSS", false},
        // 收款单当中一页坏了（上次没有正常结束：整个检查）：修复丢了那一页的行，用户宁要备份；修复后的员工表说了算
        {"receipts page, the backup preferred to the repair", [] { return fixtures::damage_middle_leaf("收款单"); }, "newboss",
         "new", "OLDBOSS", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        // Files kept by the previous case would spoil the checks below that count exactly one
        // damaged file and one or no repaired file.
        for (const QString& f : damagedKept() + repairedKept()) QFile::remove(platform::joinPath(g_sjk_lj, f));
        writeBytes(mainDbPath(), sound);
        // The bytes are remembered right after the damage and before the start, so that the kept
        // file can be compared with exactly what the start found.
        const QByteArray damaged = c.damage();
        writeBytes(runmark::path(), runmark::kRunning);       // 上次没有正常结束

        QStringList listed;
        frmmain main;
        ASSERT_TRUE(startRestoring(ui, main, c.repaired ? QString("数据库有损坏的页。") : kOffer, c.gh, c.mm, &listed));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_TRUE(listed.contains(c.gh.toUpper()));
        EXPECT_FALSE(listed.contains(c.absent));
        // The first recorded box is the offer; later boxes belong to the login and the report.
        const QString offer = ui.shown().front().text;
        EXPECT_TRUE(offer.contains(QDir::toNativeSeparators(bak))) << offer.toStdString();
        // The expected time is read from the file itself, formatted as the message does it. This
        // holds only as long as nothing writes to the backup between the start and this line.
        EXPECT_TRUE(offer.contains(QFileInfo(bak).lastModified().toString("yyyy-MM-dd HH:mm:ss")));
        EXPECT_FALSE(offer.contains("现在也可以用系统设置里的“恢复”")) << "advice for a running program";
        if (c.repaired) {
            EXPECT_TRUE(offer.contains("收款单：丢失")) << offer.toStdString();
        }
        EXPECT_TRUE(offer.contains(c.says)) << offer.toStdString();

        // BAK was set only before the backup was copied, so reading it from the main file proves
        // that the whole database was exchanged.
        EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "BAK");
        // 坏库留着；修复了的，换下的修复后的库以“修复后”为名也留着，说明里说它有备份之后录入的数据
        ASSERT_EQ(damagedKept().size(), 1);
        const QString keptDamaged = platform::joinPath(g_sjk_lj, damagedKept().front());
        EXPECT_EQ(bytesOf(keptDamaged), damaged);
        ASSERT_EQ(repairedKept().size(), c.repaired ? 1 : 0);
        // value(0) gives an empty text when no such message was shown, so the checks below fail
        // with a clear report instead of reading past the end of a list.
        const QString done = ui.texts().filter("已用备份恢复数据。").value(0);
        if (c.repaired) {
            const QString repaired = platform::joinPath(g_sjk_lj, repairedKept().front());
            EXPECT_TRUE(done.contains("修复后的数据库改名留在：" + QDir::toNativeSeparators(repaired))) << done.toStdString();
            EXPECT_TRUE(done.contains("备份之后录入的数据")) << done.toStdString();
            // Opened read-only, so looking into the kept file cannot change it. NOW shows that
            // this file was made from the main database and not from the backup.
            dao::Database db = dao::DBEngine().openDatabase(repaired, false, true, dao::Engine::defaultConnect());
            EXPECT_EQ(db.scalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "NOW");
        } else {
            EXPECT_TRUE(done.contains(QDir::toNativeSeparators(keptDamaged))) << done.toStdString();
        }
        EXPECT_FALSE(dataFiles().contains("korvi_back.rrr"));
        EXPECT_TRUE(QFileInfo::exists(bak));
        // The member who logged in to allow the restore must not remain the current one: the
        // number is the one from the start's own login, which came second.
        EXPECT_EQ(platform::mainStaffNumber(), "ADMIN");
    }
}

// 收款单坏了一页，备份在这些收款之前：换上它找不回丢了的收款，只丢备份之后的业务。不问要不要换上，不劝“恢复”，说备份里没有
TEST_F(DamagedStartTest, ABackupWithoutTheLostRowsIsNeitherOfferedNorAdvised)
{
    // The backup from the constructor has none of the receipts recorded here, since
    // backupHoldsReceipts is not called. That is the one difference in set-up from the case in
    // which an exchange is offered.
    fixtures::damage_receipts_page(3000);
    writeBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());
    ui.expectBox("数据库有损坏的页。");
    EXPECT_TRUE(test_open_main(true));
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_EQ(ui.shown().size(), 1);
    const ui::Prompt& box = ui.shown().front();
    // The lowest three bits of a message box style hold the set of buttons; masking with 7 drops
    // the bits for icon and default button. With vbYesNo as 4 and a second default button as 256,
    // a style of 260 would still be recognised as a question.
    EXPECT_NE(box.style & 7, ui::vbYesNo);
    EXPECT_TRUE(box.text.contains("收款单：丢失")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("备份 " + QDir::toNativeSeparators(bak) + "（")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("里没有丢失的行，用“恢复”换上它也找不回。")) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains("要找回丢失的数据")) << box.text.toStdString();
    EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "NOW");
}

const QString kStaffOffer = QStringLiteral("主数据库已损坏，员工信息表坏了：");

// 员工表只有的一页坏了，备份之后记了一张收款（No. 100020）：修复后的库除了员工都在。有备份时问要不要从备份取回员工，
// 备份的员工表里有系统设置权限的员工登录后只取员工表的行：收款留着，它的编号不再发出去，坏库改名留着。
// 没有备份、不要时修复后的库留在原样的坏库旁边，说怎样接着做（有备份时不叫人再放一份，说下次启动提供从它取回），
// 运行记号说出原因；放上备份后下次启动再修复、取回
TEST_F(DamagedStartTest, ALostStaffPageTakesTheStaffFromTheBackupAndKeepsTheReceiptsSinceIt)
{
    // Recorded after the constructor copied the backup, so this receipt exists only in the main
    // file. If it is still there at the end, the main data was not replaced by the backup's.
    openMain().execute("INSERT INTO [收款单]([收款单编号],[日期],[收款金额]) VALUES (100020,'2024-05-01 00:00:00',88)");
    // The next number is set one above the receipt, 100021 after 100020. A result of 100020 or
    // less would mean that the number could be given out again.
    openMain().execute("UPDATE [后台编号表] SET [新收款单编号]=100021");
    const QByteArray sound = bytesOf(mainDbPath());
    const QByteArray backup = bytesOf(bak);
    writeBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());
    // Takes a path, so the same check serves the main file after the staff was taken back and the
    // repaired file that lies beside it when it was not. It asks for exactly one such receipt and
    // for a next number beyond it.
    const auto receiptKept = [](const QString& file) {
        dao::Database db = dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect());
        return db.scalar("SELECT count(*) FROM [收款单] WHERE [收款单编号]=100020").toInt() == 1
               && db.scalar("SELECT [新收款单编号] FROM [后台编号表]").toLong() > 100020;
    };
    const struct {
        const char* name;
        bool backup;
        int answer;      // 问要不要取回员工时
        const char* advice;     // 结束时说怎样接着做
    } cases[] = {
        {"taken from the backup", true, ui::vbYes, ""},
        {"the backup declined", true, ui::vbNo, "可以取回员工信息的备份：\r备份文件："},
        {"no backup", false, 0, "把一份备份文件 korvi_back.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        for (const QString& f : damagedKept() + repairedKept()) QFile::remove(platform::joinPath(g_sjk_lj, f));
        writeBytes(mainDbPath(), sound);
        // The backup is written anew for each case, because the case without a backup deletes it
        // and the others need it in its first state.
        writeBytes(bak, backup);
        if (!c.backup) QFile::remove(bak);
        const QByteArray damaged = fixtures::damage_only_page("员工信息");

        QStringList listed;
        // Without a backup no question is scripted at all: the first box must already be the
        // closing message. The answer 0 in that row makes taken false, so it shares the branch of
        // the declined case.
        if (c.backup) ui.expectBox(kStaffOffer, c.answer);
        const bool taken = c.answer == ui::vbYes;
        if (taken)
            ui.answerModal(restoreLogin("oldboss", "old", &listed)).expectBox(kNoRightMessage).expectBox("员工信息表坏了，已从备份取回 3 个员工");
        else
            ui.expectBox(kDamagedMainEnds);
        EXPECT_EQ(test_open_main(true), taken);
        const QString said = ui.lastText();
        if (taken) {
            EXPECT_TRUE(ended.isEmpty());
            EXPECT_TRUE(listed.contains("OLDBOSS"));
            EXPECT_TRUE(receiptKept(mainDbPath()));
            // NOW together with OLDBOSS in the next line is a combination that neither source had:
            // number and receipts come from the repaired main file, the staff rows from the
            // backup.
            EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "NOW");
            EXPECT_EQ(mainScalar("SELECT group_concat([工号]) FROM (SELECT [工号] FROM [员工信息] ORDER BY 1)").toString(), "ADMIN,CLERK,OLDBOSS");
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(bak))) << said.toStdString();
            EXPECT_TRUE(said.contains("备份之后对员工做的修改")) << said.toStdString();
            EXPECT_FALSE(said.contains("员工信息：丢失")) << said.toStdString();
            EXPECT_FALSE(said.contains("恢复")) << said.toStdString();
            ASSERT_EQ(damagedKept().size(), 1);
            EXPECT_EQ(bytesOf(platform::joinPath(g_sjk_lj, damagedKept().front())), damaged);
            EXPECT_TRUE(repairedKept().isEmpty());
            // The start went on, so the mark still says that the program is running. The next case
            // relies on this, as it does not write the mark itself.
            EXPECT_EQ(bytesOf(runmark::path()), runmark::kRunning);
            continue;
        }
        // Ended with code 1, and nothing was exchanged: the damaged file keeps its name and bytes,
        // no renamed copy exists, and the repaired one lies beside it for a later start.
        EXPECT_EQ(ended, QList<int>{1});
        EXPECT_EQ(bytesOf(mainDbPath()), damaged);
        EXPECT_TRUE(damagedKept().isEmpty());
        ASSERT_EQ(repairedKept().size(), 1);
        const QString repaired = platform::joinPath(g_sjk_lj, repairedKept().front());
        EXPECT_TRUE(receiptKept(repaired));
        for (const QString& part : {QDir::toNativeSeparators(repaired), QDir::toNativeSeparators(folder), QString(c.advice)})
            EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
        // The advice to put a backup file into the folder must appear exactly when none was there.
        // Comparing with the negated flag checks both directions, so the declined case fails if it
        // asks for another copy.
        EXPECT_EQ(said.contains("korvi_back.bak（旧的也行"), !c.backup) << said.toStdString();
        EXPECT_FALSE(said.contains("要用这份备份恢复")) << said.toStdString();
        EXPECT_EQ(bytesOf(runmark::path()), runmark::kRepairNoStaff);

        // 放上备份，下次启动：再修复，取回员工，收款还在
        ui.clear();
        ended.clear();
        // The main file is not damaged again here: it is still the one the first start left
        // behind. Only the backup is put back, and the mark keeps the reason the first start
        // wrote, so this start has to find its own way back to the repair.
        writeBytes(bak, backup);
        ui.expectBox(kStaffOffer, ui::vbYes)
            .answerModal(restoreLogin("oldboss", "old", &listed))
            .expectBox(kNoRightMessage)
            .expectBox("员工信息表坏了，已从备份取回");
        EXPECT_TRUE(test_open_main(true));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_TRUE(receiptKept(mainDbPath()));
        EXPECT_EQ(damagedKept().size(), 1);
        // The loop writes the mark nowhere else, so the state for the next case is restored here.
        writeBytes(runmark::path(), runmark::kRunning);
    }
}

// 新店没设备份文件夹，员工表只有的一页坏了，最新的收款（No. 100020）在备份之后：启动在数据文件夹与程序文件夹里找
// korvi_back.bak；哪里也没有时提供建店时的空数据库 korvi_back_EMP.mdb 的员工（建店时的工号与密码）。取回后照常登录，
// 收款留着，说明里只说取回了员工（不说员工信息的丢失，不劝用备份“恢复”）。哪里也取不回时结束，说把备份放在哪里，
// 两次启动也只留一份修复后的库，坏库原样
TEST_F(DamagedStartTest, ALostStaffPageWithoutABackupFolderIsTakenFromABackupBesideTheDataOrFromTheEmptyDatabase)
{
    // Clears the folder the constructor had set and loads the settings again, so that the start
    // cannot find a backup through the configured path.
    openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=''");
    load_xtxx();
    openMain().execute("INSERT INTO [收款单]([收款单编号],[日期],[收款金额]) VALUES (100020,'2024-05-01 00:00:00',88)");
    openMain().execute("UPDATE [后台编号表] SET [新收款单编号]=100021");
    const QByteArray sound = bytesOf(mainDbPath());
    const QByteArray backup = bytesOf(bak);
    QFile::remove(bak);
    const QString empty = platform::programFile("korvi_back_EMP.mdb");
    const QString program = dbs.dirs().program();
    const struct {
        const char* name;
        QString backupIn;        // korvi_back.bak 放在这个文件夹里（空：哪里也没有）
        bool emptyDatabase;      // 程序文件夹里有建店时的空数据库
        // This pair is for the ordinary login of the start. CLERK may enter but not change
        // settings, so in the two backup cases the taking back itself is allowed by oldboss; in
        // the case of the empty database admin does both.
        QString gh, mm;          // 按取回的员工表登录设置（取回前）与启动的登录
        const char* staff;       // 取回后的员工
        const char* offer;       // 取回的提议里说的
    } cases[] = {
        {"a backup in the data folder", g_sjk_lj, true, "clerk", "pw", "ADMIN,CLERK,OLDBOSS", "可以从备份取回员工信息："},
        {"a backup in the program folder", program, false, "clerk", "pw", "ADMIN,CLERK,OLDBOSS", "可以从备份取回员工信息："},
        {"only the empty database", {}, true, "admin", "admin", "ADMIN", "没有找到有员工信息的备份。可以从建店时的空数据库取回员工信息："},
        {"nowhere", {}, false, {}, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        // The number of the previous case's login would otherwise still be set, and the later
        // check of who is logged in could pass without any login in this case.
        platform::setMainStaffNumber(QString());
        for (const QString& f : damagedKept() + repairedKept()) QFile::remove(platform::joinPath(g_sjk_lj, f));
        // Both places the start looks in are cleared before the case puts a file into one of them,
        // so that the path named in the messages can only come from this case.
        for (const QString& folder : {g_sjk_lj, program}) QFile::remove(platform::joinPath(folder, "korvi_back.bak"));
        QFile::remove(empty);
        if (!c.backupIn.isEmpty()) writeBytes(platform::joinPath(c.backupIn, "korvi_back.bak"), backup);
        if (c.emptyDatabase) newdb::createMain(empty, "ADMIN", "管理员", "admin");
        writeBytes(mainDbPath(), sound);
        const QByteArray damaged = fixtures::damage_only_page("员工信息");
        writeBytes(runmark::path(), runmark::kRunning);
        // The source the messages must name. In the first row both a backup and the empty database
        // exist and the backup is expected, so the empty database counts only when no backup
        // folder is given.
        const QString from = c.backupIn.isEmpty() ? empty : platform::joinPath(c.backupIn, "korvi_back.bak");

        if (QString(c.staff).isEmpty()) {
            // 两次启动：每次都修复、结束，修复后的库只留一份
            for (int start = 0; start < 2; ++start) {
                // Only the script and the list of ends are reset between the two starts. The files
                // and the mark stay as the first start left them, because the second start has to
                // cope with exactly that state.
                ui.clear();
                ended.clear();
                ui.expectBox(kDamagedMainEnds);
                frmmain main;
                EXPECT_FALSE(main.MDIForm_Load({}));
                EXPECT_EQ(ended, QList<int>{1});
            }
            const QString said = ui.lastText();
            for (const QString& part : {"数据文件夹 " + QDir::toNativeSeparators(g_sjk_lj), "程序文件夹 " + QDir::toNativeSeparators(program),
                                        QString("korvi_back_EMP.mdb")})
                EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
            EXPECT_EQ(bytesOf(mainDbPath()), damaged);
            EXPECT_TRUE(damagedKept().isEmpty());
            // The whole list is compared: the repaired file has a fixed name, so the second start
            // leaves one file again and not a second one beside the first.
            EXPECT_EQ(repairedKept(), QStringList{"korvi_back_修复后_未换上.mdb"});
            continue;
        }
        // No refused attempt is scripted here: the first login allows the taking back, then comes
        // the report, then the second login enters the program. With clerk in the table the first
        // one is done by oldboss and the second by clerk with pw.
        ui.expectBox(kStaffOffer, ui::vbYes)
            .answerModal(logIn(c.gh == "clerk" ? "oldboss" : c.gh, c.gh == "clerk" ? "old" : c.mm))
            .expectBox("员工信息表坏了，已从")
            .answerModal(logIn(c.gh, c.mm));
        frmmain main;
        ASSERT_TRUE(main.MDIForm_Load({}));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_EQ(platform::mainStaffNumber(), c.gh.toUpper());
        const QString offer = ui.texts().front(), said = ui.texts().filter("员工信息表坏了，已从").value(0);
        EXPECT_TRUE(offer.contains(c.offer)) << offer.toStdString();
        EXPECT_TRUE(offer.contains(QDir::toNativeSeparators(from))) << offer.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(from))) << said.toStdString();
        // True only for the row that has nothing but the empty database. There the users must be
        // told which numbers and passwords apply, because those of the shop's own staff are gone.
        if (c.emptyDatabase && c.backupIn.isEmpty()) {
            EXPECT_TRUE(offer.contains("登录用建店时的工号与密码")) << offer.toStdString();
            EXPECT_TRUE(said.contains("登录用建店时的工号与密码")) << said.toStdString();
        }
        // 只丢了员工，又取回了：不说员工信息的丢失，不劝换上备份（备份之后的收款会丢，空数据库会换掉整个店的数据）
        EXPECT_FALSE(said.contains("员工信息：丢失")) << said.toStdString();
        EXPECT_FALSE(said.contains("恢复")) << said.toStdString();
        ASSERT_EQ(damagedKept().size(), 1);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(platform::joinPath(g_sjk_lj, damagedKept().front())))) << said.toStdString();
        EXPECT_EQ(bytesOf(platform::joinPath(g_sjk_lj, damagedKept().front())), damaged);
        EXPECT_EQ(mainScalar("SELECT count(*) FROM [收款单] WHERE [收款单编号]=100020").toInt(), 1);
        EXPECT_GT(mainScalar("SELECT [新收款单编号] FROM [后台编号表]").toLong(), 100020);
        EXPECT_EQ(mainScalar("SELECT group_concat([工号]) FROM (SELECT [工号] FROM [员工信息] ORDER BY 1)").toString(), c.staff);
        // The note about lost rows must not outlive the start when the only loss was made good.
        EXPECT_FALSE(dataFiles().contains("korvi_back_丢失说明.json"));
    }
}

// 员工表只有的一页坏了，备份文件夹里按日期放着两份备份：备份新的在前试，读不出（截短了）或没有能设置的员工的跳过并说出来，
// 提议的是第一份能用的；哪份也不能用时提议建店时的空数据库，不要时结束的消息也说出这几份备份
TEST_F(DamagedStartTest, TheStaffIsTakenFromTheNewestBackupThatHoldsItAndTheUnusableNewerOnesAreNamed)
{
    const QByteArray sound = bytesOf(mainDbPath());
    const QByteArray backup = bytesOf(bak);
    QFile::remove(bak);
    // The folder names and the file times agree in this test: the 14th is given 20 hours of age,
    // the 15th 2 hours. The paths therefore tell at a glance which one has to be tried first.
    const QString older = platform::joinPath(folder, "20261214183000/korvi_back.bak");
    const QString newer = platform::joinPath(folder, "20261215090000/korvi_back.bak");
    const QString empty = platform::programFile("korvi_back_EMP.mdb");
    newdb::createMain(empty, "ADMIN", "管理员", "admin");
    // The states a backup can be in: usable, cut to half its length, readable but without a member
    // who may change settings, and damaged in a page that a quick look does not reach.
    enum Kind { Sound, Cut, NoSetup, DamagedDeeper };
    const char* const unreadable = "读不出（已损坏或不完整）";
    const char* const noSetup = "员工信息里没有一个员工有“系统设置”权限";
    const struct {
        const char* name;
        Kind older, newer;
        bool fromOlder;              // 提议的是旧的那份（否则是空数据库，答“否”）
        // The reason expected for the newer file, both in the offer and in the last message; the
        // wording has to match the state that the row gives it.
        const char* newerSaid;       // 说新的那份为什么不能用
        bool olderNamed;             // 旧的那份也说是不能用的
    } cases[] = {
        {"the newest cut short", Sound, Cut, true, unreadable, false},
        {"the newest passing the start's check but damaged deeper", Sound, DamagedDeeper, true, unreadable, false},
        {"the newest without anyone who may set up", Sound, NoSetup, true, noSetup, false},
        {"both cut short", Cut, Cut, false, unreadable, true},
    };
    // 收款单当中一页坏了的备份：头尾读得出，启动的检查查不出，员工信息好好的
    const QByteArray damagedDeeper = [&] {
        // The damage helpers work on the main database, so the backup's bytes are written there,
        // damaged and read back. The main file is spoiled by this, which does no harm because each
        // case writes it anew.
        writeBytes(mainDbPath(), backup);
        fixtures::damage_receipts_page(3000);
        return bytesOf(mainDbPath());
    }();
    const auto put = [&](const QString& path, Kind kind, int hoursAgo) {
        writeBytes(path, kind == Cut ? backup.left(backup.size() / 2) : kind == DamagedDeeper ? damagedDeeper : backup);
        // Deletes ADMIN and OLDBOSS and leaves CLERK. The table is readable and not empty, so the
        // file is passed over for the right alone.
        if (kind == NoSetup)
            dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect())
                .execute("DELETE FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'");
        // Setting the time comes last, because the statement above writes to the file and would
        // make it new again.
        backdate(path, hoursAgo);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        for (const QString& f : damagedKept() + repairedKept()) QFile::remove(platform::joinPath(g_sjk_lj, f));
        put(older, c.older, 20);
        put(newer, c.newer, 2);
        writeBytes(mainDbPath(), sound);
        fixtures::damage_only_page("员工信息");
        writeBytes(runmark::path(), runmark::kRunning);

        QStringList listed;
        if (c.fromOlder)
            ui.expectBox(kStaffOffer, ui::vbYes)
                .answerModal(restoreLogin("oldboss", "old", &listed))
                .expectBox(kNoRightMessage)
                .expectBox("员工信息表坏了，已从备份取回");
        else
            ui.expectBox(kStaffOffer, ui::vbNo).expectBox(kDamagedMainEnds);
        EXPECT_EQ(test_open_main(true), c.fromOlder);
        const QString offer = ui.texts().front(), said = ui.lastText();
        const QString newerLine = QDir::toNativeSeparators(newer), olderLine = QDir::toNativeSeparators(older);
        for (const QString& text : {offer, said}) {
            // The full-width bracket after a path tells two uses apart. A backup that is offered
            // is followed by a line break, one that is passed over by its time in brackets;
            // searching for the path with the bracket finds only the second kind.
            EXPECT_TRUE(text.contains(newerLine + "（") && text.contains(c.newerSaid)) << text.toStdString();
            EXPECT_EQ(text.contains(olderLine + "（"), c.olderNamed) << text.toStdString();
        }
        if (c.fromOlder) {
            EXPECT_TRUE(offer.contains("可以从备份取回员工信息：\r备份文件：" + olderLine)) << offer.toStdString();
            EXPECT_TRUE(offer.contains("比它新的备份不能用：")) << offer.toStdString();
            EXPECT_TRUE(listed.contains("OLDBOSS"));
            EXPECT_EQ(mainScalar("SELECT group_concat([工号]) FROM (SELECT [工号] FROM [员工信息] ORDER BY 1)").toString(), "ADMIN,CLERK,OLDBOSS");
        } else {
            EXPECT_TRUE(offer.contains("找到的备份都不能取回员工信息：")) << offer.toStdString();
            EXPECT_TRUE(offer.contains(QDir::toNativeSeparators(empty))) << offer.toStdString();
            // In this case the empty database was offered and declined, so the start has no staff
            // to go on with and ends.
            EXPECT_EQ(ended, QList<int>{1});
        }
        writeBytes(runmark::path(), runmark::kRunning);
    }
}

// 主库坏了，不要备份：结束，运行记号说出真的原因（不是“没有检查完”）
TEST_F(DamagedStartTest, DecliningTheBackupLeavesTheMarkSayingTheDamageWasNotRepaired)
{
    writeBytes(runmark::path(), runmark::kRunning);
    ASSERT_TRUE(single_instance());
    const QByteArray damaged = fixtures::damage_first_page();
    ui.expectBox(kOffer, ui::vbNo).expectBox(kDamagedMainEnds);
    EXPECT_FALSE(test_open_main(true));
    EXPECT_EQ(ended, QList<int>{1});
    // The mark began as kRunning and must change to the state for damage that was not repaired;
    // staying at the old value would hide the reason from the next start.
    EXPECT_EQ(bytesOf(runmark::path()), runmark::kUnrepaired);
    EXPECT_EQ(bytesOf(mainDbPath()), damaged);
}

// 员工表的每一行（工号/姓名/密码/权限，按工号）
QString staffRows()
{
    // Joins the rows into one text so that a single comparison shows whether anything in these
    // columns changed, including a password or a right. The inner query fixes the order; without
    // it equal tables could give different texts.
    return SettingsTest::mainScalar("SELECT group_concat([工号]||'/'||[姓名]||'/'||[密码]||'/'||[权限], ' ') FROM "
                                    "(SELECT * FROM [员工信息] ORDER BY [工号])")
        .toString();
}

// 备份的那两行：文件与备份时间
QString backupLines(const QString& path)
{
    // Lines are parted by a carriage return, as in the messages. The time is read from the file at
    // the moment of the call, so the file must have its final time before this is used.
    return "备份文件：" + QDir::toNativeSeparators(path) + "\r备份时间："
           + QFileInfo(path).lastModified().toString("yyyy-MM-dd HH:mm:ss");
}

// 登录窗口（说出用的是备份里的工号与密码）：工号 gh、密码 mm，按“进 入”
std::function<int(QWidget*)> logsIn(const QString& gh, const QString& mm)
{
    return [=](QWidget* w) {
        // This label is what tells this window apart from the ordinary login: the numbers and
        // passwords asked for are those of the backup, which may differ from the ones in the main
        // file.
        EXPECT_EQ(w->findChild<QLabel*>("lbfirst")->text(), "用备份里的工号与密码登录");
        setText(w, "txtgh", gh);
        setText(w, "txtmm", mm);
        click(w, "cmdok");
        return 1;
    };
}

const QString kNobodySetsUp = QStringLiteral("员工信息表里没有一个有“系统设置”权限的员工，谁也不能打开系统设置");

// 读得出、没有损坏、谁也没有系统设置权限的主库：启动不说库坏了，照常往下走；有备份时问要不要放回这项权限，
// 备份的员工表里有这项权限的员工按备份登录后只给他放回（主库里已没有他时放回他在备份里的一行），别的不动
TEST_F(DamagedStartTest, ASoundMainFileWithoutAnyoneWhoMaySetUpStartsAndOffersTheRightBackFromTheBackup)
{
    const QString& head = kNobodySetsUp;
    const struct {
        const char* name;
        // Run against the sound main file, whose holders are ADMIN and NEWBOSS. Deleting them
        // leaves only CLERK, so OLDBOSS has to come back with a row; unticking keeps both rows, so
        // ADMIN only needs the right again.
        const char* setup;       // 怎样没有人有这项权限了
        bool backup;
        int answer;              // 放回吗
        QString gh, mm;          // 按备份登录的员工
        QString done;            // 放回后说的开头
    } cases[] = {
        {"the holders deleted, one taken back with its row", "DELETE FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'", true,
         ui::vbYes, "oldboss", "old", "已从备份放回员工 OLDBOSS（老板）"},
        {"the right unticked, given back", "UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'", true,
         ui::vbYes, "admin", "admin", "已给员工 ADMIN"},
        {"declined", "DELETE FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'", true, ui::vbNo, {}, {}, {}},
        {"no backup", "DELETE FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'", false, 0, {}, {}, {}},
    };
    const QByteArray sound = bytesOf(mainDbPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        writeBytes(mainDbPath(), sound);
        openMain().execute(c.setup);
        // Renaming hides the backup from the search and keeps its content and time; the end of the
        // loop body gives it its name back.
        if (!c.backup) QFile::rename(bak, bak + ".away");
        // Taken after the statement that removes the right, because this is the state that a
        // declined offer must leave untouched.
        const QString before = staffRows();
        QStringList listed;
        if (!c.backup) {
            ui.expectBox(head);
        } else {
            ui.expectBox(head, c.answer);
            if (c.answer == ui::vbYes)
                ui.answerModal(restoreLogin(c.gh, c.mm, &listed)).expectBox(kNoRightMessage).expectBox(c.done);
        }
        EXPECT_TRUE(test_open_main(false));
        EXPECT_TRUE(ended.isEmpty());
        // Nothing scripted may be left over: an expected box that never came would otherwise go
        // unnoticed.
        EXPECT_EQ(ui.pending(), 0);
        const QString said = ui.texts().value(0);
        EXPECT_FALSE(said.contains("损坏")) << said.toStdString();
        EXPECT_TRUE(said.contains("数据库是完好的")) << said.toStdString();
        EXPECT_EQ(said.contains(QDir::toNativeSeparators(bak)), c.backup) << said.toStdString();
        if (!c.backup) {
            EXPECT_TRUE(said.contains("放进备份文件夹 " + QDir::toNativeSeparators(folder))) << said.toStdString();
        }
        EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "NOW");
        EXPECT_TRUE(damagedKept().isEmpty());
        const QString gh = c.gh.toUpper();
        if (gh.isEmpty()) {
            EXPECT_EQ(staffRows(), before);
        } else {
            EXPECT_TRUE(listed.contains(gh));
            EXPECT_EQ(mainScalar("SELECT [权限] FROM [员工信息] WHERE [工号]=?", {gh}).toString(), ":进入系统:系统设置:");
            const QString stored = mainScalar("SELECT [密码] FROM [员工信息] WHERE [工号]=?", {gh}).toString();
            // The stored value is checked through verify_staff_password against the password typed
            // at the login, which proves that the member can really get in with it.
            EXPECT_TRUE(verify_staff_password(c.mm, stored));
            // Exactly one holder afterwards. In the unticked case this shows that NEWBOSS, who
            // also lost the right, did not get it back along with ADMIN.
            EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'").toLong(), 1);
        }
        if (!c.backup) QFile::rename(bak + ".away", bak);
    }
}

// 备份里 B001 张三有系统设置权限（密码 zs）；主库里谁也没有这项权限。登录之前，提议说出备份的时间、里面有这项权限的员工
// （姓名与现在这个工号的不一样的，说登录后问）、比它新而没用上的备份。
// 主库里 B001 已是李四：张三按备份登录，问是不是同一个员工，答“否”：没有更早的备份，说查过的备份、下次启动再提议它（谁能登录放回），员工表不动；
// B001 还是张三：放回给他。店员放进来的备份（主库的副本，他自己有了系统设置权限）：提议说出它的时间与店员，选“否”什么也不改
TEST_F(DamagedStartTest, TheSetupRightGoesBackOnlyToTheSameMemberNamedBeforeAnyoneLogsIn)
{
    // Adding the row writes to the backup, so the time is set only afterwards. The main file loses
    // its holders next, and only then is it copied as the newer backup; that copy has no holder
    // and must be named as not used.
    newdb::addStaff(bak, "B001", "张三", "zs", ":进入系统:系统设置:");
    backdate(bak, 20);
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'");
    const QString newer = platform::joinPath(folder, "20261215090000/korvi_back.bak");   // 谁也没有这项权限
    writeBytes(newer, bytesOf(mainDbPath()));
    backdate(newer, 2);
    const QString planted = platform::joinPath(folder, "20261216090000/korvi_back.bak");
    const QByteArray nobody = bytesOf(mainDbPath());
    const struct {
        const char* name;
        const char* b001;        // 主库里 B001 现在是谁（空：没有 B001）
        bool plant;
        int answer;
        const char* said;        // 登录后说的开头（没有登录时为空）
        bool changed;
    } cases[] = {
        {"the number now another member's", "李四", false, ui::vbYes, "备份里工号 B001 是员工 张三，工号 B001 现在是员工 李四。", false},
        {"the same member", "张三", false, ui::vbYes, "已给员工 B001（张三）放回“系统设置”权限。", true},
        {"a backup a clerk planted, declined", "李四", true, ui::vbNo, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        writeBytes(mainDbPath(), nobody);
        // In the main file B001 gets the password ls, while the script logs in with zs. The login
        // can therefore succeed only against the backup's table.
        newdb::addStaff(mainDbPath(), "B001", c.b001, "ls", ":进入系统:");
        QFile::remove(planted);
        if (c.plant) {
            // The copy is made after B001 was added, so it equals the present main file except for
            // CLERK's right. An age of one hour puts it before the backups of 2 and 20 hours.
            writeBytes(planted, bytesOf(mainDbPath()));
            dao::DBEngine().openDatabase(planted, false, false, dao::Engine::defaultConnect())
                .execute("UPDATE [员工信息] SET [权限]=':进入系统:系统设置:' WHERE [工号]='CLERK'");
            backdate(planted, 1);
        }
        const QString before = staffRows();
        // True for the first row only: the offer is accepted but nothing changes. In that row the
        // text in said is the question itself and is answered with No; in the row with the same
        // name it is the final report, closed with OK.
        const bool asked = !c.changed && c.answer == ui::vbYes;     // 问是不是同一个员工，答“否”
        ui.expectBox(kNobodySetsUp, c.answer);
        if (c.answer == ui::vbYes) ui.answerModal(logsIn("b001", "zs")).expectBox(c.said, asked ? ui::vbNo : ui::vbOK);
        if (asked) ui.expectBox(kNobodySetsUp);
        EXPECT_TRUE(test_open_main(false));
        EXPECT_EQ(ui.pending(), 0);
        const QString offer = ui.texts().value(0);
        if (c.plant) {
            EXPECT_TRUE(offer.contains("可以从备份放回这项权限：\r" + backupLines(planted) + "\r备份的员工表里有“系统设置”权限的员工："
                                       "\r    CLERK（店员）\r他用备份"))
                << offer.toStdString();
        } else {
            // The line for B001 depends on whether the names agree: with 张三 in both files there is
            // only number and name, with 李四 in the main file it also announces the question that
            // follows the login.
            const QString b001 = c.b001 == QString("张三") ? QString("    B001（张三）\r")
                                                           : QString("    B001（张三）：工号 B001 现在是员工 李四，他登录后问是不是同一个员工\r");
            // The parts are checked across line breaks, so they fix the order as well: the backup
            // and its time, the newer one with its reason, then the holders. OLDBOSS is announced
            // with his row because the constructor deleted him from the main file.
            for (const QString& part : {"可以从备份放回这项权限：\r" + backupLines(bak) + "\r比它新的备份没有用上：\r    "
                                            + QDir::toNativeSeparators(newer) + "（",
                                        QString("：员工信息里没有一个员工有“系统设置”权限\r备份的员工表里有“系统设置”权限的员工：\r    ADMIN（管理员）\r"),
                                        b001, QString("    OLDBOSS（老板）：员工信息表里已没有他，连同他在备份里的一行放回\r")})
                EXPECT_TRUE(offer.contains(part)) << part.toStdString() << " in " << offer.toStdString();
        }
        if (asked) {
            const QString said = ui.lastText();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(bak) + "（")) << said.toStdString();
            // 说一件真的事：下次启动再提议这份备份，谁能登录放回；不叫人另放一份备份
            EXPECT_TRUE(said.contains("工号 B001 现在是员工 李四，登录的人答了不是备份里的 张三\r")) << said.toStdString();
            // The advice names ADMIN and OLDBOSS but not B001, about whom the answer was No.
            // endsWith makes sure that nothing follows this advice.
            EXPECT_TRUE(said.endsWith("\r\r要放回这项权限：再启动本系统，启动时会再提议从备份 " + QDir::toNativeSeparators(bak)
                                      + " 放回：请备份里的员工 ADMIN（管理员）、OLDBOSS（老板）用备份里的工号与密码登录。"))
                << said.toStdString();
            EXPECT_FALSE(said.contains("另一份备份文件")) << said.toStdString();
        }
        if (c.changed) {
            EXPECT_EQ(mainScalar("SELECT [权限] FROM [员工信息] WHERE [工号]='B001'").toString(), ":进入系统:系统设置:");
            EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'").toLong(), 1);
        } else {
            EXPECT_EQ(staffRows(), before);
        }
    }
}

// 备份新的在前，先用第一份有能放回的员工的：姓名与现在这个工号的一样（前后的空白、大小写不算），或主库里已没有这个工号。
// 员工的姓名都不一样的备份（改了姓名，还是工号给了别人）放在后面：登录后问是不是同一个员工（默认“否”），“否”时看更早的。
// 每份备份是主库的副本，员工表里只有 holder 有系统设置权限（密码 pw）
TEST_F(DamagedStartTest, TheSetupRightGoesBackFromTheNewestBackupWithAHolderItCanGoBackTo)
{
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'");
    const QByteArray nobody = bytesOf(mainDbPath());
    // The undated backup of the constructor goes away, so only the dated files that put writes
    // take part.
    QFile::remove(bak);
    const QString newest = platform::joinPath(folder, "20261215090000/korvi_back.bak");
    const QString older = platform::joinPath(folder, "20261214183000/korvi_back.bak");
    struct Holder {
        const char* gh;
        const char* name;
        const char* pw;
    };
    // Builds a backup with one holder. A row with the same number is deleted first, as ADMIN is
    // already in the copied table; for B001 the deletion finds nothing. The time is set last
    // because the two changes before it write to the file.
    const auto put = [&](const QString& path, const Holder& holder, int hoursAgo) {
        writeBytes(path, nobody);
        dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect())
            .execute("DELETE FROM [员工信息] WHERE [工号]=?", {QString(holder.gh)});
        newdb::addStaff(path, holder.gh, holder.name, holder.pw, ":进入系统:系统设置:");
        backdate(path, hoursAgo);
    };
    const QString renamed = "工号 ADMIN 现在是员工 管理员王";
    const struct {
        const char* name;
        Holder newest, older;        // older.gh 为空：没有更早的备份
        const char* now;             // 主库里的改动
        Holder login;
        // Separate from the offer's answer: 0 means that no question may appear, since an
        // unscripted box would not match the next expected step.
        int same;                    // 问是不是同一个员工时的回答（0：不问）
        // Compared with the last offer and not the first. When the question is answered No, a
        // second offer from the older backup follows, and that is the one described here.
        QString offered;             // 最后一次提议里有的（%older：更早的备份的两行，%newest：说最新的备份的那一行的开头）
        QString said;                // 最后说的开头（空：最后一次提议答“否”）
        const char* holds;           // 之后有系统设置权限的员工：工号/姓名（空：员工表不动）
    } cases[] = {
        {"an older backup while the newest has only a reused number", {"B001", "张三", "zs"}, {"ADMIN", "管理员", "admin"},
         "INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) SELECT 'B001','李四',[密码],':进入系统:' FROM [员工信息] WHERE [工号]='CLERK'",
         {"admin", "", "admin"}, 0,
         "%older\r比它新的备份没有用上：\r%newest有“系统设置”权限的员工，姓名都与现在这个工号的不一样：B001（张三），工号 B001 现在是员工 李四\r",
         "已给员工 ADMIN（管理员）放回“系统设置”权限。", "ADMIN/管理员"},
        {"a name with a trailing space", {"ADMIN", "管理员 ", "admin"}, {}, "", {"admin", "", "admin"}, 0,
         "\r    ADMIN（管理员 ）\r他用备份", "已给员工 ADMIN（管理员）放回“系统设置”权限。", "ADMIN/管理员"},
        {"a name in other letters' case", {"ADMIN", "Admin", "admin"}, {}, "UPDATE [员工信息] SET [姓名]='ADMIN' WHERE [工号]='ADMIN'",
         {"admin", "", "admin"}, 0, "\r    ADMIN（Admin）\r他用备份", "已给员工 ADMIN（ADMIN）放回“系统设置”权限。", "ADMIN/ADMIN"},
        {"a renamed member, answered yes", {"ADMIN", "管理员", "admin"}, {}, "UPDATE [员工信息] SET [姓名]='管理员王' WHERE [工号]='ADMIN'",
         {"admin", "", "admin"}, ui::vbYes, "\r    ADMIN（管理员）：" + renamed + "，他登录后问是不是同一个员工\r",
         "已给员工 ADMIN（管理员王）放回“系统设置”权限。", "ADMIN/管理员王"},
        {"a renamed member, answered no, the older backup declined", {"ADMIN", "管理员", "admin"}, {"ADMIN", "管理员", "admin"},
         "UPDATE [员工信息] SET [姓名]='管理员王' WHERE [工号]='ADMIN'", {"admin", "", "admin"}, ui::vbNo,
         "%older\r比它新的备份没有用上：\r%newest" + renamed + "，登录的人答了不是备份里的 管理员\r", "", ""},
        {"a row without a name", {"ADMIN", "管理员", "admin"}, {}, "UPDATE [员工信息] SET [姓名]='' WHERE [工号]='ADMIN'",
         {"admin", "", "admin"}, ui::vbYes, "\r    ADMIN（管理员）：工号 ADMIN 现在的一行没有姓名，他登录后问是不是同一个员工\r",
         "已给员工 ADMIN（管理员）放回“系统设置”权限。", "ADMIN/管理员"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        writeBytes(mainDbPath(), nobody);
        // Some rows change nothing in the main file and have no statement to run.
        if (*c.now) openMain().execute(c.now);
        QFile::remove(older);
        put(newest, c.newest, 2);
        // A row that gives no older backup leaves gh as a null pointer, and then no second file is
        // written.
        if (c.older.gh) put(older, c.older, 20);
        const QString before = staffRows();
        const long rows = mainScalar("SELECT count(*) FROM [员工信息]").toLong();
        ui.expectBox(kNobodySetsUp, ui::vbYes).answerModal(logsIn(c.login.gh, c.login.pw));
        // The question comes between the login and the outcome. After it either the final report
        // is expected or, when said is empty, another offer that is declined.
        if (c.same) ui.expectBox("备份里工号 ADMIN 是员工 管理员，", c.same);
        if (c.said.isEmpty()) ui.expectBox(kNobodySetsUp, ui::vbNo);
        else ui.expectBox(c.said);
        EXPECT_TRUE(test_open_main(false));
        EXPECT_EQ(ui.pending(), 0);
        const QString offer = ui.texts().filter(kNobodySetsUp).last();
        // The placeholders are filled in only here because paths and times are known only after
        // put has run. %older becomes the two lines of an offered backup, %newest the indented
        // start of the line for one that was passed over.
        const QString offered = QString(c.offered).replace("%older", backupLines(older)).replace("%newest", "    " + QDir::toNativeSeparators(newest) + "（" + QFileInfo(newest).lastModified().toString("yyyy-MM-dd HH:mm:ss") + " 备份）：");
        EXPECT_TRUE(offer.contains(offered)) << offered.toStdString() << " in " << offer.toStdString();
        for (const ui::Prompt& asked : ui.shown())
            if (asked.text.startsWith("备份里工号 ")) {
                // The question must have No as its default, so that pressing Enter without reading
                // does not give the right to the wrong member.
                EXPECT_EQ(asked.style & ui::vbDefaultButton2, ui::vbDefaultButton2);
                const QString nowIs = QString(c.now).contains("[姓名]=''") ? QString("工号 ADMIN 现在的一行没有姓名") : renamed;
                EXPECT_TRUE(asked.text.contains(nowIs + "。\r\r是同一个员工吗？")) << asked.text.toStdString();
            }
        if (*c.holds) {
            EXPECT_EQ(mainScalar("SELECT group_concat([工号]||'/'||[姓名]) FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'").toString(), c.holds);
            // The number of rows stays the same in these cases: the right went to a row that was
            // already there, and no second one was added for the same person.
            EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息]").toLong(), rows);
        } else {
            EXPECT_EQ(staffRows(), before);
        }
    }
}

// 备份里唯一有系统设置权限的员工 OLDBOSS 没有姓名：提议按工号说出他；他在登录窗口里键入备份里的工号与密码、点“进 入”
// 登录得了；放回的一行没有姓名时姓名填上工号，之后他照常登录系统设置
TEST_F(DamagedStartTest, ABackupHolderWithoutANameIsNamedByNumberAndLogsIn)
{
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'");
    {
        // The inner block ends the life of this Database object before the start opens the same
        // file.
        dao::Database backup = dao::DBEngine().openDatabase(bak, false, false, dao::Engine::defaultConnect());
        backup.execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]<>'OLDBOSS'");
        backup.execute("UPDATE [员工信息] SET [姓名]='' WHERE [工号]='OLDBOSS'");
    }
    const QByteArray nobody = bytesOf(mainDbPath());
    const struct {
        const char* name;
        // Three states are told apart: a null pointer for no such row, an empty text for a row
        // without a name, and a name. The insert below runs for the last two, while the question
        // is expected only for the last.
        const char* now;          // 主库里 OLDBOSS 现在的姓名（空指针：没有这个工号）
        QString line;             // 提议里说他的那一行
        QString said;             // 放回后说的开头
        const char* holds;        // 之后有系统设置权限的员工：工号/姓名
    } cases[] = {
        {"the number gone", nullptr, "    OLDBOSS（没有姓名）：员工信息表里已没有他，连同他在备份里的一行放回，姓名填上工号 OLDBOSS\r",
         "已从备份放回员工 OLDBOSS（OLDBOSS），他有“系统设置”权限，用备份里的密码登录。\r备份里他没有姓名，姓名填上了工号 OLDBOSS",
         "OLDBOSS/OLDBOSS"},
        {"the number's row nameless too", "", "    OLDBOSS（没有姓名）：姓名填上工号 OLDBOSS\r",
         "已给员工 OLDBOSS（OLDBOSS）放回“系统设置”权限。\r备份里他没有姓名", "OLDBOSS/OLDBOSS"},
        {"the number now named", "老王",
         "    OLDBOSS（没有姓名）：工号 OLDBOSS 现在是员工 老王，他登录后问是不是同一个员工\r",
         "已给员工 OLDBOSS（老王）放回“系统设置”权限。", "OLDBOSS/老王"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        writeBytes(mainDbPath(), nobody);
        if (c.now)
            openMain().execute("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) "
                               "SELECT 'OLDBOSS',?,[密码],':进入系统:' FROM [员工信息] WHERE [工号]='CLERK'",
                               {QString(c.now)});
        QStringList listed;
        ui.expectBox(kNobodySetsUp, ui::vbYes).runModal([&](QWidget* w) {
            auto* box = w->findChild<QComboBox*>("txtgh");
            for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
            // Uses real focus and keys instead of setting the text, because this test is about
            // whether a member without a name can be entered in the number field by hand. Tab has
            // to lead from the number to the password, and the button is clicked at its centre.
            testsupport::activate(w, "txtgh");
            testsupport::typeText("oldboss");
            testsupport::pressFocusedKey(Qt::Key_Tab);
            testsupport::typeText("old");
            QWidget* ok = testsupport::findControl(w, "cmdok");
            testsupport::systemClick(ok, ok->rect().center());
        });
        // Both parts are needed: a null pointer must not be read, and an empty name asks nothing,
        // because neither side then has a name that could disagree.
        if (c.now && *c.now) ui.expectBox("备份里工号 OLDBOSS 没有姓名，工号 OLDBOSS 现在是员工 老王。\r\r是同一个员工吗？", ui::vbYes);
        ui.expectBox(c.said);
        EXPECT_TRUE(test_open_main(false));
        EXPECT_EQ(ui.pending(), 0) << ui.texts().join('|').toStdString();
        const QString offer = ui.texts().value(0);
        EXPECT_TRUE(offer.contains("备份的员工表里有“系统设置”权限的员工：\r" + c.line + "他用备份")) << offer.toStdString();
        EXPECT_TRUE(listed.contains("OLDBOSS"));
        EXPECT_EQ(mainScalar("SELECT group_concat([工号]||'/'||[姓名]) FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'").toString(),
                  c.holds);
        // 主库里已有这一行时只放回权限，密码是这一行的（店员的 pw）
        EXPECT_EQ(check_login("oldboss", c.now ? "pw" : "old", "系统设置"), LoginCheck::Ok);
    }
}

// 备份文件夹里的备份谁也没有系统设置权限（读不出的也算）：不提议，说查过了哪些备份、各为什么不行，叫人放另一份
TEST_F(DamagedStartTest, WithoutABackupToPutTheSetupRightBackFromTheStartSaysWhichBackupsWereChecked)
{
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'");
    // Two backups that fail for different reasons, a newer one cut to 4096 bytes and an older one
    // that is readable but has no holder. Both have to be listed, each with its own reason.
    const QString cut = platform::joinPath(folder, "20261215090000/korvi_back.bak");
    writeBytes(cut, bytesOf(bak).left(4096));
    backdate(cut, 2);
    dao::DBEngine().openDatabase(bak, false, false, dao::Engine::defaultConnect())
        .execute("UPDATE [员工信息] SET [权限]=':进入系统:'");
    backdate(bak, 20);
    // Built after the time was set, since the text contains it.
    const QString bakTime = "（" + QFileInfo(bak).lastModified().toString("yyyy-MM-dd HH:mm:ss") + " 备份）：";
    ui.expectBox(kNobodySetsUp);
    EXPECT_TRUE(test_open_main(false));
    // A single box means that neither an offer nor a login was shown.
    EXPECT_EQ(ui.shown().size(), 1);
    const QString said = ui.lastText();
    for (const QString& part : {"\r\r查过了备份文件夹 " + QDir::toNativeSeparators(folder) + " 里的备份，都不能放回这项权限：\r    "
                                    + QDir::toNativeSeparators(cut) + "（",
                                QString("读不出（已损坏或不完整）"),
                                "    " + QDir::toNativeSeparators(bak) + bakTime + "员工信息里没有一个员工有“系统设置”权限",
                                "把另一份备份文件 korvi_back.bak（它的员工表里要有“系统设置”权限的员工，旧的也行）放进备份文件夹 "
                                    + QDir::toNativeSeparators(folder)})
        EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息] WHERE [权限] LIKE '%:系统设置:%'").toLong(), 0);
}

const char* kPutBackChild = "SETUP_RIGHT_PUT_BACK";

// 子进程（另一个账号）：像启动时一样提议从备份放回系统设置权限，答“是”，按备份的 OLDBOSS 登录，说出最后的消息
TEST(SetupRightChild, DISABLED_PutsBack)
{
    // The DISABLED_ prefix keeps this out of an ordinary run, and the variable keeps it out of a
    // run that includes disabled tests. It does its work only when the parent test starts it with
    // both.
    if (qEnvironmentVariableIsEmpty(kPutBackChild)) GTEST_SKIP();
    // The child has no fixture to set up its databases. It finds the ones of the parent through
    // its program folder, in the data folder below it.
    g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
    register_settings_windows();
    load_xtxx();
    testsupport::UiScript ui;
    // The last box is accepted whatever it says, because the parent judges the text. A failed
    // check in this process would not show in the parent's own results.
    ui.expectBox(kNobodySetsUp, ui::vbYes).answerModal(logsIn("oldboss", "old")).answerWith([](const ui::Prompt&) {
        return ui::Answer{ui::vbOK, {}};
    });
    offer_setup_right_back();
    // The parent picks a reply by one line that starts with said, so the carriage returns of the
    // message are written out as a backslash and an r to keep it on that line.
    testsupport::reply("said: " + QString(ui.lastText()).replace('\r', "\\r"));
}

// 这个账号不能写入数据文件夹（主库也只能读，或主库谁都能写）：按备份登录之后说没有放回、为什么、下次启动再问，不是引擎的错误
TEST_F(DamagedStartTest, AnAccountThatMayNotWriteTheDataFolderIsToldTheRightWasNotPutBack)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'");
    const QString before = staffRows();
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0755);
    for (const QString& file : {sysDbPath(), bak}) ::chmod(QFile::encodeName(file).constData(), 0666);
    // With 0644 the other account can only read the main file; with 0666 it can write the file but
    // still not the folder, which is 0755. Both must give the same explanation. The system
    // database and the backup are opened to all, so that they cannot be the cause.
    for (const mode_t mode : {0644, 0666}) {
        SCOPED_TRACE(mode);
        ::chmod(QFile::encodeName(mainDbPath()).constData(), mode);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kPutBackChild, "1");
        child.setProcessEnvironment(env);
        testsupport::startAs(testsupport::Account::Other, child, QCoreApplication::applicationFilePath(),
                             {"--gtest_filter=SetupRightChild.DISABLED_PutsBack", "--gtest_also_run_disabled_tests"},
                             dbs.dirs().program());
        const QString said = testsupport::nextReply(child, [](const QString& l) { return l.startsWith("said: "); });
        child.waitForFinished();
        EXPECT_TRUE(said.startsWith("said: 没有放回“系统设置”权限：本系统不能在数据文件夹 " + QDir::toNativeSeparators(g_sjk_lj)))
            << said.toStdString();
        EXPECT_TRUE(said.contains("这个账号（nobody）")) << said.toStdString();
        EXPECT_TRUE(said.endsWith("下次启动本系统时会再问要不要放回。")) << said.toStdString();
        // Read back by the parent's own account after the child has ended, so it shows the real
        // state of the file whatever the child reported.
        EXPECT_EQ(staffRows(), before);
    }
}

const char* kCheckedChild = "SETUP_RIGHT_CHECKED";

// 子进程（另一个账号）：像启动时一样看能不能从备份放回系统设置权限，说出说的话
TEST(SetupRightChild, DISABLED_SaysWhatItChecked)
{
    if (qEnvironmentVariableIsEmpty(kCheckedChild)) GTEST_SKIP();
    g_sjk_lj = platform::joinPath(platform::programFolder(), "data");
    register_settings_windows();
    load_xtxx();
    testsupport::UiScript ui;
    // Answers any box with OK and scripts no login, so a right message cannot depend on which box
    // appears first.
    ui.answerWith([](const ui::Prompt&) { return ui::Answer{ui::vbOK, {}}; });
    offer_setup_right_back();
    testsupport::reply("said: " + QString(ui.lastText()).replace('\r', "\\r"));
}

// 这个账号不能读的备份文件、按日期的子文件夹、整个备份文件夹：不说没有备份，也不说读不出，说这个账号没有读它的权限
TEST_F(DamagedStartTest, BackupsThisAccountMayNotReadAreNamedAsSuch)
{
    const auto who = testsupport::otherAccount();
    if (!who) GTEST_SKIP() << testsupport::kNoOtherAccount;
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [权限] LIKE '%:系统设置:%'");
    const QString dated = platform::joinPath(folder, "20261215090000");
    writeBytes(platform::joinPath(dated, "korvi_back.bak"), bytesOf(bak));
    ::chmod(QFile::encodeName(g_sjk_lj).constData(), 0755);
    // The settings and the main database stay readable for the other account. What it cannot read
    // is then limited to the backups.
    for (const QString& file : {sysDbPath(), mainDbPath()}) ::chmod(QFile::encodeName(file).constData(), 0644);
    const QString account = "这个账号（" + platform::accountName(who->uid) + "）";
    // Written with an escaped carriage return, as it is compared with the child's reply and not
    // with the message itself.
    const QString folders = account + "没有读这些文件夹的权限，里面的备份没有查（请让这个账号能读它们）：\\r    ";
    const struct {
        const char* name;
        // In the first row the folder is open: the file can be named with its time although its
        // content is closed, while the dated folder can only be named as a folder. In the second
        // row the outer folder is closed, so it alone is named and the modes inside it do not
        // matter.
        mode_t folder, dated, bak;
        QString says;
    } cases[] = {
        {"a file and a dated folder", 0755, 0700, 0600,
         "    " + QDir::toNativeSeparators(bak) + "（" + QFileInfo(bak).lastModified().toString("yyyy-MM-dd HH:mm:ss") + " 备份）：" + account
             + "没有读这个文件的权限，请让这个账号能读它\\r" + folders + QDir::toNativeSeparators(dated)},
        {"the backup folder", 0700, 0755, 0644, folders + QDir::toNativeSeparators(folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(QFile::encodeName(folder).constData(), c.folder);
        ::chmod(QFile::encodeName(dated).constData(), c.dated);
        ::chmod(QFile::encodeName(bak).constData(), c.bak);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kCheckedChild, "1");
        child.setProcessEnvironment(env);
        testsupport::startAs(testsupport::Account::Other, child, QCoreApplication::applicationFilePath(),
                             {"--gtest_filter=SetupRightChild.DISABLED_SaysWhatItChecked", "--gtest_also_run_disabled_tests"},
                             dbs.dirs().program());
        const QString said = testsupport::nextReply(child, [](const QString& l) { return l.startsWith("said: "); });
        child.waitForFinished();
        EXPECT_TRUE(said.startsWith("said: " + kNobodySetsUp)) << said.toStdString();
        EXPECT_TRUE(said.contains(c.says)) << c.says.toStdString() << " in " << said.toStdString();
        // Either wording would be wrong here: the backups exist, and nothing is known about their
        // condition.
        EXPECT_FALSE(said.contains("没有备份文件") || said.contains("读不出")) << said.toStdString();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// Three ways to end without a restore: the offer declined, the login closed, and no backup to
// offer. Each must end with code 1, tell where things lie and leave the damaged file exactly as it
// was.
TEST_F(DamagedStartTest, WithoutARestoreTheStartEndsSayingWhereTheDamagedFileAndTheBackupsAre)
{
    // Damaged once for all cases. This works because each of them must leave the file untouched,
    // which the comparison at the end of the loop body checks.
    const QByteArray damaged = fixtures::damage_first_page();
    const struct {
        const char* name;
        std::function<void()> answers;
        bool backup;
        const char* says;
    } cases[] = {
        {"declined", [this] { ui.expectBox(kOffer, ui::vbNo); }, true, "再启动本系统时会再检查数据库，提供用这份备份恢复"},
        {"login given up",
         [this] {
             ui.expectBox(kOffer, ui::vbYes).answerModal([](QWidget* w) {
                 click(w, "cmdclose");
                 return 0;
             });
         },
         true, "再启动本系统时会再检查数据库，提供用这份备份恢复"},
        {"no backup", [] {}, false, "（里面没有备份文件 korvi_back.bak）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        // The backup is not put back afterwards, so the row without one has to stay last.
        if (!c.backup) QFile::remove(bak);
        // Scripted through a function because ui.clear has to run first; boxes queued while the
        // table is being built would be wiped by it.
        c.answers();
        ui.expectBox(kDamagedMainEnds);
        EXPECT_FALSE(test_open_main(false));
        EXPECT_EQ(ended, QList<int>{1});
        const QString said = ui.lastText();
        for (const QString& part : {QDir::toNativeSeparators(mainDbPath()), QDir::toNativeSeparators(folder), QString(c.says)})
            EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
        EXPECT_EQ(bytesOf(mainDbPath()), damaged);
        // The complete list is compared, so a half-finished repair or a renamed copy left in the
        // data folder fails the test.
        EXPECT_EQ(dataFiles(), (QStringList{"korvi_back.mdb", "korvi_back_损坏记号.mark"}));     // 下次哪个账号启动都再检查
    }
}

// 第一页坏了（修复不了），备份文件夹里按日期放着两份备份，新的那份收款单当中一页坏了（启动的检查查不出，恢复的检查查得出）：
// 提议的是旧的那份，说出新的读不出；不要时结束的消息说下次提供旧的那份，不叫人再放一份。两份都坏了时不提议，说出两份，
// 叫人放一份别处的
TEST_F(DamagedStartTest, TheWholeFileIsRestoredFromTheNewestBackupThatPassesTheRestoresCheck)
{
    const QByteArray sound = bytesOf(mainDbPath());
    const QByteArray backup = bytesOf(bak);
    QFile::remove(bak);
    const QByteArray damagedDeeper = [&] {
        writeBytes(mainDbPath(), backup);
        fixtures::damage_receipts_page(3000);
        return bytesOf(mainDbPath());
    }();
    const QString older = platform::joinPath(folder, "20261214183000/korvi_back.bak");
    const QString newer = platform::joinPath(folder, "20261215090000/korvi_back.bak");
    // The parameter sound is a flag and hides the byte array of the same name outside; the bytes
    // written come from backup or damagedDeeper.
    const auto put = [&](const QString& path, bool sound, int hoursAgo) {
        writeBytes(path, sound ? backup : damagedDeeper);
        backdate(path, hoursAgo);
    };
    const struct {
        const char* name;
        bool olderSound;
        int answer;              // 提议时答的（没有提议：0）
    } cases[] = {
        {"the older restored", true, ui::vbYes},
        {"the older declined", true, ui::vbNo},
        {"both damaged deeper", false, 0},
    };
    // newerLine already ends with the bracket, since that file is unusable in each case. olderLine
    // does not, because it is looked for in both forms: after 备份文件 when it is offered, with the
    // bracket when it is passed over.
    const QString newerLine = QDir::toNativeSeparators(newer) + "（", olderLine = QDir::toNativeSeparators(older);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        for (const QString& f : damagedKept()) QFile::remove(platform::joinPath(g_sjk_lj, f));
        put(older, c.olderSound, 20);
        put(newer, false, 2);
        writeBytes(mainDbPath(), sound);
        const QByteArray damaged = fixtures::damage_first_page();

        QStringList listed;
        if (c.answer == ui::vbYes)
            ui.expectBox(kOffer, ui::vbYes)
                .answerModal(restoreLogin("oldboss", "old", &listed))
                .expectBox(kNoRightMessage)
                .expectBox("已用备份恢复数据。");
        else if (c.answer == ui::vbNo)
            ui.expectBox(kOffer, ui::vbNo).expectBox(kDamagedMainEnds);
        else
            ui.expectBox(kDamagedMainEnds);
        EXPECT_EQ(test_open_main(false), c.answer == ui::vbYes);
        EXPECT_EQ(ui.pending(), 0);
        const QString first = ui.texts().front(), said = ui.lastText();
        // Zero stands for no offer, so these checks apply only to the two cases where the older
        // file could be used.
        if (c.answer) {
            EXPECT_TRUE(first.contains("可以用备份恢复数据：\r备份文件：" + olderLine)) << first.toStdString();
            EXPECT_TRUE(first.contains("比它新的备份不能用：\r    " + newerLine) && first.contains("读不出（已损坏或不完整）"))
                << first.toStdString();
        }
        if (c.answer == ui::vbYes) {
            EXPECT_TRUE(ended.isEmpty());
            EXPECT_TRUE(said.contains(olderLine)) << said.toStdString();
            EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "BAK");
            ASSERT_EQ(damagedKept().size(), 1);
            EXPECT_EQ(bytesOf(platform::joinPath(g_sjk_lj, damagedKept().front())), damaged);
            continue;
        }
        EXPECT_EQ(ended, QList<int>{1});
        EXPECT_EQ(bytesOf(mainDbPath()), damaged);
        EXPECT_TRUE(said.contains(newerLine)) << said.toStdString();
        // Four checks tied to one flag. With a usable older backup the message names it and
        // promises it for the next start; with none it lists the older one among the unusable and
        // asks for a copy from elsewhere. Each phrase must be absent in the opposite case.
        EXPECT_EQ(said.contains("备份文件：" + olderLine), c.olderSound) << said.toStdString();
        EXPECT_EQ(said.contains("提供用这份备份恢复"), c.olderSound) << said.toStdString();
        EXPECT_EQ(said.contains("有别处的备份时"), !c.olderSound) << said.toStdString();
        EXPECT_EQ(said.contains(olderLine + "（"), !c.olderSound) << said.toStdString();
        EXPECT_FALSE(said.contains("里面没有备份文件")) << said.toStdString();
    }
}

// 谁都能写的备份文件夹里另一个账号放的、比真的备份新的东西：按日期的名字上指向 root 的文件夹（700，里面一份完好的备份）的链接，
// 备份的名字上指向 root 别处完好的库（600）的链接，都不提议、不提、不复制，它们指着的原样不动。另一个账号自己的普通文件
// 是另一个工作站写的备份时照样提议、换上；它不用本店的数据库密码时说读不出，提议的是真的那份
TEST_F(DamagedStartTest, OnlyRealBackupsInASharedBackupFolderAreOfferedNeverWhatALinkThereLeadsTo)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    const QByteArray sound = bytesOf(mainDbPath()), backup = bytesOf(bak);
    // The entries placed later get the present time, so they come before the real backup in the
    // order. An age of 5 hours makes sure of that.
    backdate(bak, 5);     // 放的都比它新
    testsupport::shareWithOtherAccount(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    QTemporaryDir elsewhere;
    const QString rootFolder = elsewhere.filePath("rootonly"), rootDb = elsewhere.filePath("root.mdb");
    QDir().mkpath(rootFolder);
    // These are complete, usable backups. If they stay out of the offer, it is because of the way
    // that leads to them and not because of their content.
    writeBytes(platform::joinPath(rootFolder, "korvi_back.bak"), backup);
    writeBytes(rootDb, backup);
    ::chmod(QFile::encodeName(platform::joinPath(rootFolder, "korvi_back.bak")).constData(), 0600);
    ::chmod(QFile::encodeName(rootDb).constData(), 0600);
    ::chmod(QFile::encodeName(rootFolder).constData(), 0700);
    // lchown changes the link itself. chown would follow it and hand the root account's file or
    // folder to the other account, which would spoil the set-up and the owner check at the end.
    const auto byOther = [&](const QString& path) { (void)::lchown(QFile::encodeName(path).constData(), other->uid, other->gid); };
    const auto link = [&](const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
        byOther(at);
    };
    const QString dated = platform::joinPath(folder, "20991231235959"), datedBak = platform::joinPath(dated, "korvi_back.bak");
    const struct {
        const char* name;
        std::function<void()> plant;
        bool offered;            // 提议的是放的那份（否则是真的 bak）
        const char* passedOver;  // 放的那份被说成的；不提它时空
    } cases[] = {
        {"link at a dated folder name", [&] { link(rootFolder, dated); }, false, nullptr},
        {"link at the backup's name",
         [&] {
             QDir().mkpath(dated);
             byOther(dated);
             link(rootDb, datedBak);
         },
         false, nullptr},
        {"the other account's own backup",
         [&] {
             writeBytes(datedBak, backup);
             // A number of its own, OTH, tells this file from the real backup with BAK, so the
             // check after the restore shows which of the two was put in place.
             dao::DBEngine().openDatabase(datedBak, false, false, dao::Engine::defaultConnect())
                 .execute("UPDATE [后台系统设置] SET [软件编号]='OTH'");
             byOther(dated);
             byOther(datedBak);
         },
         true, nullptr},
        {"the other account's file without the shop's password",
         [&] {
             QDir().mkpath(dated);
             // A valid database under a different password. It cannot be opened with the shop's
             // connection string, so it has to be named as unreadable and passed over for the real
             // one.
             dao::DBEngine().createDatabase(datedBak, ";pwd=another").execute("CREATE TABLE [员工信息]([工号] TEXT)");
             byOther(dated);
             byOther(datedBak);
         },
         false, "读不出（已损坏或不完整）"},
    };
    const QString bakLine = "备份文件：" + QDir::toNativeSeparators(bak) + "\r";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ended.clear();
        for (const QString& f : damagedKept()) QFile::remove(platform::joinPath(g_sjk_lj, f));
        writeBytes(mainDbPath(), sound);
        fixtures::damage_first_page();
        c.plant();
        if (c.offered) {
            QStringList listed;
            ui.expectBox(kOffer, ui::vbYes)
                .answerModal(restoreLogin("oldboss", "old", &listed))
                .expectBox(kNoRightMessage)
                .expectBox("已用备份恢复数据。");
        } else {
            ui.expectBox(kOffer, ui::vbNo).expectBox(kDamagedMainEnds);
        }
        EXPECT_EQ(test_open_main(false), c.offered);
        EXPECT_EQ(ui.pending(), 0);
        const QString offer = ui.texts().front();
        EXPECT_EQ(offer.contains(bakLine), !c.offered) << offer.toStdString();
        EXPECT_EQ(offer.contains("备份文件：" + QDir::toNativeSeparators(datedBak)), c.offered) << offer.toStdString();
        if (c.passedOver) { EXPECT_TRUE(offer.contains(QDir::toNativeSeparators(datedBak) + "（") && offer.contains(c.passedOver)) << offer.toStdString(); }
        for (const QString& t : ui.texts()) {
            // For the two links not even the dated folder may be mentioned. The file with the
            // other password is exempt, because its path has to appear in the list of unusable
            // backups.
            if (!c.offered && !c.passedOver) { EXPECT_FALSE(t.contains(QDir::toNativeSeparators(dated))) << t.toStdString(); }
            EXPECT_FALSE(t.contains(elsewhere.path())) << t.toStdString();
        }
        if (c.offered) { EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "OTH"); }
        EXPECT_EQ(bytesOf(platform::joinPath(rootFolder, "korvi_back.bak")), backup);
        EXPECT_EQ(bytesOf(rootDb), backup);
        // Content, owner and permission bits of the targets are checked after each case. The mask
        // 07777 removes the file type from st_mode, which leaves 0600 for the database and 0700
        // for the folder.
        for (const QString& f : {rootFolder, rootDb}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, ::geteuid());
            EXPECT_EQ(st.st_mode & 07777, f == rootDb ? 0600u : 0700u);
        }
        // A link is removed as a link. removeRecursively on it would go through to the target
        // folder and delete the backup there, which the later cases still compare.
        if (QFileInfo(dated).isSymLink()) QFile::remove(dated);
        else QDir(dated).removeRecursively();
    }
}

// 菜单的整理数据：整理失败（登录之后第一页坏了）时不是“数据整理失败！”就结束，而是提供恢复；
// 恢复后程序结束，下次在备份上启动
TEST_F(DamagedStartTest, CompactionFromTheMenuOffersTheBackupInsteadOfEndingWithItsFailure)
{
    QByteArray damaged;
    QStringList listed;
    // The prompt's callback is used as a point in time: the login has already succeeded against a
    // sound file, and the compaction has not begun. Damaging the page here makes the compaction
    // fail and not the login. The No declines the backup suggested before compacting.
    ui.answerWith([&](const ui::Prompt& p) {
          EXPECT_TRUE(p.text.startsWith("在整理数据库之前请先备份")) << p.text.toStdString();
          damaged = fixtures::damage_first_page();
          return ui::Answer{ui::vbNo, {}};
      })
        .expectBox(kOffer, ui::vbYes)
        .answerModal(restoreLogin("admin", "admin", &listed))
        .expectBox(kNoRightMessage)
        .expectBox("已用备份恢复数据。");
    // CLERK has no right to change settings and is still let in to the compaction. The same member
    // is refused a moment later, when restoreLogin tries him for the restore.
    frmenter* f = frmenter::ask("整理数据", false);
    setText(f, "txtgh", "clerk");
    setText(f, "txtmm", "pw");
    click(f, "cmdok");
    // Code 0, unlike the 1 used when a start has to give up: the restore succeeded, and the
    // program ends only so that it can be opened again on the new file.
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_FALSE(ui.texts().join('|').contains("数据整理失败！"));
    EXPECT_TRUE(ui.lastText().endsWith("系统将自动终止，请重新进入！"));
    EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "BAK");
    ASSERT_EQ(damagedKept().size(), 1);
    EXPECT_EQ(bytesOf(platform::joinPath(g_sjk_lj, damagedKept().front())), damaged);
}

// 活动的登录窗口，焦点在工号框
bool loginReady()
{
    // Polled before keys are sent. The window must be the modal one, active, and hold the keyboard
    // focus; if one of these were not yet true, the first keystrokes could go to another window or
    // be lost.
    QWidget* w = QApplication::activeModalWidget();
    return w && w->objectName() == "frmenter" && w->isActiveWindow() && QApplication::focusWidget()
           && QApplication::focusWidget()->window() == w;
}

// 屏幕存成 KORVI_TEST_SHOTS 文件夹里的 name.png（没给时不存）
void shot(const QString& name)
{
    const QString folder = qEnvironmentVariable("KORVI_TEST_SHOTS");
    // Waits even when no picture is wanted, so the steps run at the same pace with and without the
    // folder.
    fixtures::settle(300);
    if (!folder.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(folder + '/' + name + ".png");
}

// 键入工号、Tab、密码（一个字一个键），按 Alt+Y（“进 入”）
void typeLogin(const QString& gh, const QString& mm)
{
    for (const QChar c : gh) fixtures::realKeys(QString(c));
    fixtures::realKeys("Tab");
    for (const QChar c : mm) fixtures::realKeys(QString(c));
    shot("login-" + gh);
    fixtures::realKeys("alt+y");
}

// 子进程：真的屏幕上，第一页坏了的主库启动：提议用备份恢复（按 Y），恢复前的登录（键入工号与密码，Alt+Y），
// 恢复好了（回车），启动的登录，主窗口起来
// KORVI_TEST_DAMAGE=receipts：收款单坏了一页，修复丢了行，说明之后问要不要换上备份（主库的员工表说了算）；
// staff：员工表只有的一页坏了，修复后谁也没有系统设置权限：只从备份取回员工（备份的员工表说了算），别的用修复后的；
// 更新的一份备份截短了，跳过它
TEST_F(DamagedStartTest, DISABLED_OnTheScreen)
{
    // Real key events need an X11 window; under another Qt platform the steps below would wait for
    // input that never arrives.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const bool repaired = qgetenv("KORVI_TEST_DAMAGE") == "receipts";
    const bool staff = qgetenv("KORVI_TEST_DAMAGE") == "staff";
    QByteArray damaged;
    // Three variants, with the first page as the default. The damaged bytes are read before the
    // start in each of them, because the kept file is compared with them at the end.
    if (repaired) {
        fixtures::damage_receipts_page(3000);
        backupHoldsReceipts(3000);
        damaged = bytesOf(mainDbPath());
    } else if (staff) {
        damaged = fixtures::damage_only_page("员工信息");
        // 更新的一份备份截短了：提议的是旧的那份，说出这份读不出
        const QString cut = platform::joinPath(folder, "20261215090000/korvi_back.bak");
        QDir().mkpath(QFileInfo(cut).absolutePath());
        const QByteArray whole = bytesOf(bak);
        writeBytes(cut, whole.left(whole.size() / 2));
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // One hour later than the real backup, so the cut file is tried first and has to be passed
        // over.
        f.setFileTime(QFileInfo(bak).lastModified().addSecs(3600), QFileDevice::FileModificationTime);
    } else {
        damaged = fixtures::damage_first_page();
    }
    writeBytes(runmark::path(), runmark::kRunning);
    const QString first = repaired ? QString("数据库有损坏的页。") : staff ? kStaffOffer : kOffer;
    const QString done = staff ? QString("员工信息表坏了，已从备份取回") : QString("已用备份恢复数据。");
    // Each step has a name, a condition that is waited for and the keys to send. Two steps use the
    // same condition, as both are login windows; only their order decides which member is typed.
    std::vector<fixtures::Step> steps{
        {"the offer", [first] { return fixtures::boxAsking(first); },
         [first] {
             shot("1-offer");
             fixtures::answerKeys(fixtures::boxAsking(first), "y");
         }},
        {"the restore login", loginReady, [repaired] { repaired ? typeLogin("newboss", "new") : typeLogin("oldboss", "old"); }},
        {"restored", [done] { return fixtures::boxAsking(done); },
         [done] {
             shot("3-restored");
             fixtures::answerKeys(fixtures::boxAsking(done), "Return");
         }},
        {"the start's login", loginReady, [] { typeLogin("admin", "admin"); }},
    };
    // The fixture answers boxes by script; for this test they are really shown. The old responder
    // is put back before the checks, since a failing ASSERT leaves the function early.
    const ui::Responder old = ui::setResponder(ui::showQtDialog);
    // Must exist before the load begins: MDIForm_Load stays inside the modal windows, and only the
    // prepared steps can close them.
    fixtures::Gestures gestures(std::move(steps));
    frmmain main;
    const bool started = main.MDIForm_Load({});
    ui::setResponder(old);
    EXPECT_TRUE(started);
    EXPECT_TRUE(gestures.finished());
    main.showMaximized();
    fixtures::waitFor([&] { return main.isActiveWindow(); });
    shot("5-started");
    EXPECT_TRUE(ended.isEmpty());
    // NOW when just the staff rows were taken from the backup, BAK when the whole file was
    // exchanged.
    EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), staff ? "NOW" : "BAK");
    ASSERT_EQ(damagedKept().size(), 1);
    EXPECT_EQ(bytesOf(platform::joinPath(g_sjk_lj, damagedKept().front())), damaged);
    EXPECT_EQ(repairedKept().size(), repaired ? 1 : 0);
}

TEST(DamagedStartScreen, OfferLoginAndRestoreAreAnsweredByKeysOnARealScreen)
{
    // The disabled test needs a display and a way to send keys. When either is not available the
    // test is skipped with the reason, so it does not count as a failure.
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << fixtures::realInputMissing().toStdString();
    screen.expectPasses("DamagedStartTest.DISABLED_OnTheScreen");
}

// 员工表坏了：取回员工的提议、登录（备份里的员工）、启动的登录都由真的按键完成
TEST(DamagedStartScreen, LostStaffListIsTakenFromTheBackupByKeysOnARealScreen)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << fixtures::realInputMissing().toStdString();
    // The variable selects the variant in the child process, which inherits it. It is removed
    // afterwards so that later tests started from this process get the default again.
    qputenv("KORVI_TEST_DAMAGE", "staff");
    screen.expectPasses("DamagedStartTest.DISABLED_OnTheScreen");
    qunsetenv("KORVI_TEST_DAMAGE");
}

// Checks the search alone, with files of a single byte: the choice goes by name, place and time,
// and the content is not looked at here.
TEST(LatestBackup, IsTheNewestOfTheFolderAndItsDatedSubFolders)
{
    QTemporaryDir dir;
    const auto put = [&](const QString& rel, int minutesAgo) {
        const QString path = dir.filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // The byte is written out before the time is set. A write left in the buffer until closing
        // would change the modification time again.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
        return QFileInfo(path).absoluteFilePath();
    };
    EXPECT_FALSE(latest_backup(dir.path()));
    EXPECT_FALSE(latest_backup({}));
    put("korvi_back.bak", 30);
    // Twenty minutes old against thirty for the file in the folder itself, and written in
    // capitals: the name is matched without regard to case.
    const QString dated = put("20240102030405/KORVI_BACK.BAK", 20);
    // The newest files are the ones that must not count: this one has another name, the next lies
    // in a folder that is not named by date, and the last in one with 13 digits instead of 14.
    put("20240102030405/korviback_sys.bak", 1);
    put("other/korvi_back.bak", 1);            // 不是按日期建的子文件夹
    put("2024010203040/korvi_back.bak", 1);
    const auto latest = latest_backup(dir.path());
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->path, dated);
    // Overwrites the first file with an age of 10 minutes, so it now beats the dated one of 20. A
    // file directly in the folder and one in a dated subfolder compete by time alone.
    put("korvi_back.bak", 10);
    EXPECT_EQ(latest_backup(dir.path())->path, dir.filePath("korvi_back.bak"));
    // 全部的，新的在前
    QStringList order;
    for (const FoundBackup& b : backups_newest_first({dir.path()})) order << b.path;
    EXPECT_EQ(order, (QStringList{dir.filePath("korvi_back.bak"), dated}));
    // 另一个账号放的更新的：按日期的名字上指向别处文件夹的链接，备份的名字上的链接与 FIFO，都不算
    QTemporaryDir elsewhere;
    const QString newer = elsewhere.filePath("newer.bak");
    QDir().mkpath(elsewhere.filePath("folder"));
    for (const QString& copy : {newer, elsewhere.filePath("folder/korvi_back.bak"), elsewhere.filePath("folder/korviback_sys.bak")})
        QFile::copy(dir.filePath("korvi_back.bak"), copy);
    QDir().mkpath(dir.filePath("20990101000000"));
    const QByteArray folderLink = QFile::encodeName(dir.filePath("20990101000001"));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.filePath("folder")).constData(), folderLink.constData()), 0);
    for (const char* name : {"korvi_back.bak", "korviback_sys.bak"})
        ASSERT_EQ(::symlink(QFile::encodeName(newer).constData(), QFile::encodeName(dir.filePath("20990101000000/") + name).constData()), 0);
    // The capitals let the pipe stand beside the link that already has the name in small letters.
    // Opening a pipe that has no writer would block, so it has to be sorted out by its type before
    // anything reads it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("20990101000000/KORVI_BACK.BAK")).constData(), 0666), 0);
    order.clear();
    for (const FoundBackup& b : backups_newest_first({dir.path()})) order << b.path;
    // The same list as before the links and the pipe were added.
    EXPECT_EQ(order, (QStringList{dir.filePath("korvi_back.bak"), dated}));
    // The other name is searched by the same rules: the regular file in the dated folder is found,
    // and the link of that name under the later date is not.
    EXPECT_EQ(latest_backup(dir.path(), "korviback_sys.bak")->path, dir.filePath("20240102030405/korviback_sys.bak"));
}

} // namespace
