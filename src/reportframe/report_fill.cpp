/*
 * Puts the grid and its controls into a filling state and takes them out again in the destructor.
 * start() gives the total, and step() opens the progress window once the delay has passed, then
 * reports whether to go on.
 */
#include "reportframe/report_fill.h"
#include "platform/grid/flexgrid.h"
#include <QWidget>
#include <algorithm>
#include <utility>

namespace report {

namespace {
int g_progressDelayMs = 500;
}

int FillRun::set_progress_delay(int ms) { return std::exchange(g_progressDelayMs, ms); }

FillRun::FillRun(platform::FlexGrid* grid, const QList<QWidget*>& lock, bool hourglass) : grid_(grid)
{
    clock_.start();
    if (hourglass) cursor_.emplace();
    for (QWidget* w : lock) {
        // Controls that were already disabled are not recorded, so the destructor does not enable
        // them by mistake.
        if (!w || !w->isEnabled()) continue;
        w->setEnabled(false);
        locked_ << w;
    }
    if (grid_) grid_->setRedraw(false);
}

FillRun::~FillRun()
{
    proc_.reset();
    if (grid_) grid_->setRedraw(true);
    for (const auto& w : locked_)
        if (w) w->setEnabled(true);
    cursor_.reset();
}

void FillRun::start(int total)
{
    total_ = total == dialogs::ProcRun::kUnknownTotal ? total : std::max(total, 0);
    if (proc_ && total_ != 0) proc_->start(total_);   // 再数一遍：已出来的窗口从头走
}

bool FillRun::step(int i)
{
    if (stopped_) return false;
    // 前 16 步每步看钟，以后每 16 步看一次
    if (!proc_ && total_ != 0 && (i < 16 || (i & 15) == 0) && clock_.elapsed() >= g_progressDelayMs) {
        proc_.emplace(true);
        proc_->start(total_);
    }
    // A cancel is latched in stopped_, so later steps are refused without asking the window again.
    if (proc_ && !proc_->step(i)) stopped_ = true;
    return !stopped_;
}

} // namespace report
