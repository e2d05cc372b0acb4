// 打印程序：没有参数，任务在程序文件夹的 prn_tempfile.mdb 里（见 print/tiber/tiber.h）。
// 出错时把原因写到标准错误并以 1 结束，由启动它的程序显示。进度写到标准输出（print/prn_progress.h），
// 收到 SIGTERM 时在下一页（行）之前停下，不留下没写完的文件。
#include "print/tiber/tiber.h"
#include "print/tiber/prnprogress.h"
#include <QApplication>
#include <QFont>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Zen Hei"), 10));
    // Set up before the job starts, so that a SIGTERM arriving early in the run is noticed too.
    tiber::watch_cancel();
    QString error;
    try {
        // An ordinary failure returns false with its reason in error, a cancellation throws. Both
        // end in the same stderr line and exit code 1.
        if (tiber::run_job(&error)) return 0;
    } catch (const tiber::Cancelled&) {
        error = QStringLiteral("已取消");
    }
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return 1;
}
