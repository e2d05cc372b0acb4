// 库坏了（[收款单] 当中一页）时按备份按钮：两种方式都不换掉、不加备份，旧的备份一个字节也不变，
// 说库坏了、旧的备份还在、用数据整理或恢复；按钮记下 Damaged
#include "data/dbfile/dbbackup.h"
#include "fixtures/damaged_page.h"
#include "platform/folders.h"
#include "settings_fixture.h"
#include "shell/backup.h"
#include <QDir>
#include <QFile>

namespace {

using settingstest::SettingsTest;
using settingstest::bytesOf;
using testsupport::click;
using testsupport::setText;

// Compared as the whole text of the message box, so each \r has to match as well as the words.
const QString kDamaged = "数据库 'korvi_back.mdb' 已损坏。\r\r备份没有进行，原来的备份没有改动。\r"
                         "请用“数据整理”修复数据库，或用“恢复”换上原来的备份。";

TEST_F(SettingsTest, DamagedDatabaseNeverReplacesTheGoodBackup)
{
    const QString folder = platform::joinPath(dbs.dirs().program(), "bak");
    QDir().mkpath(folder);
    // The order counts: index 0 is the main backup and index 1 the system one, and the names are
    // already sorted the way entryList returns them at the end.
    const QStringList backups{platform::joinPath(folder, "korvi_back.bak"), platform::joinPath(folder, "korviback_sys.bak")};
    auto w = open();
    setText(w.get(), "txtdsg", folder);
    click(w.get(), "optbak_fg");
    const auto outcome = [&] { return BackupOutcome(w->cmdbak->property(kBackupOutcome).toInt()); };
    // The first press finds an empty folder, so nothing is asked and a good pair is made. Its
    // bytes, read just below, are the baseline for both damaged runs.
    click(w.get(), "cmdbak");
    ASSERT_EQ(outcome(), BackupOutcome::Made);
    const QByteArray goodMain = bytesOf(backups[0]), goodSys = bytesOf(backups[1]);

    fixtures::damage_receipts_page(3000);
    // Proves that the damage is of a kind the integrity check reports. Without this, a Damaged
    // outcome below could have another cause.
    ASSERT_THROW(check_integrity(mainDbPath()), dao::DaoError);
    const struct {
        const char* name;
        const char* mode;
        QList<int> answers;           // 坏了的消息之前的回答
    } cases[] = {
        {"覆盖备份", "optbak_fg", {ui::vbYes}},    // 备份文件已有是否覆盖？
        {"按日期创建新备份", "optbak_new", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the messages of the previous press, so that the texts checked below belong to
        // this mode alone.
        ui.clear();
        click(w.get(), c.mode);
        for (int a : c.answers) ui.answer(a);
        ui.expectBox(kDamaged);
        click(w.get(), "cmdbak");
        EXPECT_EQ(outcome(), BackupOutcome::Damaged);
        EXPECT_EQ(ui.lastText(), kDamaged);
        EXPECT_EQ(ui.shown().last().style, ui::vbCritical);
        EXPECT_FALSE(ui.texts().contains("数据备份成功！"));
        EXPECT_EQ(bytesOf(backups[0]), goodMain);
        EXPECT_EQ(bytesOf(backups[1]), goodSys);
        // 没有留下副本，也没有空的日期文件夹
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"korvi_back.bak", "korviback_sys.bak"}));
    }
}

} // namespace
