// 测试程序入口：offscreen 平台（或 KORVI_TEST_PLATFORM）上与程序相同的应用对象（区域、翻译、字体、漏出的异常的报告）。
#include "platform/window/application.h"
#include "platform/window/appsetup.h"
#include "support/tempfolder.h"
#include "support/uiscript.h"
#include "platform/ui/printers.h"
#include <gtest/gtest.h>
#include <QFileInfo>

// Order matters: the platform variable is read when the application object is built, and tmp is
// declared before app so that it is destroyed after it.
int main(int argc, char** argv)
{
    // offscreen；在真的屏幕上运行的子进程（fixtures/realscreen.h）给出自己的平台
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("KORVI_TEST_PLATFORM") ? qgetenv("KORVI_TEST_PLATFORM") : "offscreen");
    // 临时文件都在它下面，结束时一起删
    const testsupport::ProcessTempRoot tmp(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    platform::useChineseSystemLocale();
    platform::Application app(argc, argv);
    platform::setupApplication(app);
    // This is the base responder; a UiScript replaces it for its lifetime and then puts it back.
    testsupport::installStrictResponder();          // 测试里从不显示真的对话框
    testsupport::failPromptsInTransactions();       // 也不在写事务里问
    // Tests that need printers lay a FakePrinters over this empty source.
    ui::setPrinterSource([] { return ui::PrinterList{}; });   // 也不看机器上装的打印机
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
