#include "platform/window/signalend.h"
#include "platform/ui/prompt.h"
#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signal{0};

extern "C" void onEndSignal(int sig)
{
    const int saved = errno;
    const char b = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);   // 只做信号处理里可以做的事
    errno = saved;
}

void watchSignals()
{
    char b = 0;
    while (::read(g_pipe[0], &b, 1) != 1) {}
    const int sig = b;
    g_signal = sig;
    QMetaObject::invokeMethod(qApp, [sig] { QCoreApplication::exit(128 + sig); }, Qt::QueuedConnection);
    std::this_thread::sleep_for(kEndGrace);
    std::_Exit(128 + sig);
}

} // namespace

void endOnSignals()
{
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);    // 写满了也不在信号处理里等
    std::thread(watchSignals).detach();
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

int endSignal() { return g_signal; }

int runUntilEnd()
{
    const int code = QCoreApplication::exec();
    ui::endProgram(code);
    return code;
}

} // namespace platform
