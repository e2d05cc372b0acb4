/*
 * Holds the state of one grid fill for as long as the object lives. The caller builds it, calls
 * start() once the number of steps is known, and calls step() before the work of a step, leaving
 * its loop on false.
 */
#pragma once
// 一次填表：表格关掉重绘、（要时）沙漏光标、填表时会打扰它的控件不可用、可取消的进度窗口。
// 进度窗口等这次刷新满一段时间（缺省半秒）才出来（从 FillRun 建起算，查询的时间也算）：很快就做完的报表
// 不建窗口、不让事件跑；慢的报表在过了这段时间后的第一步出窗口，以后走进度、能取消。
// 不论怎样离开（做完、取消、数据库错误、窗口要关）析构时都恢复：进度窗口卸载、重绘打开、
// 光标复原、控件可用。进度窗口出来后窗口的事件照跑，所以别的动作（关窗口、换页）只能叫 stop()，
// 下一步 step() 就给假，填表自己结束。
#include "dialogs/proc_loader.h"
#include "platform/window/cursor.h"
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <optional>

class QWidget;
namespace platform {
class FlexGrid;
}

namespace report {

class FillRun {
public:
    FillRun(platform::FlexGrid* grid, const QList<QWidget*>& lock, bool hourglass);
    ~FillRun();
    // A copy would undo the same locks and redraw state a second time, so copying is ruled out.
    FillRun(const FillRun&) = delete;
    FillRun& operator=(const FillRun&) = delete;

    // 共 total 步（total 为 0 时不出进度窗口；dialogs::ProcRun::kUnknownTotal 时不知道总数，进度窗口只数读到第几步）；
    // 进度窗口带取消按钮
    void start(int total);
    // 第 i 步（1..total）开始：（到时候了）出进度窗口、让事件跑一跑、走进度条；已取消或已叫停时为假，这一步不要做
    bool step(int i);
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    // 改进度窗口出来前等的毫秒数（测试用），返回原来的
    static int set_progress_delay(int ms);

private:
    QElapsedTimer clock_;
    int total_ = 0;
    // Guarded pointers, because events run during a fill and a widget may be destroyed before the
    // destructor restores it.
    QPointer<platform::FlexGrid> grid_;
    QList<QPointer<QWidget>> locked_;
    std::optional<platform::WaitCursor> cursor_;
    std::optional<dialogs::ProcRun> proc_;
    bool stopped_ = false;
};

} // namespace report
