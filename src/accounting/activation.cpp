#include "accounting/activation.h"
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* w, std::function<void()> fn, bool switchOnly)
        : QObject(w), w_(w), fn_(std::move(fn)), switchOnly_(switchOnly)
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != w_) return false;
        if (e->type() == QEvent::ActivationChange && !switchOnly_ && w_->isWindow() && w_->isActiveWindow()) fn_();
        if (e->type() == QEvent::Show && !hooked_) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w_->parentWidget()); sub && sub->mdiArea()) {
                hooked_ = true;
                connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                    // 程序失去激活（换到别的程序）时 MDI 区报一个空的活动子窗口，回来时再报原来的那个
                    if (!active) return;
                    const bool same = last_ == active;
                    last_ = active;
                    if (active == sub && !(switchOnly_ && same)) fn_();
                });
            }
        }
        return false;
    }

private:
    QPointer<QWidget> w_;
    std::function<void()> fn_;
    bool switchOnly_;
    bool hooked_ = false;
    QPointer<QMdiSubWindow> last_;      // 上一个报过的活动子窗口
};

} // namespace

void on_activation(QWidget* window, std::function<void()> fn) { new ActivationWatch(window, std::move(fn), false); }

void on_child_switch(QWidget* window, std::function<void()> fn) { new ActivationWatch(window, std::move(fn), true); }
