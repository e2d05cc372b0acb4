/*
 * Runs a load row by row while a progress window counts along. proc_rows reads one recordset,
 * calling start once and step before each row, and ProcNotice shows a plain text for work without
 * rows. Both classes hold their window in a QPointer, because it can be destroyed before their
 * destructors run.
 */
#include "dialogs/proc_loader.h"
#include "dialogs/frmproc.h"
#include "platform/window/cursor.h"
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

namespace dialogs {

namespace {
constexpr int kRefreshMs = 30;
}

ProcRun::ProcRun(bool cancellable) : proc_(new frmproc), cancellable_(cancellable) {}

ProcRun::~ProcRun()
{
    if (proc_) {
        proc_->hide();
        delete proc_.data();
    }
}

void ProcRun::start(int total, const QString& tableCaption)
{
    if (!proc_) return;
    total_ = total;
    const bool known = total != kUnknownTotal;
    proc_->pb->setRange(0, known ? total : 0);
    proc_->lbtotal->setVisible(known);
    proc_->lbtotal->setText((tableCaption.isEmpty() ? QString() : tableCaption + ':') + QStringLiteral("总记录数：") +
                            QString::number(total));
    if (cancellable_) proc_->cmdcancel->show();
    proc_->show();
    clock_.start();
    started_ = true;
}

void ProcRun::show(int i)
{
    proc_->pb->setValue(i);
    proc_->lbcur->setText(QStringLiteral("当前记录数：") + QString::number(i));
    proc_->lbcur->repaint();
}

bool ProcRun::step(int i)
{
    // A window that has gone counts as a cancel if the load can be cancelled; otherwise the load
    // goes on without a display.
    if (!proc_) return !cancellable_;
    // 钟每 16 行才看一次：几十万行的填表里读钟也不便宜
    const bool first = std::exchange(started_, false);
    if (first || i == 1 || i == total_ || ((i & 15) == 0 && clock_.elapsed() >= kRefreshMs)) {
        if (cancellable_) platform::doEvents();
        // The events just run may have destroyed the window, so it is tested again before show()
        // uses it.
        if (!proc_) return false;
        show(i);
        clock_.restart();
    }
    return !(cancellable_ && proc_->cancelled());
}

ProcNotice::ProcNotice(const QString& text) : proc_(new frmproc)
{
    proc_->lbcur->setText(text);
    proc_->lbtotal->hide();
    proc_->show();
    proc_->repaint();
}

ProcNotice::~ProcNotice()
{
    if (proc_) {
        proc_->hide();
        delete proc_.data();
    }
}

bool proc_rows(dao::Recordset& rs, const ProcOptions& how, const std::function<void(int i)>& row)
{
    if (rs.eof()) return true;
    // DAO counts the records visited so far, so the count is right only after moveLast; moveFirst
    // then goes back for the loop.
    rs.moveLast();
    rs.moveFirst();
    const int n = rs.recordCount();
    ProcRun run(how.cancellable);
    run.start(n, how.tableCaption);
    for (int i = 1; i <= n && !rs.eof(); ++i) {
        if (!run.step(i)) return false;
        if (!how.skipRowErrors) {
            row(i);
            rs.moveNext();
            continue;
        }
        try {
            row(i);
        } catch (const dao::DaoError&) {
        }
        try {
            rs.moveNext();
        } catch (const dao::DaoError&) {
            // Without a successful move the same row would be read again, so the loop ends here
            // and the rows already done stay.
            break;
        }
    }
    return true;
}

} // namespace dialogs
