#pragma once
// 主窗口的子窗口的底子：窗口名（objectName，即窗体名）、当前工号标签 txtdqgh、关掉即卸载。
// 窗口在构造函数里建控件、做载入时的事；关闭时的事放在 closeEvent。
// 关掉之前要问的话放在 confirmClose：关闭按钮只调 close()，窗口怎样关（关闭按钮、Esc、访问键、窗口框的关闭按钮、
// 窗口菜单的关闭、Ctrl+W、Ctrl+F4）都经 closeEvent 问同一句。
// 缺省按钮（QPushButton::setDefault）像在对话框里一样：回车落在自己不用回车的控件上时按它。
#include <QLabel>
#include <QWidget>

class QPushButton;

namespace platform {

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(const QString& name, QWidget* parent = nullptr);

    // 当前工号，打开时从主窗口复制；缺省不显示，窗口要显示时自己放好位置
    QLabel* txtdqgh;
    // 在主窗口里第一次显示时最大化（报表、单据一类的窗口）；否则按自己的大小
    bool openMaximized = false;

    // 窗口里有没保存的改动（单据输入了而没保存、载入的记录改过而没更改）；正在格里编辑的数先收下再看。
    // 退出程序前主窗口问它
    virtual bool hasUnsavedChanges() { return false; }
    // 丢下没保存的改动之前问的话；答“否”时为假。缺省：confirmLeaveUnsaved。退出程序时主窗口对有改动的窗口问它
    virtual bool confirmLeaveChanges();
    // 关掉之前问的话（关闭按钮问的那句）；答“否”时为假，窗口与输入的都留着。缺省：有没保存的改动时问
    // confirmLeaveChanges
    virtual bool confirmClose();
    // 不问就关掉（做完了的窗口自己关）
    void closeUnasked();
    // 关掉了（关闭请求答应了，窗口没再显示）：删掉之前还在的时候（platform/window/alive.h）
    bool isClosed() const { return closings_ > 0 && !isVisible(); }
    // 关掉过几次（关掉之后删掉之前又打开的，不再是原来那一次）
    int closings() const { return closings_; }
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
private:
    bool asking_ = false;       // 正在问：再来的关闭请求不再问
    bool unasked_ = false;
    int closings_ = 0;
};

// 丢下没保存的单据之前问一句“单据尚未保存，你确认要退出吗？”：答“是”时为真
bool confirmLeaveUnsaved();
// 关掉窗口之前问一句“你确认要退出当前窗口吗？”：答“是”时为真
bool confirmLeaveWindow();

// 回车在 control 上时要按的按钮：它所在的子窗口里可见、可用的缺省按钮；焦点在列表、表格上，
// 或不在子窗口里时没有。回车当 Tab 用的框先问它（窗口有缺省按钮时回车归缺省按钮）
QPushButton* enterButton(const QWidget* control);

} // namespace platform
