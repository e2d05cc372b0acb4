#include "platform/window/alive.h"
#include "platform/ui/prompting.h"
#include "platform/window/childwindow.h"
#include <QEvent>
#include <QMdiSubWindow>

namespace platform {

namespace {

QWidget* windowOfControl(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<ChildWindow*>(p) || p->isWindow()) return p;
    return w;
}

} // namespace

Alive::Alive(QWidget* control)
    : control_(control), window_(control ? windowOfControl(control) : nullptr), shown_(window_ && window_->isVisible())
{
}

Alive::operator bool() const
{
    if (!control_ || !window_) return false;
    if (const auto* child = qobject_cast<const ChildWindow*>(window_.data())) return !child->isClosed();
    return !shown_ || window_->isVisible();      // 关掉而不删的对话框只是藏起来
}

bool agreedWhileOpen(QWidget* window, const std::function<bool()>& ask)
{
    const Alive alive(window);
    return ask() && alive;
}

bool holdDeleteWhilePrompting(QObject* receiver, QEvent* e)
{
    if (e->type() != QEvent::DeferredDelete || !ui::promptOpen()) return false;
    if (!qobject_cast<ChildWindow*>(receiver) && !qobject_cast<QMdiSubWindow*>(receiver)) return false;
    ui::afterPrompts([held = QPointer<QObject>(receiver)] {
        if (held) held->deleteLater();
    });
    return true;
}

} // namespace platform
