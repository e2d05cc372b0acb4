// 接收前台数据：文件按序号的次序，某个导入（或重复测试、解包出错后的问题）要停就停，收完重新载入列表并关窗；
// 从新库收一个文件夹里的三个文件（其一重复），单据、库存与余额都到了主库；文件夹照打的样子保存。
#include "data/db.h"
#include "data/settings_xtxx.h"
#include "exchange/arj.h"
#include "exchange/frmindata.h"
#include "exchange/ftpserver.h"
#include "exchange/import_fixture.h"
#include "exchange/import_run.h"
#include "exchange/indata.h"
#include "platform/folders.h"
#include "support/widgets.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

using dao::Money;

// Follows front-end files from a folder or an FTP server into the main database. The first test
// covers the ordering by sequence number; the others call the intake directly or click through the
// frmindata window, with the answers to its boxes queued beforehand. Frmindata writes generated
// files into a local folder, and FrmindataRemote packs the same files and puts them on a test
// server. Whether a file or archive is still there afterwards shows how the intake judged it.
TEST(Indata, FilesAreTakenInTheOrderOfTheirSequenceNumbers)
{
    struct Case {
        const char* name;
        int sequence;
    } cases[] = {
        {"qv001099.mdb", 99}, {"qv001100.mdb", 100}, {"QV001007.MDB", 7}, {"qv0011x9.mdb", 1}, {"qv001abc.mdb", 0},
        {"qv00", 0},
    };
    // Reading stops at the first character that is not a digit: qv0011x9 gives 1 and qv001abc
    // gives 0. A name too short to have a number gives 0 as well.
    for (const Case& c : cases) EXPECT_EQ(indata::sequenceOf(QString::fromLatin1(c.name)), c.sequence) << c.name;

    EXPECT_EQ(indata::bySequence({"/d/qv001101.mdb", "/d/qv001100.mdb", "/d/qv001099.mdb", "/d/qv001100b.mdb"}),
              (QStringList{"/d/qv001099.mdb", "/d/qv001100.mdb", "/d/qv001100b.mdb", "/d/qv001101.mdb"}));
    QStringList many;
    // The remainder keeps the number at three digits, so i = 7 gives qv001007; past 999 the names
    // repeat, which does no harm as only the length of the list matters.
    for (int i = 0; i < indata::kListBound; ++i) many << QStringLiteral("qv001%1.mdb").arg(i % 1000, 3, 10, QChar('0'));
    EXPECT_EQ(indata::bySequence(many).size(), indata::kListBound);
    many << QStringLiteral("qv001999b.mdb");
    // One name above the bound must throw; a list cut short would silently leave files out.
    EXPECT_THROW(indata::bySequence(many), dao::DaoError);
}

struct Frmindata : exchangetest::ExchangeTest {
    QString folder = dbs.dirs().data() + QStringLiteral("/in");
    // The row counts expected below come from here: 2 tickets of 2 lines make 4 retail rows per
    // file, and 2 wholesale documents make 2 rows.
    fixtures::QtsjCounts counts{.goods = 6, .customers = 2, .suppliers = 2, .warehouses = 2, .tickets = 2,
                                .wholesale = 2, .purchases = 2, .transfers = 1, .stocktakes = 1,
                                .linesPerDocument = 2, .renames = 0};

    void SetUp() override
    {
        useLocalIntake(folder);
    }
    // The sequence goes into the file name, firstNumber into the documents. Two files with
    // different sequences but the same firstNumber are therefore duplicates of each other.
    QString put(int sequence, int firstNumber)
    {
        const QString path = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), sequence);
        fixtures::write_qtsj(path, 7, counts, firstNumber);
        return path;
    }
};

// 导入文件夹里链到别处文件的（符号链接、硬链接）不收，别处的文件不会被导入清空
TEST_F(Frmindata, OnlyPlainFilesLyingInTheFolderAreTaken)
{
    const QString outside = dbs.dirs().data() + QStringLiteral("/elsewhere");
    QDir().mkpath(outside);
    const QString target = outside + '/' + fixtures::qtsjName(QStringLiteral("001"), 5);
    fixtures::write_qtsj(target, 7, counts, 1);
    const QString symlink = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), 5);
    const QString hardlink = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), 6);
    ASSERT_TRUE(QFile::link(target, symlink));
    // On Linux QFile::link() makes symbolic links, so the hard link needs the system call. It is a
    // second name for the same data: emptying the file through it would empty the one outside too.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(hardlink).constData()), 0);
    const QString plain = put(7, 100);
    EXPECT_EQ(indata::localFiles(folder, QStringLiteral("001")), QStringList{plain});
    EXPECT_FALSE(imp::is_plain_file(symlink));
    EXPECT_FALSE(imp::is_plain_file(hardlink));
    EXPECT_TRUE(imp::is_plain_file(plain));
}

