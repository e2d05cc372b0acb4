/*
 * Tells code that has asked a question whether its window is still the one it asked from, and
 * postpones deletion of closed windows meanwhile. An Alive is built before the prompt, remembers
 * the window's state, and is tested after the answer. holdDeleteWhilePrompting swallows deferred
 * deletes during a prompt and issues them again through ui::afterPrompts.
 */
#include "platform/window/alive.h"
#include "platform/ui/prompting.h"
#include "platform/window/childwindow.h"
#include <QDialog>
#include <QEvent>
#include <QMdiSubWindow>

namespace platform {

namespace {

QWidget* windowOfControl(QWidget* w)
{
    // Stops at the nearest ChildWindow, which is not itself a top-level window when it sits in an
    // MDI frame; going on would reach the main window.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<ChildWindow*>(p) || p->isWindow()) return p;
    return w;
}

// 关掉即删的窗口：子窗口与它的 MDI 框，顶层的对话框（删的时候 Qt 已清掉 WA_DeleteOnClose，只能按种类认）
bool deletedOnClose(const QObject* o)
{
    if (qobject_cast<const ChildWindow*>(o) || qobject_cast<const QMdiSubWindow*>(o)) return true;
    const auto* dialog = qobject_cast<const QDialog*>(o);
    return dialog && dialog->isWindow();
}

} // namespace

// 顶层窗口藏起来过（关掉了，又打开的也算）；最小化是窗口系统发的，不算
class HideWatch : public QObject {
public:
    explicit HideWatch(QWidget* window) { window->installEventFilter(this); }
    bool hidden = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !e->spontaneous()) hidden = true;
        return false;
    }
};

Alive::Alive(QWidget* control)
    : control_(control), window_(control ? windowOfControl(control) : nullptr), shown_(window_ && window_->isVisible())
{
    if (const auto* child = qobject_cast<const ChildWindow*>(window_.data())) closings_ = child->closings();
    else if (shown_) hidden_ = std::make_unique<HideWatch>(window_);
}

Alive::~Alive() = default;

Alive::operator bool() const
{
    if (!control_ || !window_) return false;
    // A count catches closing and reopening: remembered as 1, closed again during the prompt it is
    // 2, so the result is false although the window is open.
    if (const auto* child = qobject_cast<const ChildWindow*>(window_.data()))
        return !child->isClosed() && child->closings() == closings_;
    return !shown_ || (window_->isVisible() && !hidden_->hidden);      // 关掉而不删的对话框只是藏起来
}

bool agreedWhileOpen(QWidget* window, const std::function<bool()>& ask)
{
    // Must be built before ask runs, since it records the state from before the question.
    const Alive alive(window);
    return ask() && alive;
}

bool holdDeleteWhilePrompting(QObject* receiver, QEvent* e)
{
    if (e->type() != QEvent::DeferredDelete || !ui::promptOpen()) return false;
    if (!deletedOnClose(receiver)) return false;
    // The event is dropped, so the delete has to be requested again; by then no prompt is open and
    // it passes. The cast holds because deletedOnClose accepts widgets only, and the QPointer
    // covers a window destroyed earlier by other means.
    ui::afterPrompts([held = QPointer<QWidget>(static_cast<QWidget*>(receiver))] {
        if (!held) return;
        if (held->isVisible()) held->setAttribute(Qt::WA_DeleteOnClose);     // 提示开着时又打开了：留着，再关掉时删
        else held->deleteLater();
    });
    return true;
}

} // namespace platform
