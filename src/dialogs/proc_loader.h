#pragma once
// 加载过程使用进度窗口 frmproc 的约定，一处实现：
//   1. 记录集没有行时不用窗口；
//   2. 走到最后一行再回第一行，得到行数 N；
//   3. 新的进度窗口，进度条 0..N，“总记录数：”N（多张表时前面加表名与冒号）；
//   4. 可取消的加载显示取消按钮；非模态显示；
//   5. 第 i 行（1..N）：可取消的先让事件跑一跑，进度条为 i，“当前记录数：”i；
//      取消已确认时在做第 i 行之前离开循环；
//   6. 循环结束（做完或取消）卸载窗口。
// 每行只动进度条与一个标签；界面最多约每 30 毫秒刷新一次，最后一行一定刷新。
//
//   dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params);
//   bool done = dialogs::proc_rows(rs, {.cancellable = true}, [&](int i) { ... rs.field(...) ... });
#include "dialogs/frmproc.h"
#include "platform/dao/dao.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

namespace dialogs {

// 进度窗口的一次使用：构造时载入（还不显示），析构时卸载
class ProcRun {
public:
    explicit ProcRun(bool cancellable);
    ~ProcRun();
    ProcRun(const ProcRun&) = delete;
    ProcRun& operator=(const ProcRun&) = delete;

    // 开始数一张表（同一个窗口可以数几张表）：进度条、总数标签，显示。total 为 kUnknownTotal（不先数一遍）时
    // 进度条只表示在走，不显示总数
    static constexpr int kUnknownTotal = -1;
    void start(int total, const QString& tableCaption = QString());
    // 第 i 行开始时调用（start 之后的第一步不一定是第 1 行：窗口出来时显示这一行）；返回 false 表示取消已确认，这一行不要做
    bool step(int i);
    frmproc* window() const { return proc_; }

private:
    void show(int i);
    QPointer<frmproc> proc_;
    bool cancellable_;
    int total_ = 0;
    bool started_ = false;   // start 之后还没走过一步
    QElapsedTimer clock_;
};

// 没有行可数的一步（如连接服务器）：lbcur 显示 text，不显示总数；析构时卸载
class ProcNotice {
public:
    explicit ProcNotice(const QString& text);
    ~ProcNotice();
    ProcNotice(const ProcNotice&) = delete;
    ProcNotice& operator=(const ProcNotice&) = delete;

private:
    QPointer<frmproc> proc_;
};

struct ProcOptions {
    bool cancellable = false;
    bool skipRowErrors = false;      // 行里的数据库错误略过，接着下一行（选择窗口的列表）
    QString tableCaption{};          // 多张表时的表名，如 "出入金记录"
};

// 按上面的约定逐行读 rs，每行调用 row(i)（i 从 1 起，rs 停在第 i 行）。
// 返回 false 表示被取消（已做的行保留）；没有行时不显示窗口，返回 true。
bool proc_rows(dao::Recordset& rs, const ProcOptions& how, const std::function<void(int i)>& row);

} // namespace dialogs
