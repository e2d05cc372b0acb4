/*
 * Runs one print job from start to end. prn_fr_start picks the template and the action from the
 * shared g_ variables, writes them to the 参数 table with writeParams, and has runProgram start the
 * print program and wait for it. While it waits, events keep running, so g_running guards against
 * a second job. Progress lines from the program's standard output feed the progress window, whose
 * cancel button stops the program.
 */
#include "print/prn_job.h"
#include "print/frmfr_prn.h"
#include "print/md_fr.h"
#include "print/prn_mb.h"
#include "print/prn_progress.h"
#include "print/prn_ui.h"
#include "platform/dao/convention.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/window/procwindow.h"
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <optional>

QString g_bb_mb;
QString g_cl_fs;
long g_dybg_ztdx = 0;
QString g_dybg_zzpl;
QString g_dyj_mc;
QString g_bc_lj;
// Zero is not a valid count; prn_params writes it as 1.
long g_dy_fs = 0;

namespace {

// True only while runProgram is at work; prn_job_running and prn_busy_refused read it.
bool g_running = false;

constexpr int kStopMs = 5000;   // 请打印程序停下后最多等这么久

const QString kNoTemplate = QStringLiteral("您还没有选择打印模板文件，请先在【打印设置】里进行选择！");

bool templateExists(const QString& name) { return QFileInfo::exists(platform::programFile(name)); }

// 写 [参数]：先清空，再按顺序写十一行
bool writeParams(const QString& kind, bool showPrinterDialog, long rowCount)
{
    try {
        dao::Database db = open_prn_tempfile();
        db.execute(QStringLiteral("DELETE FROM [参数]"));
        for (const auto& [name, value] : prn_params(kind, showPrinterDialog, rowCount))
            db.execute(QStringLiteral("INSERT INTO [参数] ([参数名],[值]) VALUES (?,?)"), {name, value});
    } catch (const dao::DaoError& e) {
        dao::showDaoError(e);
        return false;
    }
    return true;
}

// 打印程序报的进度显示在进度窗口里（做完一遍就卸载；预览重画时再显示）
void showStep(std::optional<platform::ProcWindow>& proc, const PrnProgress& s)
{
    // A report with done = 0 starts the window and one with done = total closes it. For 12 pages,
    // 0 of 12 shows the total, 5 of 12 shows the current page and 12 of 12 unloads the window. A
    // total of 0 means layout is still going on, so there is no count to show.
    const bool rows = s.unit == kPrnRows;
    if (!proc) proc.emplace(true, false);
    if (s.done == 0)
        proc->start(s.total, s.total == 0 ? QStringLiteral("正在排版…")
                                          : (rows ? QStringLiteral("总记录数：") : QStringLiteral("总页数：")) + QString::number(s.total));
    if (s.total == 0) return;
    proc->set(s.done, (rows ? QStringLiteral("当前记录数：") : QStringLiteral("当前页数：")) + QString::number(s.done));
    if (s.done >= s.total) proc.reset();
}

// 启动打印程序，等它结束（等的时候事件照常运行，别的窗口照常能用）。它报的进度显示在进度窗口里；
// 取消时请它停下（SIGTERM），几秒内没停就结束它。取消了为假，不提示
bool runProgram()
{
    const QString prog = prn_program_path();
    if (!QFileInfo(prog).isExecutable()) {
        ui::msgbox(QStringLiteral("找不到打印程序：") + '\r' + prog);
        return false;
    }
    QProcess p;
    p.setProgram(prog);
    p.setWorkingDirectory(platform::programFolder());
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start reports an error but never finishes, so both signals have to
    // end the wait.
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    std::optional<platform::ProcWindow> proc;
    bool cancelled = false;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &p, [&] {
        // Output arrives in arbitrary pieces; an incomplete line stays buffered until its end has
        // come.
        while (p.canReadLine()) {
            const std::optional<PrnProgress> s = prn_progress_parse(p.readLine());
            if (s && !cancelled) showStep(proc, *s);
        }
    });
    QTimer cancelWatch;
    QObject::connect(&cancelWatch, &QTimer::timeout, &p, [&] {
        // Looked at every 100 ms. The flag makes sure the program is asked to stop only once, and
        // it also keeps late progress reports from opening the window again.
        if (cancelled || !proc || !proc->cancelled()) return;
        cancelled = true;
        proc.reset();
        p.terminate();
        // With p as context the timer is dropped when p is destroyed, so it cannot touch a process
        // object that is gone.
        QTimer::singleShot(kStopMs, &p, [&p] {
            if (p.state() != QProcess::NotRunning) p.kill();
        });
    });
    cancelWatch.start(100);
    // Set before events run, so a print command handled in doEvents is already refused. Idle
    // resets it on every way out of the function.
    g_running = true;
    struct Idle { ~Idle() { g_running = false; } } idle;
    platform::doEvents();
    p.start();
    if (!p.waitForStarted()) {
        ui::msgbox(QStringLiteral("打印程序无法启动：") + '\r' + prog + '\r' + p.errorString());
        return false;
    }
    // A very short run may be over before this point; its finished signal has then passed, and
    // exec would wait forever.
    if (p.state() != QProcess::NotRunning) loop.exec();
    // The loop also ends on errors after which the program can still be running, so its real end
    // is awaited here.
    if (p.state() != QProcess::NotRunning) p.waitForFinished(-1);
    cancelWatch.stop();
    proc.reset();
    platform::doEvents();
    // Comes before the exit test, because a program stopped on request would otherwise be reported
    // as failed.
    if (cancelled) return false;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // 打印程序把出错原因写在标准错误的最后一行（前面可能有 Qt 的警告）
        const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        const QString why = lines.isEmpty() ? p.errorString() : lines.last().trimmed();
        ui::msgbox(QStringLiteral("打印程序出错：") + '\r' + why);
        return false;
    }
    return true;
}

} // namespace

