/*
 * Carries out one print job. run_job reads the job data, finds the template and hands both to the
 * editor, the preview, the printer, the PDF writer or the spreadsheet export, depending on the
 * action parameter. Failures come back as false with a message in *error, while cancelling a
 * preview leaves as a Cancelled exception.
 */
#include "print/tiber/tiber.h"
#include "print/tiber/prnedit.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnprogress.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prnxlsx.h"
#include "print/tiber/replacefile.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "platform/folders.h"
#include "platform/ui/printers.h"
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tiber {

namespace {

bool preview(const JobData& job, const Template& t)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = job.param(QStringLiteral("打印机名称"));
    // kPdfPrinter stands for PDF output and is not a printer name to select, so the default
    // printer is kept.
    if (!name.isEmpty() && name != kPdfPrinter) printer.setPrinterName(name);
    setup_page(job, t, printer);
    QPrintPreviewDialog dlg(&printer);
    dlg.setWindowTitle(QStringLiteral("打印预览 - ") + job.param(QStringLiteral("业务类型")));
    // 画页时取消：异常不穿过 Qt 的信号，关掉预览之后再抛出
    bool cancelled = false;
    // The dialog asks for the pages again whenever it needs them, so render() can run several
    // times before exec() returns.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter* p) {
        try {
            render(job, t, *p);
        } catch (const Cancelled&) {
            cancelled = true;
            // Queued, so the dialog closes after this handler has returned and not in the middle
            // of painting.
            QMetaObject::invokeMethod(&dlg, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
    if (cancelled || cancel_requested()) throw Cancelled{};
    return true;
}

bool print(const JobData& job, const Template& t, QString* error)
{
    const QString name = job.param(QStringLiteral("打印机名称"));
    if (name == kPdfPrinter) return write_pdf(job, t, job.param(QStringLiteral("保存文件名")), error);
    // An empty name means the default printer and is not looked up.
    if (!name.isEmpty() && !ui::installedPrinters().names.contains(name)) {
        *error = QStringLiteral("找不到打印机：%1").arg(name);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!name.isEmpty()) printer.setPrinterName(name);
    const int copies = job.param(QStringLiteral("打印份数")).toInt();
    // toInt() gives 0 for missing or unreadable text, which becomes one copy.
    printer.setCopyCount(copies > 0 ? copies : 1);
    setup_page(job, t, printer);
    if (job.param(QStringLiteral("显示打印机选择对话框")) == QStringLiteral("是")) {
        QPrintDialog dlg(&printer);
        // Closing the dialog without printing is the user's choice, so it counts as success.
        if (dlg.exec() != QDialog::Accepted) return true;
    }
    // Checked after the dialog, where another printer may have been picked.
    if (!printer.isValid()) {
        *error = QStringLiteral("打印机不可用：%1").arg(name);
        return false;
    }
    render(job, t, printer);
    return true;
}

} // namespace

bool write_pdf(const JobData& job, const Template& t, const QString& path, QString* error)
{
    ReplaceFile out(path);
    if (!out.ok()) {
        *error = QStringLiteral("不能写 PDF 文件 %1：文件夹不存在或不能写").arg(path);
        return false;
    }
    {
        // The inner block destroys the printer before commit(), so the PDF is finished when it is
        // moved into place.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.tempPath());
        printer.setCreator(QStringLiteral("tiber_prn"));
        printer.setDocName(job.value(QStringLiteral("主标题")).isEmpty() ? QFileInfo(path).completeBaseName()
                                                                          : job.value(QStringLiteral("主标题")));
        setup_page(job, t, printer);
        render(job, t, printer);
    }
    if (!out.commit()) {
        *error = QStringLiteral("不能写 PDF 文件 %1").arg(path);
        return false;
    }
    return true;
}

QString template_path(const QString& name, QString* error)
{
    // Canonical paths have links and ".." resolved, so the comparison below is between real
    // locations.
    const QString folder = QDir(platform::programFolder()).canonicalPath();
    const QFileInfo file(QDir(platform::programFolder()).filePath(name));
    const QString real = file.canonicalFilePath();
    if (name.isEmpty() || real.isEmpty() || !file.isFile()) {
        *error = QStringLiteral("模板文件不存在：") + file.filePath();
        return {};
    }
    // The added slash keeps a sibling out: for the folder /opt/app, /opt/app2/x.fr3 does not
    // match.
    if (!real.startsWith(folder + '/')) {
        *error = QStringLiteral("模板文件不在程序文件夹里：") + name;
        return {};
    }
    return real;
}

bool run_job(QString* error)
{
    JobData job;
    try {
        job = read_job(prn_tempfile_path());
    } catch (const std::exception& e) {
        *error = QStringLiteral("读打印数据出错：") + QString::fromUtf8(e.what());
        return false;
    }
    const QString action = job.param(QStringLiteral("处理方式"));
    const QString file = template_path(job.param(QStringLiteral("报表文件名")), error);
    if (file.isEmpty()) return false;
    // Editing comes before read_template(), so a template with errors can still be opened and
    // corrected.
    if (action == QStringLiteral("修改")) {
        TemplateEditor(file).exec();
        return true;
    }
    const Template t = read_template(file, error);
    // read_template() returns a default Template on failure, so the error text is what tells the
    // two cases apart.
    if (!error->isEmpty()) return false;
    if (action == QStringLiteral("预览")) return preview(job, t);
    if (action == QStringLiteral("打印")) return print(job, t, error);
    if (action == QStringLiteral("保存文件_excel"))
        return export_xlsx(job, t, job.param(QStringLiteral("保存文件名")), error);
    *error = QStringLiteral("不认识的处理方式：") + action;
    return false;
}

} // namespace tiber
