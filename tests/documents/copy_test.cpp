// 复制商品/单据到文件：批发单与进货单显示的各行进复制文件，名字，空单据，远程时问过再传
#include "documents_fixture.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "exchange/formats.h"
#include "platform/folders.h"
#include "support/widgets.h"
#include <QDir>
#include <QFile>

namespace {

struct CopyTest : docstest::DocumentsTest {
    // Initialised from the base fixture's data folder, which exists by then because the base is
    // constructed first.
    QString folder = dbs.dirs().data() + QStringLiteral("/copies");
    CopyTest()
    {
        // Puts the copy template in the program folder before a test presses the copy button.
        exchange::createFile(exchange::FileKind::Copy,
                             platform::programFile(exchange::templateName(exchange::FileKind::Copy)));
        QDir().mkpath(folder);
        g_fzspxx_lj = folder;
        g_fzsjxx_lx = QStringLiteral("本地");
    }
    ~CopyTest() override
    {
        // These settings are globals and outlive the fixture, so they are emptied for the next
        // test.
        g_fzspxx_lj.clear();
        g_fzsjxx_lx.clear();
    }
    // Reads a copy file back as code|quantity1|quantity2|quantity3|price, ordered by id so that
    // rows compare in the order they were written.
    static QStringList lines(const QString& path)
    {
        QStringList out;
        dao::Database db = dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
        for (dao::Recordset rs = db.openRecordset("SELECT [商品编号],[数量1],[数量2],[数量3],[单价] FROM [单据] ORDER BY [id]",
                                                  dao::dbOpenSnapshot);
             !rs.eof(); rs.moveNext())
            out << QStringList{rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                               rs.field(3).toString(), rs.field(4).toString()}
                       .join('|');
        return out;
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(CopyTest, WholesaleLinesAsShownInUnitModeOne)
{
    // In mode 1 a line is expressed in its smallest unit. The first line holds 3, 2 and 1 with
    // factors 12 and 10: 3 + 2 x 12 + 1 x 10 x 12 = 147. The third is 2 x 12 = 24.
    g_dw_xsgs = 1;
    frmpf w;
    w.msf_load(1);
    ui.answer(ui::vbOK);
    testsupport::click(&w, "cmdcopy");
    // The 12 and 3 in the name are the customer serial number and the day's serial number of
    // document 1.
    ASSERT_EQ(files(), QStringList{"korvi_copy_xs_12_3_001.mdb"});
    EXPECT_TRUE(ui.lastText().startsWith("商品与单据信息复制成功！")) << ui.lastText().toStdString();
    EXPECT_EQ(lines(folder + "/" + files().first()), (QStringList{"G001|147|0|0|2", "G002|-1|0|0|5", "G001|24|0|0|2"}));
}

// 复制文件里是单价的值，不是按金额格式显示的文字
TEST_F(CopyTest, PricesAreTheStoredValuesUnderEveryMoneyPattern)
{
    // Both prices look different once formatted: the first pattern adds a thousands separator to
    // 1234.5, and the second has too few decimals for 2.05.
    exec("UPDATE [批发明细表] SET [单价]=1234.5 WHERE [id]=1");
    exec("UPDATE [批发明细表] SET [单价]=2.05 WHERE [id]=2");
    for (const char* pattern : {"#,##0.00", "0.0"}) {
        SCOPED_TRACE(pattern);
        g_dj_xsd = QString::fromUtf8(pattern);
        // Removes the file of the previous pattern, so that the single file found below comes from
        // this round.
        for (const QString& f : files()) QFile::remove(folder + "/" + f);
        frmpf w;
        w.msf_load(1);
        ui.answer(ui::vbOK);
        testsupport::click(&w, "cmdcopy");
        ASSERT_EQ(files().size(), 1);
        EXPECT_EQ(lines(folder + "/" + files().first()),
                  (QStringList{"G001|3|2|1|1234.5", "G002|-1|0|0|2.05", "G001|0|2|0|2"}));
    }
}

TEST_F(CopyTest, PurchaseNameEmptyDocumentAndRemoteAnsweredNo)
{
    frmjh w;
    w.msf_load(2);   // 没有行
    ui.answer(ui::vbOK);
    testsupport::click(&w, "cmdcopy");
    EXPECT_EQ(ui.texts(), QStringList{"无商品信息可复制."});
    EXPECT_TRUE(files().isEmpty());

    ui.clear();
    g_fzsjxx_lx = QStringLiteral("远程");
    w.msf_load(1);
    // The first reply closes the success message and the second declines the upload, which is
    // asked after the file has been written.
    ui.answer(ui::vbOK).answer(ui::vbNo);
    testsupport::click(&w, "cmdcopy");
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.lastText(), "你现在确认要将数据上传远程服务器吗？");
    EXPECT_EQ(files(), QStringList{"korvi_copy_cg_5_2_001.mdb"});   // 留在复制文件夹里
    EXPECT_EQ(lines(folder + "/" + files().first()), (QStringList{"G001|3|2|1|2", "G002|-2|0|0|3"}));
}

} // namespace
