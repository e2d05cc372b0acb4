// 长报表印几页：一年的数据（前台数据文件生成器按前台的写法写、店里常见的名称，经导入进主库），
// 商品销售明细表（字体 10 与 8）与档案查询清单（600 个商品，字体 10）经打印窗口打到“PDF 文件”（A4），
// 再用同一份打印数据在进程内算纵向与横向各几页、每页几行、横向几页、一行最多印几行，各写一份 PDF。
// 给出另一个打印程序（如改动前构建的 tiber_prn）时，让它用字体 10 的打印数据纵向、横向各打一遍，比页数。
// 用法：bench_print_layout [PDF 放到的文件夹] [另一个 tiber_prn]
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
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

const QString kReportTemplate = QStringLiteral("打印格式_查询报表_01.fr3");

void copyProgram(const QString& program, const QString& folder)
{
    const QString target = folder + QStringLiteral("/tiber_prn");
    QFile::remove(target);
    QFile::copy(program, target);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString bin = QFileInfo(program).absolutePath();
    for (const QString& t : QDir(bin).entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        QFile::remove(folder + '/' + t);
        QFile::copy(bin + '/' + t, folder + '/' + t);
    }
}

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
    QTemporaryDir folder;
    copyProgram(program, folder.path());
    const QString data = folder.filePath(QStringLiteral("prn_tempfile.mdb"));
    QFile::copy(job, data);
    {
        dao::Database db = dao::DBEngine().openDatabase(data, false, false, dao::Engine::defaultConnect());
        const QStringList names{QStringLiteral("处理方式"), QStringLiteral("打印机名称"), QStringLiteral("保存文件名"),
                                QStringLiteral("打印表格_纸张排列")};
        const QStringList values{QStringLiteral("打印"), kPdfPrinter, pdf, orientation};
        for (int i = 0; i < names.size(); ++i) {
            db.execute(QStringLiteral("DELETE FROM [参数] WHERE [参数名]=?"), {names[i]});
            db.execute(QStringLiteral("INSERT INTO [参数]([参数名],[值]) VALUES (?,?)"), {names[i], values[i]});
        }
    }
    QFile::remove(pdf);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVI_PROGRAM_FOLDER"), folder.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.path());
    p.start(folder.filePath(QStringLiteral("tiber_prn")), {});
    p.waitForFinished(-1);
    return pdfPages(pdf);
}

// 打印窗口打一份：press 打开它；窗口里选“PDF 文件”与字体，记下它说的打印宽度，按“打 印”
QString printThroughWindow(const std::function<void()>& press, const QString& pdf, const QString& fontSize)
{
    QString said;
    ui::setResponder([&](const ui::Prompt& p) {
        if (p.kind == ui::Prompt::Modal) {
            if (auto* f = qobject_cast<frmprn*>(p.window)) {
                f->cmbprinter->setCurrentText(kPdfPrinter);
                f->cmbfontsize->setCurrentText(fontSize);
                f->show_yk();
                said = f->lbyk->text();
                f->optfx_h->setChecked(true);
                f->show_yk();
                said += QStringLiteral(" / 横向：") + f->lbyk->text();
                f->optfx_z->setChecked(true);
                f->cmdprn->click();
            }
            return ui::Answer{ui::vbOK, {}};
        }
        if (p.kind == ui::Prompt::SaveFile) return ui::Answer{ui::vbOK, pdf};
        if (!p.text.isEmpty()) std::printf("  message: %s\n", p.text.toUtf8().constData());
        return ui::Answer{ui::vbOK, {}};
    });
    press();
    return said;
}

