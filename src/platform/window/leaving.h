#pragma once
// 离开控件时的查对（原来的 Validate 与 CausesValidation）：
//   查对只在焦点移到同一窗口里的另一个控件上时做：移到别的窗口、提示框、下拉列表、菜单，窗口关掉、拆掉时不做，
//   别处打开的窗口里的焦点也从不拉回来（保存时还会再查）。移到关闭、取消一类的按钮上时也不做（cancelButton）。
//   按钮的访问键（Alt+字母）与鼠标单击：先把焦点移到按钮上（离开的框照样查对），查对把焦点拉回去时不按，
//   查对的提示开着时按钮的窗口被关掉了也不按。
//   下拉列表开着时也一样：访问键收起列表再按按钮。
class QAbstractButton;
class QFocusEvent;
class QObject;
class QEvent;
class QWidget;

namespace platform {

// 关闭、取消一类的按钮：Esc 按它（它的访问键照旧），焦点移到它上面时离开的框不查对
void cancelButton(QWidget* window, QAbstractButton* button);

// 焦点移到 control 上时离开的框不查对：换了它，框就清空重填（单位类型一类）
void skipsLeavingChecks(QWidget* control);

// 把焦点移到 to 上，离开的框不查对（日历一类的弹出窗口先把光标放进它要写的框）
void focusWithoutChecks(QWidget* to);

// from 失去焦点（e）时要不要查对：焦点去了 from 所在窗口里的另一个控件（不是 cancelButton）
bool leavesWithinWindow(const QWidget* from, const QFocusEvent* e);

// 事件分发之前（Application::notify）：按钮的快捷键事件先把焦点移到按钮上；给假时这个事件不送了（不按）
bool settleBeforeShortcut(QObject* receiver, QEvent* e);
// 同样：鼠标左键按在按钮上时先把焦点移过去；给假时这一下不送了（按钮不按下）
bool settleBeforeClick(QObject* receiver, QEvent* e);

// 事件分发之前：下拉列表开着时（列表收下了按键）按的 Alt+字母，窗口里只有一个看得见、可用的按钮有这个访问键时
// 收起列表、照样按它（先移焦点）；用掉了这个事件给真
bool accessKeyOverOpenList(QObject* receiver, QEvent* e);

} // namespace platform
