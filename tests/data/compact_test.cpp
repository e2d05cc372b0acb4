#include "data/compact.h"
#include "data/db.h"
#include "fixtures/databases.h"
#include "fixtures/lockholder.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace dao;
using testsupport::UiScript;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

struct CompactTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
    QList<int> ended;
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    QString mdb = dbs.mainPath();
    QString compacted = g_sjk_lj + "/korvi_back_c.mdb";
    QString setAside = g_sjk_lj + "/korvi_back.rrr";

    void SetUp() override
    {
        Database db = openMain();
        db.execute("insert into [客户信息] ([客户], [客户编号], [总收款]) values ('甲', 'K1', 12.3456)");
    }
    void TearDown() override { ui::setProgramEnder(oldEnder); }

    void expectMainIntact()
    {
        EXPECT_EQ(openMain().scalar("select [总收款] from [客户信息] where [客户编号]='K1'").toMoney(),
                  Money::fromString("12.3456"));
    }
    void expectFailedWith(int number)
    {
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r" + QString::number(number) + "\r"))
            << script.lastText().toStdString();
        EXPECT_EQ(ended, QList<int>{1});
    }
};

} // namespace

TEST_F(CompactTest, SilentCompactionKeepsDataAndLeavesNothingBehind)
{
    {
        Database db = openMain();
        DBEngine().beginTrans();
        for (int i = 0; i < 2000; ++i)
            db.execute("insert into [商品信息] ([商品编号], [商品名称]) values (?, ?)", {QString("P%1").arg(i), QString(200, 'x')});
        DBEngine().commitTrans();
        db.execute("delete from [商品信息]");
    }
    const qint64 before = QFileInfo(mdb).size();
    EXPECT_TRUE(make_sjzl(false));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_LT(QFileInfo(mdb).size(), before);
    EXPECT_FALSE(QFileInfo::exists(compacted));
    EXPECT_FALSE(QFileInfo::exists(setAside));
    expectMainIntact();
    EXPECT_THROW(DBEngine().openDatabase(mdb, false, false, ";pwd=wrong"), DaoError);
}

TEST_F(CompactTest, InteractiveAsksForABackupFirst)
{
    int backups = 0;
    script.answer(ui::vbNo);
    EXPECT_TRUE(make_sjzl(true, [&] { ++backups; }));
    EXPECT_EQ(backups, 0);
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_EQ(script.texts()[0], "在整理数据库之前请先备份,并且终止所有的业务操作,你现在要备份吗？");
    EXPECT_EQ(script.texts()[1], "数据整理成功！");

    script.clear();
    script.answer(ui::vbYes);
    EXPECT_TRUE(make_sjzl(true, [&] { ++backups; }));
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(script.lastText(), "数据整理成功！");
    expectMainIntact();
}

TEST_F(CompactTest, LeftoverCompactedCopyFailsOnceThenIsGone)
{
    writeFile(compacted, "old");
    const QByteArray original = bytesOf(mdb);
    EXPECT_FALSE(make_sjzl(false));
    expectFailedWith(err::ObjectExists);
    EXPECT_EQ(bytesOf(mdb), original);
    EXPECT_FALSE(QFileInfo::exists(compacted));

    ended.clear();
    EXPECT_TRUE(make_sjzl(false));
    EXPECT_TRUE(ended.isEmpty());
    expectMainIntact();
}

TEST_F(CompactTest, BlockedFilesNeverLoseTheMainDatabase)
{
    // 压缩目标或放一边的名字被文件夹占着：失败，主数据库原样，文件夹不动
    for (const QString& blocker : {compacted, setAside}) {
        SCOPED_TRACE(blocker.toStdString());
        ASSERT_TRUE(QDir().mkdir(blocker));
        const QByteArray original = bytesOf(mdb);
        script.clear();
        ended.clear();
        EXPECT_FALSE(make_sjzl(false));
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r"));
        EXPECT_EQ(ended, QList<int>{1});
        EXPECT_EQ(bytesOf(mdb), original);
        EXPECT_TRUE(QFileInfo(blocker).isDir());
        EXPECT_FALSE(QFileInfo(compacted).isFile());
        ASSERT_TRUE(QDir().rmdir(blocker));
        expectMainIntact();
    }
}

