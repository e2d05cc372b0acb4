/*
 * Decides when a field that loses focus must be checked, and makes button presses wait for that
 * check. leavesWithinWindow judges from the focus reason, the new focus widget, the kNoCheck
 * property and the quietMove flag. The event hooks go through focusFirst, which moves focus to the
 * button and reports whether it stayed there.
 */
#include "platform/window/leaving.h"
#include "platform/window/alive.h"
#include "platform/window/childwindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

namespace platform {

namespace {

const char* const kNoCheck = "korviNoLeavingCheck";     // 焦点移到它上面时离开的框不查对
bool quietMove = false;                                 // focusWithoutChecks 移焦点的时候

// 控件所在的窗口：MDI 区里的子窗口，或顶层窗口
const QWidget* windowOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const ChildWindow*>(w) || w->isWindow()) return w;
    return nullptr;
}

// 按 button 之前：焦点先移到它上面（离开的框照样查对）；查对把焦点留在了别处时为假
bool focusFirst(QAbstractButton* button, Qt::FocusReason reason)
{
    // Null means the receiver is no button; in all these cases the event passes unchanged.
    if (!button || !button->isEnabled() || !(button->focusPolicy() & Qt::ClickFocus)) return true;
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == button || windowOf(focus) != windowOf(button)) return true;
    const Alive alive(button);      // 查对的提示开着时窗口可能被关掉：那就不按
    button->setFocus(reason);
    // A check that refuses pulls focus back to its field during setFocus, so the final focus
    // widget tells the outcome.
    return alive && QApplication::focusWidget() == button;
}

// 按钮的访问键起作用的范围：MDI 子窗口框，或顶层窗口
QWidget* shortcutScope(QWidget* w)
{
    while (w && w->windowType() != Qt::SubWindow && !w->isWindow()) w = w->parentWidget();
    return w;
}

} // namespace

void skipsLeavingChecks(QWidget* control) { control->setProperty(kNoCheck, true); }

void focusWithoutChecks(QWidget* to)
{
    // Held only around setFocus, because the focus-out event is delivered synchronously inside it.
    quietMove = true;
    to->setFocus();
    quietMove = false;
}

void cancelButton(QWidget* window, QAbstractButton* button)
{
    skipsLeavingChecks(button);
    // click does nothing on a disabled button, so Esc respects the button's state.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, button,
                     &QAbstractButton::click);
}

bool leavesWithinWindow(const QWidget* from, const QFocusEvent* e)
{
    if (quietMove) return false;
    switch (e->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: break;
    }
    // 失去焦点时应用程序的焦点已在新的控件上；拆窗口时为空
    const QWidget* to = QApplication::focusWidget();
    // Focus moving into a child of from, such as an inner line edit, has not left the control.
    if (!to || to == from || from->isAncestorOf(to) || to->property(kNoCheck).toBool()) return false;
    const QWidget* window = windowOf(from);
    return window && window->isVisible() && windowOf(to) == window;
}

bool settleBeforeShortcut(QObject* receiver, QEvent* e)
{
    // For an ambiguous shortcut Qt only moves the focus and presses nothing, so there is no press
    // to hold back.
    if (e->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(e)->isAmbiguous()) return true;
    return focusFirst(qobject_cast<QAbstractButton*>(receiver), Qt::ShortcutFocusReason);
}

bool settleBeforeClick(QObject* receiver, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return true;
    return focusFirst(qobject_cast<QAbstractButton*>(receiver), Qt::MouseFocusReason);
}

bool accessKeyOverOpenList(QObject* receiver, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    QWidget* popup = QApplication::activePopupWidget();
    auto* target = qobject_cast<QWidget*>(receiver);
    if (!popup || !target || (target != popup && !popup->isAncestorOf(target))) return false;
    // A popup whose parent is not a combo box, such as an ordinary menu, is left alone.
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
    // The list closes before the focus moves, so a message from the check does not appear while
    // the popup still holds the input.
    list->hidePopup();
    if (focusFirst(hit, Qt::ShortcutFocusReason)) hit->animateClick();
    // The key counts as used even when the check kept the focus and the button was not pressed.
    return true;
}

} // namespace platform
