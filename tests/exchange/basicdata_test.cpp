// 基础数据文件：十七张表逐字段按名字写入，不写的字段取模板的缺省值，类别只写该写的树，
// 软件编号换成本站的；失败时文件仍是模板的样子，调用方得知失败。
#include "data/settings_htxtsz.h"
#include "exchange/basicdata.h"
#include "exchange/exchange_fixture.h"
#include "exchange/templates.h"
#include "fixtures/lockholder.h"

namespace {

// Runs the basic data export make_qt_jcsj() from the main database into a copied template and
// reads the file back. SetUp() makes the templates, sets the software number to 017 and copies the
// BasicData template to korvi017.mdb; a test then fills the main tables with exec() and calls the
// export. Besides the values written, the tests check that a failed run leaves no product row and
// returns false. The last test turns to copyTemplate() itself.
struct BasicData : exchangetest::ExchangeTest {
    QString file;
    void SetUp() override
    {
        // The templates have to exist before copyTemplate() below can copy one of them.
        makeTemplates();
        g_rj_bh = QStringLiteral("017");
        file = platform::programFile(QStringLiteral("korvi017.mdb"));
        exchange::copyTemplate(exchange::FileKind::BasicData, file);
    }
    // Each query opens the file afresh, so it sees what the export has really stored there.
    dao::Value inFile(const QString& sql) { return open(file).scalar(sql); }
};

TEST_F(BasicData, WritesTheSeventeenTablesByFieldName)
{
    // The explicit NULL checks that a null field arrives as null and not as some default.
    exec("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[加权平均价],[删除]) VALUES ('SP1','笔','L1',2.5,NULL)");
    exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位1换算],[数量1],[零售价1]) VALUES ('SP1','支',1,8,3.2)");
    // The five amounts 1 to 5 are all non-zero, so a total copied by mistake would show against
    // the expected 0.0; the limit of 600 is meant to travel.
    exec("INSERT INTO [客户信息]([客户],[客户编号],[客户电话],[未分配款],[总收款],[总金额],[总去零金额],[期初应收款],[欠款上限]) "
         "VALUES ('甲','K1','123',1,2,3,4,5,600)");
    exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[未分配款],[总付款],[总金额],[总去零金额],[期初应付款],[付款期限]) "
         "VALUES ('乙','G1',1,2,3,4,5,30)");
    exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('文具','L1',1,'商品'),('现金','101',1,'会计科目'),"
         "('笔','L2',2,'商品'),('房东','W1',1,'往来单位'),('批发','KL',1,'客户')");
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('SP1','CK1',8)");
    exec("INSERT INTO [业务员信息]([业务员],[业务员编号]) VALUES ('张','Y1')");
    exec("INSERT INTO [货架号信息]([货架号]) VALUES ('A-1')");
    exec("INSERT INTO [银行帐户]([编号],[名称],[默认收款帐户],[金额]) VALUES ('1','现金',1,999)");
    exec("INSERT INTO [仓库信息]([仓库],[仓库编号]) VALUES ('总仓','CK1')");
    exec("INSERT INTO [供应商历史价格]([商品编号],[供应商编号],[日期],[单价]) VALUES ('SP1','G1','2024-01-02 00:00:00',1.1)");
    exec("INSERT INTO [客户历史价格]([商品编号],[客户编号],[单价]) VALUES ('SP1','K1',3.3)");
    exec("INSERT INTO [kv进货单价]([商品编号],[供应商编号],[单价]) VALUES ('SP1','G1',1.2)");
    exec("INSERT INTO [kv批发单价]([商品编号],[客户编号],[单价],[客户商品编号]) VALUES ('SP1','K1',3,'X9')");
    exec("INSERT INTO [组装信息表]([商品编号],[组装商品编号],[组装数量]) VALUES ('SP1','SP2',2)");
    exec("INSERT INTO [配套销售商品信息]([商品编号],[配套商品编号]) VALUES ('SP1','SP2')");
    // An UPDATE is enough here because the new main database already has its settings row.
    exec("UPDATE [系统设置] SET [ftp服务器]='f.example'");

    ASSERT_TRUE(make_qt_jcsj(file, QStringLiteral("ADMIN")));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("生成数据操作成功！")});
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(ui.shown()[0].style, ui::vbOKOnly);

    // Each table received one row, except for the five categories, of which the accounting subject
    // and the contact unit are left out: 5 - 2 = 3.
    for (const QString& t : exchange::basicDataTables()) EXPECT_EQ(rowsIn(file, t), t == "类别" ? 3 : 1) << t.toStdString();
    EXPECT_EQ(inFile("SELECT [商品名称]||'/'||[加权平均价]||'/'||ifnull([删除],'null') FROM [商品信息]").toString(), "笔/2.5/null");
    // The quantity was inserted as 8 but reads 8.0, as SQLite prints a real number with its
    // decimal point when it is joined to text.
    EXPECT_EQ(inFile("SELECT [数量1]||'/'||[零售价1] FROM [商品数量]").toString(), "8.0/3.2");
    // 客户、供应商的累计额与期初、银行帐户的金额取模板的缺省值
    EXPECT_EQ(inFile("SELECT [客户电话]||'/'||[欠款上限]||'/'||[未分配款]||[总收款]||[总金额]||[总去零金额]||[期初应收款] FROM [客户信息]")
                  .toString(), "123/600.0/0.00.00.00.00.0");
    EXPECT_EQ(inFile("SELECT [付款期限]||'/'||[未分配款]||[总付款]||[总金额]||[总去零金额]||[期初应付款] FROM [供应商信息]").toString(),
              "30/0.00.00.00.00.0");
    // The account's 999 stays behind, while its default flag of 1 is written.
    EXPECT_EQ(inFile("SELECT [默认收款帐户]||'/'||[金额] FROM [银行帐户]").toString(), "1/0.0");
    // 类别：会计科目与往来单位的不写，其余按 id 次序
    EXPECT_EQ(inFile("SELECT group_concat([类别编号]||':'||[类别层次], ',') FROM (SELECT * FROM [类别] ORDER BY [id])").toString(),
              "L1:1,L2:2,KL:1");
    // The number 017 is the global set in SetUp(), whereas the ftp server is the value put into
    // the main database above.
    EXPECT_EQ(inFile("SELECT [软件编号]||'/'||[单价小数点]||'/'||[ftp服务器] FROM [系统设置]").toString(), "017/0.00/f.example");
    EXPECT_EQ(inFile("SELECT [客户商品编号] FROM [kv批发单价]").toString(), "X9");
}

