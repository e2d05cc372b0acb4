/*
 * Runs a callback when a window becomes active, through a watcher that filters the window's events
 * and, once the window sits in an MDI area, listens for subwindow activation. Both paths meet in
 * run, which either calls back at once or, with prompts open, records a single debt that settle
 * pays later from the event loop.
 */
#include "accounting/activation.h"
#include "platform/ui/prompting.h"
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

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
        if (e->type() == QEvent::ActivationChange && !switchOnly_ && w_->isWindow() && w_->isActiveWindow()) run();
        // 放进 MDI 区的子窗口框时就接上：头一次显示时子窗口框的激活可能早于窗口自己的显示事件
        if ((e->type() == QEvent::ParentChange || e->type() == QEvent::Show) && !hooked_) hook();
        return false;
    }

private:
    void hook()
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(w_->parentWidget());
        // hooked_ stays false here, so the next ParentChange or Show tries again.
        if (!sub || !sub->mdiArea()) return;
        hooked_ = true;
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
            // 程序失去激活（换到别的程序）时 MDI 区报一个空的活动子窗口，回来时再报原来的那个
            if (!active) return;
            // last_ also follows other children: A, null, A counts as the same child, while A, B,
            // A is a switch back.
            const bool same = last_ == active;
            last_ = active;
            if (active == sub && !(switchOnly_ && same)) run();
        });
    }

    // 窗口上面没有提示开着时做；有时欠着，等最外层的提示回答完
    void run()
    {
        if (ui::promptDepth() > ui::promptDepthShowing(w_)) return owe();
        // Cleared before fn_, so that a debt recorded while fn_ has a prompt open is not wiped
        // afterwards.
        owed_ = false;
        fn_();
    }

    // 最外层的提示回答之后先让问的一方做完它的事，回到事件循环时再做（那时窗口还开着、又没有提示开着）
    void owe()
    {
        if (owed_) return;
        owed_ = true;
        ui::afterPrompts([self = QPointer<ActivationWatch>(this)] {
            if (self) QTimer::singleShot(0, self, [self] { self->settle(); });
        });
    }

    void settle()
    {
        if (!owed_) return;             // 提示关掉时又激活了，已经做过
        owed_ = false;
        // Goes through run, not fn_, because a new prompt may be open by now.
        if (w_ && w_->isVisible()) run();
    }

    QPointer<QWidget> w_;
    std::function<void()> fn_;
    bool switchOnly_;
    bool hooked_ = false;
    bool owed_ = false;                 // 提示开着时来过激活，还没做
    QPointer<QMdiSubWindow> last_;      // 上一个报过的活动子窗口
};

} // namespace

// The window is the watcher's parent and deletes it.
void on_activation(QWidget* window, std::function<void()> fn) { new ActivationWatch(window, std::move(fn), false); }

void on_child_switch(QWidget* window, std::function<void()> fn) { new ActivationWatch(window, std::move(fn), true); }