TEST_F(Frmindata, AFreshDatabaseTakesAFolderInSequenceOrderAndKeepsTheDuplicate)
{
    // 099 与 100 的单据号一样：按序号先收 099，100 就是重复的
    const QString f100 = put(100, 1), f101 = put(101, 200), f099 = put(99, 1);
    exec(QStringLiteral("DELETE FROM [银行帐户]"));
    // The cash account starts at 0, so its balance after the intake is exactly what the imports
    // moved.
    exec(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('00','现金',0)"));
    Money cash;
    // Summed before the intake, because imported files are deleted. f100 is left out: it repeats
    // the documents of f099 and must add nothing. Retail and wholesale receipts count as income,
    // payments for purchases as outgoings.
    for (const QString& f : {f099, f101})
        cash += open(f).scalar(QStringLiteral("SELECT sum([金额]) FROM [零售记录]")).toMoney()
            + open(f).scalar(QStringLiteral("SELECT sum([已收款]) FROM [批发总表]")).toMoney()
            - open(f).scalar(QStringLiteral("SELECT sum([已付款]) FROM [进货总表]")).toMoney();
    frmindata w;
    w.show();
    // The click returns only when the whole intake is over, so the answers must be queued first,
    // one box for each of the three files.
    ui.answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    testsupport::click(&w, QStringLiteral("cmdin"));
    ASSERT_EQ(ui.texts().size(), 3);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("qv001099.mdb")) && ui.texts()[0].endsWith(QStringLiteral("数据导入成功！")));
    EXPECT_TRUE(ui.texts()[1].contains(QStringLiteral("qv001100.mdb")) && ui.texts()[1].contains(QStringLiteral("已导入过")));
    EXPECT_TRUE(ui.texts()[2].contains(QStringLiteral("qv001101.mdb")) && ui.texts()[2].endsWith(QStringLiteral("数据导入成功！")));
    EXPECT_FALSE(QFile::exists(f099));
    // A duplicate is not deleted, so the user can still look into it.
    EXPECT_TRUE(QFile::exists(f100));
    EXPECT_FALSE(QFile::exists(f101));
    EXPECT_FALSE(w.isVisible());
    // Two imported files with 2 tickets of 2 lines each: 8 rows. The duplicate would have made it
    // 12.
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 2 * 2 * 2);
    EXPECT_EQ(rows(QStringLiteral("批发总表")), 2 * 2);
    EXPECT_EQ(rows(QStringLiteral("库存变更表")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [金额] FROM [银行帐户] WHERE [名称]='现金'")).toMoney(), cash);
    // 库存：每个商品的合计与它各仓库行的合计一致
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [商品数量] q WHERE [数量1]+[数量2]*[单位1换算]+[数量3]*[单位1换算]*[单位2换算] <> "
                                    "(SELECT coalesce(sum(k.[数量1]+k.[数量2]*q.[单位1换算]+k.[数量3]*q.[单位1换算]*q.[单位2换算]),0) "
                                    "FROM [kv仓库] k WHERE k.[商品编号]=q.[商品编号])"))
                  .toInt(),
              0);
    // The comparison above would also hold for empty tables, so some warehouse rows must exist. It
    // converts to the first unit: quantities 3, 2 and 1 with factors 10 and 5 make 3 + 20 + 50 =
    // 73.
    EXPECT_GT(rows(QStringLiteral("kv仓库")), 0);
}

