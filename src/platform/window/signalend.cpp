/*
 * Bridges end signals to the Qt event loop: the handler stores the signal in g_signal and wakes a
 * notifier through g_pipe, whose slot makes the loop in runUntilEnd return.
 */
#include "platform/window/signalend.h"
#include "platform/ui/prompt.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);   // 信号处理里用它

extern "C" void onEndSignal(int sig)
{
    // write may change errno under the interrupted code, so it is saved and restored.
    const int saved = errno;
    int none = 0;
    // Only the first signal is recorded and arms the alarm, so repeated signals cannot extend the
    // grace period.
    if (g_signal.compare_exchange_strong(none, sig)) ::alarm(kEndGraceSeconds);
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
    errno = saved;
}

extern "C" void onGraceOver(int) { ::_exit(128 + g_signal.load()); }

} // namespace

void endOnSignals()
{
    if (g_pipe[0] >= 0) return;
    // Non-blocking, so a full pipe cannot stall the handler and the draining loop stops once the
    // pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char b[16];
        while (::read(g_pipe[0], b, sizeof b) > 0) {}
        // SIGTERM is 15, so the exit code is 143.
        QCoreApplication::exit(128 + g_signal.load());
    });
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = onGraceOver;
    ::sigaction(SIGALRM, &sa, nullptr);
    sa.sa_handler = onEndSignal;
    for (int s : {SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

int endSignal() { return g_signal.load(); }

int runUntilEnd()
{
    const int code = QCoreApplication::exec();
    ui::endProgramInOrder(code);
    return code;
}

} // namespace platform
