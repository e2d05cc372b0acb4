#pragma once
// 键盘：窗口用的键码（KeyDown 的 KeyCode）与 Shift 参数，回车当 Tab 用，"&X" 标题。
#include <QString>

class QKeyEvent;
class QWidget;

namespace platform {

enum VbKey {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKeyNumpad0 = 96, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109, vbKeyDecimal = 110,
    vbKeyDivide = 111, vbKeyF1 = 112,
};
enum VbShift { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// 按键事件的原来键码；认不出的键给 0
int vbKeyCode(const QKeyEvent* e);
// Shift 参数：1 Shift，2 Ctrl，4 Alt 之和
int vbShiftState(const QKeyEvent* e);
// KeyPress 的字符码（回车 13、退格 8、Esc 27）；不是字符的键给 0
int vbKeyAscii(const QKeyEvent* e);

// 回车当 Tab：把焦点移到窗口里的下一个控件（from 是下拉框或它的文字框时，越过下拉框自己的部件）
void focusNext(QWidget* from);
// 同上，向前一个控件（Shift+Tab）
void focusPrevious(QWidget* from);

// 标题里的 "&X" 访问键（Qt 的按钮、复选框、标签页等本来就认）；去掉 & 的文字，"&&" 为一个 &
QString plainCaption(const QString& caption);
// 访问键字母（大写）；没有时为空
QChar accessKey(const QString& caption);

} // namespace platform
