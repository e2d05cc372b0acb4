// 长报表的打印排版：前台数据文件生成器写的三个月（店里常见的名称）经导入进主库，商品销售明细表经打印窗口
// 由真的打印程序打到 PDF：每个数据行至多印两行，编号、日期与数不断开，页数 = 行的页数 × 横向页数，
// 打印窗口说的页宽数与张数与印出来的一样，横向的各页重复单号；最宽的格子放得下时每行印一行。
// 一整年的九个长报表在 bench_print_layout 里量。
#include "exchange/exchange_fixture.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/qtsj_generator.h"
#include "print/md_fr.h"
#include "print/printprogram.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "reportframe/report_window.h"
#include "reports/reports_windows.h"
#include <QLabel>
#include <QPrinter>
#include <QSet>

namespace {

// The tests go in a fixed order: import the quarter, print the report, then read the job file that
// the print left and work out its plan again.
struct LongReportPrint : exchangetest::ExchangeTest {
    void importQuarter()
    {
        const QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
        fixtures::write_qtsj(file, 2024,
                             {.goods = 40, .customers = 30, .suppliers = 3, .warehouses = 2, .categories = 5,
                              .tickets = 60, .wholesale = 150, .purchases = 5, .transfers = 0, .stocktakes = 0,
                              .linesPerDocument = 3, .renames = 0, .shopNames = true, .days = 90});
        // The answer is queued first because the import runs to its end inside the next call.
        ui.answer(ui::vbOK);
        ASSERT_EQ(load_qtsj_stock(file), 0);
    }

    // 商品销售明细表（这三个月）经打印窗口打到 pdf（纵向，字体 10）；返回打印窗口说的打印宽度
    QString printSalesDetail(const QString& pdf)
    {
        register_staff_report_windows();
        printtest::installPrintProgram(dbs.dirs().program());
        report::ReportWindow* w = report::open_report(QStringLiteral("frmspxsmxb"));
        w->txtsj1->setText(QStringLiteral("2024-01-01"));
        w->txtsj2->setText(QStringLiteral("2024-03-31"));
        w->cmdref_Click();
        EXPECT_GT(w->msf->rows(), 600);
        // Filled from inside the modal step, because the label can be read only while the print
        // window exists.
        QString said;
        // 打印窗口真的显示：它一显示就说打印宽度
        ui.runModal(
              [&](QWidget* win) {
                  testsupport::choose(win, QStringLiteral("cmbprinter"), kPdfPrinter);
                  // Read after the PDF printer is chosen and before printing, so it is the
                  // statement that belongs to this printout.
                  said = testsupport::control<QLabel>(win, QStringLiteral("lbyk"))->text();
                  testsupport::click(win, QStringLiteral("cmdprn"));
                  // Queued before Escape is pressed, since that key brings up the question at
                  // once.
                  ui.answer(ui::vbYes);            // 你确认要退出当前窗口吗？
                  testsupport::pressKey(win, Qt::Key_Escape);
              },
              60000)
            .answerText(pdf);
        // Up to here the window's handling and the file name were only queued; this click opens
        // the print window and uses them up, which the pending count confirms.
        testsupport::click(w, QStringLiteral("cmdprn"));
        EXPECT_EQ(ui.pending(), 0);
        delete w;
        return said;
    }

