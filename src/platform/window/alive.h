#pragma once
// 提示框开着时（它的事件循环里）窗口可能被关掉：模态挡住了人的手势（Ctrl+W、窗口框的关闭按钮与窗口菜单），
// 挡不住在这个循环里跑的代码（计时器、别的事件）。
//   这样的子窗口（与它的 MDI 框）和关掉即删的顶层对话框等最外层的提示回答完才删（holdDeleteWhilePrompting），
//   问过人之后还要用控件的代码先看 Alive：控件与它所在的窗口都还在、窗口没关掉时才接着做，否则悄悄返回。
//   关掉之后又打开的是同一个窗口（还没删），却已不是问的那一次：也算关掉了。
//   保存之前的是否框经 agreedWhileOpen：问的时候窗口被关掉了，答“是”也什么都不存。
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QEvent;

namespace platform {

class HideWatch;

class Alive {
public:
    explicit Alive(QWidget* control);
    ~Alive();
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    // 控件与它的窗口（所在的子窗口，或顶层窗口）都还在，窗口从那时起没关掉过（子窗口：没关掉过；
    // 顶层窗口：那时显示着的没藏起来过）
    explicit operator bool() const;

private:
    QPointer<QWidget> control_, window_;
    bool shown_;
    int closings_ = 0;                      // 子窗口那时关掉过几次
    std::unique_ptr<HideWatch> hidden_;     // 那时显示着的顶层窗口：之后藏起来过没有
};

// 问人（ask 给真：答应了）；答应了而问的时候 window 所在的窗口没被关掉（Alive）时为真
bool agreedWhileOpen(QWidget* window, const std::function<bool()>& ask);

// 事件分发之前（Application::notify）：提示开着时子窗口、MDI 框与顶层对话框的延迟删除留到最外层的提示回答之后；
// 留下了给真（这个事件不送了）
bool holdDeleteWhilePrompting(QObject* receiver, QEvent* e);

} // namespace platform
