// 长报表的打印排版：前台数据文件生成器写的三个月（店里常见的名称）经导入进主库，商品销售明细表经打印窗口
// 由真的打印程序打到 PDF：每个数据行至多印两行，编号、日期与数不断开，页数 = 行的页数 × 横向页数，
// 打印窗口预告的页宽数与印出来的一样。一整年（约一万七千行）在 bench_print_layout 里量。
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

struct LongReportPrint : exchangetest::ExchangeTest {
    void importQuarter()
    {
        const QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
        fixtures::write_qtsj(file, 2024,
                             {.goods = 40, .customers = 30, .suppliers = 3, .warehouses = 2, .categories = 5,
                              .tickets = 60, .wholesale = 150, .purchases = 5, .transfers = 0, .stocktakes = 0,
                              .linesPerDocument = 3, .renames = 0, .shopNames = true, .days = 90});
        ui.answer(ui::vbOK);
        ASSERT_EQ(load_qtsj_stock(file), 0);
    }
};

int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST_F(LongReportPrint, SalesDetailPrintsEveryRowOnAtMostTwoLinesWithCodesAndFiguresWhole)
{
    importQuarter();
    register_staff_report_windows();
    printtest::installPrintProgram(dbs.dirs().program());
    report::ReportWindow* w = report::open_report(QStringLiteral("frmspxsmxb"));
    ASSERT_TRUE(w);
    w->txtsj1->setText(QStringLiteral("2024-01-01"));
    w->txtsj2->setText(QStringLiteral("2024-03-31"));
    w->cmdref_Click();
    ASSERT_GT(w->msf->rows(), 600);

    const QString pdf = dbs.dirs().file(QStringLiteral("明细.pdf"));
    QString said;
    ui.answerModal([&](QWidget* win) {
          testsupport::choose(win, QStringLiteral("cmbprinter"), kPdfPrinter);
          auto* f = qobject_cast<frmprn*>(win);
          f->show_yk();
          said = f->lbyk->text();
          testsupport::click(win, QStringLiteral("cmdprn"));
          return 0;
      })
        .answerText(pdf);
    testsupport::click(w, QStringLiteral("cmdprn"));
    ASSERT_EQ(ui.pending(), 0);

    const tiber::JobData job = tiber::read_job(prn_tempfile_path());
    QString error;
    const tiber::Template t = tiber::read_template(dbs.dirs().file(QStringLiteral("打印格式_查询报表_01.fr3")), &error);
    ASSERT_EQ(error, "");
    QPrinter printer(QPrinter::HighResolution);
    tiber::setup_page(job, t, printer);
    const tiber::TablePlan plan = tiber::table_plan(job, t, printer);
    ASSERT_EQ(plan.lines.size(), job.rows.size());
    EXPECT_LE(*std::max_element(plan.lines.begin(), plan.lines.end()), 2);
    EXPECT_EQ(plan.pages, plan.rowPages * plan.columns.across());
    EXPECT_EQ(pdfPages(pdf), plan.pages);
    EXPECT_GE(double(job.rows.size()) / plan.rowPages, 20) << "rows a page";
    const int across = plan.columns.across();
    EXPECT_TRUE(across == 1 ? said.contains(QStringLiteral("一页宽放得下")) : said.contains(QStringLiteral("要分 %1 页宽").arg(across)))
        << said.toStdString();

    // 编号、日期与数：每一个都整个印出来（pdftotext 的一个词）
    const QStringList words = printtest::pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QSet<QString> printed(words.begin(), words.end());
    QSet<QString> whole;
    for (const QStringList& row : job.rows)
        for (int c = 1; c < row.size(); ++c) {
            const QString s = tiber::cell_shown(row[c]);
            if (!s.isEmpty() && !s.contains(' ') && tiber::cell_kind(s) == tiber::CellKind::Whole) whole.insert(s);
        }
    ASSERT_GT(whole.size(), 500);
    for (const QString& s : whole) EXPECT_TRUE(printed.contains(s)) << s.toStdString() << " broken or missing";
    delete w;
}
