// 真的屏幕上（xcb、Xvfb 与 openbox，xdotool 的真的鼠标与键盘）：备份复制主库、持着它的读锁时点进度窗口的“取消”，
// 按钮变灰，问话等这个库复制完、读锁放开之后才来；问着的时候另一台电脑存得进主库。答“是”时备份取消，旧的备份不变
#include "data/db.h"
#include "dialogs/dialogs_windows.h"
#include "dialogs/frmproc.h"
#include "fixtures/lockholder.h"
#include "fixtures/realscreen.h"
#include "fixtures/slowreads.h"
#include "platform/dao/dao.h"
#include "platform/folders.h"
#include "platform/ui/qtdialogs.h"
#include "settings_fixture.h"
#include "shell/backup.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Used both to recognise the box on the screen and to let that one question through to a real
// dialog, so it must match the text asked word for word.
const QString kStopAsk = QStringLiteral("你确认要终止当前的操作吗？");

// Looked up afresh on each call, because backup_sjk controls when the window is there. Returns
// null while it is missing or hidden, so callers test the result first.
frmproc* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* proc = qobject_cast<frmproc*>(w); proc && proc->isVisible()) return proc;
    return nullptr;
}

struct BackupCancelScreen : settingstest::SettingsTest {};

} // namespace

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(BackupCancelScreen, DISABLED_CancelWhileCopyingUnderTheReadLock)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    register_dialogs_windows();
    fixtures::MdiMainWindow screen;
    const QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString box = folder;
    // This first backup is made before filler exists, so a second one that went through would
    // change the file and the final byte comparison would notice.
    ASSERT_EQ(backup_sjk(box, false, g_sjk_lj), BackupOutcome::Made);
    const QString bak = platform::joinPath(folder, "korvi_back.bak");
    const QByteArray oldBak = settingstest::bytesOf(bak);
    openMain().execute("CREATE TABLE filler(n INTEGER, t TEXT)");
    // 200000 rows of 200 hexadecimal characters add about 40 MB, which makes the copy long enough
    // to be clicked on.
    openMain().execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<200000) "
                       "INSERT INTO filler SELECT n, hex(randomblob(100)) FROM c");
    const fixtures::SlowReads slow(250);

    bool greyedInTransaction = false;
    QString otherSave;
    std::vector<fixtures::Step> steps{
        {"a database being copied under its read lock",
         [] {
             // The transaction level makes sure the click lands while the read lock is held; the
             // label alone would not prove it.
             const frmproc* proc = progressWindow();
             return proc && proc->isActiveWindow() && proc->lbcur->text().startsWith(QStringLiteral("已复制"))
                    && dao::DBEngine().transactionLevel() > 0;
         },
         [] { fixtures::realClick(progressWindow()->cmdcancel); }},
        // 点下去了：按钮变灰（问话要是先来了，窗口已藏起来）
        {"取消 pressed",
         [] { return (progressWindow() && !progressWindow()->cmdcancel->isEnabled()) || fixtures::boxAsking(kStopAsk); },
         [&] { greyedInTransaction = progressWindow() && dao::DBEngine().transactionLevel() > 0 && !fixtures::boxAsking(kStopAsk); }},
        {"asked to stop",
         [] { return fixtures::boxAsking(kStopAsk) != nullptr; },
         [&] {
             // Runs before the question is answered, so the other process has to save while the
             // box is still up. Its SELECT reads the new value back.
             otherSave = fixtures::otherProcess(mainDbPath(), {"UPDATE [后台系统设置] SET [软件编号]='777'",
                                                               "SELECT [软件编号] FROM [后台系统设置]"});
             fixtures::answerKeys(fixtures::boxAsking(kStopAsk), QStringLiteral("y"));
         }},
    };
    ui.clear();
    ui.answer(ui::vbYes);                                   // 备份文件已有是否覆盖？
    // Only the stop question becomes a real dialog for the keyboard to answer; other prompts, such
    // as the overwrite one, go to the earlier responder, which is held in script.
    const ui::Responder script = ui::setResponder([&](const ui::Prompt& p) -> ui::Answer {
        if (p.kind == ui::Prompt::MsgBox && p.text == kStopAsk) return ui::showQtDialog(p);
        return script(p);
    });
    const fixtures::Gestures gestures(std::move(steps), [] {
        if (progressWindow()) progressWindow()->hide();
    });
    const BackupOutcome outcome = backup_sjk(box, false, g_sjk_lj);
    // The installed lambda refers to the local script, so it must be replaced before this scope
    // ends.
    ui::setResponder(script);

    EXPECT_TRUE(gestures.finished());
    EXPECT_TRUE(greyedInTransaction) << "取消 was not pressed while a copy held its read lock";
    EXPECT_EQ(otherSave, QStringLiteral("777")) << "another workstation's save while the question was up";
    EXPECT_EQ(outcome, BackupOutcome::NotMade);
    EXPECT_EQ(settingstest::bytesOf(bak), oldBak);
}

// GoogleTest skips names starting with DISABLED_ in a normal run, so this test is what gets the
// one above run, by its full name.
TEST(BackupCancelScreenRun, TheQuestionAfterCancelWaitsForTheCopysReadLockToEnd)
{
    fixtures::passesOnScreen("BackupCancelScreen.DISABLED_CancelWhileCopyingUnderTheReadLock");
}
