#pragma once
// 窗口的布局：标签与按钮的文字不比控件宽，控件不在客户区的左边或上边以外，看得见的控件不盖住别的控件的文字。
// 每个登记过的窗口的布局测试与真的屏幕上的测试共用。
#include <QStringList>

class QWidget;

namespace testsupport {

// 窗口里布局上的毛病，一条一句；没有时为空
QStringList layoutFaults(QWidget* window);

} // namespace testsupport