TEST_F(BasicData, EmptyTablesLeaveTheFileAsTheTemplateHadIt)
{
    // The settings row is the one a new main database starts with; without it, all the exported
    // tables are empty, and that still counts as success.
    exec("DELETE FROM [系统设置]");
    ASSERT_TRUE(make_qt_jcsj(file, QString()));
    for (const QString& t : exchange::basicDataTables()) EXPECT_EQ(rowsIn(file, t), 0) << t.toStdString();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("生成数据操作成功！")});
}

TEST_F(BasicData, AFailureLeavesNoRowOfTheRunAndTellsTheCaller)
{
    exec("INSERT INTO [商品信息]([商品编号]) VALUES ('SP1')");
    open(file).execute("ALTER TABLE [客户信息] DROP COLUMN [客户传真]");      // 文件的表缺一个要写的字段
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K1')");
    ui.expectBox("ERR:查询表达式中的语法错误");
    EXPECT_FALSE(make_qt_jcsj(file, QString()));
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("ERR:"))) << ui.texts()[0].toStdString();
    // The product had a row to write and its table is undamaged, so an empty table here means that
    // the failure over the customers undid the whole run.
    EXPECT_EQ(rowsIn(file, "商品信息"), 0);
}

TEST_F(BasicData, ALockHeldByAnotherPcEndsWithTheBusyMessage)
{
    exec("INSERT INTO [商品信息]([商品编号]) VALUES ('SP1')");
    // Shortened so that the test does not sit out the normal wait for the lock. The setting
    // outlives this test, which is why 3000 is put back afterwards.
    dao::DBEngine().setBusyTimeout(50);
    {
        // The inner block ends the lock before the file is opened again below to count its rows.
        fixtures::LockHolder other(file);
        ui.expectBox("网络忙，请稍后重试!");
        EXPECT_FALSE(make_qt_jcsj(file, QString()));
    }
    dao::DBEngine().setBusyTimeout(3000);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("网络忙，请稍后重试!"))) << ui.texts()[0].toStdString();
    EXPECT_EQ(rowsIn(file, "商品信息"), 0);
}

TEST_F(BasicData, TheTemplateCopyIsChecked)
{
    const QString target = platform::programFile(QStringLiteral("korvi018.mdb"));
    QFile::remove(platform::programFile(QStringLiteral("korvi_qt.mdb")));
    // The file has the right template name but the contents of another kind, so only a look inside
    // can tell them apart.
    exchange::createFile(exchange::FileKind::WebCatalogue, platform::programFile(QStringLiteral("korvi_qt.mdb")));
    try {
        exchange::copyTemplate(exchange::FileKind::BasicData, target);
        ADD_FAILURE() << "a template of another kind was copied";
    } catch (const dao::DaoError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("korvi_qt.mdb"))) << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(target));
    const QString elsewhere = dbs.dirs().data() + QStringLiteral("/none/korvi018.mdb");
    try {
        exchange::copyTemplate(exchange::FileKind::Copy, elsewhere);
        ADD_FAILURE() << "copied into a missing folder";
    } catch (const dao::DaoError& e) {
        // The folder none was never created; the failure has to surface as a DaoError with this
        // number.
        EXPECT_EQ(e.number(), 76);
    }
}

} // namespace
