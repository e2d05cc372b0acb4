// 外壳写进共享文件夹的文件（备份按日期的文件夹与备份文件、丢失说明、损坏记号）：那个名字上另一个账号事先放了
// 链接、硬链接、文件夹、FIFO 时，换一个名字写、替换那个名字本身，或用中文说出不写；链接指着的文件与文件夹原样不动
#include "fixtures/planted.h"
#include "platform/folders.h"
#include "shell/backup.h"
#include "shell/damagemark.h"
#include "shell/lossreport.h"
#include "shell_fixture.h"
#include <QDateTime>
#include <QDir>
#include <functional>

namespace {

struct PlantedNamesShell : shelltest::ShellTest {};

// 备份按日期新建的文件夹（不是放在那里的）里的主库备份
QString datedBackupIn(const QString& folder, const QStringList& planted)
{
    for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = platform::joinPath(folder, sub);
        if (!planted.contains(path) && fixtures::typeOf(path) == S_IFDIR) return platform::joinPath(path, "korvi_back.bak");
    }
    return {};
}

TEST_F(PlantedNamesShell, WritesNeverGoThroughAPlantedName)
{
    using namespace fixtures;
    const struct {
        const char* what;
        bool folderName;                                    // 本程序要建的是文件夹
        bool saysRefusal;                                   // 不写时自己说（否则由调用的说：记不下损坏的启动）
        std::function<QStringList(const QString&)> names;   // 放东西的名字
        std::function<QString(const QString&, const QStringList&)> write;   // 写成的文件；没写（说了原因）时空
    } rows[] = {
        {"dated backup folder", true, true,
         [](const QString& f) {
             QStringList names;
             const QDateTime now = QDateTime::currentDateTime();
             for (int s = 0; s < 3; ++s) names << platform::joinPath(f, now.addSecs(s).toString("yyyyMMddHHmmss"));
             return names;
         },
         [](const QString& f, const QStringList& planted) {
             QString folder = f;
             return backup_sjk(folder, true, g_sjk_lj) == BackupOutcome::Made ? datedBackupIn(f, planted) : QString();
         }},
        {"backup file", false, true, [](const QString& f) { return QStringList{platform::joinPath(f, "korvi_back.bak")}; },
         [](const QString& f, const QStringList&) {
             QString folder = f;
             return backup_sjk(folder, false, g_sjk_lj) == BackupOutcome::Made ? platform::joinPath(f, "korvi_back.bak") : QString();
         }},
        {"loss report", false, true, [](const QString& f) { return QStringList{platform::joinPath(f, "korvi_back_丢失说明.json")}; },
         [](const QString& f, const QStringList&) {
             LossReport r;
             r.lost = "收款单：丢失 16 行";
             r.repaired = QDateTime::currentDateTime();
             const LossReportHold held = save_loss_report(f, r);
             EXPECT_FALSE(held.path().isEmpty());
             return held.path();
         }},
        {"damage mark", false, false, [](const QString& f) { return QStringList{damagemark::path(f)}; },
         [](const QString& f, const QStringList&) {
             const bool left = damagemark::leave(f);
             EXPECT_EQ(damagemark::found(f), left);
             return left ? damagemark::path(f) : QString();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Plant p : kPlants) {
            Shared s;
            const QStringList names = row.names(s.folder);
            QList<mode_t> was;
            for (const QString& n : names) {
                plant(p, n, s.victim, row.folderName);
                was << typeOf(n);
            }
            YesToAll answers;
            const QString written = row.write(s.folder, names);
            s.victim.expectUntouched(p);
            if (!written.isEmpty()) {
                expectOwnNewFile(written, p);
            } else if (row.saysRefusal) {
                EXPECT_FALSE(answers.texts.isEmpty()) << nameOf(p) << ": refused without a word";
            }
            for (int i = 0; i < names.size(); ++i) {
                if (names[i] != written) {
                    EXPECT_EQ(typeOf(names[i]), was[i]) << nameOf(p) << ' ' << names[i].toStdString();
                }
            }
            expectChineseWords(answers.texts, s.folder, p);
        }
    }
}

} // namespace
