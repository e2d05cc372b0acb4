#pragma once
// 有提示（消息框、输入框、文件对话框、模态窗口，都经 ui::ask）在等回答。它的事件循环里别的窗口可能被关掉，
// 这样的窗口等最外层的提示回答完才删（platform/window/alive.h）
#include <functional>

class QWidget;

namespace ui {

bool promptOpen();
// 开着几层提示（最外层为 1）
int promptDepth();
// 模态显示着 window（或它所在的窗口）的那层提示是第几层；window 不在哪层提示里时为 0。
// 开着的提示比这多时，window 上面还有别的提示在等回答
int promptDepthShowing(const QWidget* window);
// 最外层的提示回答之后（问的一方拿到回答时）做 action；没有提示开着时立即做
void afterPrompts(std::function<void()> action);

} // namespace ui
