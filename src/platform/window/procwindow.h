#pragma once
// 低层（备份、打印任务）用进度窗口“请稍后”（frmproc）：按名字载入（对话框层登记它，每次新开），
// 只经它的控件 pb、lbtotal、lbcur、cmdcancel（Tag 为 "1" 表示取消已确认）。没有登记时不显示什么，也不会取消。
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

class ProcWindow {
public:
    // cancellable：显示取消按钮；blocksOthers：显示时别的窗口不接受输入（事件照常运行）。
    // 不 blocksOthers 而有模态窗口开着时（如打印窗口），进度窗口归那个窗口：模态窗口挡住别的顶层窗口的
    // 鼠标与键盘，进度窗口不归它就点不到；显示时那个窗口等着（它的按钮与快捷键不接受输入），Esc 与取消键归进度窗口
    ProcWindow(bool cancellable, bool blocksOthers);
    ~ProcWindow();   // 卸载
    ProcWindow(const ProcWindow&) = delete;
    ProcWindow& operator=(const ProcWindow&) = delete;

    // 进度条 0..total（total 为 0：还不知道总数），lbtotal 为 text；显示窗口。可以再调用（换一个文件、一遍）
    void start(int total, const QString& text);
    // 进度条为 value，lbcur 为 text，只重画 lbcur
    void set(int value, const QString& text);
    bool cancelled() const;
    QWidget* window() const { return w_; }

private:
    QPointer<QWidget> w_;
    bool cancellable_;
};

} // namespace platform
