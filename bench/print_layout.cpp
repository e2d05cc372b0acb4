// 长报表印几张纸：一年的数据（前台数据文件生成器按前台的写法写、店里常见的名称，经导入进主库），
// 九个长报表（四个报表窗口与查询窗口的五页）各以字体 10 与 8 经打印窗口由真的打印程序打到“PDF 文件”（A4，纵向），
// 比 PDF 的页数与打印窗口说的张数（连同窗口说张数用的 CPU 时间：打开后第一次、改横向后、少选一行后）；
// 再用同一份打印数据在进程内排纵向与横向：几张纸、横向几页、每页重复的列、每页几行、几行印成两行。
// 给出文件夹时各写一份 PDF。
// 给出另一个打印程序（如改动前构建的 tiber_prn）时，让它用字体 10 的打印数据纵向、横向各打一遍，比页数。
// 用法：bench_print_layout [PDF 放到的文件夹] [另一个 tiber_prn] [只量名字以它开头的报表]
#include "data/db.h"
#include "data/newdb.h"
#include "exchange/load_qtsj_stock.h"
#include "fixtures/qtsj_generator.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/tiber.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/query_windows.h"
#include "reportframe/report_window.h"
#include "reports/reports_windows.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

const QString kReportTemplate = QStringLiteral("打印格式_查询报表_01.fr3");

// Puts a print program into folder together with the .fr3 templates lying beside it, so another
// build is run with its own templates rather than with those of this one.
void copyProgram(const QString& program, const QString& folder)
{
    const QString target = folder + QStringLiteral("/tiber_prn");
    // QFile::copy does not overwrite an existing file, so an earlier copy has to go first; the
    // templates below are treated the same way.
    QFile::remove(target);
    QFile::copy(program, target);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString bin = QFileInfo(program).absolutePath();
    for (const QString& t : QDir(bin).entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        QFile::remove(folder + '/' + t);
        QFile::copy(bin + '/' + t, folder + '/' + t);
    }
}

// CPU time of the calling thread alone: time spent waiting, in other threads or in a child process
// does not count. 2 s and 500,000,000 ns give 2.5.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the pdfinfo command and takes the number after "Pages:" from its output. The result is -1
// when no such line arrives, for instance because the tool or the PDF is missing or 60 s have
// passed.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// 另一个打印程序用 job 这份打印数据打成 PDF：复制到一个程序文件夹，只改方向与输出
int otherProgramPages(const QString& program, const QString& job, const QString& orientation, const QString& pdf)
{
    // A new folder per call: the parameters are changed in a copy of the print data, so job stays
    // as it was for the next orientation.
    QTemporaryDir folder;
    copyProgram(program, folder.path());
    const QString data = folder.filePath(QStringLiteral("prn_tempfile.mdb"));
    QFile::copy(job, data);
    {
        // The inner block ends the life of the connection before the print program is started on
        // the same file.
        dao::Database db = dao::DBEngine().openDatabase(data, false, false, dao::Engine::defaultConnect());
        const QStringList names{QStringLiteral("处理方式"), QStringLiteral("打印机名称"), QStringLiteral("保存文件名"),
                                QStringLiteral("打印表格_纸张排列")};
        const QStringList values{QStringLiteral("打印"), kPdfPrinter, pdf, orientation};
        for (int i = 0; i < names.size(); ++i) {
            // Delete and then insert leaves one row per name, whether or not the parameter was
            // there before. names and values belong together by index.
            db.execute(QStringLiteral("DELETE FROM [参数] WHERE [参数名]=?"), {names[i]});
            db.execute(QStringLiteral("INSERT INTO [参数]([参数名],[值]) VALUES (?,?)"), {names[i], values[i]});
        }
    }
    // Without this, a run that prints nothing would report the page count of an older PDF instead
    // of -1.
    QFile::remove(pdf);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVI_PROGRAM_FOLDER"), folder.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.path());
    p.start(folder.filePath(QStringLiteral("tiber_prn")), {});
    // -1 means no time limit, since a long report may take minutes. The exit code is not looked
    // at; the PDF itself shows whether anything was printed.
    p.waitForFinished(-1);
    return pdfPages(pdf);
}

