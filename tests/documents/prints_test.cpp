// 三种单据的打印数据（表头值与明细行）、模板修改时的标志、写不进时的报告，
// 以及批发单经打印程序的模板画成 PDF
#include "documents_fixture.h"
#include "../print/printprogram.h"
#include "data/settings_xtxx.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "documents/frmzcd.h"
#include "platform/grid/flexgrid.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prntemplate.h"
#include <QFile>
#include <QPrinter>

namespace {

// Each test loads a document, sets g_cl_fs, calls the window's print method and reads back the job
// data it wrote. The print program is replaced by a fake, so nothing is really printed.
struct PrintsTest : docstest::DocumentsTest {
    PrintsTest()
    {
        printtest::installPrintProgram(dbs.dirs().program());
        printtest::fakePrintProgram();
        g_gs_mc = QStringLiteral("柘岚商贸");
        // The doubled quotes are SQL escapes; the stored name is 苹果'红富士'. It checks that quotes in
        // data survive being written to the print database.
        exec("UPDATE [商品信息] SET [商品名称]='苹果''红富士''' WHERE [商品编号]='G001'");
        exec("UPDATE [商品数量] SET [零售价1]=3.5, [批发价1]=3 WHERE [商品编号]='G001'");
    }
    ~PrintsTest() override { g_gs_mc.clear(); }
    // Reads whatever the last print call left in the job file, so call it after fr_prn_*.
    static tiber::JobData job() { return tiber::read_job(prn_tempfile_path()); }
    // Picks header values by name and keeps the order asked for, so a test can compare a few of
    // them in one list.
    static QStringList hz(const tiber::JobData& j, const QStringList& names)
    {
        QStringList out;
        for (const QString& n : names) out << j.hz.value(n);
        return out;
    }
};

TEST_F(PrintsTest, WholesalePrintDataAndPdf)
{
    // In mode 1 the whole quantity stays in the first unit, hence 147, 0, 0 in the first detail
    // row.
    g_dw_xsgs = 1;
    frmpf w;
    w.msf_load(1);
    // The print methods read the action from this global, and it ends up in the job as 处理方式. It is
    // set again before each call.
    g_cl_fs = QStringLiteral("预览");
    w.fr_prn_pfd(false, false);
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.texts().join('\n').toStdString();
    const tiber::JobData j = job();
    EXPECT_EQ(j.param("表格行数"), "4");
    EXPECT_EQ(j.param("业务类型"), "批发单");
    EXPECT_EQ(j.hzNames.size(), 46);
    EXPECT_EQ(hz(j, {"公司_名称", "客户_编号", "客户_名称", "客户累计欠款", "单据编号", "退货", "作废", "单据类型",
                     "制单工号", "单据备注", "业务员", "单据合计_小写金额", "单据合计_大写金额", "应收款"}),
              (QStringList{"柘岚商贸", "K001", "甲公司", "699.50", "0000001", "销售", "", "销售", "ADMIN", "备'注", "Y01",
                           "337.00", "叁佰叁拾柒元整", "287.00"}));
    ASSERT_EQ(j.rows.size(), 3u);
    EXPECT_EQ(j.fields.size(), 27);
    // The amount is quantity times price: 147 x 2.00 = 294.00.
    EXPECT_EQ(j.rows[0], (QStringList{"1", "G001", "6901", "苹果'红富士'", "500g", "水果", "3.50", "3.00", "0.00", "0.00",
                                      "0.00", "", "0.00", "0.00", "CK01", "KG-1", "个", "盒", "箱", "1箱x10盒x12个",
                                      "147", "0", "0", "147", "2.00", "294.00", "赠品"}));
    // Column 20 is the first unit's quantity; a negative line keeps its sign.
    EXPECT_EQ(j.rows[1][20], "-1");

    // 同一张单据经模板画成 PDF（中文、对齐的列、大写金额）
    QString error;
    // The template's file name comes from the job itself, so this also checks that the job points
    // to a file that exists.
    const tiber::Template t = tiber::read_template(dbs.dirs().file(j.param("报表文件名")), &error);
    ASSERT_EQ(error, "");
    const QString pdf = dbs.dirs().file("批发单.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_GE(tiber::print_job(j, t, printer), 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The font's name in the file shows that the Chinese text was drawn with it; the test
    // therefore needs this font installed.
    EXPECT_TRUE(bytes.contains("WenQuanYi"));
}

TEST_F(PrintsTest, ReturnVoidAndTemplateEditOfAnEmptyWindow)
{
    frmpf w;
    w.msf_load(2);
    g_cl_fs = QStringLiteral("预览");
    w.fr_prn_pfd(false, false);
    tiber::JobData j = job();
    // The customer number is printed as stored, although name and arrears come out empty. A
    // negative total is written with 负 in front of the capital amount.
    EXPECT_EQ(hz(j, {"客户_编号", "客户_名称", "客户累计欠款", "退货", "作废", "单据类型", "单据合计_小写金额",
                     "单据合计_大写金额"}),
              (QStringList{"K999", "", "", "退货", "作废", "调价", "-100.00", "负壹佰元整"}));
    EXPECT_TRUE(j.rows.empty());

    // 模板修改：空窗口，行数 1，两个标志都为假（打印程序的选择对话框也不要）
    frmpf empty;
    g_cl_fs = QStringLiteral("修改");
    empty.fr_prn_pfd(true, true);
    j = job();
    EXPECT_EQ(j.param("处理方式"), "修改");
    EXPECT_EQ(j.param("表格行数"), "1");
    EXPECT_EQ(j.param("显示打印机选择对话框"), "否");
    EXPECT_TRUE(j.rows.empty());
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.texts().join('\n').toStdString();
}

TEST_F(PrintsTest, PurchasePrintData)
{
    g_dw_xsgs = 3;
    frmjh w;
    w.msf_load(1);
    g_cl_fs = QStringLiteral("预览");
    w.fr_prn_jhd(false, false);
    const tiber::JobData j = job();
    EXPECT_EQ(j.hzNames.size(), 42);
    EXPECT_EQ(hz(j, {"供应商_编号", "供应商_名称", "退货", "供应商流水号", "付款期限", "单据合计_大写金额", "应付款"}),
              (QStringList{"S001", "供一", "进货", "0000005", "15", "叁佰元整", "200.00"}));
    ASSERT_EQ(j.rows.size(), 2u);
    EXPECT_EQ(j.fields.size(), 26);
    // Mode 3 splits 147 into 1 case, 2 boxes and 3 pieces (120 + 24 + 3); the undivided 147
    // follows in its own column.
    EXPECT_EQ(j.rows[0].mid(14), (QStringList{"CK01", "个", "盒", "箱", "1箱x10盒x12个", "3", "2", "1", "147", "2.00",
                                              "294.00", "样品"}));
    // One more than the two detail lines, as with the wholesale document (4 for 3).
    EXPECT_EQ(j.param("表格行数"), "3");
}

TEST_F(PrintsTest, TransferPrintDataUsesTheDocumentsMakerAndMachine)
{
    // Stored on the document itself, so the 07 expected below can only come from there.
    exec("UPDATE [转仓单] SET [机器编号]='07' WHERE [转仓单编号]=1");
    g_dw_xsgs = 3;
    frmzcd w;
    w.txtdqgh->setText("B01");     // 窗口前的员工不是制单人
    w.msf_load(1);
    g_cl_fs = QStringLiteral("预览");
    w.fr_prn_zcd(false, false);
    const tiber::JobData j = job();
    EXPECT_EQ(hz(j, {"单据编号", "制单日期", "制单工号", "单据备注", "机器编号"}),
              (QStringList{"0000001", "2024年05月09日", "ADMIN", "调货", "07"}));
    ASSERT_EQ(j.rows.size(), 4u);
    EXPECT_EQ(j.fields.size(), 25);
    EXPECT_EQ(j.rows[0].mid(14), (QStringList{"CK01", "CK02", "个", "盒", "箱", "1箱x10盒x12个", "2", "1", "0", "14", "急"}));
    // 0 pieces, 1 box and 2 cases: 12 + 240 = 252.
    EXPECT_EQ(j.rows[1].mid(20, 4), (QStringList{"0", "1", "2", "252"}));
    // Equal to the number of lines here, unlike the other two documents, which count one more.
    EXPECT_EQ(j.param("表格行数"), "4");
}

TEST_F(PrintsTest, FailureWhileWritingPrintDataIsReportedAndEndsTheJob)
{
    frmpf w;
    // Loaded before the print database is spoiled, so that the failure falls in the writing step.
    w.msf_load(1);
    // 打印数据库不是数据库：写不进，报告，动作清空，不启动打印程序
    QFile::remove(prn_tempfile_path());
    QFile bad(prn_tempfile_path());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database at all, just some text to fill the header page of the file");
    bad.close();
    // Replaces the fixture's fake with one that leaves a file behind; the missing ran.txt then
    // proves that the program was not started.
    printtest::fakePrintProgram("touch ran.txt");
    g_cl_fs = QStringLiteral("预览");
    ui.answer(ui::vbOK);
    w.fr_prn_pfd(false, false);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
    // The action must be cleared after a failure too, or it would still be set for the next print.
    EXPECT_EQ(g_cl_fs, "");
    EXPECT_FALSE(QFile::exists(dbs.dirs().file("ran.txt")));
}

} // namespace
