/*
 * Translates Qt key events into the key codes, shift masks and character codes of keys.h, moves
 * focus along Qt's focus chain, and reads access keys from captions. The functions keep no state
 * between calls. focusNext and focusPrevious share focusStep, which resolves focus proxies through
 * focusTarget before it compares widgets.
 */
#include "platform/window/keys.h"
#include <QKeyEvent>
#include <QWidget>

namespace platform {

int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    // Handled first because Qt gives a keypad digit the same key value as the main row: keypad 5
    // becomes 96 + 5 = 101, while main-row 5 stays 53.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKeyNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;   // 与 ASCII 相同
    // F5 gives 112 + 4 = 116; F13 and above fall through to 0.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int vbShiftState(const QKeyEvent* e)
{
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= vbShiftMask;
    if (e->modifiers() & Qt::ControlModifier) s |= vbCtrlMask;
    if (e->modifiers() & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int vbKeyAscii(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    // Control characters count only while Ctrl is held: Ctrl+C with character 3 as its text gives
    // 3, but Tab gives 0.
    if (t.isEmpty() || (t.at(0).unicode() < 32 && !(e->modifiers() & Qt::ControlModifier))) return 0;
    return t.at(0).unicode();
}

namespace {

// 焦点真正落到的控件：可输入下拉框的文字框把焦点交给下拉框本身
QWidget* focusTarget(QWidget* w)
{
    while (w->focusProxy()) w = w->focusProxy();
    return w;
}

// 顺着（或逆着）焦点链找 from 之后第一个能用 Tab 到达、且不属于 from 本身的控件
void focusStep(QWidget* from, bool forward)
{
    if (!from) return;
    QWidget* owner = focusTarget(from);
    auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    // The chain is circular; coming back to owner ends the search with the focus unchanged.
    for (QWidget* next = step(owner); next && next != owner; next = step(next)) {
        QWidget* target = focusTarget(next);
        // Without this, focus could land on a part of the control being left, such as a combo
        // box's line edit.
        if (target == owner || owner->isAncestorOf(target) || owner->isAncestorOf(next)) continue;
        // A bit test, so StrongFocus and WheelFocus pass as well, while ClickFocus does not.
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace

void focusNext(QWidget* from) { focusStep(from, true); }

void focusPrevious(QWidget* from) { focusStep(from, false); }

QString plainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // Skipping the ampersand copies the next character literally: &Save gives Save, A&&B gives
        // A&B, and a trailing & stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

QChar accessKey(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
        // Steps over the second half of a doubled ampersand, so A&&B&c yields C rather than B.
        ++i;
    }
    return {};
}

} // namespace platform
