/*
 * Exposes its labels, bar and button for the loading code to drive directly, and keeps one private
 * result that mirrors the button's Tag. The window does not stop the work itself; it only reports
 * the wish.
 */
#pragma once
// 进度窗口“请稍后”：两个计数、进度条，可取消的加载过程显示取消按钮。
// 顶层窗口，总在最前，屏幕居中，非模态；每次加载新建一个。取消按钮问过之后把自己的 Tag 设为 "1"，
// 加载过程看到就停。怎样使用见 proc_loader.h（加载过程都经它用这个窗口）。
// 原来窗口下方看不见的动画控件没有做：窗口不依赖动画文件。
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmproc : public QDialog {
    Q_OBJECT
public:
    explicit frmproc(QWidget* parent = nullptr);

    QLabel* lbcur;
    QLabel* lbtotal;
    QProgressBar* pb;
    QPushButton* cmdcancel;

    bool cancelled() const { return cancelled_; }   // cmdcancel.Tag 读作数等于 1

protected:
    void reject() override;          // Esc：取消按钮可见时按它，否则不做
    void closeEvent(QCloseEvent* e) override;
    // cmdcancel.Tag 改了（不论谁改）就重读：加载过程每一行都问 cancelled()，按名字查属性太慢
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdcancel_Click();
    void askCancel();
    // Cached result of the Tag test; to change it, set the Tag, not this field.
    bool cancelled_ = false;
};

// 让窗口总在别的窗口前面（set_form_top）
void set_form_top(QWidget* form);
