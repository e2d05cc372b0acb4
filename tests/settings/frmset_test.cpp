// 系统设置窗口：载入与“更 新”的来回、路径测试、选文件夹或文件时取消、时钟、关闭的规则、隐藏的窗口上按备份
#include "data/settings_xtxx.h"
#include "platform/folders.h"
#include "platform/window/registry.h"
#include "settings/settings_windows.h"
#include "settings_fixture.h"
#include "shell/backup.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::setText;
using testsupport::textOf;

// The boxes are filled by widget name, cmdqtgx writes them to 系统信息, and the row is then read
// straight from the database, so the test depends on what was stored and not on what the window
// still shows.
TEST_F(SettingsTest, UpdateStoresCompanyAndPathsAndReloads)
{
    auto w = open();
    EXPECT_EQ(w->sstabset->count(), 6);
    EXPECT_EQ(w->sstabset->tabText(5), "网络设置");
    EXPECT_EQ(textOf(w.get(), "txtdbpath1"), g_sjk_lj);
    // Mixed case is used on purpose: the company name and the bank are stored in upper case, while
    // the backup path below keeps its case, as folder names can depend on it.
    setText(w.get(), "txtgsmc", "柘岚 shop");
    setText(w.get(), "txtdsg", "/backups/Here");
    setText(w.get(), "cmbkhh", "bank of x");
    click(w.get(), "optbak_new");
    click(w.get(), "optdwdisprules_2");
    click(w.get(), "chktskcbzbj");
    click(w.get(), "cmdqtgx");
    EXPECT_EQ(ui.texts(), QStringList{"信息更新成功！"});
    // The database path was not changed, so saving must not end the program.
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(sysScalar("SELECT [公司名称] FROM [系统信息]").toString(), "柘岚 SHOP");
    EXPECT_EQ(sysScalar("SELECT [开户行] FROM [系统信息]").toString(), "BANK OF X");
    EXPECT_EQ(sysScalar("SELECT [备份数据库路径] FROM [系统信息]").toString(), "/backups/Here");
    EXPECT_EQ(sysScalar("SELECT [备份方式] FROM [系统信息]").toString(), "新增");
    EXPECT_EQ(sysScalar("SELECT [单位显示格式] FROM [系统信息]").toLong(), 2);
    EXPECT_EQ(sysScalar("SELECT [提示库存不足报警] FROM [系统信息]").toLong(), 1);
    EXPECT_EQ(textOf(w.get(), "txtgsmc"), "柘岚 SHOP");      // 重新载入

    // A second window starts from the database alone, so its checked radio buttons show that 新增
    // and 2 are mapped back to the right controls.
    auto again = open();
    EXPECT_TRUE(again->optbak_new->isChecked());
    EXPECT_TRUE(again->optdwdisprules_2->isChecked());
}

TEST_F(SettingsTest, PathWithoutMainDatabaseIsRefusedAndNothingSaved)
{
    auto w = open();
    setText(w.get(), "txtgsmc", "NEW");
    // The program folder exists but holds no main database. The path is checked before anything is
    // written, so the new company name is not saved either, and the global g_gs_mc keeps its old
    // value.
    setText(w.get(), "txtdbpath1", dbs.dirs().program());
    ui.expectBox("数据库路径指定错误,更新失败！");
    click(w.get(), "cmdqtgx");
    EXPECT_EQ(sysScalar("SELECT [公司名称] FROM [系统信息]").toString(), g_gs_mc);
    EXPECT_NE(g_gs_mc, "NEW");

    ui.expectBox("数据库路径指定错误。");
    click(w.get(), "cmddbpathtest");
    // A trailing separator is accepted by the path test and dropped from the box once the
    // connection succeeds.
    setText(w.get(), "txtdbpath1", g_sjk_lj + '/');
    click(w.get(), "cmddbpathtest");
    EXPECT_EQ(textOf(w.get(), "txtdbpath1"), g_sjk_lj);
    EXPECT_EQ(ui.lastText(), "数据库连接成功。");
}

TEST_F(SettingsTest, ChangedDatabasePathSavesAndEndsTheProgram)
{
    const QString other = platform::joinPath(dbs.dirs().program(), "other");
    QDir().mkpath(other);
    // The copy is named in upper case, so the main database has to be found whatever the case of
    // its file name.
    QFile::copy(dbs.mainPath(), platform::joinPath(other, "KORVI_BACK.MDB"));
    auto w = open();
    setText(w.get(), "txtdbpath1", other);
    click(w.get(), "cmdqtgx");
    EXPECT_TRUE(ui.lastText().startsWith("信息更新成功！\r\r注：因更改了主数据库指向路径"));
    // The program is asked to end once, with code 0, and the new path is already stored by then,
    // so the next start can use it.
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(sysScalar("SELECT [数据库路径] FROM [系统信息]").toString(), other);
}

