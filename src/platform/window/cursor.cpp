/*
 * Keeps override cursors balanced and lets long loops process events at limited intervals.
 */
#include "platform/window/cursor.h"
#include <QApplication>

namespace platform {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { release(); }

void WaitCursor::release()
{
    // Qt stacks override cursors, so a second restore would pop one set by somebody else.
    if (!held_) return;
    held_ = false;
    QApplication::restoreOverrideCursor();
}

void doEvents() { QCoreApplication::processEvents(); }

EventPump::EventPump(int intervalMs) : interval_(intervalMs) { clock_.start(); }

void EventPump::operator()()
{
    if (clock_.elapsed() < interval_) return;
    doEvents();
    clock_.restart();
}

} // namespace platform
