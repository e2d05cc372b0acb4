// 压缩程序：打包与解包往返；解包只取预期的成员，拒绝带文件夹的名字与不是我们数据文件的内容。
#include "exchange/arj.h"
#include "exchange/exchange_fixture.h"
#include "fixtures/lockholder.h"
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Packs and unpacks data files with arj inside the program folder and reads the results back. A
// good archive must give its rows back, even over an older file; a refused one must end in a
// single message box, with no member, working folder or subfolder left behind. The helper in()
// builds paths within the program folder, while rawArchive() runs arj directly, so that the
// refusal test can unpack archives with contents it chooses freely.
struct Arj : exchangetest::ExchangeTest {
    QString folder = dbs.dirs().program();
    QString in(const QString& name) const { return folder + '/' + name; }
    // 直接用 arj 做一个任意内容的压缩包（测试坏包用）
    void rawArchive(const QString& archive, const QStringList& members, const QString& cwd)
    {
        QProcess p;
        p.setWorkingDirectory(cwd);
        // The archive gets a full path because arj runs in cwd. Members stay relative to cwd, so
        // sub/qv001001.mdb goes in with its folder as part of the name.
        p.start(exchange::arjProgram(), QStringList{"a", "-y", in(archive)} + members);
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0);
    }
    // Working folders are recognised by the pattern arj-*; after the refusals the list must be
    // empty.
    QStringList leftovers() const
    {
        return QDir(folder).entryList({QStringLiteral("arj-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(Arj, PacksAndUnpacksOneDataFile)
{
    ASSERT_FALSE(exchange::arjProgram().isEmpty());
    exchange::createFile(exchange::FileKind::Copy, in("xk001001.mdb"));
    open(in("xk001001.mdb")).execute("INSERT INTO [单据]([商品编号]) VALUES ('SP1')");
    ASSERT_TRUE(exchange::arj_pack(folder, "xk001001.arj", "xk001001.mdb"));
    // With the original gone, the row counted below can only come out of the archive.
    QFile::remove(in("xk001001.mdb"));
    QDir().mkdir(in("in"));
    ASSERT_TRUE(exchange::arj_unpack(in("xk001001.arj"), "xk001001.mdb", in("in"), exchange::FileKind::Copy));
    EXPECT_EQ(rowsIn(in("in/xk001001.mdb"), "单据"), 1);
    EXPECT_TRUE(QDir(in("in")).entryList({"arj-*"}, QDir::Dirs).isEmpty());
    EXPECT_TRUE(ui.texts().isEmpty());
}

// 解出的文件顶替一个旧文件：旧文件旁没收拾的回滚日志一起去掉，不会被放进解出的文件
TEST_F(Arj, UnpackingOverAFileTakesAwayItsStaleJournal)
{
    exchange::createFile(exchange::FileKind::Copy, in("xk001001.mdb"));
    open(in("xk001001.mdb")).execute("INSERT INTO [单据]([商品编号]) VALUES ('SP1')");
    ASSERT_TRUE(exchange::arj_pack(folder, "xk001001.arj", "xk001001.mdb"));
    QDir().mkdir(in("in"));
    const QString target = in("in/xk001001.mdb");
    exchange::createFile(exchange::FileKind::Copy, target);
    open(target).execute("INSERT INTO [单据]([商品编号]) VALUES ('OLD1'), ('OLD2'), ('OLD3')");
    // The journal belongs to the old file with three rows. SQLite rolls a hot journal back into
    // the database lying beside it at the next open, so old pages would overwrite the unpacked
    // ones if it stayed.
    fixtures::leaveHotJournal(target, {"UPDATE [单据] SET [商品编号]='HALF'"});
    ASSERT_TRUE(QFile::exists(target + "-journal"));
    ASSERT_TRUE(exchange::arj_unpack(in("xk001001.arj"), "xk001001.mdb", in("in"), exchange::FileKind::Copy));
    EXPECT_FALSE(QFile::exists(target + "-journal"));
    // SP1 alone rules out both the three OLD rows and the half-done update to HALF.
    EXPECT_EQ(open(target).scalar("SELECT group_concat([商品编号]) FROM [单据]").toString(), "SP1");
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Arj, UnpackingRefusesWhatIsNotTheExpectedDataFile)
{
    QDir().mkpath(in("src/sub"));
    exchange::createFile(exchange::FileKind::Copy, in("src/sub/qv001001.mdb"));
    exchange::createFile(exchange::FileKind::WebCatalogue, in("src/zx001.mdb"));
    QFile text(in("src/qv001002.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    rawArchive("folder.arj", {"sub/qv001001.mdb"}, in("src"));
    rawArchive("text.arj", {"qv001002.mdb"}, in("src"));
    rawArchive("web.arj", {"zx001.mdb"}, in("src"));
    struct Case {
        const char* name;
        const char* archive;
        const char* member;
        const char* says;
    } cases[] = {
        {"a member inside a folder", "folder.arj", "qv001001.mdb", "带文件夹的名字 sub/qv001001.mdb"},
        {"the expected member is missing", "web.arj", "qv001001.mdb", "压缩包里没有 qv001001.mdb"},
        {"not a database", "text.arj", "qv001002.mdb", "qv001002.mdb"},
        {"another kind of data file", "web.arj", "zx001.mdb", "缺少表"},
        {"an unsafe member name asked for", "web.arj", "../zx001.mdb", "文件名不合规定"},
        {"no archive", "none.arj", "zx001.mdb", "arj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the size of 1 checked below counts the boxes of this case
        // alone.
        ui.clear();
        ui.expectBox("解包失败：");
        // The kind asked for follows the member's prefix. zx001.mdb was created as WebCatalogue
        // but is asked for as Copy, hence the missing table; the qv names are asked for as
        // FrontEnd.
        EXPECT_FALSE(exchange::arj_unpack(in(c.archive), c.member, folder,
                                          QString(c.member).startsWith("zx") ? exchange::FileKind::Copy
                                                                             : exchange::FileKind::FrontEnd));
        ASSERT_EQ(ui.texts().size(), 1);
        EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("解包失败："))) << ui.texts()[0].toStdString();
        EXPECT_TRUE(ui.texts()[0].contains(QString::fromUtf8(c.says))) << ui.texts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(in(c.member)));
    }
    EXPECT_TRUE(leftovers().isEmpty());
    // folder.arj holds sub/qv001001.mdb; refusing it must not leave its folder in the target.
    EXPECT_FALSE(QFile::exists(in("sub")));
}

TEST_F(Arj, AFailedPackIsReported)
{
    ui.expectBox("打包失败：");
    EXPECT_FALSE(exchange::arj_pack(folder, "xk001001.arj", "missing.mdb"));
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("打包失败："))) << ui.texts()[0].toStdString();
    // A pack that fails must not leave an archive that could be taken for a finished one.
    EXPECT_FALSE(QFile::exists(in("xk001001.arj")));
}

} // namespace
