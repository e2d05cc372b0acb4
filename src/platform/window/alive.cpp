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

Alive::Alive(QWidget* control) : control_(control), window_(control ? windowOfControl(control) : nullptr) {}

Alive::operator bool() const
{
    if (!control_ || !window_) return false;
    const auto* child = qobject_cast<const ChildWindow*>(window_.data());
    return !child || !child->isClosed();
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