TEST_F(CompactTest, LockedByAnotherProcessFailsAndLeavesTheFile)
{
    const int oldTimeout = DBEngine().busyTimeout();
    DBEngine().setBusyTimeout(50);
    const QByteArray original = bytesOf(mdb);
    {
        fixtures::LockHolder other(mdb);
        EXPECT_FALSE(make_sjzl(false));
    }
    DBEngine().setBusyTimeout(oldTimeout);
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r"));
    EXPECT_EQ(bytesOf(mdb), original);
    EXPECT_FALSE(QFileInfo::exists(compacted));
    EXPECT_FALSE(QFileInfo::exists(setAside));
    expectMainIntact();
}

TEST_F(CompactTest, SetAsideFileFromAnInterruptedRunIsPutBack)
{
    // 上次在改名与复制之间中断：只有 korvi_back.rrr；失败路径把它放回
    ASSERT_TRUE(QFile::rename(mdb, setAside));
    EXPECT_FALSE(make_sjzl(false));
    expectFailedWith(err::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(setAside));
    expectMainIntact();
}

TEST_F(CompactTest, DamagedMainDatabaseIsKept)
{
    writeFile(mdb, QByteArray(8192, 'z'));
    const QByteArray damaged = bytesOf(mdb);
    EXPECT_FALSE(make_sjzl(false));
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.lastText().startsWith("数据整理失败！\r"));
    EXPECT_EQ(bytesOf(mdb), damaged);
    EXPECT_FALSE(QFileInfo::exists(setAside));
}

TEST_F(CompactTest, MissingDataFolderFails)
{
    g_sjk_lj = dbs.dirs().program() + "/没有这个文件夹";
    EXPECT_FALSE(make_sjzl(false));
    expectFailedWith(err::PathNotFound);
}

TEST_F(CompactTest, ReadOnlyFolderFailsAndKeepsTheFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const QByteArray original = bytesOf(mdb);
    QFile::setPermissions(g_sjk_lj, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(make_sjzl(false));
    QFile::setPermissions(g_sjk_lj, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(bytesOf(mdb), original);
    expectMainIntact();
}

struct CopyFileTest : ::testing::Test {
    testsupport::TempFolders dirs;
    UiScript script;
    QString from = dirs.data() + "/a.bin";
    QString to = dirs.data() + "/b.bin";
};

TEST_F(CopyFileTest, CopiesAndAsksBeforeReplacing)
{
    writeFile(from, QByteArray(3 << 20, 'a') + "end");
    EXPECT_TRUE(copy_file(from, to));
    EXPECT_EQ(bytesOf(to), bytesOf(from));
    EXPECT_TRUE(script.shown().isEmpty());

    writeFile(from, "new");
    script.answer(ui::vbNo).expectBox("Operation Failed");
    EXPECT_FALSE(copy_file(from, to));
    EXPECT_EQ(script.lastText(), "Operation Failed");
    EXPECT_TRUE(bytesOf(to).endsWith("end"));

    script.answer(ui::vbYes);
    EXPECT_TRUE(copy_file(from, to));
    EXPECT_EQ(bytesOf(to), "new");
}

TEST_F(CopyFileTest, FailuresShowAMessageAndKeepTheTarget)
{
    writeFile(to, "keep");
    script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);   // 覆盖？与三个错误框
    EXPECT_FALSE(copy_file(dirs.data() + "/missing.bin", to));
    EXPECT_EQ(bytesOf(to), "keep");

    writeFile(from, "x");
    EXPECT_FALSE(copy_file(from, dirs.data()));                       // 目标是文件夹
    EXPECT_FALSE(copy_file(from, dirs.data() + "/no/such/folder/c.bin"));
    EXPECT_EQ(script.shown().size(), 4);
    EXPECT_EQ(QDir(dirs.data()).entryList(QDir::Files).size(), 2);    // 没有留下临时文件
}
