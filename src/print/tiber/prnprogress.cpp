/*
 * Writes throttled progress lines to standard output and turns SIGTERM into an orderly stop. The
 * signal handler just sets a flag; report() picks it up as a Cancelled exception, and a timer
 * picks it up while a dialog is open.
 */
#include "print/tiber/prnprogress.h"
#include "print/prn_progress.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace tiber {

namespace {

volatile std::sig_atomic_t g_cancel = 0;
bool g_watching = false;

void onTerm(int) { g_cancel = 1; }

constexpr int kLineMs = 50;

} // namespace

void watch_cancel()
{
    g_watching = true;
    struct sigaction sa {};
    sa.sa_handler = onTerm;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    // 等人的对话框里收到取消：关掉它，任务随之结束
    auto* poll = new QTimer(qApp);
    // Runs in the event loop because widgets must not be touched from a signal handler.
    QObject::connect(poll, &QTimer::timeout, [] {
        if (!g_cancel) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
    poll->start(100);
}

bool cancel_requested() { return g_cancel != 0; }

void report(int done, int total, const QString& unit)
{
    if (!g_watching) return;
    // Checked before the throttle, so a cancel is noticed even when no line is due.
    if (g_cancel) throw Cancelled{};
    static QElapsedTimer clock;
    // Item 10 of 200 arriving 20 ms after the last line is skipped, while 0 and 200 pass.
    if (done != 0 && done != total && clock.isValid() && clock.elapsed() < kLineMs) return;
    clock.start();
    const QByteArray line = prn_progress_line({done, total, unit});
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace tiber
