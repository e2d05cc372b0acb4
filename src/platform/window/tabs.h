#pragma once
// 选项卡（QTabWidget）：当前页用 currentIndex/setCurrentIndex，
// 每页显示与否用 setTabVisible；这里补上建页和带“上一页”参数的切换事件。
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;

namespace platform {

// 加一页，返回页面（控件放在它上面）
QWidget* addTabPage(QTabWidget* tabs, const QString& caption);
// 切换页的事件：切换页时调用 fn(上一页)
void onTabClick(QTabWidget* tabs, std::function<void(int previousTab)> fn);

} // namespace platform
