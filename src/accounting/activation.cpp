#include "accounting/activation.h"
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* w, std::function<void()> fn) : QObject(w), w_(w), fn_(std::move(fn)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != w_) return false;
        if (e->type() == QEvent::ActivationChange && w_->isWindow() && w_->isActiveWindow()) fn_();
        if (e->type() == QEvent::Show && !hooked_) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w_->parentWidget()); sub && sub->mdiArea()) {
                hooked_ = true;
                connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                    if (active == sub) fn_();
                });
            }
        }
        return false;
    }

private:
    QPointer<QWidget> w_;
    std::function<void()> fn_;
    bool hooked_ = false;
};

} // namespace

void on_activation(QWidget* window, std::function<void()> fn) { new ActivationWatch(window, std::move(fn)); }
