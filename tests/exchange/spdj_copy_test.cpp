// 商品与单据的复制文件：内容、编号、路径的设置与建立、写失败；打包上传与取回解包的往返。
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "exchange/arj.h"
#include "exchange/exchange_fixture.h"
#include "exchange/ftp.h"
#include "exchange/ftpserver.h"
#include "exchange/spdj_copy.h"
#include <QDir>
#include <QFile>

namespace {

using dao::Money;
// Follows a copy of products and document lines from its writing to its way through the FTP
// server. copy_spdj takes the lines, reads the target folder from g_fzspxx_lj and returns the path
// of the new file, or an empty string when it made none. send_spdj_copy packs that file under a
// name built from g_rj_bh and uploads it; open_ftp, get_ftp_file and arj_unpack then bring it
// back. The two globals and the product list must be set before a copy is made, which SetUp does.
Money n(int v) { return Money::fromInt(v); }

struct SpdjCopy : exchangetest::ExchangeTest {
    QString folder = dbs.dirs().data() + QStringLiteral("/copies");
    // Five lines but three products: SP1 comes three times, so products and lines can be counted
    // apart. The last value of a line is its price.
    std::vector<CopyLine> lines = {
        {"SP1", n(1), n(0), n(0), Money::fromString("2.5")},
        {"SP2", n(2), n(1), n(0), n(3)},
        {"SP1", n(3), n(0), n(0), n(4)},
        {"SP1", n(4), n(0), n(0), n(5)},
        {"SP3", n(5), n(0), n(0), n(6)},
    };
    void SetUp() override
    {
        makeTemplates();
        g_rj_bh = QStringLiteral("021");
        QDir().mkpath(folder);
        g_fzspxx_lj = QDir::toNativeSeparators(folder);
        // Only L1 gets a category row. SP3 below points to LX, which has none.
        exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('文具','L1',1,'商品')");
        // Shelf, cost prices and salesman are filled in so that the test can see them missing from
        // the copy.
        exec("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[货架号],[最后进货价],[加权平均价],[业务员],[使用]) VALUES "
             "('SP1','钢笔','L1','A-1',9,8,'Y1',1),('SP2','铅笔','L1','A-2',1,1,'Y1',1),('SP3','橡皮','LX','',1,1,'',1)");
        exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位1换算],[单位2换算],[数量1],[零售价1],[批发价3],[最低库存1],[使用]) VALUES "
             "('SP1','支','盒',12,0,50,3.5,3.1,5,1),('SP2','支','',1,0,9,1,1,1,1),('SP3','块','',1,0,9,1,1,1,1)");
        // The list is loaded from the tables, so this has to come after the inserts.
        ASSERT_TRUE(load_splb());
    }
    void touch(const QString& name) const
    {
        // The file stays empty, because the numbering looks at names only.
        QFile f(folder + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(SpdjCopy, TheCopyFileHoldsEachProductOnceAndEveryLine)
{
    const QString path = copy_spdj(lines, QStringLiteral("xs_15_3"));
    ASSERT_EQ(path, folder + QStringLiteral("/korvi_copy_xs_15_3_001.mdb"));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("商品与单据信息复制成功！\r\r复制文件：") + QDir::toNativeSeparators(path)});
    // The copy carries units, factors and sales prices, but stock and minimum stock stay blank and
    // 使用 becomes 0, although the source has 50, 5 and 1 for SP1.
    EXPECT_EQ(rowsOf(path, "SELECT [商品编号],[单位1],[单位2],[单位1换算],[零售价1],[批发价3],[使用],[数量1],[最低库存1] FROM [商品数量] ORDER BY rowid"),
              (QStringList{"SP1|支|盒|12|3.5|3.1|0||", "SP2|支||1|1|1|0||", "SP3|块||1|1|1|0||"}));
    EXPECT_EQ(rowsOf(path, "SELECT [商品编号],[商品名称],[类别],[使用],[货架号],[最后进货价],[加权平均价],[业务员] FROM [商品信息] ORDER BY rowid"),
              (QStringList{"SP1|钢笔|L1|0||||", "SP2|铅笔|L1|0||||", "SP3|橡皮|LX|0||||"}));
    // There is one category row per product, not per category, so L1 appears for SP1 and again for
    // SP2. The unknown LX keeps its code and gets an empty name.
    EXPECT_EQ(rowsOf(path, "SELECT [类别编号],[类别],[类别层次],[类别使用],[项目] FROM [类别] ORDER BY [id]"),
              (QStringList{"L1|文具|1|1|商品", "L1|文具|1|1|商品", "LX||1|1|商品"}));
    // The lines are not merged: SP1 keeps its three rows in the order given.
    EXPECT_EQ(rowsOf(path, "SELECT [商品编号],[数量1],[数量2],[单价] FROM [单据] ORDER BY [id]"),
              (QStringList{"SP1|1|0|2.5", "SP2|2|1|3", "SP1|3|0|4", "SP1|4|0|5", "SP3|5|0|6"}));
}

