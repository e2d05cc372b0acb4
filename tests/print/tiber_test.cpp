// 打印程序：模板、导出与画页。端到端的导出用真的 tiber_prn（构建在 bin 里，复制到临时程序文件夹）。
#include "print/frmprn.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prnxlsx.h"
#include "print/tiber/tiber.h"
#include "data/settings_xtxx.h"
#include "fixtures/databases.h"
#include "platform/grid/flexgrid.h"
#include "support/printers.h"
#include "printprogram.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QXmlStreamReader>

using printtest::builtBin;
using printtest::installPrintProgram;
using testsupport::UiScript;

namespace {

// 工作表里的格子：引用（如 "B3"）→ 文字；数的格子前面加 "#"
QMap<QString, QString> sheetCells(const QString& xlsx)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    unzip.waitForFinished();
    QXmlStreamReader x(unzip.readAllStandardOutput());
    QMap<QString, QString> cells;
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
        } else if (x.name() == u"t") {
            cells[ref] = x.readElementText();
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            cells[ref] = type.isEmpty() || type == u"n" ? "#" + v : v;
        }
    }
    return cells;
}

QString sheetText(const QString& xlsx, const QString& part)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

struct ReportGrid {
    platform::FlexGrid grid;
    explicit ReportGrid(int dataRows)
    {
        grid.setCols(4);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        const QStringList head{"客户", "备注", "数量", "金额"};
        const int align[] = {platform::flexAlignLeftCenter, platform::flexAlignCenterCenter,
                             platform::flexAlignRightCenter, platform::flexAlignRightCenter};
        for (int c = 0; c < 4; ++c) {
            grid.setTextMatrix(0, c, head[c]);
            grid.setColWidth(c, 1500);
            grid.setColAlignment(c, align[c]);
        }
        grid.setRedraw(false);
        for (int i = 1; i <= dataRows; ++i)
            grid.addItem(QString("杭州客户%1\t他说\"好\"，O'Brien's\t%1\t%1.50").arg(i));
        grid.setRedraw(true);
    }
};

} // namespace

TEST(PrintProgram, NumbersBecomeNumberCellsOnlyWhenTheyLookTheSame)
{
    struct Case { QString text; bool number; double value; QByteArray format; };
    const Case cases[] = {
        {"12", true, 12, "0"}, {"-3.50", true, -3.5, "0.00"}, {"0.125", true, 0.125, "0.000"},
        {"0", true, 0, "0"}, {"007", false, 0, {}}, {"1,234.00", false, 0, {}}, {" 5", false, 0, {}},
        {"5 ", false, 0, {}}, {"1e5", false, 0, {}}, {"6901234567890", true, 6901234567890.0, "0"},
        {"1234567890123456", false, 0, {}}, {"", false, 0, {}}, {"12.", false, 0, {}},
    };
    for (const Case& c : cases) {
        double v = 0;
        QByteArray f;
        EXPECT_EQ(tiber::numeric_cell(c.text, &v, &f), c.number) << c.text.toStdString();
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.text.toStdString();
            EXPECT_EQ(f, c.format) << c.text.toStdString();
        }
    }
}

TEST(PrintProgram, TemplatesParseAndReportTheirErrors)
{
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/打印格式_批发单_01.fr3", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(t.table, tiber::Template::Columns);
    ASSERT_EQ(t.columns.size(), 9);
    EXPECT_EQ(t.columns[5].field, "单据_数量小计");
    EXPECT_EQ(t.columns[5].align, Qt::AlignRight);
    const tiber::Template labels = tiber::read_template(builtBin() + "/打印格式_标价签_12个双列_条形码_01.fr3", &error);
    EXPECT_EQ(labels.table, tiber::Template::Labels);
    EXPECT_EQ(labels.labelColumns * labels.labelRows, 12);
    const tiber::Template grid = tiber::read_template(builtBin() + "/打印格式_查询报表_01.fr3", &error);
    EXPECT_EQ(grid.table, tiber::Template::Grid);
    EXPECT_EQ(grid.orientation, "job");
    // 每个缺省模板都能读
    for (const QString& f : QDir(builtBin()).entryList({"*.fr3"}, QDir::Files)) {
        tiber::read_template(builtBin() + "/" + f, &error);
        EXPECT_EQ(error, "") << f.toStdString();
    }

    EXPECT_EQ(tiber::check_template_text("<report><title><line>[a]</title></report>").isEmpty(), false);
    EXPECT_EQ(tiber::check_template_text("<page/>").isEmpty(), false);
    tiber::read_template("/nonexistent.fr3", &error);
    EXPECT_TRUE(error.startsWith("打不开模板文件")) << error.toStdString();

    auto lookup = [](const QString& n) { return n == "名" ? QString("值") : QString(); };
    EXPECT_EQ(tiber::expand("A[名]B[无][名", lookup), "A值B[名");
}