TEST_F(Frmindata, AnImportThatSaysStopEndsTheIntakeAndAnEmptyBoxAsksForTheFolder)
{
    const QString f1 = put(1, 1), f2 = put(2, 100);
    // SQLite accepts text in a number column, so the damage gets into the file and is met only
    // during the import.
    open(f1).execute(QStringLiteral("UPDATE [零售记录] SET [金额]='十二'"));
    frmindata w;
    w.show();
    ui.answer(ui::vbNo);                    // 第一个文件出错：不再导入后续文件
    testsupport::click(&w, QStringLiteral("cmdin"));
    // One box means that the second file was never reached.
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("qv001001.mdb"))) << ui.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(f1));
    EXPECT_TRUE(QFile::exists(f2));
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 0);
    EXPECT_FALSE(w.isVisible());            // 收完（停下也算）照样重新载入并关窗

    frmindata again;
    again.show();
    // Two blanks, not an empty text: the path has to be trimmed before it is tested.
    testsupport::setText(&again, QStringLiteral("txtinpath"), QStringLiteral("  "));
    ui.answer(ui::vbOK);
    testsupport::click(&again, QStringLiteral("cmdin"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("请指定导入数据的路径。"));
    EXPECT_TRUE(again.isVisible());
}

// 重复测试里查出毛病的文件（多余的字段、第一行没有单据号）也问是否接着导入后续文件：“否”就停下
TEST_F(Frmindata, AFileTheDuplicateTestCannotPassAsksWhetherToGoOn)
{
    struct Case {
        const char* name;
        const char* spoil;
        int answer;
    } cases[] = {
        {"an unknown field, stop", "ALTER TABLE [出入金记录] ADD COLUMN [外来] TEXT", ui::vbNo},
        {"a first row without its number, go on",
         "INSERT INTO [出入金记录]([单据编号],[时间]) VALUES (NULL,'2024-01-02 00:00:00')", ui::vbYes},
    };
    // Gives files 1 and 2 documents from 100 and 150, then files 3 and 4 from 300 and 350. Numbers
    // shared between the cases would turn a good file into a duplicate.
    int next = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = put(next, next * 100), good = put(next + 1, next * 100 + 50);
        next += 2;
        open(bad).execute(QString::fromUtf8(c.spoil));
        // The second case runs on the same database, so only the increase is compared.
        const long long before = rows(QStringLiteral("零售记录"));
        ui.clear();
        ui.answer(c.answer);
        // After a yes the good file is imported and shows its own box; after a no there is nothing
        // more to answer.
        if (c.answer == ui::vbYes) ui.answer(ui::vbOK);
        indata::importAll({bad, good}, indata::loaderFor(0));
        EXPECT_TRUE(ui.texts()[0].contains(QFileInfo(bad).fileName()) && ui.texts()[0].contains(QStringLiteral("你要继续导入后续文件吗？")))
            << ui.texts()[0].toStdString();
        EXPECT_TRUE(QFile::exists(bad));
        // A good file still present means the intake stopped before it, as an import that succeeds
        // deletes its file.
        EXPECT_EQ(QFile::exists(good), c.answer == ui::vbNo);
        EXPECT_EQ(rows(QStringLiteral("零售记录")) - before, c.answer == ui::vbNo ? 0 : 2 * 2);
    }
}

// 文件夹照打的样子保存（Linux 上大写的是另一个文件夹）；文件夹不在、没有数据文件时说出来，窗口留着
TEST_F(Frmindata, TheFolderIsKeptAsTypedAndAMissingOrEmptyFolderIsReported)
{
    frmindata w;
    w.show();
    testsupport::setText(&w, QStringLiteral("txtinpath"), QStringLiteral("/data/Front\\"));
    testsupport::setChecked(&w, QStringLiteral("optin_remote"), true);
    ui.answer(ui::vbOK);
    testsupport::click(&w, QStringLiteral("cmdsave"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("设置已保存。"));
    // Emptied so that the values checked below can only come from the stored record.
    g_dr_sjk_lj.clear();
    g_dr_lx.clear();
    ASSERT_TRUE(load_xtxx());               // 系统数据库里的设置记录
    EXPECT_EQ(g_dr_sjk_lj, QStringLiteral("/data/Front\\"));
    EXPECT_EQ(g_dr_lx, QStringLiteral("远程"));

    // The remote option was chosen above; the folder checks that follow belong to the local
    // intake.
    testsupport::setChecked(&w, QStringLiteral("optin_locate"), true);
    struct Case {
        QString folder;
        const char* says;
    } cases[] = {
        {folder + QStringLiteral("/没有"), "导入数据的路径不存在："},
        {folder.toUpper(), "导入数据的路径不存在："},
        {folder, "里没有要导入的数据文件（qv001*.mdb）"},
    };
    // The folder is then not empty, yet holds nothing for software number 001.
    QFile other(folder + QStringLiteral("/qv002001.mdb"));      // 别的软件编号的文件不算
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        testsupport::setText(&w, QStringLiteral("txtinpath"), c.folder);
        ui.answer(ui::vbOK);
        testsupport::click(&w, QStringLiteral("cmdin"));
        EXPECT_TRUE(ui.lastText().contains(QString::fromUtf8(c.says))) << ui.lastText().toStdString();
        EXPECT_TRUE(ui.lastText().contains(QDir::toNativeSeparators(c.folder))) << ui.lastText().toStdString();
        EXPECT_TRUE(w.isVisible());
    }
}