TEST_F(SpdjCopy, TheNumberFollowsTheLargestInTheFolderWhateverTheNamePart)
{
    touch("korvi_copy_a_003.mdb");
    touch("korvi_copy_b_010.mdb");
    touch("other_077.mdb");
    g_fzspxx_lj += '\\';                        // 结尾的 "\" 与没有一样
    // The largest number after the korvi_copy_ prefix is 010, so 011 follows even though the
    // middle part differs. other_077.mdb lacks the prefix and does not count.
    EXPECT_EQ(copy_spdj(lines, QStringLiteral("cg_2_1")), folder + QStringLiteral("/korvi_copy_cg_2_1_011.mdb"));
    // The call also writes the setting back without the trailing backslash.
    EXPECT_EQ(g_fzspxx_lj, QDir::toNativeSeparators(folder));

    // The next number would be 1000, which no longer fits three digits.
    touch("korvi_copy_z_999.mdb");
    ui.clear();
    EXPECT_EQ(copy_spdj(lines, QStringLiteral("cg_2_1")), QString());   // 三位编号用完：拒绝
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("1000")));
}

TEST_F(SpdjCopy, AMissingFolderIsCreatedOnlyWhenTheUserSaysYes)
{
    g_fzspxx_lj = folder + QStringLiteral("/new");
    ui.answer(ui::vbNo);
    EXPECT_EQ(copy_spdj(lines, QStringLiteral("xs_1_1")), QString());
    EXPECT_FALSE(QDir(folder + QStringLiteral("/new")).exists());
    ui.answer(ui::vbYes);
    // The new folder is empty, so numbering starts again at 001.
    EXPECT_EQ(copy_spdj(lines, QStringLiteral("xs_1_1")), folder + QStringLiteral("/new/korvi_copy_xs_1_1_001.mdb"));
    EXPECT_EQ(ui.texts()[0], QStringLiteral("存放复制商品信息文件的路径未找到，要建立吗？"));
    EXPECT_EQ(ui.shown()[0].style, ui::vbYesNo | ui::vbInformation);

    ui.clear();
    // A setting of blanks counts as not set: the user is sent to the settings and is not asked
    // about creating a folder.
    g_fzspxx_lj = QStringLiteral("  ");
    EXPECT_EQ(copy_spdj(lines, QStringLiteral("xs_1_1")), QString());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("请先在系统设置中指定复制的商品信息存放路径。")});
}

