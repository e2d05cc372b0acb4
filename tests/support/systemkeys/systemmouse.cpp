// 经 QTest 点鼠标（同 systemkeys.cpp，单放在用 QtTest 的库里）
#include "support/widgets.h"
#include <QTest>

namespace testsupport {

void systemClick(QWidget* target, const QPoint& pos, Qt::KeyboardModifiers mods)
{
    QTest::mouseClick(target, Qt::LeftButton, mods, pos);
}

} // namespace testsupport
