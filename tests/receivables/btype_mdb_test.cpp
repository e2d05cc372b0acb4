// 读外部的 Access（Jet 4 与 Jet 3）文件：测试用的文件由 write_jet.py 写（只有一张表、一页数据）。
// 读出 [btype] 的行与金额，Jet 3 的文字按中文读；文件不存在、不是 Access 文件、坏了、没有表 [btype]、缺字段时给出各自的错误号
#include "fixtures/lockholder.h"
#include "qcysyf_fixture.h"
#include "support/tempfolder.h"
#include "receivables/btype_import.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using namespace qcysyf_test;

// Reads small Access files with read_btype_mdb and passes the rows to btype_amounts to see which
// amount each partner receives. The fixture has a Python script write each valid file into a
// temporary folder from column and row lists given as text. For failing files a helper turns the
// thrown DaoError into its number, with 0 meaning that the read succeeded.
const char* const kAllFields = R"([["USERCODE","text"],["FULLNAME","text"],["TTL008","money"],["TTL00800","double"],)"
                               R"(["TTL009","text"],["TTL00900","double"]])";
// One amount is held as text, several are null and one name contains an apostrophe, so a single
// file covers these conversions.
const char* const kRows = R"([["K1","甲",100.5,20,"300",null],["G1","O'Brien",null,null,null,1.25]])";

struct BtypeFile : ::testing::Test {
    testsupport::TempFolders dirs;
    QString path = dirs.data() + "/btype.mdb";

    void write(const char* table, const char* columns, const char* rows, bool jet3 = false)
    {
        QString here = QString::fromUtf8(__FILE__);
        if (QFileInfo(here).isRelative())       // 相对于构建文件夹（测试程序在它的 tests 下）
            here = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + here;
        // The script is looked up beside this source file, so the test needs the source tree at
        // run time.
        QStringList args{QFileInfo(here).absolutePath() + "/write_jet.py"};
        if (jet3) args << "--jet3";
        args << path << QString::fromUtf8(table) << QString::fromUtf8(columns) << QString::fromUtf8(rows);
        QProcess p;
        p.start(fixtures::python3(), args);
        // A failing ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    int errorOf()
    {
        try {
            read_btype_mdb(path);
        } catch (const dao::DaoError& e) {
            return e.number();
        }
        return 0;
    }
};

TEST_F(BtypeFile, ReadsTheRowsAndTheirAmounts)
{
    write("BTYPE", kAllFields, kRows);
    const std::vector<BtypeRow> rows = read_btype_mdb(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "O'Brien");
    // The first partner matches by name although its code X is unknown: 100.5 + 20 = 120.5.
    // O'Brien matches a row whose customer amounts are null and gets 0. The last matches no name
    // but finds K1 through "k1", so one row can serve two partners.
    const auto kh = btype_amounts(rows, {{"甲", "X", {}, {}}, {"O'Brien", "Y", {}, {}}, {"无", "k1", {}, {}}}, false);
    EXPECT_EQ(kh, (std::vector<std::optional<dao::Money>>{m("120.5"), m("0"), m("120.5")}));
    // With true the two supplier columns are added instead: null + 1.25 = 1.25. The name matches
    // regardless of case.
    const auto gys = btype_amounts(rows, {{"o'brien", "", {}, {}}}, true);
    EXPECT_EQ(gys[0], m("1.25"));
}

TEST_F(BtypeFile, Jet3TextIsReadAsChinese)
{
    // The empty text in TTL009 must count as zero, just as null does, for the supplier sum to be
    // 1.25.
    write("btype", kAllFields, R"([["K1","甲公司",100.5,20,"300",null],["G1","乙商行",null,null,"",1.25]])", true);
    const std::vector<BtypeRow> rows = read_btype_mdb(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "甲公司");
    EXPECT_EQ(rows[1].name, "乙商行");
    const auto kh = btype_amounts(rows, {{"甲公司", "X", {}, {}}}, false);
    EXPECT_EQ(kh[0], m("120.5"));
    EXPECT_EQ(btype_amounts(rows, {{"乙商行", "", {}, {}}}, true)[0], m("1.25"));
}

TEST_F(BtypeFile, FilesThatCannotBeReadGiveTheirOwnErrors)
{
    // The last case has no rows at all, so the missing field has to be noticed from the table's
    // columns and not while reading a row.
    const struct {
        const char* name;
        std::function<void()> make;
        int number;
    } cases[] = {
        {"no file", [] {}, dao::err::FileNotFound},
        {"not an Access file",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         },
         dao::err::Unrecognised},
        {"catalog page damaged",
         [&] {
             write("btype", kAllFields, kRows);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Byte 8192 is where page 2 starts with 4096-byte pages. The first page stays intact,
             // so the file is still recognised as Access and must fail as damaged instead of
             // unrecognised.
             f.seek(2 * 4096);
             f.write(QByteArray(4096, '\x5a'));
         },
         dao::err::Damaged},
        {"no [btype] table", [&] { write("partners", kAllFields, kRows); }, dao::err::TableNotFound},
        {"a field missing",
         [&] { write("btype", R"([["USERCODE","text"],["FULLNAME","text"],["TTL008","money"]])", "[]"); },
         dao::err::FieldNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file; the first one relies on this, as its make step does
        // nothing.
        QFile::remove(path);
        c.make();
        EXPECT_EQ(errorOf(), c.number);
    }
    QFile::remove(path);
}

} // namespace
