// 设置窗口写进共享文件夹的文件（恢复放在一旁的原库与复制来的备份、使用标记文件、给前台的基础数据文件与它们的临时文件）：
// 那个名字上另一个账号事先放了链接、硬链接、文件夹、FIFO 时，换一个名字写、替换那个名字本身，或用中文说出不写；
// 链接指着的文件原样不动
#include "data/dbfile/dbbackup.h"
#include "data/settings_htxtsz.h"
#include "fixtures/planted.h"
#include "platform/folders.h"
#include "settings/restore.h"
#include "settings/toqt_export.h"
#include "settings/usemark.h"
#include "settings_fixture.h"
#include <QTemporaryDir>
#include <functional>

namespace {

// Member order matters: bak is built from bakFolder, so bakFolder has to be declared first. The
// temporary folder and the backup in it last as long as the fixture object.
struct PlantedNamesSettings : settingstest::SettingsTest {
    QTemporaryDir bakFolder;
    QString bak = bakFolder.filePath("korvi_back.bak");
    PlantedNamesSettings()
    {
        backup_databases({{dbs.mainPath(), bak}});
        newdb::createUse(platform::programFile("korvi_use.use"));
        // The number has to be in the table before load_htxtsz() runs; the export rows below
        // expect a file named korvi001.mdb.
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='001'");
        load_htxtsz();
    }
};

TEST_F(PlantedNamesSettings, WritesNeverGoThroughAPlantedName)
{
    using namespace fixtures;
    const QString restored = mainDbPath();
    // The folder argument is ignored because the restore works on g_sjk_lj. Success is judged by
    // the last message, read only after resume_sjk returns, so the list must be live and not empty
    // by then.
    const auto restore = [&](const QString&, const QStringList& said) {
        resume_sjk(bak, g_sjk_lj);
        return said.last() == "数据恢复成功,系统将自动终止，请重新进入！" ? restored : QString();
    };
    const auto useMark = [](const QString& f, const QStringList&) {
        return make_use_file(f) ? platform::joinPath(f, "korvi_use.mdb") : QString();
    };
    const auto exported = [](const QString& f, const QStringList&) {
        // The export takes a modifiable string, so it gets a copy; the returned path is still
        // built from f.
        QString box = f;
        return export_qt_jcsj_local(box, g_sjk_lj, fixtures::kStaffNo) ? platform::joinPath(f, "korvi001.mdb") : QString();
    };
    const struct {
        const char* what;
        bool inDataFolder;      // 否则在选的文件夹里
        // All names in a row are planted for the same run, so the last row blocks probe and copy
        // together.
        QStringList names;      // 文件夹里放东西的名字
        std::function<QString(const QString&, const QStringList&)> write;   // 写成的文件；没写（说了原因）时空
    } rows[] = {
        {"restore's set-aside file", true, {"korvi_back.rrr"}, restore},
        {"restore's copy", true, {"korvi_back.mdb.part"}, restore},
        {"use mark file", false, {"korvi_use.mdb"}, useMark},
        {"use mark copy", false, {"korvi_use.mdb.part"}, useMark},
        {"front-end file", false, {"korvi001.mdb"}, exported},
        {"front-end file's probe and copy", false, {"korvi001.mdb.probe", "korvi001.mdb.part"}, exported},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Plant p : kPlants) {
            // A fresh Shared for each row and plant kind keeps one case's folder out of the next.
            Shared s;
            const QString folder = row.inDataFolder ? g_sjk_lj : s.folder;
            expectNotWrittenThrough(p, s, folder, row.names, row.inDataFolder, [&](const QStringList& texts) { return row.write(folder, texts); });
        }
    }
}

} // namespace