TEST_F(SettingsTest, CancelledDialogsKeepTheBoxes)
{
    auto w = open();
    setText(w.get(), "txtdsg", "/keep/this");
    // Two cancelled dialogs are queued, one for each of the two find buttons.
    ui.answerText({}, ui::vbCancel).answerText({}, ui::vbCancel);
    click(w.get(), "cmdbakpath_find");
    click(w.get(), "cmddbpath_find");
    EXPECT_EQ(textOf(w.get(), "txtdsg"), "/keep/this");
    EXPECT_EQ(textOf(w.get(), "txtdbpath1"), g_sjk_lj);

    // 选中了：文件夹进框；选中的数据库文件只取它的文件夹
    ui.answerText("/chosen/folder").answerText(dbs.mainPath());
    // The box is emptied first, so the folder checked below can only have come from the chosen
    // file.
    setText(w.get(), "txtdbpath1", "");
    click(w.get(), "cmdbakpath_find");
    click(w.get(), "cmddbpath_find");
    EXPECT_EQ(textOf(w.get(), "txtdsg"), "/chosen/folder");
    EXPECT_EQ(textOf(w.get(), "txtdbpath1"), g_sjk_lj);
}

TEST_F(SettingsTest, TrailingSeparatorIsDroppedFromTheMarkFolderAtOnce)
{
    auto w = open();
    // No button is pressed: the separator goes as soon as the text changes.
    setText(w.get(), "txtuseflagdbpath", "/marks/");
    EXPECT_EQ(textOf(w.get(), "txtuseflagdbpath"), "/marks");
}

TEST_F(SettingsTest, ClockShowsDateAndTime)
{
    auto w = open();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(w->lbsj_0->text()).hasMatch());
    EXPECT_EQ(w->lbsj_0->text().left(10), QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(SettingsTest, ClosingNeedsSomeoneWhoMaySet)
{
    auto w = open();
    openMain().execute("UPDATE [员工信息] SET [权限]=':进入系统:'");
    // The rights were changed directly in the database, so the staff data is loaded again before
    // the closing rule is tried.
    load_ygxx();
    w->show();
    // close() returns false when the window turns the close event down, so it stays open until
    // someone holds 系统设置 again.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(ui.lastText(), "操作失败！\r至少要求有一个员工有‘系统设置’权限。");
    openMain().execute("UPDATE [员工信息] SET [权限]=':系统设置:'");
    load_ygxx();
    EXPECT_TRUE(w->close());
}

TEST_F(SettingsTest, BackupOnAHiddenWindowReportsItsOutcome)
{
    // The window class is registered first, because press_cmdbak works without a window having
    // been opened by the test.
    register_settings_windows();
    const QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    QDir().mkpath(folder);
    openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=?", {folder});
    press_cmdbak();
    // Nothing runs an event loop here, so deferred deletions are delivered by hand; otherwise a
    // window released with deleteLater() would still be found as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFileInfo::exists(platform::joinPath(folder, "korvi_back.bak")));
    EXPECT_EQ(platform::loadedWindow("frmset"), nullptr);
    EXPECT_EQ(ui.texts(), QStringList{"数据备份成功！"});

    // 按钮记下结果：没有备份路径时没备份
    auto w = open();
    setText(w.get(), "txtdsg", "");
    click(w.get(), "cmdbak");
    // The outcome is kept as an integer in a dynamic property of the button, where a caller can
    // read it after the click. An empty path gives NotMade.
    EXPECT_EQ(BackupOutcome(w->cmdbak->property(kBackupOutcome).toInt()), BackupOutcome::NotMade);
    setText(w.get(), "txtdsg", folder + '/');
    // The folder already holds the backup made above, so this run needs a Yes before it can report
    // Made.
    ui.answer(ui::vbYes);
    click(w.get(), "cmdbak");
    EXPECT_EQ(BackupOutcome(w->cmdbak->property(kBackupOutcome).toInt()), BackupOutcome::Made);
    EXPECT_EQ(textOf(w.get(), "txtdsg"), folder);
}

} // namespace
