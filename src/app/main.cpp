// 程序入口：中文区域、翻译与字体、程序文件夹；登记各层的窗口与过程，然后主窗口的载入（启动的全过程）。
#include "app/all_windows.h"
#include "platform/window/application.h"
#include "platform/window/appsetup.h"
#include "platform/window/signalend.h"
#include "print/prn_mb.h"
#include "shell/frmmain.h"
#include "shell/procedures.h"
#include "shell/startup.h"
#include <QScreen>

int main(int argc, char** argv)
{
    // Set before the Application object is built, so the locale is already in place when Qt
    // initialises.
    platform::useChineseSystemLocale();
    platform::Application app(argc, argv);   // 事件处理里漏出的异常显示出来，不结束程序
    app.setApplicationVersion(QStringLiteral("1.0.0"));
    platform::setupApplication(app);

    // 高层的窗口与过程按名字登记
    shell::registerProcedure(QStringLiteral("make_prn_mbb"), [] { make_prn_mbb(); });
    // Has to come before MDIForm_Load: windows are opened by name, and a name must be registered
    // by then.
    register_all_windows();

    platform::endOnSignals();   // 注销、关机时有序地结束
    frmmain w;
    // 登录窗口关上、主窗口还没显示的那一刻不算最后一个窗口关了：程序由“退出系统”、信号或失败的启动结束
    app.setQuitOnLastWindowClosed(false);
    // mid(1) drops the program name, so only the real arguments reach MDIForm_Load. When it
    // returns false the window is never shown.
    start_in_event_loop([&] {
        if (!w.MDIForm_Load(app.arguments().mid(1))) return false;
        w.setGeometry(w.screen()->availableGeometry());   // 没有窗口管理器时也占满屏幕
        w.showMaximized();
        return true;
    });
    return platform::runUntilEnd();
}
