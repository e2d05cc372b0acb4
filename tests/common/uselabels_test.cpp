// 使用标记：收集代码、重设往来单位与科目的使用标记、做使用标记文件
#include "common/uselabels.h"
#include "data/lists_fixture.h"
#include "data/newdb.h"
#include <QFile>

namespace {

// Two flows are tested: fill_sy_wldw collects used codes into [使用] and set_sybj_wldw then resets
// the flags, while make_sybj collects and also fills an existing file. collected() reads [使用]
// through openMain(), so the file's own rows have to be checked over a separate connection.
struct UseLabels : liststest::ListsTest {
    QString file() const { return dbs.dirs().data() + QStringLiteral("/korvi_use.mdb"); }
    // [使用] 里种类为 kind 的代码，排好序
    static QStringList collected(const char* kind)
    {
        dao::Recordset rs = openMain().openRecordset("SELECT [名称] FROM [使用] WHERE [项目]=? ORDER BY [名称]",
                                                     dao::dbOpenSnapshot, {QString::fromUtf8(kind)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
        return out;
    }
    static long long flag(const char* sql, const char* code) { return scalar(QString::fromUtf8(sql), {code}).toLong(); }
    static long long wldwUsed(const char* code)
    {
        return flag("SELECT [使用] FROM [往来单位信息] WHERE [往来单位编号]=?", code);
    }
    // Looks up by code alone, which suits codes found in one tree; C0 exists for partners and for
    // goods, so its checks add [项目].
    static long long lbUsed(const char* code) { return flag("SELECT [类别使用] FROM [类别] WHERE [类别编号]=?", code); }
};

TEST_F(UseLabels, OtherPartnerCategoryAndAccountFlagsFollowTheDocuments)
{
    // The starting flags contradict the documents below: W1 must go up from 0, W2 and W4 must come
    // down from 1. The update therefore has to clear as well as set.
    exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[使用],[类别]) VALUES "
         "('甲','W1',0,'C1'),('乙','W2',1,'C1'),('丙','W3',1,'C2'),('丁','W4',1,'C3')");
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
         "('类一','C1',0,1,'往来单位'),('类二','C2',0,2,'往来单位'),('类零','C0',1,1,'往来单位'),"
         "('资产','__1',1,1,'会计科目'),('现金','__101',0,2,'会计科目'),('银行','__102',1,2,'会计科目'),"
         "('杂项','__103',0,2,'会计科目'),('食品','C0',1,1,'商品')");
    exec("INSERT INTO [费用支出]([单位编号],[单位类型]) VALUES ('W1','往来单位'),('W1','往来单位'),('W2','客户')");
    // w3 in lower case has to reach partner W3, so codes match without regard to case. The NULL
    // code must leave no row in [使用].
    exec("INSERT INTO [收款单]([单位编号],[单位类型]) VALUES ('w3','往来单位'),(NULL,'往来单位')");
    // __101 is an account as 总帐科目, whereas the meaning of 明细科目 depends on 单位类型: W1 goes to the
    // partners and __103 to the accounts, while W2 with a NULL type and __102 with the customer
    // type go to neither.
    exec("INSERT INTO [记帐凭证]([总帐科目],[明细科目],[单位类型]) VALUES "
         "('__101','W1','往来单位'),('__101','__103',''),('__101','W2',NULL),('__101','__102','客户')");
    ASSERT_EQ(fill_sy_wldw(), 0);
    EXPECT_EQ(collected("往来单位"), QStringList({"W1", "w3"}));        // 一种里一个代码只一行
    // C3 appears although W4 is in no document: these categories come from the partner records,
    // not from the documents.
    EXPECT_EQ(collected("往来单位类别"), QStringList({"C1", "C2", "C3"}));
    EXPECT_EQ(collected("会计科目"), QStringList({"__101", "__103"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM [使用] WHERE [名称] IS NULL").toLong(), 0);

    ASSERT_EQ(set_sybj_wldw(), 0);
    EXPECT_EQ(wldwUsed("W1"), 1);
    EXPECT_EQ(wldwUsed("W2"), 0);                   // 只在单位类型为客户的单据里
    EXPECT_EQ(wldwUsed("W3"), 1);
    EXPECT_EQ(wldwUsed("W4"), 0);
    EXPECT_EQ(lbUsed("C1"), 1);
    EXPECT_EQ(lbUsed("C2"), 1);
    EXPECT_EQ(flag("SELECT [类别使用] FROM [类别] WHERE [类别编号]=? AND [项目]='往来单位'", "C0"), 0);
    EXPECT_EQ(flag("SELECT [类别使用] FROM [类别] WHERE [类别编号]=? AND [项目]='商品'", "C0"), 1);   // 别的树不动
    EXPECT_EQ(lbUsed("__1"), 0);                    // 上级科目不因下级在用而在用
    EXPECT_EQ(lbUsed("__101"), 1);
    EXPECT_EQ(lbUsed("__102"), 0);                  // 明细科目是客户代码时不算科目
    EXPECT_EQ(lbUsed("__103"), 1);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(UseLabels, NoDocumentsClearEveryFlag)
{
    exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[使用]) VALUES ('甲','W1',1)");
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('现金','__101',1,1,'会计科目')");
    ASSERT_EQ(fill_sy_wldw(), 0);
    // Having no document at all is valid input: the update still runs and brings both flags down
    // to 0.
    ASSERT_EQ(set_sybj_wldw(), 0);
    EXPECT_EQ(wldwUsed("W1"), 0);
    EXPECT_EQ(lbUsed("__101"), 0);
}

TEST_F(UseLabels, FlagFailureRollsBackWithItsOwnMessage)
{
    exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[使用]) VALUES ('甲','W1',1)");
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('现金','__101',1,1,'会计科目')");
    ASSERT_EQ(fill_sy_wldw(), 0);
    // A SQLite trigger fires per row, so the __101 row is needed for the update of [类别] to fail.
    // RAISE(ABORT) undoes just its own statement; a flag already cleared on W1, which no document
    // uses, comes back only through a rollback of the whole run.
    exec("CREATE TRIGGER [拒绝] BEFORE UPDATE ON [类别] BEGIN SELECT RAISE(ABORT,'不许'); END");
    ui.expectBox("3314\r\r");
    EXPECT_EQ(set_sybj_wldw(), 1);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().contains("\r\r"));
    EXPECT_FALSE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(ui.shown().first().style, ui::vbCritical);
    EXPECT_EQ(wldwUsed("W1"), 1);                   // 已做的也撤销了
}

TEST_F(UseLabels, UseMarkFileGetsTheGoodsCustomerSupplierAndSalespersonCodes)
{
    exec("INSERT INTO [进货明细表]([商品编号]) VALUES ('P1'),('P2')");
    exec("INSERT INTO [零售记录]([商品编号]) VALUES ('P1'),('p2'),('P3')");
    // P9 stands in 商品编号 and is not collected from this table; P4 from 组装商品编号 is. The next table
    // does the same with P5.
    exec("INSERT INTO [组装信息表]([商品编号],[组装商品编号]) VALUES ('P9','P4')");
    exec("INSERT INTO [配套销售商品信息]([商品编号],[配套商品编号]) VALUES ('P9','P5')");
    exec("INSERT INTO [批发总表]([客户编号],[业务员]) VALUES ('X1','Y1'),('X1',NULL)");
    exec("INSERT INTO [收款单]([单位编号],[单位类型]) VALUES ('X2','客户'),('X3','往来单位')");
    exec("INSERT INTO [记帐凭证]([明细科目],[单位类型]) VALUES ('X1','供应商'),('X4','客户')");
    exec("INSERT INTO [业务员商品记录]([商品编号],[业务员]) VALUES ('P1','Y2')");
    newdb::createUse(dbs.dirs().file("korvi_use.use"));
    // make_sybj gets a file that already exists, so the empty template is copied into its place
    // first.
    ASSERT_TRUE(QFile::copy(dbs.dirs().file("korvi_use.use"), file()));

    ASSERT_EQ(make_sybj(file()), 0);
    // p2 from the retail records merges with P2 from the purchases, since duplicates are found
    // without regard to case.
    EXPECT_EQ(collected("商品"), QStringList({"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(collected("客户"), QStringList({"X1", "X2", "X4"}));
    EXPECT_EQ(collected("供应商"), QStringList({"X1"}));         // 同一个代码在两种里各一行
    EXPECT_EQ(collected("业务员"), QStringList({"Y1", "Y2"}));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.lastText(), QStringLiteral("文件：") + file() +
                                 QStringLiteral("\r使用标记操作成功！\r\r将此文件复制到前台指定的清除使用标记路径下"));
    EXPECT_EQ(ui.shown().first().style, ui::vbOKOnly);

    dao::Database use = dao::DBEngine().openDatabase(file(), false, false, dao::Engine::defaultConnect());
    // 5 goods, 3 customers, 1 supplier and 2 salespersons make 11; X3 and the NULL salesperson add
    // no row.
    EXPECT_EQ(use.scalar("SELECT count(*) FROM [使用]").toLong(), 11);
    EXPECT_EQ(use.scalar("SELECT count(*) FROM [使用] WHERE [项目]='客户' AND [名称]='X4'").toLong(), 1);
}

TEST_F(UseLabels, FailedUseMarkFileKeepsTheTemplateContent)
{
    exec("INSERT INTO [进货明细表]([商品编号]) VALUES ('P1')");
    newdb::createUse(file());
    {
        dao::Database use = dao::DBEngine().openDatabase(file(), false, false, dao::Engine::defaultConnect());
        // P1 passes this trigger and P2 is refused, so the count of 0 afterwards shows that the
        // file takes the codes completely or not at all.
        use.execute("CREATE TRIGGER [拒绝] BEFORE INSERT ON [使用] WHEN NEW.[名称]='P2' BEGIN SELECT RAISE(ABORT,'不许'); END");
    }
    exec("INSERT INTO [进货明细表]([商品编号]) VALUES ('P2')");
    ui.expectBox("ERR:");
    EXPECT_EQ(make_sybj(file()), 1);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    dao::Database use = dao::DBEngine().openDatabase(file(), false, false, dao::Engine::defaultConnect());
    EXPECT_EQ(use.scalar("SELECT count(*) FROM [使用]").toLong(), 0);

    ui.clear();
    ui.answer(ui::vbOK);
    EXPECT_EQ(make_sybj(dbs.dirs().data() + "/没有的文件.mdb"), 1);
    EXPECT_EQ(ui.shown().size(), 1);
}

TEST_F(UseLabels, TemplateIsAPasswordProtectedEmptyDatabase)
{
    const QString path = dbs.dirs().file("korvi_use.use");
    newdb::createUse(path);
    dao::Database db = dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
    EXPECT_EQ(db.tableNames(), QStringList({"使用"}));
    EXPECT_EQ(db.fieldNames("使用"), QStringList({"名称", "项目"}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM [使用]").toLong(), 0);
    db.close();
    EXPECT_THROW(dao::DBEngine().openDatabase(path, false, false, ";pwd=wrong"), dao::DaoError);
    try {
        newdb::createUse(path);
        // Reached when createUse does not throw; without this line an overwritten file would let
        // the test pass.
        ADD_FAILURE() << "overwrote an existing file";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::err::ObjectExists);
    }
}

} // namespace
