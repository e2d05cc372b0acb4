// 经窗口系统按键要 QtTest。QtTest 给用它的目标加编译宏，单放一个库：测试的预编译头才与各测试程序一致
#include "support/widgets.h"
#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QTest>

namespace testsupport {

// The key goes to the native window instead of a widget, so shortcuts and focus are resolved as
// for real input. The window must have been shown, or windowHandle() is null.
void pressSystemKey(QWidget* window, int qtKey, Qt::KeyboardModifiers mods)
{
    QWidget* top = window->window();
    QApplication::setActiveWindow(top);
    QTest::keyClick(top->windowHandle(), Qt::Key(qtKey), mods);
}

void pressAccessKey(QWidget* window, int qtKey)
{
    pressSystemKey(window, qtKey, Qt::AltModifier);
    const QWidget* top = window->window();
    // A button triggered by its access key stays down briefly and clicks on release; waiting lets
    // that click happen before the test goes on.
    const bool released = QTest::qWaitFor([top] {
        const auto buttons = top->findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
    });
    if (!released) ADD_FAILURE() << "a button stays down after its access key";
}

void systemType(const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        ADD_FAILURE() << "no control has the focus";
        return;
    }
    for (QChar ch : text) {     // keyClicks 只认 ASCII：键码照 typeText 取，文字是这个字
        // 'b' becomes Key_A + 1, which is Key_B; '7' is passed as its own code, 55, equal to
        // Key_7.
        const int key = ch.isLetter() && ch.unicode() < 128 ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(key), QString(ch), ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

} // namespace testsupport
