// 经窗口系统按键要 QtTest。QtTest 给用它的目标加编译宏，单放一个库：测试的预编译头才与各测试程序一致
#include "support/widgets.h"
#include <QApplication>
#include <QTest>

namespace testsupport {

void pressSystemKey(QWidget* window, int qtKey, Qt::KeyboardModifiers mods)
{
    QWidget* top = window->window();
    QApplication::setActiveWindow(top);
    QTest::keyClick(top->windowHandle(), Qt::Key(qtKey), mods);
}

} // namespace testsupport
