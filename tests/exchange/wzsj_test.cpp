// 网站商品目录：文件内容（类别树、未删除的商品、包装与库存文字）、上传后删掉本地文件、
// 写失败时删掉做了一半的文件且不上传、上次留下的文件先删掉、菜单“更新网站”可用。
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "exchange/exchange_fixture.h"
#include "exchange/exchange_windows.h"
#include "exchange/ftp.h"
#include "exchange/ftpserver.h"
#include "exchange/templates.h"
#include "exchange/wzsj.h"
#include "shell/procedures.h"
#include <QFile>

namespace {

// Builds the product catalogue for the web site and follows it to the FTP server. fill_wzsj writes
// categories and products into a copy of the template and returns 1, or 0 after a failure;
// send_wzsj asks the user, makes that file, uploads it and deletes it locally. Both rely on the
// product list loaded in SetUp, and the file name contains the software number, here zx021.mdb.
// The source rows include a deleted product, one without a deletion mark and one without
// quantities.
struct Wzsj : exchangetest::ExchangeTest {
    QString file;
    void SetUp() override
    {
        makeTemplates();
        g_rj_bh = QStringLiteral("021");
        file = platform::programFile(QStringLiteral("zx021.mdb"));
        // 科目 belongs to the accounts and not to the goods, so it must stay out of the catalogue.
        exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('文具','L1',1,'商品'),('科目','101',1,'会计科目'),"
             "('笔','L2',2,'商品')");
        exec("INSERT INTO [商品信息]([商品编号],[商品名称],[条形码],[类别],[规格型号],[删除]) VALUES "
             "('SP2','铅笔',NULL,'L2','HB',0),('SP1','钢笔','690001','L1',NULL,0),('SP3','旧笔','','L1','',1),"
             "('SP4','无删除标记','','L1','',NULL),('SP5','无数量','','LX','',0)");
        exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],[数量3]) VALUES "
             "('SP1','支','盒','件',1,12,10,3,2,1),('SP2','支','','',1,0,0,7.5,0,0)");
        ASSERT_TRUE(load_splb());
    }
};

TEST_F(Wzsj, TheFileHoldsTheGoodsCategoriesAndTheGoodsNotDeleted)
{
    // fill_wzsj writes into an existing database, so the template has to be copied first.
    exchange::copyTemplate(exchange::FileKind::WebCatalogue, file);
    ASSERT_EQ(fill_wzsj(file), 1);
    EXPECT_EQ(rowsOf(file, "SELECT [类别],[类别层次] FROM [类别] ORDER BY [id]"), (QStringList{"文具|1", "笔|2"}));
    // For SP1 the stock is 3 + 2 x 1 + 1 x 12 x 1 = 17 in the smallest unit, and the packing text
    // runs from the largest unit down. SP3 and SP4 are missing, because only a deletion mark of 0
    // lets a product through. SP5 has no quantity row and an unknown category, so those fields
    // stay empty.
    EXPECT_EQ(rowsOf(file, "SELECT [条形码],[产品名称],[产品编号],[类别],[规格型号],[单位],[库存量] FROM [产品信息] ORDER BY [id]"),
              (QStringList{"690001|钢笔|SP1|文具||10件x12盒x1支|17", "|铅笔|SP2|笔|HB|1支|7.5", "|无数量|SP5||||"}));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Wzsj, AFailedFillReturnsZeroAndLeavesNoRow)
{
    exchange::copyTemplate(exchange::FileKind::WebCatalogue, file);
    // Without this column the product rows cannot be written.
    open(file).execute("ALTER TABLE [产品信息] DROP COLUMN [库存量]");
    ui.expectBox("ERR:查询表达式中的语法错误");
    EXPECT_EQ(fill_wzsj(file), 0);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("ERR:")));
    // The category rows must be gone too, so a failed fill leaves no half catalogue behind.
    EXPECT_EQ(rowsIn(file, "类别"), 0);
}

TEST_F(Wzsj, SendUploadsTheFileAndDeletesItLocally)
{
    exchangetest::FtpServer server;
    // An older file of the same name on the server has to be replaced.
    server.put(QStringLiteral("zx021.mdb"), "the previous upload");
    QFile stale(file);                            // 上次失败留下的文件
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    ui.answer(ui::vbYes);
    send_wzsj();
    EXPECT_EQ(ui.texts(), (QStringList{"你确认现在要开始上传数据吗？", "资料传输成功!"}));
    EXPECT_FALSE(QFile::exists(file));
    const QString got = dbs.dirs().data() + QStringLiteral("/got.mdb");
    ASSERT_TRUE(QFile::copy(server.path(QStringLiteral("zx021.mdb")), got));
    // SP1, SP2 and SP5 are the three. The count also shows that neither the stale local file nor
    // the earlier upload was what arrived.
    EXPECT_EQ(rowsIn(got, "产品信息"), 3);
}

TEST_F(Wzsj, NoUploadAfterNoOrAFailedFill)
{
    exchangetest::FtpServer server;
    ui.answer(ui::vbNo);
    send_wzsj();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(g_ftp_ylj);                       // 回答“否”连接仍在

    // 写失败：删掉做了一半的文件，不上传
    exec("DROP TABLE [商品信息]");
    ui.clear();
    // Prompts are answered in order: first the question whether to upload, then the error box.
    ui.answer(ui::vbYes).expectBox("ERR:找不到输入表或查询 '商品信息'");
    send_wzsj();
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[1].startsWith(QStringLiteral("ERR:")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(server.files().isEmpty());
}

TEST_F(Wzsj, ABadTemplateStopsTheUploadAndAMissingOneIsMadeAfresh)
{
    exchangetest::FtpServer server;
    const QString tmpl = platform::programFile(QStringLiteral("zx.mdb"));
    QFile::remove(tmpl);
    QFile bad(tmpl);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The template exists but is no database, so the upload must stop with a message naming
    // zx.mdb.
    bad.write("not a template");
    bad.close();
    ui.answer(ui::vbYes).expectBox("上传失败： \r");
    send_wzsj();
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[1].startsWith(QStringLiteral("上传失败： \r"))) << ui.texts()[1].toStdString();
    EXPECT_TRUE(ui.texts()[1].contains(QStringLiteral("zx.mdb"))) << ui.texts()[1].toStdString();
    EXPECT_TRUE(server.files().isEmpty());

    // With the template missing altogether a new one is made, and the same call succeeds.
    QFile::remove(tmpl);
    ui.clear();
    ui.answer(ui::vbYes);
    send_wzsj();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("资料传输成功!"));
    EXPECT_TRUE(server.has(QStringLiteral("zx021.mdb")));
}

TEST_F(Wzsj, TheMenuItemIsAnnouncedToTheShell)
{
    // The menu reaches the procedure by its name, so registration has to come before the lookup.
    register_exchange_windows();
    EXPECT_TRUE(shell::isProcedureRegistered(QStringLiteral("send_wzsj")));
}

} // namespace