QString prn_program_path() { return platform::programFile(QStringLiteral("tiber_prn")); }

QList<QPair<QString, QString>> prn_params(const QString& kind, bool showPrinterDialog, long rowCount)
{
    // Only 2 to 20 are passed on; 0, 1 or 21 all become 1.
    const bool copies = g_dy_fs >= 2 && g_dy_fs <= 20;
    return {
        {QStringLiteral("报表文件名"), g_bb_mb},
        {QStringLiteral("处理方式"), g_cl_fs},
        {QStringLiteral("显示打印机选择对话框"), showPrinterDialog ? QStringLiteral("是") : QStringLiteral("否")},
        {QStringLiteral("表格行数"), QString::number(rowCount)},
        {QStringLiteral("业务类型"), kind},
        {QStringLiteral("打印表格_字体大小"), QString::number(g_dybg_ztdx)},
        {QStringLiteral("打印表格_纸张排列"), g_dybg_zzpl},
        {QStringLiteral("打印机名称"), g_dyj_mc},
        {QStringLiteral("保存文件名"), g_bc_lj},
        {QStringLiteral("打印份数"), copies ? QString::number(g_dy_fs) : QStringLiteral("1")},
        {QStringLiteral("空"), QStringLiteral("空")},
    };
}

bool prn_job_running() { return g_running; }

QString prn_busy_message() { return QStringLiteral("正在打印，请等上一个打印任务结束后再试！"); }

bool prn_busy_refused()
{
    if (!g_running) return false;
    ui::msgbox(prn_busy_message());
    return true;
}

// Checks come first and the parameters are written last, so a refused job leaves the 参数 table
// alone. Three ways lead to a template: editing the report template, the fixed export template, or
// the user's choice for all other jobs.
bool prn_fr_start(QString& kind, bool showDialog, bool showPrinterDialog, long rowCount)
{
    // Created before the first return so that every exit clears the action, even a refusal because
    // of a running job.
    struct ClearAction { ~ClearAction() { g_cl_fs.clear(); } } clearAction;
    platform::doEvents();
    if (prn_busy_refused()) return false;

    if (g_cl_fs == QStringLiteral("修改") && kind == QStringLiteral("查询报表")) {
        // Looked up under 查询报表 before kind changes, since the template is stored under that name.
        g_bb_mb = get_prn_mb(QStringLiteral("查询报表"));
        kind = QStringLiteral("修改格式");
        if (g_bb_mb.isEmpty()) {
            ui::msgbox(kNoTemplate);
            return false;
        }
    } else if (g_cl_fs == QStringLiteral("保存文件_excel") && kind == QStringLiteral("查询报表")) {
        g_bb_mb = kExportTemplate;
        if (!templateExists(g_bb_mb)) {
            ui::msgbox(QStringLiteral("导出用的模板文件不存在！") + QStringLiteral("\r\r") + g_bb_mb);
            return false;
        }
    } else {
        if (showDialog) frmfr_prn::choose(kind);
        else g_bb_mb = get_prn_mb(kind);
        // An empty action means there is no job, for instance after the dialog was closed, so it
        // ends without a message.
        if (g_cl_fs.isEmpty()) return false;
        if (g_bb_mb.isEmpty()) {
            ui::msgbox(kNoTemplate);
            return false;
        }
        if (!templateExists(g_bb_mb)) {
            ui::msgbox(QStringLiteral("打印格式模板文件不存在，请先在【打印设置】里进行选择！"));
            return false;
        }
    }

    // Copied because events run during printing: a second call is refused but still clears
    // g_cl_fs, and the tests below would then fail.
    const QString action = g_cl_fs;
    const bool toPdf = action == QStringLiteral("打印") && g_dyj_mc == kPdfPrinter;
    if (toPdf) {
        // Has to be set before writeParams, which passes the path on as 保存文件名.
        g_bc_lj = choose_pdf_file();
        if (g_bc_lj.isEmpty()) return false;
    }
    const bool written = writeParams(kind, showPrinterDialog, rowCount);
    // Reset even if writing failed, so a copy count does not carry over to the next job.
    g_dy_fs = 1;
    if (!written || !runProgram()) return false;
    if (!g_bc_lj.isEmpty() && action == QStringLiteral("保存文件_excel"))
        ui::msgbox(QStringLiteral("导出电子表格文件操作成功！") + QStringLiteral("\r\r") + QStringLiteral("文件保存位置：") + g_bc_lj);
    if (toPdf)
        ui::msgbox(QStringLiteral("保存PDF文件操作成功！") + QStringLiteral("\r\r") + QStringLiteral("文件保存位置：") + g_bc_lj);
    return true;
}