    tiber::Template reportTemplate()
    {
        QString error;
        const tiber::Template t = tiber::read_template(dbs.dirs().file(QStringLiteral("打印格式_查询报表_01.fr3")), &error);
        EXPECT_EQ(error, "");
        return t;
    }
};

// Asks pdfinfo for the page count. When the tool does not run or prints no Pages line, the result
// is -1, which no plan can equal, so the test fails instead of passing by accident.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// PDF 第 n 页的词，按印出的次序
QStringList sheetWords(const QString& pdf, int n)
{
    QProcess p;
    // The same number for -f and -l limits the output to one sheet, and the final dash sends the
    // text to standard output, where it is split at white space.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                                          QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(LongReportPrint, SalesDetailPrintsTheSheetsThePrintWindowSaidWithCodesAndFiguresWhole)
{
    importQuarter();
    const QString pdf = dbs.dirs().file(QStringLiteral("明细.pdf"));
    const QString said = printSalesDetail(pdf);

    // The job file holds the data and settings of the print just made. Planning it again gives the
    // numbers that the PDF and the print window's statement are checked against.
    const tiber::JobData job = tiber::read_job(prn_tempfile_path());
    const tiber::TablePlan plan = tiber::pdf_plan(job, reportTemplate());
    ASSERT_EQ(plan.lines.size(), job.rows.size());
    EXPECT_LE(*std::max_element(plan.lines.begin(), plan.lines.end()), 2);
    // For example, 12 pages of rows on a table 3 pages wide make 36 sheets.
    EXPECT_EQ(plan.pages, plan.rowPages * plan.columns.across());
    EXPECT_EQ(pdfPages(pdf), plan.pages);
    EXPECT_TRUE(said.contains(QStringLiteral("共 %1 张纸。").arg(plan.pages))) << said.toStdString();
    // An average over all pages of rows: 900 rows on 45 such pages give exactly 20 and still pass.
    EXPECT_GE(double(job.rows.size()) / plan.rowPages, 20) << "rows a page";
    const int across = plan.columns.across();
    EXPECT_TRUE(across == 1 ? said.contains(QStringLiteral("一页宽放得下")) : said.contains(QStringLiteral("要分 %1 页宽").arg(across)))
        << said.toStdString();

    // 编号、日期与数：每一个都整个印出来（pdftotext 的一个词）
    const QStringList words = printtest::pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QSet<QString> printed(words.begin(), words.end());
    QSet<QString> whole;
    // Field 0 of a job row is no grid column; grid column k stands at index k + 1. Cells with a
    // space are left out because the split into words would cut them even when they are printed
    // whole.
    for (const QStringList& row : job.rows)
        for (int c = 1; c < row.size(); ++c) {
            const QString s = tiber::cell_shown(row[c]);
            if (!s.isEmpty() && !s.contains(' ') && tiber::cell_kind(s) == tiber::CellKind::Whole) whole.insert(s);
        }
    // Guards the loop below, which would prove nothing with few or no values collected.
    ASSERT_GT(whole.size(), 500);
    for (const QString& s : whole) EXPECT_TRUE(printed.contains(s)) << s.toStdString() << " broken or missing";
}

// 横向分页时每张纸先印说明这一行的列：单号“批发单编号”在最后，重复它要客户折行，所以重复前面的商品编号；
// 一页行的后面各部分印第一部分的编号，一行一个
TEST_F(LongReportPrint, SalesDetailPagesAcrossRepeatWhatIdentifiesEveryRow)
{
    importQuarter();
    const QString pdf = dbs.dirs().file(QStringLiteral("明细.pdf"));
    printSalesDetail(pdf);
    const tiber::JobData job = tiber::read_job(prn_tempfile_path());
    const tiber::TablePlan plan = tiber::pdf_plan(job, reportTemplate());
    const int across = plan.columns.across();
    ASSERT_GT(across, 1);
    const auto repeated = plan.columns.repeatedColumns();
    ASSERT_FALSE(repeated.empty());
    const int keyCol = repeated.front();
    // Heading rows are indexed by the grid column itself, without the shift by one that data rows
    // need.
    const QString head = job.fixRows.back().value(keyCol);
    EXPECT_EQ(head, QStringLiteral("商品编号"));
    // 每一部分都印它的表头，第一部分印的编号后面各部分也都印
    QSet<QString> docs;
    for (const QStringList& row : job.rows)
        if (const QString d = tiber::cell_shown(row.value(keyCol + 1)); tiber::is_code(d)) docs.insert(d);
    // Keeps only the words that are codes from the repeated column, so other figures on the sheet
    // do not disturb the comparison.
    auto docsOn = [&](const QStringList& words) {
        QSet<QString> out;
        for (const QString& w : words)
            if (docs.contains(w)) out.insert(w);
        return out;
    };
    // The first and the last page of rows stand for all of them.
    for (int rowPage : {1, plan.rowPages}) {
        SCOPED_TRACE(rowPage);
        // Sheets run across before they run down: with 3 across, the first page of rows is sheets
        // 1 to 3 and the second starts at (2 - 1) * 3 + 1 = 4.
        const int first = (rowPage - 1) * across + 1;
        const QSet<QString> onFirst = docsOn(sheetWords(pdf, first));
        // An empty set is contained in every set, so without this the comparison below could pass
        // with nothing read.
        EXPECT_GT(onFirst.size(), 0);
        for (int part = 1; part < across; ++part) {
            const QStringList words = sheetWords(pdf, first + part);
            EXPECT_TRUE(words.contains(head)) << part;
            // A subset test: each code on the first part must be on this part too, while further
            // codes here are allowed.
            EXPECT_TRUE(docsOn(words).contains(onFirst)) << part;
        }
    }
}

// 每列最宽的格子（与折成至多两行的表头）排成一行放得下时，每行都印成一行
TEST_F(LongReportPrint, RowsPrintOnOneLineWhenTheWidestCellsFit)
{
    importQuarter();
    printSalesDetail(dbs.dirs().file(QStringLiteral("明细.pdf")));
    // One print supplies the data. The settings below are changed only in this copy and planned
    // again, so no further PDF is made.
    tiber::JobData job = tiber::read_job(prn_tempfile_path());
    const tiber::Template t = reportTemplate();
    struct Case {
        const char* orientation;
        int font;
    };
    int fitted = 0;
    for (const Case& c : {Case{"纵向", 10}, Case{"横向", 10}, Case{"纵向", 8}, Case{"横向", 8}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.orientation)).arg(c.font).toStdString());
        job.params[QStringLiteral("打印表格_纸张排列")] = QString::fromUtf8(c.orientation);
        job.params[QStringLiteral("打印表格_字体大小")] = QString::number(c.font);
        tiber::TextMeasure body(tiber::table_font(t, c.font, false)),
            head(tiber::table_font(t, c.font, true), tiber::TextRole::Heading);
        double need = 0;
        for (int col = 0; col < job.gridColumns(); ++col) {
            double widest = 0;
            // A heading may fold, so it needs only its two-line width, while data cells are
            // measured on a single line. The wider of the two decides the column.
            for (const QStringList& h : job.fixRows) widest = std::max(widest, head.twoLineWidth(tiber::cell_shown(h.value(col))));
            for (const QStringList& row : job.rows) widest = std::max(widest, body.width(tiber::cell_shown(row.value(col + 1))));
            // Padding is added on both sides of each column, so ten columns carry it twenty times.
            need += widest + 2 * tiber::kCellPaddingMm;
        }
        const double paper = tiber::page_layout(t, QString::fromUtf8(c.orientation) == QStringLiteral("横向"))
                                 .paintRect(QPageLayout::Millimeter)
                                 .width();
        // A setting whose widest cells do not fit says nothing about this rule and is passed over;
        // the count at the end makes sure at least one did fit.
        if (need > paper) continue;
        ++fitted;
        const tiber::TablePlan plan = tiber::pdf_plan(job, t);
        EXPECT_EQ(plan.columns.across(), 1);
        EXPECT_EQ(*std::max_element(plan.lines.begin(), plan.lines.end()), 1);
    }
    EXPECT_GE(fitted, 1) << "at least one setting where the widest cells fit";
}
