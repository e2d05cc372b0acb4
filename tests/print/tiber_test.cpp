// 打印程序：模板、导出与画页。端到端的导出用真的 tiber_prn（构建在 bin 里，复制到临时程序文件夹）。
#include "print/frmprn.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/tiber/prnbarcode.h"
#include "print/tiber/prnedit.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prnxlsx.h"
#include "print/tiber/tiber.h"
#include "data/settings_xtxx.h"
#include "fixtures/databases.h"
#include "platform/grid/flexgrid.h"
#include "support/printers.h"
#include "printprogram.h"
#include "support/uiscript.h"
#include "platform/ui/qtdialogs.h"
#include <xlsxwriter.h>
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <sys/stat.h>

using printtest::builtBin;
using printtest::pdfText;
using printtest::sheetCells;
using printtest::sheetText;
using printtest::installPrintProgram;
using testsupport::UiScript;

namespace {

// Report grid for the export and print tests: one header row, then dataRows rows, handed to
// frmprn::get_data by address. Each test declares it before the form that gets the pointer, so the
// grid is destroyed after the form.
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
        // Each line is tab-separated into the four columns, and one arg call fills every %1: i = 3
        // gives 杭州客户3, 3 and 3.50. The remark holds double quotes and an apostrophe so that a
        // quoting mistake on the way through the job database shows up in the exported cell.
        // Redraw stays off while the rows go in.
        for (int i = 1; i <= dataRows; ++i)
            grid.addItem(QString("杭州客户%1\t他说\"好\"，O'Brien's\t%1\t%1.50").arg(i));
        grid.setRedraw(true);
    }
};

// Returns only the permission bits, because the mask 07777 drops the file type that st_mode also
// carries, so the result compares directly with 0664. A file that cannot be read by stat gives 0,
// which matches none of the modes the tests expect.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
}

} // namespace