// 远程：服务器上的 .arj 压缩包
struct FrmindataRemote : Frmindata {
    exchangetest::FtpServer server;

    void SetUp() override
    {
        // The base SetUp() selects the local intake, so the switch to remote has to come after it.
        Frmindata::SetUp();
        g_dr_lx = QStringLiteral("远程");
        pointAt(server);
    }
    // Takes the server as an argument so that a test can redirect the settings to one of its own.
    static void pointAt(const exchangetest::FtpServer& s)
    {
        exec(QStringLiteral("UPDATE [后台系统设置] SET [ftp服务器]='127.0.0.1',[ftp端口]=?,[ftp用户]=?,[ftp密码]=?"),
             {s.port(), exchangetest::FtpServer::kUser, exchangetest::FtpServer::kPassword});
    }
    // Writes a data file, damages it if asked, packs it and puts the archive on the server. Both
    // local copies are then removed, so the intake can get the data only by downloading it.
    QString archive(int sequence, int firstNumber, const char* damage = nullptr)
    {
        const QString mdb = put(sequence, firstNumber);
        if (damage) open(mdb).execute(QString::fromUtf8(damage));
        const QString name = QFileInfo(mdb).completeBaseName() + QStringLiteral(".arj");
        // ASSERT cannot be used in a function that returns a value, so a failure here is recorded
        // and the function goes on.
        EXPECT_TRUE(exchange::arj_pack(folder, name, QFileInfo(mdb).fileName()));
        QFile f(folder + '/' + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        server.put(name, f.readAll());
        f.close();
        QFile::remove(f.fileName());
        QFile::remove(mdb);
        return name;
    }
    static QStringList programFiles(const char* pattern)
    {
        return QDir(platform::programFolder()).entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
    }
};

TEST_F(FrmindataRemote, ArchivesAreImportedInSequenceOrderAndDeletedOnceTakenOver)
{
    // Uploaded out of order; the boxes checked below must still come as 99, 100, 101. Archive 100
    // has the same documents as 99.
    archive(101, 200), archive(100, 1), archive(99, 1);
    frmindata w;
    w.show();
    const QString box = testsupport::textOf(&w, QStringLiteral("txtinpath"));
    // The yes answers the question whether to start; the three others belong to the three
    // archives.
    ui.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    testsupport::click(&w, QStringLiteral("cmdin"));
    ASSERT_EQ(ui.texts().size(), 4);
    EXPECT_EQ(ui.texts()[0], QStringLiteral("你确认现在要开始导入数据吗？"));
    EXPECT_TRUE(ui.texts()[1].contains(QStringLiteral("qv001099.mdb")) && ui.texts()[1].endsWith(QStringLiteral("数据导入成功！")));
    EXPECT_TRUE(ui.texts()[2].contains(QStringLiteral("qv001100.mdb")) && ui.texts()[2].contains(QStringLiteral("已导入过")));
    EXPECT_TRUE(ui.texts()[3].contains(QStringLiteral("qv001101.mdb")) && ui.texts()[3].endsWith(QStringLiteral("数据导入成功！")));
    // The duplicate's archive goes from the server too; its unpacked file stays in the program
    // folder, as checked below.
    EXPECT_TRUE(server.files().isEmpty()) << server.files().join(' ').toStdString();
    EXPECT_TRUE(programFiles("*.arj").isEmpty());
    EXPECT_EQ(programFiles("qv*.mdb"), QStringList{"qv001100.mdb"});      // 重复的文件解出来留着
    EXPECT_EQ(rows(QStringLiteral("批发总表")), 2 * 2);
    // The path box must show the same text after the run as before it.
    EXPECT_EQ(testsupport::textOf(&w, QStringLiteral("txtinpath")), box);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FrmindataRemote, AFailedImportKeepsItsArchiveOnTheServerAndLocally)
{
    // The damage is done before packing, so the archive itself unpacks well and the failure comes
    // from the import.
    archive(1, 1, "UPDATE [零售记录] SET [金额]='十二'"), archive(2, 100);
    frmindata w;
    w.show();
    ui.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);    // 开始；第一个出错后继续；第二个成功
    testsupport::click(&w, QStringLiteral("cmdin"));
    ASSERT_EQ(ui.texts().size(), 3);
    EXPECT_TRUE(ui.texts()[1].contains(QStringLiteral("不是数"))) << ui.texts()[1].toStdString();
    EXPECT_TRUE(ui.texts()[2].endsWith(QStringLiteral("数据导入成功！")));
    // The archive of the failed import stays in both places, so its data can be taken again; the
    // second one is gone from both.
    EXPECT_EQ(server.files(), QStringList{"qv001001.arj"});
    EXPECT_EQ(programFiles("*.arj"), QStringList{"qv001001.arj"});
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 2 * 2);
}