TEST(PrintProgram, GridExportThroughTheRealPrintProgram)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    ASSERT_TRUE(QFileInfo(prn_program_path()).isExecutable()) << "build tiber_prn first";
    g_gs_mc = "柘岚商贸";
    ReportGrid report(3);
    frmprn f;
    QList<int> cols;
    f.get_data(&report.grid, cols, "客户'销售'汇总表", "起始时间：2024-01-01", "");

    UiScript ui;
    const QString out = dbs.dirs().data() + "/导出 报表.xls";
    ui.answerText(out);
    testsupport::click(&f, "cmdouttoexcel");
    g_gs_mc.clear();
    ASSERT_EQ(ui.lastText(), "导出excel文件操作成功！\r\r文件保存位置：" + out) << ui.texts().join('\n').toStdString();

    const QMap<QString, QString> c = sheetCells(out);
    EXPECT_EQ(c.value("A1"), "客户'销售'汇总表");
    EXPECT_EQ(c.value("A2"), "起始时间：2024-01-01");
    EXPECT_EQ(c.value("A3"), "客户");
    EXPECT_EQ(c.value("D3"), "金额");
    EXPECT_EQ(c.value("A4"), "杭州客户1");
    EXPECT_EQ(c.value("B4"), "他说\"好\"，O'Brien's");
    EXPECT_EQ(c.value("C4"), "#1");
    EXPECT_EQ(c.value("D6"), "#3.5");
    EXPECT_FALSE(c.contains("A7"));
    const QString sheet = sheetText(out, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:D1\"/>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("width=")) << "column widths";
    const QString styles = sheetText(out, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("horizontal=\"right\""));
    EXPECT_TRUE(styles.contains("formatCode=\"0.00\""));
    EXPECT_TRUE(styles.contains("WenQuanYi Zen Hei"));
}

TEST(PrintProgram, PreviewPathRendersChinesePagesToPdf)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    // 打印程序换成马上结束的脚本：只要窗口写下的打印数据
    printtest::fakePrintProgram();

    ReportGrid report(120);
    frmprn f;
    QList<int> cols;
    f.get_data(&report.grid, cols, "客户销售汇总表", "第一季度", "");
    f.cmbprinter->addItem("PDF");
    f.cmbprinter->setCurrentIndex(0);
    f.optfx_h->setChecked(true);
    UiScript ui;
    testsupport::click(&f, "cmdpre");
    ASSERT_EQ(ui.texts().size(), 0);

    const tiber::JobData job = tiber::read_job(prn_tempfile_path());
    EXPECT_EQ(job.param("处理方式"), "预览");
    ASSERT_EQ(job.rows.size(), 120u);
    QString error;
    const tiber::Template t = tiber::read_template(dbs.dirs().file(job.param("报表文件名")), &error);
    ASSERT_EQ(error, "");
    const QString pdf = dbs.dirs().file("预览.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const int pages = tiber::print_job(job, t, printer);
    EXPECT_GE(pages, 3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), pages);
    EXPECT_TRUE(bytes.contains("WenQuanYi")) << "Chinese font embedded";
}

TEST(PrintProgram, DocumentExportAndItsFailures)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    set_frzd_pfd();
    make_frb();
    QStringList hz = frhz_names("批发单");
    QStringList values;
    for (const QString& n : hz) values << (n == "公司_名称" ? "柘岚商贸" : n == "单据编号" ? "PF0001" : "");
    add_frhz_values("批发单", values);
    dao::Params line(27, QString());
    line[0] = 1;
    line[3] = "矿泉水";
    line[23] = "24";
    open_prn_tempfile().execute(fr_insert_sql(fr::mx), line);

    g_bb_mb = "打印格式_批发单_01.fr3";
    g_cl_fs = "保存文件_excel";
    g_bc_lj = dbs.dirs().data() + "/批发单.xlsx";
    UiScript ui;
    QString kind = "批发单";
    ASSERT_TRUE(prn_fr_start(kind, false, false, 1)) << ui.texts().join('\n').toStdString();
    g_bc_lj.clear();
    const QMap<QString, QString> c = sheetCells(dbs.dirs().data() + "/批发单.xlsx");
    EXPECT_EQ(c.value("A1"), "柘岚商贸");
    EXPECT_TRUE(c.values().contains("商品名称"));
    EXPECT_TRUE(c.values().contains("矿泉水"));
    EXPECT_TRUE(c.values().contains("#24"));
    EXPECT_TRUE(std::any_of(c.begin(), c.end(), [](const QString& v) { return v.contains("PF0001"); }));

    // 打印程序自己报的错：不认识的动作、写不进的文件
    dao::Database db = open_prn_tempfile();
    db.execute("UPDATE [参数] SET [值]='跳舞' WHERE [参数名]='处理方式'");
    QString error;
    EXPECT_FALSE(tiber::run_job(&error));
    EXPECT_EQ(error, "不认识的处理方式：跳舞");
    db.execute("UPDATE [参数] SET [值]='保存文件_excel' WHERE [参数名]='处理方式'");
    db.execute("UPDATE [参数] SET [值]=? WHERE [参数名]='保存文件名'", {dbs.dirs().file("没有这个文件夹/x.xlsx")});
    EXPECT_FALSE(tiber::run_job(&error));
    EXPECT_TRUE(error.startsWith("写文件")) << error.toStdString();
    db.execute("UPDATE [参数] SET [值]='没有.fr3' WHERE [参数名]='报表文件名'");
    EXPECT_FALSE(tiber::run_job(&error));
    EXPECT_TRUE(error.startsWith("模板文件不存在")) << error.toStdString();
}