// 打印窗口打一份：press 打开它；窗口里选“PDF 文件”与字体，记下它说的打印宽度（纵向与横向），纵向按“打 印”
QString printThroughWindow(const std::function<void()>& press, const QString& pdf, const QString& fontSize)
{
    QString said;
    QFile::remove(pdf);
    // The responder does its work while press() is still running: the print window arrives here as
    // a modal prompt, is operated through its controls and then answered. Clicking print inside it
    // raises further prompts, such as the one for the file name, which come back to this same
    // responder.
    ui::setResponder([&](const ui::Prompt& p) {
        if (p.kind == ui::Prompt::Modal) {
            // For a modal window of another kind the cast gives null, and the window is merely
            // answered with OK.
            if (auto* f = qobject_cast<frmprn*>(p.window)) {
                f->cmbprinter->setCurrentText(kPdfPrinter);
                f->cmbfontsize->setCurrentText(fontSize);
                // 打开窗口后第一次说、改横向后再说、少选一行后再说：各用的 CPU 时间
                auto advise = [f] {
                    // show_yk() is called directly so that its CPU time can be taken around it;
                    // its advice is then read from lbyk. The text begins like "(CPU 0.012 s) ".
                    const double start = threadCpuSeconds();
                    f->show_yk();
                    return QStringLiteral("(CPU %1 s) ").arg(threadCpuSeconds() - start, 0, 'f', 3) + f->lbyk->text();
                };
                said = advise();
                f->optfx_h->setChecked(true);
                said += QStringLiteral("\n    横向：") + advise();
                const QString last = f->txtrow2->text();
                // With 101 as the last row this asks about a selection ending at 100. The old
                // value and portrait are put back below, so the printed PDF covers the full
                // selection.
                f->txtrow2->setText(QString::number(last.toInt() - 1));
                said += QStringLiteral("\n    横向，少选最后一行：") + advise();
                f->txtrow2->setText(last);
                f->optfx_z->setChecked(true);
                f->cmdprn->click();
            }
            return ui::Answer{ui::vbOK, {}};
        }
        // The print window asks where to save the PDF, and this answer decides the path that is
        // counted later.
        if (p.kind == ui::Prompt::SaveFile) return ui::Answer{ui::vbOK, pdf};
        // Messages other than the success text are printed, so a failed print can be seen in the
        // output.
        if (!p.text.isEmpty() && !p.text.startsWith(QStringLiteral("保存PDF文件操作成功")))
            std::printf("  message: %s\n", p.text.toUtf8().constData());
        return ui::Answer{ui::vbOK, {}};
    });
    press();
    return said;
}

// 横向分页时每页都印的列的表头
QString repeatedHeads(const tiber::JobData& data, const tiber::ColumnLayout& l)
{
    // With a single page across there is nothing to repeat, so a dash stands in the output.
    if (l.across() < 2) return QStringLiteral("-");
    QStringList heads;
    for (int c : l.repeatedColumns())
        heads << (data.fixRows.empty() ? QString::number(c) : tiber::cell_shown(data.fixRows.back().value(c)));
    return heads.join('+');
}