TEST_F(SpdjCopy, AFailedFillLeavesNoFileAndReturnsNothing)
{
    struct Case {
        const char* name;
        const char* spoil;
    } cases[] = {
        {"a product without a quantity row", "DELETE FROM [商品数量] WHERE [商品编号]='SP2'"},
        {"a product without a category", "UPDATE [商品信息] SET [类别]=NULL WHERE [商品编号]='SP3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QString::fromUtf8(c.spoil));
        ui.clear();
        ui.expectBox("ERR:");
        EXPECT_EQ(copy_spdj(lines, QStringLiteral("xs_1_1")), QString());
        ASSERT_EQ(ui.texts().size(), 1);
        EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("ERR:"))) << ui.texts()[0].toStdString();
        // The half-written file must be gone, or it would look like a finished copy and use up a
        // number.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(SpdjCopy, SendPacksUploadsAndTheArchiveUnpacksToTheSameFile)
{
    exchangetest::FtpServer server;
    // The largest number for 021 is 005, so the upload becomes 006. The file xk099009.arj belongs
    // to software number 099 and is not counted.
    for (const char* n : {"xk021001.arj", "xk021002.arj", "xk021005.arj", "xk099009.arj"}) server.put(QString::fromLatin1(n), "x");
    const QString path = copy_spdj(lines, QStringLiteral("xs_1_1"));
    ASSERT_FALSE(path.isEmpty());
    ui.clear();
    send_spdj_copy(path);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("文件传输成功!")});
    ASSERT_TRUE(server.has(QStringLiteral("xk021006.arj")));
    // After a successful upload the copy, the archive and the renamed file inside the program
    // folder are all removed. The archive found there later can therefore only come from the
    // download.
    for (const QString& f : {path, platform::programFile("xk021006.arj"), platform::programFile("xk021006.mdb")})
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();

    // 另一个安装取回并解包
    open_ftp(QStringLiteral("xk021*.arj"));
    // open_ftp fills this list with the names on the server that match the pattern.
    ASSERT_TRUE(g_ftp_ml.contains(QStringLiteral("xk021006.arj")));
    ASSERT_EQ(get_ftp_file(QStringLiteral("xk021006.arj")), 1);
    ASSERT_TRUE(exchange::arj_unpack(platform::programFile("xk021006.arj"), "xk021006.mdb", dbs.dirs().data(),
                                     exchange::FileKind::Copy));
    // Five rows, one for each entry in lines, show that the round trip lost nothing.
    EXPECT_EQ(rowsIn(dbs.dirs().data() + "/xk021006.mdb", "单据"), 5);
    // The argument is a local path, yet the file of that name on the server is what must
    // disappear.
    EXPECT_EQ(del_ftp_file(platform::programFile("xk021006.arj")), 1);
    EXPECT_FALSE(server.has(QStringLiteral("xk021006.arj")));
}

TEST_F(SpdjCopy, SendRefusesWithoutASoftwareNumberOrPastTheLastNumber)
{
    exchangetest::FtpServer server;
    const QString path = copy_spdj(lines, QStringLiteral("xs_1_1"));
    ui.clear();
    // The number 000 stands for not set.
    g_rj_bh = QStringLiteral("000");
    send_spdj_copy(path);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("你现在还没有设定原厂给出的软件编号，不能通过远程服务器导出数据。")});

    ui.clear();
    g_rj_bh = QStringLiteral("021");
    // With 999 taken the next number would be 1000, so the upload is refused and the copy stays on
    // disk.
    server.put(QStringLiteral("xk021999.arj"), "x");
    send_spdj_copy(path);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("1000")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(server.files().size(), 1);
}

TEST_F(SpdjCopy, AFailedUploadLeavesTheLocalFiles)
{
    exchangetest::FtpServer server(0, QStringLiteral("elr"));      // 不许写
    const QString path = copy_spdj(lines, QStringLiteral("xs_1_1"));
    ui.clear();
    send_spdj_copy(path);
    ASSERT_FALSE(ui.texts().isEmpty());
    // Other messages may come first, so only the last one is compared.
    EXPECT_TRUE(ui.texts().last().startsWith(QStringLiteral("FtpPutFile Err: "))) << ui.texts().last().toStdString();
    // Only a successful upload deletes these three files, so the data is still at hand after a
    // failure.
    for (const QString& f : {path, platform::programFile("xk021001.arj"), platform::programFile("xk021001.mdb")})
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

} // namespace
