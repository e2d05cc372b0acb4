// 测试程序入口：offscreen 平台上与程序相同的应用对象（区域、翻译、字体、漏出的异常的报告）。
#include "platform/window/application.h"
#include "platform/window/appsetup.h"
#include "support/uiscript.h"
#include "platform/ui/printers.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    platform::setupApplication(app);
    testsupport::installStrictResponder();          // 测试里从不显示真的对话框
    ui::setPrinterSource([] { return ui::PrinterList{}; });   // 也不看机器上装的打印机
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