TEST(PrintProgram, NumbersBecomeNumberCellsOnlyWhenTheyLookTheSame)
{
    struct Case { QString text; bool number; double value; QByteArray format; };
    // A text counts as a number only if the cell would show the same characters again. "-3.50"
    // becomes -3.5 with format "0.00", which displays as -3.50, while "007", "1,234.00" and "12."
    // would lose something and stay text. Thirteen digits are accepted and sixteen refused. Value
    // and format are compared only for rows marked true.
    const Case cases[] = {
        {"12", true, 12, "0"}, {"-3.50", true, -3.5, "0.00"}, {"0.125", true, 0.125, "0.000"},
        {"0", true, 0, "0"}, {"007", false, 0, {}}, {"1,234.00", false, 0, {}}, {" 5", false, 0, {}},
        {"5 ", false, 0, {}}, {"1e5", false, 0, {}}, {"6901234567890", true, 6901234567890.0, "0"},
        {"1234567890123456", false, 0, {}}, {"", false, 0, {}}, {"12.", false, 0, {}},
        // 百分数：值是百分之几，格式留着显示的小数位
        {"53.7%", true, 0.537, "0.0%"}, {"-12%", true, -0.12, "0%"}, {"100.00%", true, 1, "0.00%"},
        {"0.05%", true, 0.0005, "0.00%"}, {"%", false, 0, {}}, {"5%%", false, 0, {}}, {"5 %", false, 0, {}},
        {"%5", false, 0, {}}, {"07%", false, 0, {}}, {"1,234.5%", false, 0, {}}, {"12.%", false, 0, {}},
        {"1234567890123456%", false, 0, {}},
    };
    for (const Case& c : cases) {
        double v = 0;
        QByteArray f;
        EXPECT_EQ(tiber::numeric_cell(c.text, &v, &f), c.number) << c.text.toStdString();
        if (c.number) {
            // The comparison is exact, not within a tolerance: "53.7%" has to give the very same
            // double as the literal 0.537.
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
    // Only the product is fixed, so the template may split its twelve labels into columns and rows
    // in any way.
    EXPECT_EQ(labels.labelColumns * labels.labelRows, 12);
    const tiber::Template grid = tiber::read_template(builtBin() + "/打印格式_查询报表_01.fr3", &error);
    EXPECT_EQ(grid.table, tiber::Template::Grid);
    EXPECT_EQ(grid.orientation, "job");
    // 每个缺省模板都能读
    for (const QString& f : QDir(builtBin()).entryList({"*.fr3"}, QDir::Files)) {
        tiber::read_template(builtBin() + "/" + f, &error);
        EXPECT_EQ(error, "") << f.toStdString();
    }

    // The first text is not well-formed, as <line> is never closed; the second is well-formed but
    // its root is not <report>. Both must come back with a message, since an empty string means
    // the template is accepted.
    EXPECT_EQ(tiber::check_template_text("<report><title><line>[a]</title></report>").isEmpty(), false);
    EXPECT_EQ(tiber::check_template_text("<page/>").isEmpty(), false);
    tiber::read_template("/nonexistent.fr3", &error);
    EXPECT_TRUE(error.startsWith("打不开模板文件")) << error.toStdString();

    auto lookup = [](const QString& n) { return n == "名" ? QString("值") : QString(); };
    // Traced: [名] becomes 值, [无] is unknown to the lookup and becomes nothing, and the last "["
    // has no closing bracket, so it stays as plain text together with what follows it.
    EXPECT_EQ(tiber::expand("A[名]B[无][名", lookup), "A值B[名");
}

TEST(PrintProgram, GridExportThroughTheRealPrintProgram)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    // ASSERT stops here when the program has not been built, which says more than the failed
    // export that would follow.
    ASSERT_TRUE(QFileInfo(prn_program_path()).isExecutable()) << "build tiber_prn first";
    g_gs_mc = "柘岚商贸";
    ReportGrid report(3);
    frmprn f;
    // The title has apostrophes for the same reason as the grid remarks: it must reach cell A1
    // unchanged.
    f.get_data(&report.grid, PrnColumns::EveryVisible, "客户'销售'汇总表", "起始时间：2024-01-01", "");

    UiScript ui;
    const QString out = dbs.dirs().data() + "/导出 报表.xls";
    // Answers are queued before the click, because the dialog opens and closes inside it. This
    // path already has a suffix and also contains a space, so it must be used exactly as typed.
    ui.answerText(out);
    testsupport::click(&f, "cmdouttoexcel");
    // The company name is a global shared by all tests in the process. It is cleared before the
    // ASSERT, which would otherwise leave the test early with the name still set.
    g_gs_mc.clear();
    ASSERT_EQ(ui.lastText(), "导出电子表格文件操作成功！\r\r文件保存位置：" + out) << ui.texts().join('\n').toStdString();

    // sheetCells maps a cell reference to its content and puts "#" before numeric cells, so "#1"
    // is the number 1 and "1" would be text. Rows 1 and 2 hold title and subtitle, row 3 the
    // column heads, and data starts at row 4. The third record is therefore row 6, its 3.50 reads
    // back as "#3.5", and row 7 must not exist.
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
    // The title is merged over as many cells as the grid has columns: four columns, A to D.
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
    f.get_data(&report.grid, PrnColumns::EveryVisible, "客户销售汇总表", "第一季度", "");
    testsupport::choose(&f, "cmbprinter", kPdfPrinter);
    f.optfx_h->setChecked(true);
    UiScript ui;
    testsupport::click(&f, "cmdpre");
    ASSERT_EQ(ui.texts().size(), 0);

    // The form leaves its job in the temporary database; reading it back here lets the test draw
    // the pages in its own process.
    const tiber::JobData job = tiber::read_job(prn_tempfile_path());
    EXPECT_EQ(job.param("处理方式"), "预览");
    ASSERT_EQ(job.rows.size(), 120u);
    QString error;
    const tiber::Template t = tiber::read_template(dbs.dirs().file(job.param("报表文件名")), &error);
    ASSERT_EQ(error, "");
    const QString pdf = dbs.dirs().file("预览.pdf");
    // A new QPrinter starts in portrait, so the landscape check after print_job proves that the
    // choice made with optfx_h travelled through the job into the page setup.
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
    // The character after /Page is part of each pattern, so the page tree node /Type /Pages is not
    // counted as a page. The three variants cover the possible separators, and their sum must
    // equal the number print_job returned.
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
    // The values are matched to the names by position, so there has to be one for every name
    // frhz_names returns, in that order, even where it is empty.
    for (const QString& n : hz) values << (n == "公司_名称" ? "柘岚商贸" : n == "单据编号" ? "PF0001" : "");
    add_frhz_values("批发单", values);
    // The insert statement takes 27 positional parameters. Three are filled in and the other 24
    // stay null strings, so a change in the column order of the detail table also moves the
    // indexes 0, 3 and 23 used here.
    dao::Params line(27, QString());
    line[0] = 1;
    line[3] = "矿泉水";
    line[23] = "24";
    open_prn_tempfile().execute(fr_insert_sql(fr::mx), line);

    // prn_fr_start takes template, action and output path from these globals, which is why this
    // export needs no scripted dialog answer.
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
    // The quantity went in as the string "24" and comes out as a numeric cell.
    EXPECT_TRUE(c.values().contains("#24"));
    // The document number is searched for inside the cells, because the template may print it
    // together with a label in the same line.
    EXPECT_TRUE(std::any_of(c.begin(), c.end(), [](const QString& v) { return v.contains("PF0001"); }));

    // 打印程序自己报的错：不认识的动作、写不进的文件
    dao::Database db = open_prn_tempfile();
    // From here run_job is called directly on the job that the successful export left behind, and
    // each UPDATE changes one parameter. The changes add up: later cases keep the earlier ones
    // unless they overwrite them.
    db.execute("UPDATE [参数] SET [值]='跳舞' WHERE [参数名]='处理方式'");
    QString error;
    EXPECT_FALSE(tiber::run_job(&error));
    EXPECT_EQ(error, "不认识的处理方式：跳舞");
    db.execute("UPDATE [参数] SET [值]='保存文件_excel' WHERE [参数名]='处理方式'");
    db.execute("UPDATE [参数] SET [值]=? WHERE [参数名]='保存文件名'", {dbs.dirs().file("没有这个文件夹/x.xlsx")});
    EXPECT_FALSE(tiber::run_job(&error));
    EXPECT_TRUE(error.startsWith("写文件")) << error.toStdString();
    // The save path is still the impossible one from the case before, yet the template error is
    // what comes back, so the template is checked before anything is written.
    db.execute("UPDATE [参数] SET [值]='没有.fr3' WHERE [参数名]='报表文件名'");
    EXPECT_FALSE(tiber::run_job(&error));
    EXPECT_TRUE(error.startsWith("模板文件不存在")) << error.toStdString();
}

namespace {

// 30 列的往来单位列表（像客户资料那样：编号、名称、电话、地址……金额），长金额
tiber::JobData partnerList(int rows)
{
    // Builds a job directly, without form or database. fields and each row begin with the serial
    // number, giving 31 entries, while heads, align and widths cover only the 30 visible columns.
    // Visible column c is therefore found at row[c + 1], an offset the tests below rely on when
    // they replace cells.
    tiber::JobData job;
    job.params["打印表格_字体大小"] = "10";
    job.params["打印表格_纸张排列"] = "纵向";
    job.hz["主标题"] = "客户资料列表";
    job.hz["副标题"] = "全部客户";
    job.hz["公司_名称"] = "柘岚商贸";
    job.fields << "单据_序号";
    QStringList head;
    for (int c = 0; c < 30; ++c) {
        job.fields << QString("列%1").arg(c);
        // Columns 24 to 29 are the amounts. Their align value 1 means right and marks them as
        // number columns; -1 means left.
        const bool money = c >= 24;
        head << (c == 0 ? "客户编号" : c == 1 ? "客户名称" : money ? QString("金额%1").arg(c) : QString("资料项目%1").arg(c));
        job.align.push_back(money ? 1 : -1);
        job.widths.push_back(c == 1 ? 160 : 90);
    }
    job.fixRows.push_back(head);
    for (int r = 1; r <= rows; ++r) {
        QStringList row{QString::number(r)};
        for (int c = 0; c < 30; ++c) {
            if (c == 0) row << QString("KH%1").arg(r, 5, 10, QChar('0'));
            else if (c == 1) row << QString("杭州市西湖区文三路第%1号很长名字的商贸有限公司").arg(r);
            else if (c == 3) row << "0571-88886666";
            else if (c >= 24) row << (r == 1 && c == 29 ? "123456789012.34" : QString("%1.%2").arg(r * c * 1000).arg(c, 2, 10, QChar('0')));
            else row << QString("资料%1-%2").arg(r).arg(c);
        }
        job.rows.push_back(row);
    }
    return job;
}

// 查询报表的缺省模板
tiber::Template reportTemplate()
{
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/打印格式_查询报表_01.fr3", &error);
    EXPECT_EQ(error, "");
    return t;
}

// 表格排好的样子（纸张按模板与任务参数）
tiber::TablePlan planOf(const tiber::JobData& job, const tiber::Template& t)
{
    QPrinter printer(QPrinter::HighResolution);
    // The order matters: setup_page gives the printer its paper and margins, and table_plan then
    // measures the columns against that page. Planned on a printer without the setup, the table
    // would be divided for the default page.
    tiber::setup_page(job, t, printer);
    return tiber::table_plan(job, t, printer);
}

// 一条扫描线上的黑条：各条的 [起, 止)
std::vector<std::pair<int, int>> darkRuns(const QImage& img, int y)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < img.width(); ++x) {
        if (qGray(img.pixel(x, y)) >= 128) continue;
        // A run is open at its end, so a dark pixel at x continues the last run only if that run
        // ended at x. Dark pixels at 3, 4, 5 and 9 give {3, 6} and {9, 10}. Gray values from 128
        // up count as paper, which settles the blurred edge pixels.
        if (runs.empty() || runs.back().second != x) runs.push_back({x, x});
        runs.back().second = x + 1;
    }
    return runs;
}

} // namespace

