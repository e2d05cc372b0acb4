#include "print/tiber/tiber.h"
#include "print/tiber/prnedit.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prnxlsx.h"
#include "print/md_fr.h"
#include "platform/folders.h"
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tiber {

namespace {

bool preview(const JobData& job, const Template& t)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!job.param(QStringLiteral("打印机名称")).isEmpty()) printer.setPrinterName(job.param(QStringLiteral("打印机名称")));
    setup_page(job, t, printer);
    QPrintPreviewDialog dlg(&printer);
    dlg.setWindowTitle(QStringLiteral("打印预览 - ") + job.param(QStringLiteral("业务类型")));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter* p) { render(job, t, *p); });
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
    return true;
}

bool print(const JobData& job, const Template& t, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = job.param(QStringLiteral("打印机名称"));
    if (!name.isEmpty()) printer.setPrinterName(name);
    const int copies = job.param(QStringLiteral("打印份数")).toInt();
    printer.setCopyCount(copies > 0 ? copies : 1);
    setup_page(job, t, printer);
    if (job.param(QStringLiteral("显示打印机选择对话框")) == QStringLiteral("是")) {
        QPrintDialog dlg(&printer);
        if (dlg.exec() != QDialog::Accepted) return true;
    }
    if (!printer.isValid()) {
        *error = QStringLiteral("打印机不可用：%1").arg(name);
        return false;
    }
    render(job, t, printer);
    return true;
}

} // namespace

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
    const QString file = platform::programFile(job.param(QStringLiteral("报表文件名")));
    if (job.param(QStringLiteral("报表文件名")).isEmpty() || !QFileInfo(file).isFile()) {
        *error = QStringLiteral("模板文件不存在：") + file;
        return false;
    }
    if (action == QStringLiteral("修改")) {
        TemplateEditor(file).exec();
        return true;
    }
    const Template t = read_template(file, error);
    if (!error->isEmpty()) return false;
    if (action == QStringLiteral("预览")) return preview(job, t);
    if (action == QStringLiteral("打印")) return print(job, t, error);
    if (action == QStringLiteral("保存文件_excel"))
        return export_xlsx(job, t, job.param(QStringLiteral("保存文件名")), error);
    *error = QStringLiteral("不认识的处理方式：") + action;
    return false;
}

} // namespace tiber
