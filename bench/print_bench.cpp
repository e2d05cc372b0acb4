// 表格打印导出的全程：十万行十列的报表表格经 frmprn 写打印数据库，打印程序 tiber_prn 导出 .xlsx。
// 另在进程内分开量两段：写打印数据、打印程序读数据并导出；再把同一份数据画成 PDF（每秒页数）。
// 打印程序取构建的 bin 文件夹里的（../bin/tiber_prn），复制到临时程序文件夹。
#include "data/newdb.h"
#include "platform/folders.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "print/frmprn.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prnxlsx.h"
#include <QPrinter>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

static const int kRows = 100000;
static const int kCols = 10;

// The timer t is restarted after each step, so fill, load and whole follow one another without a
// gap. The steps depend on one another: the click exports what get_data stored, and read_job later
// reads that same print data in this process.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + "/../bin";
    if (!QFileInfo(bin + "/tiber_prn").isExecutable()) {
        std::fprintf(stderr, "build tiber_prn first (%s)\n", qPrintable(bin));
        return 1;
    }
    QTemporaryDir dir;
    // Set before the programFile() calls below, so that the system database, the print program and
    // the templates end up in the temporary folder.
    platform::setProgramFolder(dir.path());
    newdb::createSys(platform::programFile("korviback_sys.mdb"));
    QFile::copy(bin + "/tiber_prn", platform::programFile("tiber_prn"));
    QFile(platform::programFile("tiber_prn")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& t : QDir(bin).entryList({"*.fr3"}, QDir::Files)) QFile::copy(bin + "/" + t, platform::programFile(t));

    const QString out = dir.filePath("导出.xlsx");
    QStringList shown;
    // Answers the prompts in place of a user. Each text is kept in shown, because the outcome of
    // the export is read from the last one.
    ui::setResponder([&](const ui::Prompt& p) {
        shown << p.text;
        return p.kind == ui::Prompt::SaveFile ? ui::Answer{ui::vbOK, out} : ui::Answer{ui::vbOK, {}};
    });

    QElapsedTimer t;
    t.start();
    platform::FlexGrid grid;
    grid.setCols(kCols);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    for (int c = 0; c < kCols; ++c) {
        grid.setTextMatrix(0, c, QString("列%1").arg(c));
        grid.setColWidth(c, 1200);
        grid.setColAlignment(c, c < 3 ? platform::flexAlignLeftCenter : platform::flexAlignRightCenter);
    }
    grid.setRedraw(false);
    for (int r = 1; r <= kRows; ++r) {
        // Row 100 becomes SP100, 商品名称100, 规格'3': the first arg fills both %1 places, and 100 % 97
        // is 3.
        QString line = QString("SP%1\t商品名称%1\t规格'%2'").arg(r).arg(r % 97);
        // The decimals are padded to two digits: row 105, column 3 gives 315.05.
        for (int c = 3; c < kCols; ++c) line += QString("\t%1.%2").arg(r * c).arg(r % 100, 2, 10, QChar('0'));
        grid.addItem(line);
    }
    grid.setRedraw(true);
    const double fill = t.restart() / 1000.0;

    frmprn f;
    f.get_data(&grid, PrnColumns::EveryVisible, "十万行导出", "基准", "");
    const double load = t.restart() / 1000.0;
    f.cmdouttoexcel->click();
    const double whole = t.restart() / 1000.0;
    // The emptiness check comes first because last() must not be called on an empty list.
    const bool ok = !shown.isEmpty() && shown.last().startsWith("导出excel文件操作成功");

    // 分段：同一份打印数据在进程内再读一次、导出一次
    QFile::remove(out);
    t.restart();
    const tiber::JobData job = tiber::read_job(prn_tempfile_path());
    const double read = t.restart() / 1000.0;
    QString error;
    // The template is read after the restart above, so its time counts towards the .xlsx figure.
    const tiber::Template tpl = tiber::read_template(platform::programFile(kExportTemplate), &error);
    const bool again = tiber::export_xlsx(job, tpl, out, &error);
    const double write = t.restart() / 1000.0;

    // 同一份数据画成 PDF：查询报表的模板，纵向，字体 10
    const tiber::Template report = tiber::read_template(platform::programFile("打印格式_查询报表_01.fr3"), &error);
    const QString pdf = dir.filePath("报表.pdf");
    int pages = 0;
    {
        // The printer lives in its own block, so it is gone before the time is taken and the size
        // of the PDF is read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        pages = tiber::print_job(job, report, printer);
    }
    const double render = t.elapsed() / 1000.0;

    std::printf("print export of %d rows x %d columns to .xlsx\n", kRows, kCols);
    std::printf("  fill report grid          %7.3f s\n", fill);
    std::printf("  frmprn get_data           %7.3f s\n", load);
    std::printf("  export click, whole path  %7.3f s  (%s, %lld bytes)\n", whole, ok ? "ok" : "FAILED",
                (long long)QFileInfo(out).size());
    std::printf("  in-process re-run: read print data %7.3f s, write .xlsx %7.3f s (%s)\n", read, write,
                again ? "ok" : qPrintable(error));
    // elapsed() counts whole milliseconds and can be 0, hence the guard. 500 pages in 2.5 s print
    // as 200 pages/s.
    std::printf("  render to PDF             %7.3f s  (%d pages, %.0f pages/s, %lld bytes)\n", render, pages,
                render > 0 ? pages / render : 0.0, (long long)QFileInfo(pdf).size());
    // The exit code covers both exports, through the window and in-process; the PDF does not
    // affect it.
    return ok && again ? 0 : 1;
}