// 解不开的压缩包：问题说出压缩包；“是”越过它接着收后面的，“否”停下；它留在服务器上
TEST_F(FrmindataRemote, ADamagedArchiveIsNamedAndTheAnswerDecidesWhetherTheIntakeGoesOn)
{
    // The no comes first on purpose: that round imports nothing, so the documents of archive 2 are
    // still new when the yes round offers them again.
    for (int answer : {ui::vbNo, ui::vbYes}) {
        SCOPED_TRACE(answer);
        server.put(QStringLiteral("qv001001.arj"), QByteArray("not an archive"));
        archive(2, 100);
        frmindata w;
        w.show();
        ui.clear();
        // Three boxes come before any import: the question whether to start, the unpacking error
        // and the question whether to go on. The last is therefore texts()[2].
        ui.answer(ui::vbYes).expectBox(QStringLiteral("解包失败：")).answer(answer);
        if (answer == ui::vbYes) ui.answer(ui::vbOK);
        testsupport::click(&w, QStringLiteral("cmdin"));
        ASSERT_GE(ui.texts().size(), 3);
        EXPECT_TRUE(ui.texts()[2].contains(QStringLiteral("qv001001.arj")) && ui.texts()[2].contains(QStringLiteral("你要继续导入后续文件吗？")))
            << ui.texts()[2].toStdString();
        if (answer == ui::vbNo) {
            // Stopping leaves the second archive on the server as well, although nothing is wrong
            // with it.
            EXPECT_EQ(server.files(), (QStringList{"qv001001.arj", "qv001002.arj"}));
            EXPECT_EQ(rows(QStringLiteral("零售记录")), 0);
        } else {
            EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
            EXPECT_EQ(server.files(), QStringList{"qv001001.arj"});
            EXPECT_EQ(rows(QStringLiteral("零售记录")), 2 * 2);
        }
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(FrmindataRemote, AFailedDownloadEndsTheIntakeWithTheBoxAsItWas)
{
    exchangetest::FtpServer listOnly(0, QStringLiteral("el"));     // 列得出，取不到
    // Replaces the server set in SetUp(), which would let the download through.
    pointAt(listOnly);
    const QString name = archive(1, 1);
    // archive() uploads to the fixture's server, so the archive has to be copied from there to the
    // restricted one.
    listOnly.put(name, server.read(name));
    frmindata w;
    w.show();
    testsupport::setText(&w, QStringLiteral("txtinpath"), QStringLiteral("/front"));
    ui.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK);      // 开始；服务器的答复；连接失败的说明
    testsupport::click(&w, QStringLiteral("cmdin"));
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("连接互联网失败"))) << ui.lastText().toStdString();
    EXPECT_EQ(listOnly.files(), QStringList{name});
    EXPECT_EQ(testsupport::textOf(&w, QStringLiteral("txtinpath")), QStringLiteral("/front"));
    // A failed connection leaves the window open for another try, whereas an intake stopped by a
    // no closes it.
    EXPECT_TRUE(w.isVisible());
}

} // namespace
