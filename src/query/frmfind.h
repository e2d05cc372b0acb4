/*
 * Declares the query window, which owns its pages and tracks at most one running fill. Tab::find
 * registers the fill through begin_fill() and reports its end through end_fill(); other windows
 * enter through drill().
 */
#pragma once
// 综合查询窗口 frmfind（“查询”）：一个最大化的子窗口，选项卡 SSTab1 上十五页，一页一个查询
// （query_tab.h）。页表 find_tabs() 按页号给出各页；还没有的页只有标题。
//
// 载入时按页的次序先排表头、再重设过滤框；之后过滤框一直留着用户、选择窗口或钻取放进去的值。
// 选中一页时它的查询按钮成为缺省按钮（框里按回车就查询）。
//
// 填表时窗口的事件照跑：这时选项卡、各页的按钮都不可用（不会混进另一次查询的行）；关窗口先叫停
// 填表，填表结束后才关；别的窗口钻取进来时也先叫停，填表结束后再做钻取。
#include "platform/window/childwindow.h"
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;

namespace report {
class FillRun;
}

namespace query {

class Tab;

class frmfind : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmfind(QWidget* parent = nullptr);
    // Defined in the .cpp, where Tab is a complete type, as destroying the unique_ptr elements
    // requires.
    ~frmfind() override;

    QLabel* lbmain;
    QTabWidget* SSTab1;

    // Null for an index out of range and for a page that has only a caption.
    Tab* tab(int index) const;

    // 钻取：boxes 的控件（名，文字）写进去，按 tab 页的查询按钮，选中这一页，显示窗口
    Q_INVOKABLE void drill(int tabIndex, const QStringList& boxes, const QStringList& values);

    // 一次填表（Tab::find 用）
    bool filling() const { return run_ != nullptr; }
    QList<QWidget*> fill_locks() const;
    void begin_fill(report::FillRun* run) { run_ = run; }
    void end_fill();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void tab_changed(int index);
    void layout_grids();
    std::vector<std::unique_ptr<Tab>> tabs_;
    // Not owned; non-null means that a fill is in progress.
    report::FillRun* run_ = nullptr;
    bool closePending_ = false;
    // Holds one drill at most, the latest requested during a fill.
    std::function<void()> pending_;
    bool shown_ = false;
};

} // namespace query
