// 重复导入测试与前台数据文件的核对：各表第一行的单据号、出错时不说“不是重复”、坏文件给出带文件名的消息。
#include "exchange/dupcheck.h"
#include "exchange/exchange_fixture.h"
#include "fixtures/qtsj_generator.h"
#include <QFile>

namespace {

struct DupCheck : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + QStringLiteral("/qv001001.mdb");
    void SetUp() override { exchange::createFile(exchange::FileKind::FrontEnd, file); }
    void addToFile(const QString& sql) { open(file).execute(sql); }
};

TEST_F(DupCheck, FindsTheFirstRowOfEachDocumentTableInTheMainDatabase)
{
    struct Case {
        const char* name;
        const char* fileRows;   // 文件里的行
        const char* mainRows;   // 主库里已有的行
        QtsjCheck expected;
    } cases[] = {
        {"all tables empty", "", "", QtsjNew},
        {"first retail ticket imported before", "INSERT INTO [零售记录]([单据编号]) VALUES (7),(8)",
         "INSERT INTO [零售记录]([单据编号]) VALUES (7)", QtsjImported},
        {"only the first stored row counts", "INSERT INTO [零售记录]([单据编号]) VALUES (9),(7)",
         "INSERT INTO [零售记录]([单据编号]) VALUES (7)", QtsjNew},
        {"purchase document imported before", "INSERT INTO [进货总表]([进货单编号]) VALUES (31)",
         "INSERT INTO [进货总表]([进货单编号]) VALUES (31)", QtsjImported},
        {"wholesale is the last table tested", "INSERT INTO [批发总表]([批发单编号]) VALUES (5)",
         "INSERT INTO [批发总表]([批发单编号]) VALUES (5)", QtsjImported},
        {"new numbers in every table",
         "INSERT INTO [出入金记录]([单据编号]) VALUES (2);INSERT INTO [转仓单]([转仓单编号]) VALUES (3);"
         "INSERT INTO [盘点记录表]([盘点编号]) VALUES (4)",
         "INSERT INTO [出入金记录]([单据编号]) VALUES (20)", QtsjNew},
        {"a number is a bound value, not SQL", "INSERT INTO [零售记录]([单据编号]) VALUES ('1 OR 1=1')",
         "INSERT INTO [零售记录]([单据编号]) VALUES (1)", QtsjNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        exchange::createFile(exchange::FileKind::FrontEnd, file);
        exec(QStringLiteral("DELETE FROM [零售记录]"));
        exec(QStringLiteral("DELETE FROM [进货总表]"));
        exec(QStringLiteral("DELETE FROM [批发总表]"));
        exec(QStringLiteral("DELETE FROM [出入金记录]"));
        for (const QString& s : QString::fromUtf8(c.fileRows).split(';', Qt::SkipEmptyParts)) addToFile(s);
        for (const QString& s : QString::fromUtf8(c.mainRows).split(';', Qt::SkipEmptyParts)) exec(s);
        EXPECT_EQ(check_qtsj_cf(file), c.expected);
    }
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(DupCheck, AGeneratedFileIsNewAndThenImportedOnceItsTicketsAreInTheMainDatabase)
{
    QFile::remove(file);
    fixtures::write_qtsj(file, 7, {}, 500);
    EXPECT_EQ(check_qtsj_cf(file), QtsjNew);
    exec(QStringLiteral("INSERT INTO [零售记录]([单据编号]) VALUES (500)"));
    EXPECT_EQ(check_qtsj_cf(file), QtsjImported);
}

TEST_F(DupCheck, ABadFileFailsTheTestWithAMessageNamingTheFile)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        const char* says;
    } cases[] = {
        {"not a database",
         [](const QString& f) {
             QFile::remove(f);
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write("this is not a database file at all, just some text");
         },
         nullptr},
        {"missing file", [](const QString& f) { QFile::remove(f); }, "不存在"},
        {"another password",
         [](const QString& f) {
             QFile::remove(f);
             dao::DBEngine().createDatabase(f, QStringLiteral(";pwd=other")).execute("CREATE TABLE t (a)");
         },
         nullptr},
        {"a table missing",
         [](const QString& f) { ExchangeTest::open(f).execute(QStringLiteral("DROP TABLE [业务员商品记录]")); },
         "缺少表 [业务员商品记录]"},
        {"an unknown field",
         [](const QString& f) { ExchangeTest::open(f).execute(QStringLiteral("ALTER TABLE [出入金记录] ADD [外来] TEXT")); },
         "[出入金记录] 有主数据库没有的字段 [外来]"},
    };
    exec(QStringLiteral("INSERT INTO [零售记录]([单据编号]) VALUES (1)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        exchange::createFile(exchange::FileKind::FrontEnd, file);
        addToFile(QStringLiteral("INSERT INTO [零售记录]([单据编号]) VALUES (1)"));
        c.spoil(file);
        ui.clear();
        ui.expectBox("ERR:");
        EXPECT_EQ(check_qtsj_cf(file), QtsjFailed);
        ASSERT_EQ(ui.texts().size(), 1);
        const QString text = ui.texts()[0];
        EXPECT_TRUE(text.startsWith(QStringLiteral("ERR:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        if (c.says) { EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString(); }
        EXPECT_EQ(ui.shown()[0].title, QStringLiteral("提示"));
    }
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 1);
}

TEST_F(DupCheck, TheImportedMessageNamesTheFile)
{
    show_qtsj_imported(QStringLiteral("/d/qv001001.mdb"));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "导入文件:/d/qv001001.mdb 已导入过,请检查是否是重复的导入.\r系统将不导入此文件.")});
}

TEST(PlainFileName, AcceptsOnlyABareName)
{
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"qv001001.arj", true}, {"korvi_copy_xs_15_3_007.mdb", true}, {"zx001.mdb", true},
        {"", false}, {".", false}, {"..", false}, {"../a.mdb", false}, {"a/b.mdb", false}, {"a\\b.mdb", false},
        {"c:a.mdb", false}, {"a*.arj", false}, {"a\r\nDELE b", false}, {" a.mdb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange::isPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

} // namespace
