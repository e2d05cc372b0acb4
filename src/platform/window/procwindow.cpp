/*
 * Drives a progress window that is known only by its registered name. The constructor loads it and
 * picks its modality, start and set update child controls found by object name, and cancelled
 * reads the tag of the cancel button. start and set skip a missing window or control.
 */
#include "platform/window/procwindow.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace platform {

namespace {

const QString kProcWindow = QStringLiteral("frmproc");

template <class C>
C* control(QWidget* w, const char* name)
{
    return w ? w->findChild<C*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

ProcWindow::ProcWindow(bool cancellable, bool blocksOthers)
    : w_(isWindowRegistered(kProcWindow) ? loadWindow(kProcWindow) : nullptr), cancellable_(cancellable)
{
    if (!w_) return;
    if (blocksOthers) {
        w_->setWindowModality(Qt::ApplicationModal);
    } else if (QWidget* owner = QApplication::activeModalWidget()) {
        // The flags are passed along because setParent without them resets the window flags and
        // would embed the window in owner.
        w_->setParent(owner, w_->windowFlags());
        w_->setWindowModality(Qt::WindowModal);
    }
}

ProcWindow::~ProcWindow()
{
    // A window already deleted elsewhere, for instance together with its owner, reads as null here
    // and is not deleted twice.
    if (w_) {
        w_->hide();
        delete w_.data();
    }
}

void ProcWindow::start(int total, const QString& text)
{
    if (!w_) return;
    if (auto* pb = control<QProgressBar>(w_, "pb")) {
        pb->setMinimum(0);
        pb->setMaximum(qMax(total, 0));   // 0：不知道总数，进度条来回走
    }
    if (auto* l = control<QLabel>(w_, "lbtotal")) {
        l->setText(text);
        l->adjustSize();
    }
    if (auto* l = control<QLabel>(w_, "lbcur")) l->clear();
    if (auto* b = control<QPushButton>(w_, "cmdcancel")) b->setVisible(cancellable_);
    w_->show();
}

void ProcWindow::set(int value, const QString& text)
{
    if (!w_) return;
    if (auto* pb = control<QProgressBar>(w_, "pb")) pb->setValue(value);
    if (auto* l = control<QLabel>(w_, "lbcur")) {
        l->setText(text);
        l->adjustSize();
        // Painted at once, because the caller may not return to the event loop between steps.
        l->repaint();
    }
}

bool ProcWindow::cancelled() const
{
    return cancellable_ && tagOf(control<QPushButton>(w_, "cmdcancel")) == QLatin1String("1");
}

} // namespace platform