// Works on the print data the last print through the window left behind, so it must run after
// printThroughWindow and before the next report is printed. For both orientations it lays the
// table out in memory, prints the figures and, if asked, writes a PDF and runs the other print
// program.
void summary(const QString& name, int gridRows, const QString& said, const QString& printed, const QString& outFolder,
             const QString& other)
{
    const QString job = prn_tempfile_path();
    // Not const, because the orientation is replaced in memory below. The file itself stays
    // unchanged, and the other program receives its path.
    tiber::JobData data = tiber::read_job(job);
    QString error;
    const tiber::Template t = tiber::read_template(platform::programFile(kReportTemplate), &error);
    std::printf("%s: %d grid rows, %zu printed rows, %d columns\n", qPrintable(name), gridRows, data.rows.size(), data.gridColumns());
    std::printf("  print window says: %s\n", qPrintable(said));
    std::printf("  printed through the window (纵向): %d PDF pages\n", pdfPages(printed));
    for (const QString& o : {QStringLiteral("纵向"), QStringLiteral("横向")}) {
        data.params[QStringLiteral("打印表格_纸张排列")] = o;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The page has to be set up before table_plan, which measures the table against this
        // printer.
        tiber::setup_page(data, t, printer);
        QElapsedTimer timer;
        timer.start();
        const tiber::TablePlan plan = tiber::table_plan(data, t, printer);
        const double secs = timer.elapsed() / 1000.0;
        int twoLines = 0, most = 0;
        // Rows of three or more lines are missing from twoLines and show up in most alone: line
        // counts 1, 2, 3, 2 give twoLines = 2 and most = 3.
        for (int n : plan.lines) {
            twoLines += n == 2;
            most = std::max(most, n);
        }
        // Rows a page divides by the pages down, not by the sheets: 450 rows on 9 row pages are
        // 50.0, however many pages lie across. max(1, ...) keeps an empty plan from dividing by
        // zero.
        std::printf("  %s: %d sheets = %d row pages x %d across (repeated: %s), %.1f rows a page, %d rows on two lines, "
                    "at most %d lines a row (layout %.2f s)\n",
                    qPrintable(o), plan.pages, plan.rowPages, plan.columns.across(),
                    qPrintable(repeatedHeads(data, plan.columns)), double(plan.lines.size()) / std::max(1, plan.rowPages),
                    twoLines, most, secs);
        if (!outFolder.isEmpty()) {
            // One arg() call with three values fills the places in a single pass, so a percent
            // sign in the folder name is not taken for a placeholder.
            const QString pdf = QStringLiteral("%1/%2_%3.pdf").arg(outFolder, name, o);
            timer.restart();
            tiber::write_pdf(data, t, pdf, &error);
            std::printf("    %s (%d pages, %.1f s)\n", qPrintable(pdf), pdfPages(pdf), timer.elapsed() / 1000.0);
        }
        if (!other.isEmpty()) {
            // The suffix _other keeps this PDF from overwriting the one written above. Without an
            // output folder it goes to the system's temporary folder, not to the one deleted at
            // the end.
            const QString pdf = QStringLiteral("%1/%2_%3_other.pdf").arg(outFolder.isEmpty() ? QDir::tempPath() : outFolder,
                                                                         name, o);
            std::printf("    other print program: %d pages\n", otherProgramPages(other, job, o, pdf));
        }
    }
}

// 一个长报表：open 打开并刷新它，给出表格与“打印”按钮
struct LongReport {
    QString name;
    // The pointers belong to the window that open shows and hold as long as it does; a pair of
    // nulls means the page was not found.
    std::function<std::pair<platform::FlexGrid*, QPushButton*>()> open;
};

} // namespace

