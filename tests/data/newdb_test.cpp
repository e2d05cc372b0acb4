/*
 * Checks the making of new databases: their tables and starting rows, the first member of staff,
 * the password on the files, and what is left on disk when creation fails. The first tests open
 * the files prepared by the Databases fixture, while the later ones call newdb directly in
 * temporary folders. Failures are expected as DaoError, and the error number tells an existing
 * file from a wrong password. The folder tests check that a set of files appears complete or not
 * at all.
 */
#include "data/db.h"
#include "data/kjkm_builtin.h"
#include "data/newdb.h"
#include "data/schema.h"
#include "data/staffpassword.h"
#include "fixtures/databases.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace dao;

namespace {

QStringList tablesOf(const QString& database)
{
    // 从 schema 的 CREATE TABLE 语句取表名
    QStringList out;
    // Takes the text between the first pair of brackets: in CREATE TABLE [类别] they stand at 13 and
    // 16, so two characters from 14 are cut out. Other statements, such as those for indexes, are
    // skipped.
    for (const QString& s : schema::statements(database)) {
        if (!s.startsWith(QLatin1String("CREATE TABLE"))) continue;
        int a = s.indexOf('['), b = s.indexOf(']');
        out << s.mid(a + 1, b - a - 1);
    }
    return out;
}

} // namespace

TEST(NewDb, FilesHoldEveryTableAndTheStartingRows)
{
    fixtures::Databases dbs;
    const QStringList mainTables = tablesOf("main");
    // These names are written out because the loop below compares the file with the schema it was
    // made from; a table missing from the schema itself would go unnoticed there.
    for (const char* t : {"商品信息", "商品数量", "kv仓库", "库存动态表", "批发总表", "批发明细表", "进货总表",
                          "零售记录", "收款单", "付款单", "后台编号表", "系统设置", "后台系统设置", "客户信息",
                          "供应商信息", "员工信息", "类别", "往来单位信息", "结帐月份", "表格列宽", "使用"})
        EXPECT_TRUE(mainTables.contains(QString::fromUtf8(t))) << t;

    Database m = openMain();
    for (const QString& t : mainTables) EXPECT_TRUE(m.tableExists(t)) << t.toStdString();
    // Column counts are fixed here, so adding or removing a field in the schema means changing
    // these numbers too.
    EXPECT_EQ(m.fieldNames("客户信息").size(), 30);
    EXPECT_EQ(m.fieldNames("供应商信息").size(), 28);
    EXPECT_EQ(m.fieldNames("往来单位信息").size(), 25);
    EXPECT_EQ(m.scalar("select count(*) from [系统设置]").toLong(), 1);
    EXPECT_EQ(m.scalar("select [软件编号] from [后台系统设置]").toString(), "000");
    // The numbering row must exist from the start with 1 as its value, not merely the table.
    EXPECT_EQ(m.scalar("select [新记帐凭证单编号] from [后台编号表]").toLong(), 1);

    Database s = openSys();
    for (const QString& t : tablesOf("sys")) EXPECT_TRUE(s.tableExists(t)) << t.toStdString();
    EXPECT_EQ(s.fieldNames("系统信息").size(), 48);
    EXPECT_EQ(s.scalar("select [首次运行] from [系统信息]").toLong(), 1);
    EXPECT_EQ(s.scalar("select count(*) from [打印格式文件表]").toLong(), 9);
}

TEST(NewDb, FirstStaffHoldsEveryRightButHiddenProfitAndAHashedPassword)
{
    fixtures::Databases dbs;
    Recordset rs = openMain().openRecordset("select * from [员工信息]", dbOpenSnapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("工号").toString(), fixtures::kStaffNo);
    const QString rights = rs.field("权限").toString();
    // The colons on both sides belong to the search, so a right that is only part of a longer one
    // does not count as held.
    for (const char* r : {"进入系统", "销售收款", "采购付款", "系统设置", "清除使用标记", "删除后台单据", "超级用户"})
        EXPECT_TRUE(rights.contains(":" + QString::fromUtf8(r) + ":")) << r;
    EXPECT_FALSE(rights.contains(":隐藏利润:"));     // 店主看得到利润
    const QString stored = rs.field("密码").toString();
    // Two checks are needed: the stored text differs from the password, and the password still
    // verifies against it.
    EXPECT_NE(stored, fixtures::kStaffPassword);
    EXPECT_TRUE(verify_staff_password(fixtures::kStaffPassword, stored));
}

TEST(NewDb, FilesOpenOnlyWithThePassword)
{
    fixtures::Databases dbs;
    for (const QString& path : {dbs.mainPath(), dbs.sysPath()}) {
        try {
            DBEngine().openDatabase(path, false, false, ";pwd=wrong");
            ADD_FAILURE() << "opened with a wrong password: " << path.toStdString();
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::BadPassword);
        }
        // The same file then opens with the program's own connect string, so the failure above was
        // due to the password and not to a broken file.
        EXPECT_NO_THROW(DBEngine().openDatabase(path, false, false, Engine::defaultConnect()));
    }
}