void summary(const QString& name, int gridRows, const QString& said, const QString& outFolder, const QString& other)
{
    const QString job = prn_tempfile_path();
    tiber::JobData data = tiber::read_job(job);
    QString error;
    const tiber::Template t = tiber::read_template(platform::programFile(kReportTemplate), &error);
    std::printf("%s: %d grid rows, %zu printed rows, %d columns\n", qPrintable(name), gridRows, data.rows.size(), data.gridColumns());
    std::printf("  print window says: %s\n", qPrintable(said));
    for (const QString& o : {QStringLiteral("纵向"), QStringLiteral("横向")}) {
        data.params[QStringLiteral("打印表格_纸张排列")] = o;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        tiber::setup_page(data, t, printer);
        QElapsedTimer timer;
        timer.start();
        const tiber::TablePlan plan = tiber::table_plan(data, t, printer);
        const double secs = timer.elapsed() / 1000.0;
        int twoLines = 0, most = 0;
        for (int n : plan.lines) {
            twoLines += n == 2;
            most = std::max(most, n);
        }
        std::printf("  %s: %d pages = %d row pages x %d across, %.1f rows a page, %d rows on two lines, at most %d "
                    "lines a row (layout %.2f s)\n",
                    qPrintable(o), plan.pages, plan.rowPages, plan.columns.across(),
                    double(plan.lines.size()) / std::max(1, plan.rowPages), twoLines, most, secs);
        if (!outFolder.isEmpty()) {
            const QString pdf = QStringLiteral("%1/%2_%3.pdf").arg(outFolder, name, o);
            timer.restart();
            tiber::write_pdf(data, t, pdf, &error);
            std::printf("    %s (%d pages, %.1f s)\n", qPrintable(pdf), pdfPages(pdf), timer.elapsed() / 1000.0);
        }
        if (!other.isEmpty()) {
            const QString pdf = QStringLiteral("%1/%2_%3_other.pdf").arg(outFolder.isEmpty() ? QDir::tempPath() : outFolder,
                                                                         name, o);
            std::printf("    other print program: %d pages\n", otherProgramPages(other, job, o, pdf));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString outFolder = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : QString();
    const QString other = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();
    if (!outFolder.isEmpty()) QDir().mkpath(outFolder);
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    if (!QFileInfo(bin + QStringLiteral("/tiber_prn")).isExecutable()) {
        std::fprintf(stderr, "build tiber_prn first (%s)\n", qPrintable(bin));
        return 1;
    }
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    g_sjk_lj = dir.path();
    newdb::createSys(platform::programFile(QStringLiteral("korviback_sys.mdb")));
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));
    copyProgram(bin + QStringLiteral("/tiber_prn"), dir.path());
    ui::setResponder([](const ui::Prompt&) { return ui::Answer{ui::vbOK, {}}; });

    // 一年：600 个商品，1,400 张小票与 4,200 张批发单各 3 行
    QElapsedTimer t;
    t.start();
    const fixtures::QtsjCounts counts{.goods = 600, .customers = 400, .suppliers = 20, .warehouses = 3, .categories = 10,
                                      .tickets = 1400, .wholesale = 4200, .purchases = 100, .transfers = 0,
                                      .stocktakes = 0, .linesPerDocument = 3, .renames = 0, .shopNames = true,
                                      .days = 366};
    const QString qv = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), 1));
    fixtures::write_qtsj(qv, 2024, counts);
    load_qtsj_stock(qv);
    std::printf("generated and imported a year in %.1f s\n", t.elapsed() / 1000.0);

    register_staff_report_windows();
    report::ReportWindow* w = report::open_report(QStringLiteral("frmspxsmxb"));
    w->txtsj1->setText(QStringLiteral("2024-01-01"));
    w->txtsj2->setText(QStringLiteral("2024-12-31"));
    w->cmdref_Click();
    QString said;
    for (const QString& size : {QStringLiteral("10"), QStringLiteral("8")}) {
        said = printThroughWindow([&] { w->findChild<QPushButton*>(QStringLiteral("cmdprn"))->click(); },
                                  dir.filePath(QStringLiteral("明细.pdf")), size);
        summary(QStringLiteral("商品销售明细表_字体%1").arg(size), w->msf->rows(), said, outFolder,
                size == QLatin1String("10") ? other : QString());
    }
    delete w;

    register_query_windows();
    auto* find = qobject_cast<query::frmfind*>(platform::openWindow(QStringLiteral("frmfind")));
    for (int i = 0; i < find->SSTab1->count(); ++i)
        if (find->SSTab1->tabText(i).contains(QStringLiteral("档案"))) {
            find->SSTab1->setCurrentIndex(i);
            query::Tab* tab = find->tab(i);
            tab->cmdfind->click();
            said = printThroughWindow([&] { tab->cmdprn->click(); }, dir.filePath(QStringLiteral("档案.pdf")),
                                      QStringLiteral("10"));
            summary(QStringLiteral("档案查询清单"), tab->msf->rows(), said, outFolder, other);
        }
    delete find;
    return 0;
}