// 列比纸宽：字号不变，后面的列接到后面的页上，行标题重复；字与数都完整，名称至多两行，没有 "…"
TEST(PrintProgram, WideTablesKeepEveryFigureWholeAcrossPages)
{
    fixtures::Databases dbs;
    tiber::JobData job = partnerList(40);
    // 日期与时间也是数：各自不折开
    for (int r = 0; r < 40; ++r) {
        // Cell 3 is visible column 2 and cell 5 is column 4, so the phone number in column 3 (cell
        // 4) is kept for the check further down. The day runs from 01 to 28 and starts again, so
        // record 28 carries the 28th that is looked for in the PDF.
        job.rows[r][3] = QString("2024-03-%1 09:30:00").arg(r % 28 + 1, 2, 10, QChar('0'));
        job.rows[r][5] = QString("2024年05月%1日").arg(r % 28 + 1, 2, 10, QChar('0'));
    }
    const tiber::Template t = reportTemplate();
    const tiber::TablePlan plan = planOf(job, t);
    EXPECT_GT(plan.columns.across(), 1);
    EXPECT_LE(*std::max_element(plan.lines.begin(), plan.lines.end()), 2) << "names on at most two lines";
    // Every page of rows is printed once for each part the columns are divided into, so the sheets
    // are the product of the two.
    EXPECT_EQ(plan.pages, plan.rowPages * plan.columns.across());
    QString error;
    const QString pdf = dbs.dirs().file("客户 列表.pdf");
    ASSERT_TRUE(tiber::write_pdf(job, t, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "elided text";
    EXPECT_TRUE(text.contains("客户资料列表"));
    EXPECT_TRUE(text.contains("123456789012.34")) << "long amount whole";
    const QString words = pdfText(pdf, false).remove(QRegularExpression("\\s"));   // 折成两行的表头连在一起
    for (const QString& h : job.fixRows[0]) EXPECT_TRUE(words.contains(h)) << h.toStdString();
    // Checks the amounts of the last record, 960000.24 for column 24 and so on. Column 29 is left
    // to the long amount above, which stands in the first record.
    for (int c = 24; c < 29; ++c) EXPECT_TRUE(text.contains(job.rows[39].value(c + 1))) << c;
    EXPECT_TRUE(text.contains("0571-88886666"));
    // Date and time are looked for separately because a cell may put them on two lines; only a
    // break inside either one is wrong.
    EXPECT_TRUE(text.contains("2024-03-28")) << "date whole";
    EXPECT_TRUE(text.contains("09:30:00")) << "time whole";
    EXPECT_TRUE(text.contains("2024年05月28日"));
    // 行标题（客户编号）在每一段都印出来
    EXPECT_GE(text.count("KH00040"), 2);
}

// 放得下的表格一页宽，名称有地方时排成一行
TEST(PrintProgram, NarrowTablesStayOnOnePageAcross)
{
    tiber::JobData job = partnerList(3);
    // Keeps four visible columns. Fields and rows are cut to five entries because they include the
    // serial number, the heads to four because they do not.
    job.fields = job.fields.mid(0, 5);
    job.fixRows[0] = job.fixRows[0].mid(0, 4);
    for (auto& r : job.rows) r = r.mid(0, 5);
    const tiber::TablePlan plan = planOf(job, reportTemplate());
    EXPECT_EQ(plan.columns.across(), 1);
    // One entry per record: all three, including the long company name, take a single line.
    EXPECT_EQ(plan.lines, std::vector<int>(3, 1));
}

// 打印机选“PDF 文件”：问文件名（没打后缀加 .pdf），打印程序自己写 PDF，pdftotext 读得回中文与数
TEST(PrintProgram, PdfFileIsAnOutputOfItsOwn)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    g_gs_mc = "柘岚商贸";
    ReportGrid report(30);
    frmprn f;
    f.get_data(&report.grid, PrnColumns::EveryVisible, "客户销售汇总表", "第一季度", "");
    testsupport::choose(&f, "cmbprinter", kPdfPrinter);
    UiScript ui;
    const QString base = dbs.dirs().data() + "/汇总 表";
    ui.answerText(base);
    const mode_t before = ::umask(002);     // 打印程序继承 umask：组里的账号也能打开这个 PDF
    // umask belongs to the whole process, so it is put back right after the click, before any
    // ASSERT can end the test. With 002, a file created as 0666 ends up as 0664, the mode checked
    // below.
    testsupport::click(&f, "cmdprn");
    ::umask(before);
    g_gs_mc.clear();
    ASSERT_EQ(ui.lastText(), "保存PDF文件操作成功！\r\r文件保存位置：" + base + ".pdf") << ui.texts().join('\n').toStdString();
    EXPECT_EQ(ui.shown()[0].filter, "PDF 文件|*.pdf");
    EXPECT_EQ(modeOf(base + ".pdf"), mode_t(0664));
    const QString text = pdfText(base + ".pdf");
    EXPECT_TRUE(text.contains("客户销售汇总表"));
    EXPECT_TRUE(text.contains("杭州客户30"));
    EXPECT_TRUE(text.contains("30.50"));
    EXPECT_TRUE(text.contains("柘岚商贸"));

    // 取消文件对话框：不打印
    ui.answerText({}, ui::vbCancel);
    testsupport::click(&f, "cmdprn");
    // The last prompt is still the file dialog, so no success or error box followed the cancel.
    EXPECT_EQ(ui.shown().last().kind, ui::Prompt::SaveFile);
}

// 打印程序的检查：不认识的打印机报出名字；程序文件夹外的模板拒绝
TEST(PrintProgram, UnknownPrinterAndOutsideTemplateAreRefused)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    set_frzd_pfd();
    make_frb();
    g_bb_mb = "打印格式_批发单_01.fr3";
    g_cl_fs = "打印";
    g_dyj_mc = "没有这台打印机";
    QString kind = "批发单";
    {
        UiScript ui;
        // The message crosses two programs: the print program reports the missing printer, and the
        // caller puts its own heading in front of it.
        ui.expectBox("打印程序出错：\r找不到打印机：没有这台打印机");
        EXPECT_FALSE(prn_fr_start(kind, false, false, 1));
    }
    g_dyj_mc.clear();
    // A valid template is placed in the data folder, inside the program folder. It serves as the
    // accepted case below and shows that subfolders are allowed.
    QFile::copy(builtBin() + "/打印格式_批发单_01.fr3", dbs.dirs().data() + "/外面.fr3");
    dao::Database db = open_prn_tempfile();
    QString error;
    // A path that climbs out through a subfolder, an absolute path, and a plain step to the
    // parent. Only some error is required, because the reason may differ between a file that does
    // not exist and one that lies outside.
    for (const QString& name : {QString("data/../../外面.fr3"), QString("/etc/passwd"), QString("../x.fr3")}) {
        db.execute("UPDATE [参数] SET [值]=? WHERE [参数名]='报表文件名'", {name});
        EXPECT_FALSE(tiber::run_job(&error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(tiber::template_path("data/外面.fr3", &error), QFileInfo(dbs.dirs().data() + "/外面.fr3").canonicalFilePath());
    QDir tmp(QDir::tempPath());
    // The link has a harmless name inside the program folder but leads to a real template in the
    // temp folder. Comparing names alone would let it through, so the check has to follow the link
    // to the actual file.
    QFile::copy(builtBin() + "/打印格式_批发单_01.fr3", tmp.filePath("ux_outside.fr3"));
    QFile::link(tmp.filePath("ux_outside.fr3"), dbs.dirs().file("外链.fr3"));
    EXPECT_EQ(tiber::template_path("外链.fr3", &error), "");
    EXPECT_EQ(error, "模板文件不在程序文件夹里：外链.fr3");
    QFile::remove(tmp.filePath("ux_outside.fr3"));
}

// 导出：编号、电话、单号是文字，只有数的列里的数写成数
TEST(PrintProgram, ExportWritesNumbersOnlyInNumberColumns)
{
    fixtures::Databases dbs;
    tiber::JobData job;
    job.fields = {"单据_序号", "编号", "电话", "金额"};
    // -1 is left, 0 centred and 1 right, without an entry for the serial number in front. Only the
    // right-aligned column is a number column, so 6901234567890 and 13 stay text here although
    // their form alone would pass as a number.
    job.align = {-1, 0, 1};
    job.widths = {100, 100, 100};
    job.fixRows.push_back({"编号", "电话", "金额"});
    job.rows.push_back({"1", "6901234567890", "05718888", "12.50"});
    job.rows.push_back({"2", "007", "13", "-3"});
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/" + kExportTemplate, &error);
    const QString out = dbs.dirs().file("码.xlsx");
    ASSERT_TRUE(tiber::export_xlsx(job, t, out, &error)) << error.toStdString();
    const QMap<QString, QString> c = sheetCells(out);
    // Title and header lines come first, one per row, then a single row of column heads. With two
    // lines above the table the heads are in row 3 and the first record in row 4.
    const int first = int(t.title.size() + t.header.size()) + 2;       // 表头行之后
    EXPECT_EQ(c.value(QString("A%1").arg(first)), "6901234567890");
    EXPECT_EQ(c.value(QString("B%1").arg(first)), "05718888");
    EXPECT_EQ(c.value(QString("C%1").arg(first)), "#12.5");
    EXPECT_EQ(c.value(QString("B%1").arg(first + 1)), "13");           // 居中的列：文字
    EXPECT_EQ(c.value(QString("C%1").arg(first + 1)), "#-3");
}

// 导出：数的列里的百分数写成数（百分之几）与百分数格式，同一列里的小数照旧；别的列里的百分数是文字
TEST(PrintProgram, ExportWritesPercentagesAsNumbersWithAPercentFormat)
{
    fixtures::Databases dbs;
    tiber::JobData job;
    job.fields = {"单据_序号", "毛利率", "说明"};
    job.align = {1, -1};
    job.widths = {100, 100};
    job.fixRows.push_back({"毛利率", "说明"});
    job.rows.push_back({"1", "53.7%", "12%"});
    job.rows.push_back({"2", "1.25", ""});
    job.rows.push_back({"3", "-5%", ""});
    job.rows.push_back({"4", "0.50%", ""});
    job.rows.push_back({"5", "--", ""});
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/" + kExportTemplate, &error);
    const QString out = dbs.dirs().file("毛利.xlsx");
    ASSERT_TRUE(tiber::export_xlsx(job, t, out, &error)) << error.toStdString();
    const QMap<QString, QString> cells = sheetCells(out), formats = printtest::sheetFormats(out);
    const int first = int(t.title.size() + t.header.size()) + 2;
    struct Expect { int row; const char* col; const char* cell; const char* format; };
    // row counts from the first record. The format keeps the decimals of the text: "0.50%" is
    // 0.005 with "0.00%", while "-5%" is -0.05 with "0%". "--" is no number and stays text even in
    // the number column, and text cells are expected without a format.
    const Expect expects[] = {
        {0, "A", "#0.537", "0.0%"}, {1, "A", "#1.25", "0.00"}, {2, "A", "#-0.05", "0%"},
        {3, "A", "#0.005", "0.00%"}, {4, "A", "--", ""}, {0, "B", "12%", ""},
    };
    for (const Expect& e : expects) {
        const QString ref = QString::fromLatin1(e.col) + QString::number(first + e.row);
        EXPECT_EQ(cells.value(ref), QString::fromUtf8(e.cell)) << ref.toStdString();
        EXPECT_EQ(formats.value(ref), QString::fromUtf8(e.format)) << ref.toStdString();
    }
}

// 超过工作表行数的拒绝，原来的文件不动；写不成时原因是中文的，不留下文件
TEST(PrintProgram, ExportRefusesSheetsOverTheRowLimitAndKeepsTheOldFile)
{
    fixtures::Databases dbs;
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/" + kExportTemplate, &error);
    tiber::JobData job;
    job.fields = {"单据_序号", "名称"};
    job.fixRows.push_back({"名称"});
    // The empty records alone exactly fill the sheet, so the refusal depends on the title and head
    // rows being counted as well.
    job.rows.resize(1048576);                       // 加上标题与表头行就超了
    const QString out = dbs.dirs().file("大.xlsx");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Known content in the target file makes it visible whether the refused export touched it.
    old.write("old");
    old.close();
    EXPECT_FALSE(tiber::export_xlsx(job, t, out, &error));
    EXPECT_TRUE(error.startsWith("要导出 ")) << error.toStdString();
    EXPECT_TRUE(error.contains("超过了电子表格一页最多 1048576 行"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();

    // Two records are well within the limit, so this failure can only come from the missing
    // folder.
    job.rows.resize(2);
    EXPECT_FALSE(tiber::export_xlsx(job, t, dbs.dirs().file("没有/x.xlsx"), &error));
    EXPECT_EQ(error, "写文件 " + dbs.dirs().file("没有/x.xlsx") + " 出错：不能建立文件（文件夹不存在、没有写的权限，或文件正被别的程序打开）");
    // The searched name begins with a dot, so the listing needs QDir::Hidden; without it the count
    // would be 0 even if a temporary file had been left behind.
    EXPECT_EQ(QDir(dbs.dirs().program()).entryList({".大.xlsx*"}, QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_EQ(tiber::xlsx_error_text(LXW_ERROR_ZIP_CLOSE), "写压缩的文件内容出错（磁盘满了或不能写）");
}

// 写好的文件不是临时文件的 600：新文件取 umask 下的权限，换掉的文件取它原来的权限
TEST(PrintProgram, WrittenFileTakesTheUmaskModeOrTheModeOfTheFileItReplaces)
{
    struct Case {
        const char* name;
        mode_t umask;
        mode_t existing;        // 0：没有原来的文件
        mode_t want;
    };
    // New files get 0666 without the umask bits: 022 gives 0644 and 077 gives 0600. For a replaced
    // file the umask must not matter in either direction: 0664 is not narrowed by 077, and 0640 is
    // not widened under 002.
    const Case cases[] = {
        {"new file, umask 022", 022, 0, 0644},
        {"new file, umask 002", 002, 0, 0664},
        {"new file, umask 077", 077, 0, 0600},
        {"replaces a 0664 file under umask 077", 077, 0664, 0664},
        {"replaces a 0640 file under umask 002", 002, 0640, 0640},
    };
    fixtures::Databases dbs;
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/" + kExportTemplate, &error);
    tiber::JobData job;
    job.fields = {"单据_序号", "名称"};
    job.rows = {{"1", "甲"}};
    int n = 0;
    for (const Case& c : cases) {
        const QString out = dbs.dirs().file(QString("m%1.xlsx").arg(++n));
        if (c.existing) {
            QFile old(out);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.close();
            // The mode is set with chmod because it ignores the umask, while the mode of a newly
            // opened file depends on it.
            ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), c.existing), 0);
        }
        // The changed umask covers only the export and is restored before the ASSERT, so a failing
        // case does not pass it on to other tests.
        const mode_t before = ::umask(c.umask);
        const bool written = tiber::export_xlsx(job, t, out, &error);
        ::umask(before);
        ASSERT_TRUE(written) << c.name << ": " << error.toStdString();
        EXPECT_EQ(modeOf(out), c.want) << c.name;
    }
}

// 导出对话框：电子表格，没打后缀时加 .xlsx
TEST(PrintProgram, ExportDialogOffersXlsxAndAddsTheSuffix)
{
    fixtures::Databases dbs;
    installPrintProgram(dbs.dirs().program());
    ReportGrid report(2);
    frmprn f;
    f.get_data(&report.grid, PrnColumns::EveryVisible, "表", "", "");
    UiScript ui;
    const QString base = dbs.dirs().data() + "/导出";
    ui.answerText(base);
    testsupport::click(&f, "cmdouttoexcel");
    EXPECT_EQ(ui.shown()[0].filter, "电子表格|*.xlsx");
    // The program writes filters as name|pattern; the Qt dialog needs the pattern in parentheses
    // after the name.
    EXPECT_EQ(ui::qtFileFilter(ui.shown()[0].filter), "电子表格 (*.xlsx)");
    EXPECT_EQ(ui.lastText(), "导出电子表格文件操作成功！\r\r文件保存位置：" + base + ".xlsx");
    EXPECT_TRUE(QFileInfo::exists(base + ".xlsx"));
}

// 模板检查：不认识的元素与不对的属性值，带行号
TEST(PrintProgram, TemplateCheckNamesUnknownElementsAndBadValuesWithTheirLine)
{
    struct Case { const char* name; QByteArray text; QString error; };
    const Case cases[] = {
        {"unknown element", "<report>\n<titel/>\n</report>", "第 2 行"},
        {"unknown line element", "<report>\n<title>\n<lin>x</lin></title></report>", "不认识的元素 <lin>"},
        {"bad align", "<report>\n<title>\n\n<line align=\"middle\">x</line></title></report>", "第 4 行"},
        {"bad size", "<report><font size=\"big\"/></report>", "size=\"big\""},
        {"bad orientation", "<report><page orientation=\"up\"/></report>", "orientation=\"up\""},
        {"negative width", "<report><table><column field=\"a\" width=\"-3\"/></table></report>", "width=\"-3\""},
        {"bad bold", "<report><title><line bold=\"yes\">x</line></title></report>", "bold=\"yes\""},
        {"bad source", "<report><table source=\"grd\"/></report>", "source=\"grd\""},
    };
    for (const Case& c : cases) {
        const QString e = tiber::check_template_text(c.text);
        EXPECT_TRUE(e.contains(c.error)) << c.name << ": " << e.toStdString();
    }
    // The accepted edge values: a margin of 0 is valid although a negative width is not, and size
    // takes the word job besides a number.
    EXPECT_EQ(tiber::check_template_text("<report><page margin=\"0\"/><font size=\"job\"/></report>"), "");
}

// 模板编辑：改过没存就关，先问；取消留着，否不存，是先存
TEST(PrintProgram, TemplateEditorAsksBeforeClosingWithUnsavedChanges)
{
    fixtures::Databases dbs;
    // The editor works on a copy, because the last step really saves and must not change the
    // template in the build folder.
    const QString file = dbs.dirs().file("t.fr3");
    QFile::copy(builtBin() + "/打印格式_批发单_01.fr3", file);
    UiScript ui;
    {
        tiber::TemplateEditor ed(file);
        ed.show();
        testsupport::click(&ed, "cmdclose");                 // 没改：直接关
        EXPECT_FALSE(ed.isVisible());
        EXPECT_TRUE(ui.shown().isEmpty());
    }
    tiber::TemplateEditor ed(file);
    ed.show();
    ed.txt->appendPlainText("<!-- 改 -->");
    // The answer has to be waiting before the click, since the question is asked while the window
    // is closing.
    ui.answer(ui::vbCancel);
    testsupport::click(&ed, "cmdclose");
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ui.lastText(), "模板改过了，还没有保存。要保存吗？");
    ui.answer(ui::vbYes);
    // This time the window is closed directly instead of with the button; the same question has to
    // come up and take the queued yes.
    ed.close();
    EXPECT_FALSE(ed.isVisible());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<!-- 改 -->"));
}

// 标价签的条形码：13 位且校验位对的是 EAN-13，其余 Code 128；条数对得上
TEST(PrintProgram, LabelBarcodesAreEncodedByTheBarcodeLibrary)
{
    // The check digit for 690123456789: the digits in odd places add up to 26, those in even
    // places to 34, and 26 + 3 * 34 = 128 needs 2 to reach the next ten. The ending 2 is therefore
    // valid and the ending 0 is not.
    EXPECT_TRUE(tiber::ean13_valid("6901234567892"));
    EXPECT_FALSE(tiber::ean13_valid("6901234567890"));
    EXPECT_EQ(tiber::barcode_kind("6901234567892"), tiber::BarcodeKind::Ean13);
    // Thirteen digits with a wrong check digit still get a barcode, only as Code 128. None is for
    // texts that cannot be encoded and for the empty string.
    EXPECT_EQ(tiber::barcode_kind("6901234567890"), tiber::BarcodeKind::Code128);
    EXPECT_EQ(tiber::barcode_kind("SP-001"), tiber::BarcodeKind::Code128);
    EXPECT_EQ(tiber::barcode_kind("矿泉水"), tiber::BarcodeKind::None);
    EXPECT_EQ(tiber::barcode_kind(""), tiber::BarcodeKind::None);

    // 中间一条扫描线上的黑条数：EAN-13 有 30 条（3 组护线 6 条，12 位数字各 2 条）
    auto bars = [](const QString& code) {
        QImage img(600, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion can only
        // leave a function that returns void.
        EXPECT_TRUE(tiber::draw_barcode(p, code, QRectF(0, 0, 600, 200)));
        p.end();
        return darkRuns(img, 40).size();
    };
    EXPECT_EQ(bars("6901234567892"), 30u);
    // Nine symbols with three bars each and the extra bar of the stop sign: 9 * 3 + 1 = 28.
    EXPECT_EQ(bars("SP-001"), (1u + 6 + 1 + 1) * 3 + 1);   // 起始、六个字符、校验、停止各 3 条，停止多一条
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/打印格式_批发单_01.fr3", &error);
    tiber::JobData job;
    // Both fields get the same word, so a title or header line that prints the two next to each
    // other would show it twice.
    job.hz["单据类型"] = "销售";
    job.hz["退货"] = "销售";
    for (const auto& part : {t.title, t.header})
        for (const tiber::TextLine& l : part)
            EXPECT_FALSE(tiber::expand(l.text, [&](const QString& n) { return job.value(n); }).contains("销售 销售"));
}

// 条形码撑满给它的宽度时两边仍留足空白（以最窄的条为一个模块）：Code 128 各 10 个，EAN-13 左 11 右 7
TEST(PrintProgram, BarcodesKeepTheirQuietZonesWhenTheyFillTheWidth)
{
    struct Case {
        const char* code;
        int left, right;
    } cases[] = {{"SP-0012345", 10, 10}, {"6901234567892", 11, 7}};
    for (const Case& c : cases) {
        QImage img(1400, 300, QImage::Format_RGB32);
        // At this resolution 0.5 mm is about 23.6 pixels. EAN-13 with its margins takes 95 + 11 +
        // 7 = 113 modules, so 1400 pixels allow about 12.4 each and the width is what limits the
        // code.
        img.setDotsPerMeterX(47244);   // 1200 dpi：每个模块最宽 0.5 毫米不起作用，条形码横向撑满
        img.setDotsPerMeterY(47244);
        img.fill(Qt::white);
        QPainter p(&img);
        ASSERT_TRUE(tiber::draw_barcode(p, c.code, QRectF(0, 0, img.width(), img.height())));
        p.end();
        const auto runs = darkRuns(img, 20);
        ASSERT_FALSE(runs.empty()) << c.code;
        int module = img.width();
        // The narrowest bar is taken as the module. If it measures 12 pixels, EAN-13 must not
        // begin before pixel 11 * 12 - 1 = 131; the one pixel allows for rounding.
        for (auto [a, b] : runs) module = std::min(module, b - a);
        EXPECT_GE(runs.front().first, c.left * module - 1) << c.code << " module " << module;
        EXPECT_GE(img.width() - runs.back().second, c.right * module - 1) << c.code << " module " << module;
    }
}

// 标价签印到纸上后扫得出来：PDF 转成图片（300 dpi），zbarimg 读出每张标签的码
TEST(PrintProgram, PriceLabelBarcodesScanFromThePrintedPage)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg missing";
    fixtures::Databases dbs;
    QString error;
    const tiber::Template t = tiber::read_template(builtBin() + "/打印格式_标价签_12个双列_条形码_01.fr3", &error);
    ASSERT_EQ(error, "");
    tiber::JobData job;
    job.fields = QStringList{"单据_序号", "商品_商品名称", "商品_规格型号", "单据_单位1", "商品_商品编号", "商品_货架号",
                             "商品_零售价", "商品_条形码"};
    // Two codes with a correct EAN-13 check digit and two with letters for Code 128, so both
    // encodings are scanned from the same page.
    const QStringList codes{"6901234567892", "SP2024-000123456", "A1B2C3D4E5F6G7", "6920000000005"};
    for (int i = 0; i < int(codes.size()); ++i)
        job.rows.push_back({QString::number(i + 1), QString("矿泉水%1").arg(i), "550ml", "瓶", QString("SP%1").arg(i),
                            "A-01", "2.50", codes[i]});
    const QString pdf = dbs.dirs().file("标价签.pdf");
    ASSERT_TRUE(tiber::write_pdf(job, t, pdf, &error)) << error.toStdString();
    QProcess ppm;
    // Only the first page is converted, as four labels fit on a page of twelve. pdftoppm adds the
    // page number to the file name itself, so the picture is then found by pattern.
    ppm.start("pdftoppm", {"-r", "300", "-gray", "-png", "-f", "1", "-l", "1", pdf, dbs.dirs().file("page")});
    ASSERT_TRUE(ppm.waitForFinished(60000));
    const QStringList pages = QDir(dbs.dirs().program()).entryList({"page*.png"});
    ASSERT_EQ(pages.size(), 1);
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", "--raw", dbs.dirs().file(pages[0])});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    QStringList found = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The scanner reports codes in the order it finds them, not in label order, so both lists are
    // sorted before comparing.
    found.sort();
    QStringList want = codes;
    want.sort();
    EXPECT_EQ(found, want);
}

// 宽报表的后续页重复说明行的列：编号看起来像数时也连同名称一起重复
TEST(PrintProgram, WideReportPagesRepeatCodeAndNameEvenWhenCodesAreNumbers)
{
    fixtures::Databases dbs;
    tiber::JobData job = partnerList(40);
    // Replaces the KH codes with six digits padded with zeros, so the code column contains nothing
    // but digits; the name beside it is short and unique for each record.
    for (int r = 0; r < 40; ++r) {
        job.rows[size_t(r)][1] = QString("%1").arg(r + 1, 6, 10, QChar('0'));
        job.rows[size_t(r)][2] = QString("客户名称%1号").arg(r + 1);
    }
    const tiber::Template t = reportTemplate();
    const int bands = planOf(job, t).columns.across();
    ASSERT_GT(bands, 1);
    QString error;
    const QString pdf = dbs.dirs().file("宽报表.pdf");
    ASSERT_TRUE(tiber::write_pdf(job, t, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    // Exactly once in each part: fewer would mean a part without its row titles, more that a
    // record is printed twice.
    EXPECT_EQ(text.count("000040"), bands);
    EXPECT_EQ(text.count("客户名称40号"), bands);
}

// 长报表横向分页：纸的张数是行的页数 × 横向页数；页脚的页码数行的页，并说是第几部分
TEST(PrintProgram, LongWideReportsNumberRowPagesAndSayWhichPartAPageIs)
{
    fixtures::Databases dbs;
    tiber::JobData job = partnerList(150);
    const tiber::Template t = reportTemplate();
    const tiber::TablePlan plan = planOf(job, t);
    const int across = plan.columns.across();
    ASSERT_GT(across, 1);
    ASSERT_GT(plan.rowPages, 1);
    EXPECT_EQ(plan.pages, plan.rowPages * across);
    const QString pdf = dbs.dirs().file("长报表.pdf");
    QString error;
    ASSERT_TRUE(tiber::write_pdf(job, t, pdf, &error)) << error.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    // The line break in the pattern ends the number, so 12 pages would not match a report of 120.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(plan.pages))));
    // 第 2 页行的第 2 部分是第 across + 2 张纸；最后一张是最后一页行的最后一部分
    auto sheet = [&](int n) {
        // Reads back a single sheet. -layout fills gaps with spaces, so all white space is removed
        // and the footer can be compared as one piece.
        QProcess page;
        page.start("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-layout", pdf, "-"});
        page.waitForFinished(30000);
        return QString::fromUtf8(page.readAllStandardOutput()).remove(QRegularExpression("\\s"));
    };
    // With three parts across, sheets 1 to 3 are the first page of rows and sheet 5 is page 2,
    // part 2, printed as 第2页（2/3）. The total after 共 counts pages of rows, not sheets.
    EXPECT_TRUE(sheet(across + 2).contains(QString("第2页（2/%1）/共%2页").arg(across).arg(plan.rowPages)));
    EXPECT_TRUE(sheet(plan.pages).contains(QString("第%1页（%2/%2）/共%1页").arg(plan.rowPages).arg(across)));
}
