#include "reportframe/report_fill.h"
#include "platform/grid/flexgrid.h"
#include <QWidget>

namespace report {

FillRun::FillRun(platform::FlexGrid* grid, const QList<QWidget*>& lock, bool hourglass) : grid_(grid)
{
    if (hourglass) cursor_.emplace();
    for (QWidget* w : lock) {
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
    if (total <= 0) return;
    proc_.emplace(true);
    proc_->start(total);
}

bool FillRun::step(int i)
{
    if (stopped_) return false;
    if (proc_ && !proc_->step(i)) stopped_ = true;
    return !stopped_;
}

} // namespace report
