// 每个文件都显示同一个属主、不记权限的盘（umask=0 挂载的 FUSE 上的 exFAT、属主固定的共享），第二个账号在用它：
// 按日期的备份、年结存前的备份、整理、修复与恢复照样做成——自己刚建的文件夹是自己的，设不上的权限不算失败
#include "closing/closing_fixture.h"
#include "closing/njc.h"
#include "common/year_end.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "fixtures/nohardlinks.h"
#include "fixtures/oneowner.h"
#include "fixtures/planted.h"
#include "platform/folders.h"
#include "settings/restore.h"
#include "shell/backup.h"
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

// The fixture records the codes with which the program would have ended, so a restore can run to
// its end inside the test process. setProgramEnder returns the handler it replaces, and the
// destructor puts that one back for later tests.
struct OneOwnerDisk : closingtest::Closing {
    QString folder = platform::joinPath(dbs.dirs().data(), "bak");
    QList<int> ended;
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    ~OneOwnerDisk() override { ui::setProgramEnder(oldEnder); }
};

TEST_F(OneOwnerDisk, BackupsYearEndCompactionRepairAndRestoreWorkForTheSecondAccount)
{
    // Two months are closed so that March is the last one, the month the year-end work and its
    // folder name refer to.
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString bak = platform::joinPath(folder, "korvi_back.bak");
    // 做成时为空，否则是说了的话
    const struct {
        const char* what;
        // An action gets the list of boxes by reference and reads it after its work. It returns an
        // empty string for success, so a failing row prints what the user would have been told.
        std::function<QString(const QStringList& said)> act;
    } rows[] = {
        {"dated backup", [&](const QStringList& said) {
             // The call works on a copy, so folder keeps its value for the later rows whatever
             // happens to f.
             QString f = folder;
             return backup_sjk(f, true, g_sjk_lj) == BackupOutcome::Made ? QString() : said.join('|');
         }},
        {"year-end backup", [&](const QStringList& said) {
             QString f = folder;
             closing::cmdyear_jc(f);
             return said.last() == "年结存操作成功!" ? QString() : said.join('|');
         }},
        {"compaction", [](const QStringList&) {
             QString why;
             return make_sjzl(false, {}, SjzlFailure::Return, &why) ? QString() : why;
         }},
        {"repair", [](const QStringList&) {
             QString why;
             // Repair runs through the same function as compaction and differs by the last
             // argument.
             return make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, {true, {}}) ? QString() : why;
         }},
        {"restore", [&](const QStringList& said) {
             // A new backup is written first, so the restore brings back the state the earlier
             // rows left, not an older one.
             if (!backup_database(mainDbPath(), bak)) return QString("not backed up");
             return resume_sjk(bak, g_sjk_lj) && said.last() == "数据恢复成功,系统将自动终止，请重新进入！" ? QString() : said.join('|');
         }},
    };
    // The rows run in order on one database. The disk behaviour and the answers are set up anew
    // for each, so said.last() is the closing box of that row alone.
    for (const auto& row : rows) {
        fixtures::NoHardLinks noHardLinks;
        fixtures::OneOwner oneOwner;
        fixtures::YesToAll answers(QStringLiteral("2024年03月"));
        EXPECT_EQ(row.act(answers.texts), QString()) << row.what;
    }
    // The pattern is 20 followed by twelve characters, fourteen in all, as in 20240101000000. Only
    // the dated backup makes such a folder.
    EXPECT_EQ(QDir(folder).entryList({"20????????????"}, QDir::Dirs).size(), 1);
    EXPECT_TRUE(QFileInfo(platform::joinPath(year_end_backup_folder(folder, "2024年03月"), "korvi_back.bak")).isFile());
    EXPECT_EQ(QDir(g_sjk_lj).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files).size(), 1);
    // Of the five actions one ends the program, and it does so once.
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_NO_THROW(check_integrity(mainDbPath()));
}

// 同一个月的年结存再做一次（年结存在备份之后没有做成，或恢复了备份再做）：第二个账号上次建的“…_年结存”文件夹照用，
// 同它在普通的文件系统上的主人一样，问过才盖掉里面的备份
TEST_F(OneOwnerDisk, TheSecondAccountReusesItsYearEndFolderForTheSameMonth)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    ASSERT_TRUE(QDir().mkpath(folder));
    fixtures::NoHardLinks noHardLinks;
    fixtures::OneOwner oneOwner;
    // The first round creates the year-end folder. The second finds it there and must ask before
    // overwriting, which is why again is also the expected answer to whether that question
    // appeared.
    for (const bool again : {false, true}) {
        fixtures::YesToAll answers(QStringLiteral("2024年03月"));
        QString f = folder;
        closing::cmdyear_jc(f);
        EXPECT_EQ(answers.texts.last(), "年结存操作成功!") << answers.texts.join('|').toStdString();
        EXPECT_EQ(answers.texts.contains("备份文件已有是否覆盖？"), again);
        // The mark is cleared so that the same month can be worked on again in the next round.
        openMain().execute("UPDATE [结帐月份] SET [年结存]=0");
    }
    // One folder after two rounds shows that the second reused the first one's folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

} // namespace
