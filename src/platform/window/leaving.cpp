#include "platform/window/leaving.h"
#include "platform/window/childwindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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

// 按访问键之前焦点先移到按钮上（离开的框照样查对）；焦点到了按钮上（或不用移）时为真
bool focusFirst(QAbstractButton* button)
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == button || windowOf(focus) != windowOf(button)) return true;
    button->setFocus(Qt::ShortcutFocusReason);
    return QApplication::focusWidget() == button;
}

// 按钮的访问键起作用的范围：MDI 子窗口框，或顶层窗口
QWidget* shortcutScope(QWidget* w)
{
    while (w && w->windowType() != Qt::SubWindow && !w->isWindow()) w = w->parentWidget();
    return w;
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
    return focusFirst(button);
}

bool accessKeyOverOpenList(QObject* receiver, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    QWidget* popup = QApplication::activePopupWidget();
    auto* target = qobject_cast<QWidget*>(receiver);
    if (!popup || !target || (target != popup && !popup->isAncestorOf(target))) return false;
    auto* list = qobject_cast<QComboBox*>(popup->parentWidget());
    if (!list) return false;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    QAbstractButton* hit = nullptr;
    for (QAbstractButton* b : shortcutScope(list)->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->shortcut() != pressed) continue;
        if (hit) return false;      // 两个按钮同一个键：不替人选
        hit = b;
    }
    if (!hit) return false;
    list->hidePopup();
    if (!(hit->focusPolicy() & Qt::ClickFocus) || focusFirst(hit)) hit->animateClick();
    return true;
}

} // namespace platform
