// 使用标记文件：按单据重设其它往来单位的使用标记，文件里只有商品、客户、供应商与业务员；
// 空的路径与不覆盖时什么也不动
#include "platform/folders.h"
#include "settings/usemark.h"
#include "settings_fixture.h"
#include <QDir>
#include <QFileInfo>

namespace {

using settingstest::SettingsTest;

// The two paths are built in the order of declaration, since file uses folder. The folder is not
// created here, because one test needs it to be missing.
struct UseMarkTest : SettingsTest {
    QString folder = platform::joinPath(dbs.dirs().program(), "marks");
    QString file = platform::joinPath(folder, "korvi_use.mdb");
    UseMarkTest()
    {
        // The empty marks database that a new marks file starts from; the second test also copies
        // it to stand for an existing file.
        newdb::createUse(platform::programFile("korvi_use.use"));
        dao::Database db = openMain();
        // Both flags start out wrong: W1 is marked unused although the expense below refers to it,
        // and W2 is marked used with no document at all.
        db.execute("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[使用]) VALUES ('甲','W1',0),('乙','W2',1)");
        db.execute("INSERT INTO [费用支出]([单位编号],[单位类型]) VALUES ('W1','往来单位')");
        db.execute("INSERT INTO [批发总表]([批发单编号],[客户编号]) VALUES (1,'K1')");
    }
    static long long used(const char* code)
    {
        return mainScalar("SELECT [使用] FROM [往来单位信息] WHERE [往来单位编号]=?", {code}).toLong();
    }
    QStringList kinds() const
    {
        dao::Database db = dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect());
        // Joins kind and name, so the customer from the wholesale document reads as "客户:K1".
        dao::Recordset rs = db.openRecordset("SELECT DISTINCT [项目]||':'||[名称] FROM [使用] ORDER BY 1", dao::dbOpenSnapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
        return out;
    }
};

TEST_F(UseMarkTest, FlagsFollowTheDocumentsAndTheFileCarriesTheFrontEndKinds)
{
    ui.answer(ui::vbYes).answer(ui::vbYes);          // 生成吗？路径未找到，建立吗？
    EXPECT_TRUE(make_use_file(folder + '/'));
    EXPECT_TRUE(ui.lastText().startsWith("文件：" + file + "\r使用标记操作成功！"));
    EXPECT_EQ(used("W1"), 1);
    EXPECT_EQ(used("W2"), 0);
    // W1 is in use too, but it is another kind of business partner, so its mark goes to the main
    // table and not into the file.
    EXPECT_EQ(kinds(), QStringList{"客户:K1"});
}

TEST_F(UseMarkTest, EmptyFolderOrNoOverwriteTouchesNothing)
{
    EXPECT_FALSE(make_use_file(""));
    EXPECT_EQ(ui.texts(), QStringList{"请指定标记文件存放的路径."});
    QDir().mkpath(folder);
    // Puts a file in place so that the overwrite question is asked.
    QFile::copy(platform::programFile("korvi_use.use"), file);
    ui.answer(ui::vbYes).answer(ui::vbNo);
    EXPECT_FALSE(make_use_file(folder));
    // W2 keeps its wrong flag, which shows that the flags are not recalculated before the
    // overwrite question has been answered.
    EXPECT_EQ(used("W2"), 1);
    EXPECT_TRUE(kinds().isEmpty());
}

} // namespace
