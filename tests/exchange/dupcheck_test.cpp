// 重复导入测试与前台数据文件的核对：各表第一行的单据号、文件的摘要与文件里记着的导入、
// 出错时不说“不是重复”（抛出带文件名的错误）。
#include "exchange/dupcheck.h"
#include "exchange/exchange_fixture.h"
#include "exchange/imported_files.h"
#include "fixtures/qtsj_generator.h"
#include <QFile>

namespace {

// Checks how check_qtsj_cf() decides whether a front-end file was imported before: by the first
// document number of its tables, by its digest, or by an import recorded inside it. SetUp() gives
// each test an empty FrontEnd file; rows are then added to the file or to the main database, and
// imported() asks again. Files that cannot be judged must raise an error and not get an answer.
// The last two tests cover the duplicate message and the check for plain file names.
struct DupCheck : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + QStringLiteral("/qv001001.mdb");
    void SetUp() override { exchange::createFile(exchange::FileKind::FrontEnd, file); }
    void addToFile(const QString& sql) { open(file).execute(sql); }
    // The digest is computed anew on each call, so it follows every change a test makes to the
    // file.
    bool imported() { return check_qtsj_cf(file, imp::fileDigest(file)); }
};

TEST_F(DupCheck, FindsTheFirstRowOfEachDocumentTableInTheMainDatabase)
{
    struct Case {
        const char* name;
        const char* fileRows;   // 文件里的行
        const char* mainRows;   // 主库里已有的行
        bool expected;
    } cases[] = {
        {"all tables empty", "", "", false},
        {"first retail ticket imported before", "INSERT INTO [零售记录]([单据编号]) VALUES (7),(8)",
         "INSERT INTO [零售记录]([单据编号]) VALUES (7)", true},
        {"only the first stored row counts", "INSERT INTO [零售记录]([单据编号]) VALUES (9),(7)",
         "INSERT INTO [零售记录]([单据编号]) VALUES (7)", false},
        {"purchase document imported before", "INSERT INTO [进货总表]([进货单编号]) VALUES (31)",
         "INSERT INTO [进货总表]([进货单编号]) VALUES (31)", true},
        {"wholesale is the last table tested", "INSERT INTO [批发总表]([批发单编号]) VALUES (5)",
         "INSERT INTO [批发总表]([批发单编号]) VALUES (5)", true},
        {"new numbers in every table",
         "INSERT INTO [出入金记录]([单据编号]) VALUES (2);INSERT INTO [转仓单]([转仓单编号]) VALUES (3);"
         "INSERT INTO [盘点记录表]([盘点编号]) VALUES (4)",
         "INSERT INTO [出入金记录]([单据编号]) VALUES (20)", false},
        {"a number is a bound value, not SQL", "INSERT INTO [零售记录]([单据编号]) VALUES ('1 OR 1=1')",
         "INSERT INTO [零售记录]([单据编号]) VALUES (1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty file and from main tables without the rows of the
        // previous case; the four tables emptied here are those the cases fill.
        QFile::remove(file);
        exchange::createFile(exchange::FileKind::FrontEnd, file);
        exec(QStringLiteral("DELETE FROM [零售记录]"));
        exec(QStringLiteral("DELETE FROM [进货总表]"));
        exec(QStringLiteral("DELETE FROM [批发总表]"));
        exec(QStringLiteral("DELETE FROM [出入金记录]"));
        // Splitting at semicolons lets one case fill several tables, so no value in these
        // statements may contain a semicolon itself.
        for (const QString& s : QString::fromUtf8(c.fileRows).split(';', Qt::SkipEmptyParts)) addToFile(s);
        for (const QString& s : QString::fromUtf8(c.mainRows).split(';', Qt::SkipEmptyParts)) exec(s);
        // With 9 and 7 in the file and 7 in the main database the answer is false, since only the
        // first row, 9, is looked up. The text 1 OR 1=1 would match ticket 1 if it were pasted
        // into the SQL; as a bound value it matches nothing.
        EXPECT_EQ(imported(), c.expected);
    }
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(DupCheck, AGeneratedFileIsNewAndThenImportedOnceItsTicketsAreInTheMainDatabase)
{
    QFile::remove(file);
    // Tickets are numbered from 500, so the single row with 500 added below is enough to turn the
    // answer round.
    fixtures::write_qtsj(file, 7, {}, 500);
    EXPECT_FALSE(imported());
    exec(QStringLiteral("INSERT INTO [零售记录]([单据编号]) VALUES (500)"));
    EXPECT_TRUE(imported());
}

// 没有单据行的文件：它的摘要，或它自己记着的一次导入，在主库里记过
TEST_F(DupCheck, AFileIsKnownByItsDigestOrByTheImportItCarries)
{
    const QByteArray digest = imp::fileDigest(file);
    EXPECT_FALSE(imported());
    dao::Database mainDb = openMain();
    // The file has no document rows, so this digest is the only thing that can make it known.
    imp::recordImported(mainDb, file, digest);
    EXPECT_TRUE(imported());
    dao::Database f = open(file);
    // Writing the record changes the file and with it the digest, so the match from before no
    // longer holds. The import it now carries is unknown to the main database until the same
    // record is added there.
    imp::recordImported(f, file, QByteArray("another"));      // 文件记着的导入，主库里没有
    EXPECT_FALSE(imported());
    imp::recordImported(mainDb, file, QByteArray("another"));
    EXPECT_TRUE(imported());
}

TEST_F(DupCheck, ABadFileOrAFirstRowWithoutItsNumberFailsTheTest)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        // Null where the wording of the error is left open and only the throw, with the file's
        // name, is checked.
        const char* says;
        bool namesFile = true;      // 文件格式的毛病说出文件（单据号的毛病由导入的问题说出文件）
    } cases[] = {
        {"not a database",
         [](const QString& f) {
             QFile::remove(f);
             QFile out(f);
             // A failing ASSERT returns from this lambda only; the loop would carry on with the
             // check.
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
        {"a first row without its number",
         [](const QString& f) { ExchangeTest::open(f).execute(QStringLiteral("UPDATE [零售记录] SET [单据编号]=NULL")); },
         "[零售记录] 第一行没有 [单据编号]", false},
    };
    // Ticket 1 is in the main database and in each fresh file, so an undamaged file would simply
    // be a duplicate. A damaged one must throw and not return either answer.
    exec(QStringLiteral("INSERT INTO [零售记录]([单据编号]) VALUES (1)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        exchange::createFile(exchange::FileKind::FrontEnd, file);
        addToFile(QStringLiteral("INSERT INTO [零售记录]([单据编号]) VALUES (1)"));
        c.spoil(file);
        try {
            // A fixed digest is passed in because one of the files no longer exists; the error
            // then has to come from the check itself.
            check_qtsj_cf(file, QByteArray("digest"));
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            if (c.says) { EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says))) << e.description().toStdString(); }
            if (c.namesFile) { EXPECT_TRUE(e.description().contains(file)) << e.description().toStdString(); }
        }
    }
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 1);
}

TEST_F(DupCheck, TheImportedMessageNamesTheFile)
{
    // No such file exists: the message is built from the path alone.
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
    // DELE is an FTP command. In a line-based protocol the text after a line break would count as
    // a command of its own, so such a name is refused, as are separators, drive colons, wildcards
    // and a leading space.
    for (const Case& c : cases) EXPECT_EQ(exchange::isPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

} // namespace