TEST(NewDb, ExistingFileIsRefusedAndLeftAlone)
{
    fixtures::Databases dbs;
    // The whole file is read before the attempt and compared byte for byte afterwards, so even a
    // small change to its header would be seen.
    const QByteArray before = [&] { QFile f(dbs.mainPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    try {
        newdb::createMain(dbs.mainPath(), "u2", "x", "pw");
        // Reached only when no error was thrown; without this line a silent success would pass the
        // test.
        ADD_FAILURE() << "created over an existing file";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::ObjectExists);
    }
    QFile f(dbs.mainPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(NewDb, StaffNeedsNumberNameAndPassword)
{
    fixtures::Databases dbs;
    // One call lacks the number and the other the password. Both must fail before anything is
    // written, so the count stays at the one member of staff the fixture made.
    EXPECT_THROW(newdb::addStaff(dbs.mainPath(), "", "x", "pw", newdb::ownerRights()), DaoError);
    EXPECT_THROW(newdb::addStaff(dbs.mainPath(), "u1", "x", "", newdb::ownerRights()), DaoError);
    EXPECT_EQ(openMain().scalar("select count(*) from [员工信息]").toLong(), 1);
}

TEST(NewDb, FailedCreationLeavesNoFile)
{
    testsupport::TempFolders dirs;
    const QString path = dirs.data() + "/korvi_back.mdb";
    // The empty password makes creation fail. The file must be gone afterwards, since a leftover
    // would make the next attempt fail because the file already exists.
    EXPECT_THROW(newdb::createMain(path, "A", "名字", ""), DaoError);
    EXPECT_FALSE(QFile::exists(path));
    // The folder in this path does not exist, and creating the file is expected to fail rather
    // than make the folder.
    EXPECT_THROW(newdb::createSys(dirs.data() + "/没有/korviback_sys.mdb"), DaoError);
}

// 建库工具的文件夹：已有任何一个文件（哪怕是垃圾或文件夹）时一个也不建
TEST(NewDbFolder, RefusesAFolderThatHoldsAnyOfTheFiles)
{
    // Every file name of the set is tried both as a junk file and as a folder, each time in a
    // fresh temporary folder, so each name must be checked on its own and not just the first.
    for (const QString& name : newdb::folderFiles()) {
        for (bool asFolder : {false, true}) {
            SCOPED_TRACE((name + (asFolder ? " (folder)" : " (junk)")).toStdString());
            testsupport::TempFolders dirs;
            const QString path = dirs.data() + '/' + name;
            if (asFolder) ASSERT_TRUE(QDir().mkpath(path));
            else {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("junk");
            }
            // Hidden entries are listed as well, so a working file or folder left behind by the
            // refused attempt would show up in the comparison.
            const QStringList before = QDir(dirs.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            try {
                newdb::createFolder(dirs.data(), "A", "名字", "pw");
                ADD_FAILURE() << "created beside an existing file";
            } catch (const DaoError& e) {
                EXPECT_EQ(e.number(), err::ObjectExists);
                // The error has to name the file in the way, so the user knows which of the set
                // already exists.
                EXPECT_TRUE(e.description().contains(name)) << e.what();
            }
            EXPECT_EQ(QDir(dirs.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        }
    }
}

TEST(NewDbFolder, MovesTheFilesInOnlyWhenAllWereMade)
{
    testsupport::TempFolders dirs;
    const auto entries = [&] { return QDir(dirs.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    // Fails after one database has been made, yet the target folder must stay empty, hidden
    // entries included. The successful call below uses the same folder, so a leftover would also
    // get in its way.
    EXPECT_THROW(newdb::createFolder(dirs.data(), "A", "名字", ""), DaoError);   // 系统库建好之后失败
    EXPECT_TRUE(entries().isEmpty());

    const QStringList made = newdb::createFolder(dirs.data(), "a", "名字", "pw");
    EXPECT_EQ(made.size(), 4);
    QStringList expected = newdb::folderFiles();
    // The directory listing comes back sorted by name, so the expected names are sorted before the
    // two are compared.
    expected.sort();
    EXPECT_EQ(entries(), expected);
    // Both main databases get the same starting content. The staff number was given as a and is
    // stored as A.
    for (const QString& db : {QString("korvi_back.mdb"), QString("korvi_back_EMP.mdb")}) {
        Database m = DBEngine().openDatabase(dirs.data() + '/' + db, false, false, Engine::defaultConnect());
        EXPECT_EQ(m.scalar("select [工号] from [员工信息]").toString(), "A") << db.toStdString();
        EXPECT_EQ(m.scalar("select group_concat([名称]) from [银行帐户]").toString(), "现金") << db.toStdString();
        // 内建的会计科目，按 id 即先序，都不在用
        QStringList chart, builtin;
        Recordset rs = m.openRecordset("SELECT [类别编号],[类别层次],[类别],[类别使用] FROM [类别] "
                                       "WHERE [项目]='会计科目' ORDER BY [id]", dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            chart << rs.field(0).toString() + ':' + rs.field(1).toString() + ':' + rs.field(2).toString() + ':' +
                         rs.field(3).toString();
        // Builds the same text of code, level, name and use as the rows read above, with 0 for not
        // in use. Comparing the two lists checks values, order and count at once; the order
        // matters because the tree is rebuilt from it.
        for (const Lb& e : builtin_kjkm()) builtin << e.bh + ':' + QString::number(e.cc) + ':' + e.mc + ":0";
        EXPECT_EQ(chart, builtin) << db.toStdString();
    }
    Database s = DBEngine().openDatabase(dirs.data() + "/korviback_sys.mdb", false, false, Engine::defaultConnect());
    EXPECT_TRUE(s.tableExists("系统信息"));
    EXPECT_THROW(newdb::createFolder(dirs.data() + "/没有", "a", "名字", "pw"), DaoError);
}
