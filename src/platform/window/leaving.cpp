#include "platform/window/leaving.h"
#include "platform/window/childwindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeySequence>
#include <QShortcut>

namespace platform {

namespace {

const char* const kCancel = "korviCancelButton";

// 控件所在的窗口：MDI 区里的子窗口，或顶层窗口
const QWidget* windowOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const ChildWindow*>(w) || w->isWindow()) return w;
    return nullptr;
}

} // namespace

void cancelButton(QWidget* window, QAbstractButton* button)
{
    button->setProperty(kCancel, true);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, button,
                     &QAbstractButton::click);
}

bool leavesWithinWindow(const QWidget* from, const QFocusEvent* e)
{
    switch (e->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: break;
    }
    // 失去焦点时应用程序的焦点已在新的控件上；拆窗口时为空
    const QWidget* to = QApplication::focusWidget();
    if (!to || to == from || from->isAncestorOf(to) || to->property(kCancel).toBool()) return false;
    const QWidget* window = windowOf(from);
    return window && window->isVisible() && windowOf(to) == window;
}

bool settleBeforeShortcut(QObject* receiver, QEvent* e)
{
    if (e->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(e)->isAmbiguous()) return true;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || !button->isEnabled() || !(button->focusPolicy() & Qt::ClickFocus)) return true;
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == button || windowOf(focus) != windowOf(button)) return true;
    button->setFocus(Qt::ShortcutFocusReason);
    return QApplication::focusWidget() == button;
}

} // namespace platform