// Builds a year of data in a temporary folder, then takes the reports in turn: open and refresh,
// print through the window, and let summary examine the print data this left. Each report goes
// through that sequence once per font size.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An empty argument counts as not given, so a later one can be used without the earlier ones.
    // The path is made absolute because the other print program runs in a different working
    // directory.
    const QString outFolder = argc > 1 && *argv[1] ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : QString();
    const QString other = argc > 2 && *argv[2] ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();
    if (!outFolder.isEmpty()) QDir().mkpath(outFolder);
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    if (!QFileInfo(bin + QStringLiteral("/tiber_prn")).isExecutable()) {
        std::fprintf(stderr, "build tiber_prn first (%s)\n", qPrintable(bin));
        return 1;
    }
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    // Set before mainDbPath() is called, so that the main database is created in the temporary
    // folder as well.
    g_sjk_lj = dir.path();
    newdb::createSys(platform::programFile(QStringLiteral("korviback_sys.mdb")));
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));
    copyProgram(bin + QStringLiteral("/tiber_prn"), dir.path());
    // Prompts during the import are answered with OK; printThroughWindow later puts its own
    // responder in place.
    ui::setResponder([](const ui::Prompt&) { return ui::Answer{ui::vbOK, {}}; });

    // 一年：600 个商品，1,400 张小票与 4,200 张批发单各 3 行
    QElapsedTimer t;
    t.start();
    // That makes 4,200 retail lines and 12,600 wholesale lines. 366 days because 2024 is a leap
    // year.
    const fixtures::QtsjCounts counts{.goods = 600, .customers = 400, .suppliers = 20, .warehouses = 3, .categories = 10,
                                      .tickets = 1400, .wholesale = 4200, .purchases = 100, .transfers = 0,
                                      .stocktakes = 0, .linesPerDocument = 3, .renames = 0, .shopNames = true,
                                      .days = 366};
    const QString qv = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), 1));
    fixtures::write_qtsj(qv, 2024, counts);
    load_qtsj_stock(qv);
    std::printf("generated and imported a year in %.1f s\n", t.elapsed() / 1000.0);

    // The windows are opened by name further down, so they have to be registered first.
    register_reports_windows();
    register_query_windows();
    // The windows are owned out here, not in the lambdas: the grid and button handed back are
    // still needed for printing after open has returned.
    std::unique_ptr<report::ReportWindow> report;
    std::unique_ptr<query::frmfind> find;
    auto reportWindow = [&](const char* window) {
        return [&report, window] {
            // Destroys the previous window before the next one is built; the second reset alone
            // would have both alive for a moment.
            report.reset();
            report.reset(report::open_report(QString::fromLatin1(window)));
            report->txtsj1->setText(QStringLiteral("2024-01-01"));
            report->txtsj2->setText(QStringLiteral("2024-12-31"));
            report->cmdref_Click();
            return std::pair{report->msf, report->cmdprn};
        };
    };
    // 查询窗口的一页：日期框（名字以 sj1、sj2 结尾）取这一年，按“查 询”
    auto queryTab = [&](const char* caption, bool dates) {
        return [&find, caption, dates] {
            // The query window is created on first use and kept, so the query pages share one
            // window.
            if (!find) find.reset(qobject_cast<query::frmfind*>(platform::openWindow(QStringLiteral("frmfind"))));
            for (int i = 0; i < find->SSTab1->count(); ++i) {
                if (find->SSTab1->tabText(i) != QString::fromUtf8(caption)) continue;
                find->SSTab1->setCurrentIndex(i);
                query::Tab* tab = find->tab(i);
                for (QLineEdit* e : find->SSTab1->widget(i)->findChildren<QLineEdit*>()) {
                    if (!dates) break;
                    // Boxes are matched by the end of their names, so txtlsjrsj1 takes the first
                    // day and txtlsjrsj2 the last.
                    if (e->objectName().endsWith(QStringLiteral("sj1"))) e->setText(QStringLiteral("2024-01-01"));
                    if (e->objectName().endsWith(QStringLiteral("sj2"))) e->setText(QStringLiteral("2024-12-31"));
                }
                // click() runs the connected handlers before it returns, so the grid is handed
                // back after the query.
                tab->cmdfind->click();
                return std::pair{tab->msf, tab->cmdprn};
            }
            return std::pair<platform::FlexGrid*, QPushButton*>{nullptr, nullptr};
        };
    };
    const LongReport reports[] = {
        {QStringLiteral("商品销售明细表"), reportWindow("frmspxsmxb")},
        {QStringLiteral("客户销售明细表"), reportWindow("frmkhxsmxb")},
        {QStringLiteral("销售毛利明细表"), reportWindow("frmxsmlmxb")},
        {QStringLiteral("档案查询清单"), queryTab("档案", false)},
        {QStringLiteral("零售查询清单"), queryTab("零售", true)},
        {QStringLiteral("批发单查询清单"), queryTab("批发单", true)},
        {QStringLiteral("进货单查询清单"), queryTab("进货单", true)},
        {QStringLiteral("商品销售汇总表"), reportWindow("frmspxshzb")},
        {QStringLiteral("商品库存查询清单"), queryTab("商品库存", false)},
    };
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    for (const LongReport& r : reports) {
        // The filter is a prefix: 商品 selects the three reports whose names begin with it, an empty
        // one selects them all.
        if (!only.isEmpty() && !r.name.startsWith(only)) continue;
        for (const QString& size : {QStringLiteral("10"), QStringLiteral("8")}) {
            // Opened and refreshed again for each font size, so both prints start from a newly
            // filled grid.
            const auto [grid, button] = r.open();
            if (!grid) {
                std::printf("%s: not found\n", qPrintable(r.name));
                // Leaves the loop over the sizes, since a page that is missing for one size is
                // missing for the other too.
                break;
            }
            const QString pdf = dir.filePath(r.name + QStringLiteral(".pdf"));
            // button comes from a structured binding, so it is copied into the lambda under its
            // own name; not every compiler accepts capturing it directly.
            const QString said = printThroughWindow([button = button] { button->click(); }, pdf, size);
            summary(QStringLiteral("%1_字体%2").arg(r.name, size), grid->rows(), said, pdf, outFolder,
                    size == QLatin1String("10") ? other : QString());
        }
    }
    return 0;
}
