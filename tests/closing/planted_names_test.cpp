// 年结存前的备份：它的文件夹（备份路径下的“<月份>_年结存”）与备份文件的名字上另一个账号事先放了链接、硬链接、
// 文件夹、FIFO 时，不跟着写、不写进别人的文件夹：用中文说出年结存没做，或备份写成本程序自己的新文件；别人的文件原样不动
#include "closing/njc.h"
#include "closing_fixture.h"
#include "common/year_end.h"
#include "fixtures/planted.h"
#include "platform/folders.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace closingtest;

namespace {

// The month is the last one closed, and it forms part of the backup folder's name. yearEnded()
// asks the database, not the messages, whether the year-end was carried out.
struct PlantedNamesClosing : Closing {
    const QString month = QStringLiteral("2024年03月");
    static bool yearEnded() { return openMain().scalar("SELECT count(*) FROM [结帐月份] WHERE [年结存]=1").toLong() > 0; }
};

TEST_F(PlantedNamesClosing, YearEndBackupNeverGoesThroughAPlantedName)
{
    using namespace fixtures;
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    // folderName tells which name is taken in advance: the backup folder itself, or the file
    // inside it.
    const struct {
        const char* what;
        bool folderName;
        QString (*name)(const QString& into);
    } rows[] = {
        {"its folder", true, [](const QString& into) { return into; }},
        {"its file", false, [](const QString& into) { return platform::joinPath(into, "korvi_back.bak"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Plant p : kPlants) {
            Shared s;
            const QString into = year_end_backup_folder(s.folder, month);
            // For a planted file the folder must exist first. For a planted folder name it must
            // not, or the name would already be taken.
            if (!row.folderName) QDir().mkdir(into);
            const QString planted = row.name(into);
            plant(p, planted, s.victim, row.folderName);
            const mode_t was = typeOf(planted);
            const QString bak = platform::joinPath(into, "korvi_back.bak");
            {
                YesToAll answers(month);
                QString folder = s.folder;
                closing::cmdyear_jc(folder);
                s.victim.expectUntouched(p);
                expectChineseWords(answers.texts, s.folder, p);
                // Either outcome is acceptable, depending on what was planted. The last message
                // decides which set of checks applies.
                if (answers.texts.last() == QStringLiteral("年结存操作成功!")) {
                    expectOwnNewFile(bak, p);
                    struct stat st {};
                    // lstat does not follow links, so a link standing at the folder's name fails
                    // the directory check even if it leads to a real folder.
                    EXPECT_EQ(::lstat(QFile::encodeName(into).constData(), &st), 0) << nameOf(p);
                    EXPECT_TRUE(S_ISDIR(st.st_mode)) << nameOf(p);
                    EXPECT_EQ(st.st_uid, ::geteuid()) << nameOf(p) << ": written into another account's folder";
                } else {
                    EXPECT_TRUE(answers.texts.last().startsWith("备份没有完成，年结存未进行。")) << answers.texts.last().toStdString();
                    EXPECT_FALSE(yearEnded()) << nameOf(p);
                }
            }
            // The planted folder name must keep its type in both outcomes. The file name is left
            // out, because a successful backup may put its own new file there.
            if (planted != bak) {
                EXPECT_EQ(typeOf(planted), was) << nameOf(p);
            }
            openMain().execute("UPDATE [结帐月份] SET [年结存]=0");     // 下一个情形再做一次
        }
    }
}

} // namespace
